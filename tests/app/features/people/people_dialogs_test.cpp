// The "Add" dialogs, the choosers, the organization picker and "Customize organization" over a
// real server, driven as a person would: what a blank or padded name does, what the chips and
// their choosers send, the two rows of a narrow window, an archived organization chosen from the
// start, the picker's search, marks and results, the marks and the save of the customize
// dialog, and the page avatar's tap with a logo that loads or does not.

#include "app/components/image_viewer/state/image_cache.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/pickers/ui/colour_swatch_row.h"
#include "app/components/pickers/ui/icon_choice_row.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/features/people/ui/add_dialogs.h"
#include "app/features/people/ui/avatars.h"
#include "app/features/people/ui/organization_appearance.h"
#include "app/features/people/ui/organization_picker.h"
#include "app/features/people/ui/people_actions.h"
#include "app/features/people/ui/people_entry_actions.h"
#include "tests/app/features/people/people_screens_support.h"
#include "toolkit/async/detached.h"
#include "tests/support/picture_host.h"
#include "toolkit/router/motion.h"

#include <QBuffer>
#include <QImage>

#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace people_test;

// Gives the dialogs a host window of their own. A test opens a dialog as a detached task, finds it
// on the host's top overlay surface, works it with keys and clicks, and then reads the outcome
// from the server by name and from m_pushed, where the opened routes are collected.
class PeopleDialogs : public PeopleScreensOnServer {
protected:
    void SetUp() override
    {
        PeopleScreensOnServer::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so it has to be
        // asked for here before the setup goes on.
        if (HasFatalFailure())
            return;
        m_host = std::make_unique<QWidget>();
        m_host->resize(1000, 760);
        m_host->show();
        // Focus and visibility checks need a window that is really shown, so no test starts before
        // it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
    }

    // Null when the host has no overlay stack yet or nothing lies on it; the tests read null as
    // "every dialog is closed".
    overlay::Surface *topSurface()
    {
        overlay::OverlayStack *stack = overlay::OverlayStack::existing(m_host.get());
        return stack ? stack->top() : nullptr;
    }
    // Polls because the dialog is opened by a detached task. Only the top surface is searched, so
    // a dialog lying under a chooser is not found. After a timeout it returns null with a
    // non-fatal failure, which is why callers assert the pointer before using it.
    template<typename T>
    T *shownDialog()
    {
        T *found = nullptr;
        EXPECT_TRUE(eventually([&] {
            overlay::Surface *top = topSurface();
            found = top ? top->findChild<T *>() : nullptr;
            return found != nullptr;
        }));
        return found;
    }
    // Waits for a widget with the given object name, then returns the first child of type T. With
    // T as plain QWidget the pointer says little by itself; the name is what shows that the right
    // surface is open.
    template<typename T>
    T *openedIn(const char *name)
    {
        overlay::Surface *top = nullptr;
        EXPECT_TRUE(eventually([&] { return (top = topSurface()) && top->findChild<QWidget *>(name); })) << name;
        return top ? top->findChild<T *>() : nullptr;
    }
    // Closes the top surface without choosing anything, and lets the closing finish before the
    // test goes on. With nothing open it only settles.
    void closeTop()
    {
        if (overlay::Surface *top = topSurface())
            top->dismiss();
        settle();
    }
    // Compares the whole name exactly, so finding "Acme" after "  Acme  " was typed proves that
    // the name was trimmed before it was stored.
    std::optional<Json> serverOrganizationNamed(const QString &name)
    {
        // Kept in a variable because the loop walks a reference into it; a temporary answer could
        // be gone before the first step.
        const Json listed = send("GET", "/organizations");
        for (const Json &organization : listed["organizations"])
            if (organization["name"] == Json(text(name)))
                return organization;
        return std::nullopt;
    }
    // The same exact comparison for people: "Ada" is found only if the typed "  Ada " lost its
    // blanks.
    std::optional<Json> serverPersonNamed(const QString &name)
    {
        const Json listed = send("GET", "/people");
        for (const Json &person : listed["people"])
            if (person["name"] == Json(text(name)))
                return person;
        return std::nullopt;
    }
    // Opens "Add organization" as the list's row does, for the screen whose guard is given.
    people::AddOrganizationDialog *openAddOrganization(std::optional<toolkit::async::Lifetime::Guard> shown = {})
    {
        // Run detached, because the test has to go on and work the dialog while this task is still
        // waiting for it. Without a guard from the caller, the fixture's own lifetime stands for a
        // screen that stays.
        toolkit::async::runDetached(
            people::openNewOrganizationDialog(m_host.get(), window(), shown ? *shown : m_lifetime.guard()),
            "[test] add organization");
        return shownDialog<people::AddOrganizationDialog>();
    }
    // Selects the old text first, so the keys replace it instead of adding to it. Real key events
    // are sent, as opposed to a direct setText.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // Stands for the screen that asked, and is not ended by any test. A test about a vanished
    // screen brings a lifetime of its own.
    toolkit::async::Lifetime m_lifetime;
};

TEST_F(PeopleDialogs, ABlankNameLeavesAddDisabledAndAPaddedOneIsSentTrimmed)
{
    people::AddOrganizationDialog *dialog = openAddOrganization();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->addButton()->isEnabled());
    type(dialog->nameField(), "   ");
    EXPECT_FALSE(dialog->addButton()->isEnabled()) << "only spaces";
    // Enter in the website with a blank name does nothing.
    dialog->websiteField()->setFocus();
    QTest::keyClick(dialog->websiteField(), Qt::Key_Return);
    // Compares the pointers: the very same dialog must still be on top, neither closed nor
    // replaced by another.
    EXPECT_EQ(topSurface() ? topSurface()->findChild<people::AddOrganizationDialog *>() : nullptr, dialog);
    type(dialog->nameField(), "  Acme  ");
    EXPECT_TRUE(dialog->addButton()->isEnabled()) << "one visible character is enough";
    // Enter in the name goes on to the website.
    QTest::keyClick(dialog->nameField(), Qt::Key_Return);
    EXPECT_TRUE(dialog->websiteField()->hasFocus());
    QTest::keyClicks(dialog->websiteField(), "   ");
    QTest::keyClick(dialog->websiteField(), Qt::Key_Return);
    // Filled inside the polling predicate, so it keeps the record of the last poll for the checks
    // below.
    std::optional<Json> made;
    EXPECT_TRUE(eventually([&] { return (made = serverOrganizationNamed("Acme")).has_value(); }));
    // The wait above fails without leaving the test, so this assertion guards the dereferences
    // that follow.
    ASSERT_TRUE(made);
    EXPECT_TRUE((*made)["domain"].is_null()) << "a website of only spaces is none";
    EXPECT_TRUE((*made)["color"].is_null());
    EXPECT_TRUE((*made)["icon"].is_null()) << "no icon chosen, none sent";
    EXPECT_TRUE(eventually([&] { return !topSurface(); })) << "closed with the record";
    // The route is built from the id in the stored record, so it is the new organization's page
    // that must open, not just some page.
    EXPECT_TRUE(eventually([&] { return m_pushed.contains("/organizations/" + QString::fromStdString((*made)["id"].get<std::string>())); }))
        << "its page opens";
}

TEST_F(PeopleDialogs, TheChipsChoosersAndWhatTheySend)
{
    people::AddOrganizationDialog *dialog = openAddOrganization();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->colorChip()->text(), "Color");
    // Before a choice the chip shows the general organization glyph.
    EXPECT_EQ(dialog->iconChip()->icon(), people::kOrganizationGlyph);

    // Amber, then the no-colour swatch: no colour.
    for (const char *pick : {"Amber", "No color"}) {
        // The chooser is opened anew in each pass, because a pick closes it.
        QTest::mouseClick(dialog->colorChip(), Qt::LeftButton);
        // Starts as null in each pass: the swatch found before belonged to a chooser that has
        // since closed.
        pickers::ColourSwatch *swatch = nullptr;
        // Until the chooser is up, the top surface is still the Add dialog, so the name is checked
        // before the swatches are searched. They are told apart by their accessible names.
        ASSERT_TRUE(eventually([&] {
            overlay::Surface *top = topSurface();
            if (!top || !top->findChild<QWidget *>("chooseColorDialog"))
                return false;
            for (pickers::ColourSwatch *candidate : top->findChildren<pickers::ColourSwatch *>())
                if (candidate->accessibleName() == QLatin1String(pick))
                    swatch = candidate;
            return swatch != nullptr;
        }));
        QTest::mouseClick(swatch, Qt::LeftButton);
        // Asks for a surface on top that is not the chooser. An empty stack does not pass, since
        // the Add dialog has to survive the pick.
        EXPECT_TRUE(eventually([&] { return topSurface() && !topSurface()->findChild<QWidget *>("chooseColorDialog"); }));
        settle();
        // The second pass ends with no colour, which is checked after the loop.
        if (QLatin1String(pick) == QLatin1String("Amber")) {
            EXPECT_EQ(dialog->chosenColor(), QColor("#D99C3B"));
            EXPECT_TRUE(dialog->colorChip()->text().isEmpty()) << "no word once a colour shows";
        }
    }
    EXPECT_EQ(dialog->chosenColor(), std::nullopt);
    EXPECT_EQ(dialog->colorChip()->text(), "Color");

    // Dismissing the chooser keeps the choice.
    dialog->setChosenColor(QColor("#6B9DAE"));
    // A colour is already set when the chooser opens, so a dismissal that cleared the choice would
    // show.
    QTest::mouseClick(dialog->colorChip(), Qt::LeftButton);
    ASSERT_NE(openedIn<QWidget>("chooseColorDialog"), nullptr);
    closeTop();
    EXPECT_EQ(dialog->chosenColor(), QColor("#6B9DAE"));

    // Coffee.
    QTest::mouseClick(dialog->iconChip(), Qt::LeftButton);
    pickers::IconSwatch *coffee = nullptr;
    // Fatal, because coffee is clicked right after and must not be null.
    ASSERT_TRUE(eventually([&] {
        overlay::Surface *top = topSurface();
        if (!top || !top->findChild<QWidget *>("chooseIconDialog"))
            return false;
        for (pickers::IconSwatch *candidate : top->findChildren<pickers::IconSwatch *>())
            if (candidate->accessibleName() == QLatin1String("Coffee"))
                coffee = candidate;
        return coffee != nullptr;
    }));
    QTest::mouseClick(coffee, Qt::LeftButton);
    EXPECT_TRUE(eventually([&] { return dialog->chosenIcon() == char32_t(61813); }));
    // The chip takes over the chosen code point; the same number reaches the server as decimal
    // text, "61813".
    EXPECT_EQ(dialog->iconChip()->icon(), char32_t(61813));
    type(dialog->nameField(), "Wayne");
    dialog->websiteField()->setText("intranet");
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    std::optional<Json> made;
    EXPECT_TRUE(eventually([&] { return (made = serverOrganizationNamed("Wayne")).has_value(); }));
    ASSERT_TRUE(made);
    EXPECT_EQ((*made)["icon"], Json("61813"));
    // This colour was set before the dismissed chooser and before the icon was picked, so neither
    // step may have dropped it from what is sent.
    EXPECT_EQ((*made)["color"], Json("#6B9DAE"));
    EXPECT_EQ((*made)["domain"], Json("intranet")) << "a website without a dot goes as it is";
}

TEST_F(PeopleDialogs, ANarrowWindowPutsTheButtonsOnARowOfTheirOwn)
{
    // The two sides of the limit: 599 puts the buttons on a row of their own, 600 keeps them
    // beside the chips.
    for (const int width : {599, 600}) {
        m_host->resize(width, 700);
        // Lets the resize be handled before the dialog is opened in the window.
        QApplication::processEvents();
        people::AddOrganizationDialog *dialog = openAddOrganization();
        ASSERT_NE(dialog, nullptr);
        settle();
        EXPECT_EQ(dialog->isStacked(), width < 600) << width;
        // Both corners are mapped into the dialog's coordinates; the widgets' own positions are
        // relative to their parents and could not be compared.
        const QPoint cancel = dialog->cancelButton()->mapTo(dialog, QPoint(0, 0));
        const QPoint color = dialog->colorChip()->mapTo(dialog, QPoint(0, 0));
        // True only if Cancel starts below the chip's bottom edge. A small difference in height
        // within one row does not count as a second row.
        EXPECT_EQ(cancel.y() > color.y() + dialog->colorChip()->height(), width < 600) << width;
        // The dialog must go before the next width, or the next search could find this one again.
        closeTop();
    }
}

TEST_F(PeopleDialogs, CancelOpensNoPage)
{
    people::AddOrganizationDialog *dialog = openAddOrganization();
    ASSERT_NE(dialog, nullptr);
    // With a name filled in the record could be made, so its absence below is due to Cancel.
    type(dialog->nameField(), "Never");
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    // Gives a wrongly sent request or a wrongly opened page time to show before its absence is
    // checked.
    settle();
    EXPECT_TRUE(m_pushed.isEmpty());
    EXPECT_FALSE(serverOrganizationNamed("Never"));
}

// The screen that asked goes while its dialog is open (the dialog stays on the window): the
// organization is still made, but no page opens for a screen that is gone.
TEST_F(PeopleDialogs, AnOrganizationAddedAfterItsScreenWentOpensNoPage)
{
    // Separate from m_lifetime, so this one screen can end while the fixture's lifetime goes on.
    toolkit::async::Lifetime screen;
    people::AddOrganizationDialog *dialog = openAddOrganization(screen.guard());
    ASSERT_NE(dialog, nullptr);
    // Ended after the dialog is up and before Add is clicked: the guard is already in the dialog's
    // hands, and the record is made with the screen gone.
    screen.end();
    type(dialog->nameField(), "Orphan");
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    EXPECT_TRUE(eventually([&] { return serverOrganizationNamed("Orphan").has_value(); }));
    EXPECT_TRUE(eventually([&] { return !topSurface(); })) << "closed with the record";
    // A page would open after the record is made, so the test settles once more before it expects
    // none.
    settle();
    EXPECT_TRUE(m_pushed.isEmpty());
}

TEST_F(PeopleDialogs, AnArchivedOrganizationChosenFromTheStartReadsOrganizationYetIsSent)
{
    const Organization archived = serverOrganization("Old Co");
    (void)send("POST", "/organizations/" + archived.id + "/archive");
    // One archived and one active organization: the first is given to the first dialog below, the
    // second to the second.
    const Organization acme = serverOrganization("Acme");
    (void)reloadedOrganizations();
    toolkit::async::runDetached(people::openNewPersonDialog(m_host.get(), window(), archived.id), "[test] add person");
    people::AddPersonDialog *dialog = shownDialog<people::AddPersonDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->organizationChip()->text(), "Organization") << "the chip looks among the active ones";
    EXPECT_FALSE(dialog->addButton()->isEnabled());
    type(dialog->nameField(), "  Ada ");
    QTest::keyClick(dialog->nameField(), Qt::Key_Return);
    // Enter moves from the name to the email; a further Enter in the email sends the form.
    EXPECT_TRUE(dialog->emailField()->hasFocus());
    QTest::keyClicks(dialog->emailField(), " ada@example.com ");
    QTest::keyClick(dialog->emailField(), Qt::Key_Return);
    std::optional<Json> made;
    EXPECT_TRUE(eventually([&] { return (made = serverPersonNamed("Ada")).has_value(); }));
    ASSERT_TRUE(made);
    // The id given at the start is kept and sent even though the chip could not show its name.
    EXPECT_EQ((*made)["organization_id"], Json(text(archived.id)));
    // Typed with a blank on both sides, stored without them.
    EXPECT_EQ((*made)["email"], Json("ada@example.com"));
    EXPECT_TRUE(m_pushed.isEmpty()) << "the people list opens no page";

    // Chosen in the picker, then taken away with "No organization".
    toolkit::async::runDetached(people::openNewPersonDialog(m_host.get(), window(), acme.id), "[test] add person");
    // The first dialog may still be closing, so the wait is for a different one and stores it in
    // the same step. shownDialog() would accept the old one.
    EXPECT_TRUE(eventually([&] {
        overlay::Surface *top = topSurface();
        auto *shown = top ? top->findChild<people::AddPersonDialog *>() : nullptr;
        return shown && shown != dialog && (dialog = shown);
    }));
    EXPECT_EQ(dialog->organizationChip()->text(), "Acme");
    QTest::mouseClick(dialog->organizationChip(), Qt::LeftButton);
    auto *picker = openedIn<people::OrganizationPicker>("organizationPicker");
    ASSERT_NE(picker, nullptr);
    QTest::mouseClick(picker->noOrganizationRow(), Qt::LeftButton);
    // The chip falls back to its placeholder, as if no organization had been chosen.
    EXPECT_TRUE(eventually([&] { return dialog->organizationChip()->text() == "Organization"; }));
    type(dialog->nameField(), "Loner");
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    // Until the lookup succeeds made does not keep Ada's record: each poll overwrites it, with
    // nothing if Loner is not there yet.
    EXPECT_TRUE(eventually([&] { return (made = serverPersonNamed("Loner")).has_value(); }));
    ASSERT_TRUE(made);
    // The picker answers "No organization" with an empty text, but what ends up in the record is
    // null.
    EXPECT_TRUE((*made)["organization_id"].is_null());
}

TEST_F(PeopleDialogs, ThePickerSearchesMarksAndCloses)
{
    const Organization acme = serverOrganization("ACME Corp");
    (void)serverOrganization("Globex", Json{{"domain", "acme-partners.com"}});
    (void)serverOrganization("Initech");
    const Organization archived = serverOrganization("Archived");
    (void)send("POST", "/organizations/" + archived.id + "/archive");
    (void)reloadedOrganizations();
    // The result has two layers. The outer optional stays empty until the picker has ended. The
    // inner one is empty if it was closed without a choice, an empty text for "No organization",
    // and otherwise the chosen id. It is shared, so the detached task and the test both keep it
    // alive.
    const auto openPicker = [&](std::optional<QString> current, std::shared_ptr<std::optional<std::optional<QString>>> result) {
        // The coroutine lambda captures nothing and takes all it needs as parameters. Parameters
        // are kept in the coroutine's frame, while captures would go with the temporary lambda at
        // the first suspension.
        toolkit::async::runDetached(
            [](QWidget *host, toolkit::state::Container &container, std::optional<QString> current,
               std::shared_ptr<std::optional<std::optional<QString>>> result) -> QCoro::Task<> {
                QCoro::Task<std::optional<QString>> picking = people::showOrganizationPicker(host, container, current);
                *result = co_await std::move(picking);
            }(m_host.get(), window(), current, result),
            "[test] picker");
        return shownDialog<people::OrganizationPicker>();
    };
    const auto names = [](const people::OrganizationPicker &picker) {
        QStringList out;
        for (const Organization &organization : picker.shown())
            out << organization.name;
        return out;
    };

    auto result = std::make_shared<std::optional<std::optional<QString>>>();
    people::OrganizationPicker *picker = openPicker(std::nullopt, result);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isNoOrganizationChecked());
    // "No organization" is a row apart from the list, so with it checked the list itself reports
    // -1.
    EXPECT_EQ(picker->checkedRow(), -1);
    EXPECT_EQ(names(*picker).size(), 3) << "archived ones are never offered";
    const auto search = [&](const QString &text) {
        picker->searchField()->lineEdit()->selectAll();
        QTest::keyClicks(picker->searchField()->lineEdit(), text);
    };
    search("acme");
    // Globex matches only through its domain "acme-partners.com", ACME Corp through its name in
    // another case.
    EXPECT_EQ(names(*picker), (QStringList{"Globex", "ACME Corp"})) << "by name or domain, in the list's order";
    search("   ");
    // A search of only blanks counts as no search, so all three are back.
    EXPECT_EQ(names(*picker).size(), 3);
    search(" zz ");
    EXPECT_TRUE(picker->emptyText()->isVisible());
    EXPECT_EQ(picker->emptyText()->text(), "No organizations matching \" zz \"");
    // The row for no organization stays clickable even when the search matches nothing.
    QTest::mouseClick(picker->noOrganizationRow(), Qt::LeftButton);
    EXPECT_TRUE(eventually([&] { return result->has_value(); }));
    // One star reaches through the shared pointer, the other through the outer optional; what is
    // compared is the inner one.
    EXPECT_EQ(**result, QString("")) << "\"No organization\" is the empty text";

    // A new holder for each opening, since the old one already has a value and would end the next
    // wait at once.
    result = std::make_shared<std::optional<std::optional<QString>>>();
    picker = openPicker(acme.id, result);
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->isNoOrganizationChecked());
    // Fatal, because the number is used as an index into shown() and as a row of the list.
    ASSERT_GE(picker->checkedRow(), 0);
    EXPECT_EQ(picker->shown().at(picker->checkedRow()).id, acme.id);
    const QRect row = picker->list()->rowRect(picker->checkedRow());
    // Choosing the row that is already checked still closes the picker and answers with its id.
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_TRUE(eventually([&] { return result->has_value(); }));
    EXPECT_EQ(**result, acme.id);

    result = std::make_shared<std::optional<std::optional<QString>>>();
    picker = openPicker(archived.id, result);
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->isNoOrganizationChecked()) << "an archived current one checks nothing";
    // The archived organization is not among the offered rows, so there is none to check, yet the
    // picker does not pretend that no organization is set.
    EXPECT_EQ(picker->checkedRow(), -1);
    closeTop();
    EXPECT_TRUE(eventually([&] { return result->has_value(); }));
    // The outer optional is set and the inner one empty. This differs from the empty text of "No
    // organization", so a caller can tell leaving things as they are from removing the
    // organization.
    EXPECT_EQ(**result, std::nullopt) << "closed: none";
}

TEST_F(PeopleDialogs, CustomizeMarksTheExactColourAndTheIconAndSendsBothOnSave)
{
    const Organization plum = serverOrganization("acme works", Json{{"color", "#8E6B8E"}});
    (void)reloadedOrganizations();
    // The save callback copies the id. The organization is only a reference here, and two of the
    // calls below pass a temporary that is gone before Save is clicked.
    const auto open = [&](const Organization &organization) {
        toolkit::async::runDetached(
            people::openCustomizeOrganizationDialog(
                m_host.get(), window(), organization,
                [this, id = organization.id](QString color, QString icon) -> QCoro::Task<> {
                    QCoro::Task<> saving = people::saveOrganizationAppearance(
                        people::ActionView{&window(), m_lifetime.guard()}, id, color, icon);
                    co_await std::move(saving);
                }),
            "[test] customize");
        return shownDialog<people::CustomizeOrganizationDialog>();
    };
    // Returns the names of all marked swatches, so a comparison with one name also fails if a
    // second one is marked.
    const auto marked = [](const people::CustomizeOrganizationDialog &dialog) {
        QStringList out;
        for (people::AppearanceSwatch *swatch : dialog.colorSwatches())
            if (swatch->face().selected)
                out << swatch->accessibleName();
        return out;
    };
    const auto iconMarked = [](const people::CustomizeOrganizationDialog &dialog) {
        QStringList out;
        for (people::AppearanceSwatch *option : dialog.iconOptions())
            if (option->face().selected)
                out << option->accessibleName();
        return out;
    };

    people::CustomizeOrganizationDialog *dialog = open(listedOrganization(plum.id).value());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(marked(*dialog), (QStringList{"Plum"}));
    EXPECT_EQ(iconMarked(*dialog), (QStringList{"Initials"}));
    // The initials come from the two words of "acme works".
    EXPECT_EQ(dialog->preview()->look().initials, "AW");
    EXPECT_EQ(dialog->preview()->look().glyph, std::nullopt);
    QTest::mouseClick(dialog->findChild<QPushButton *>("customizeSave"), Qt::LeftButton);
    std::optional<Json> saved;
    // Nothing was changed in the dialog, so the colour cannot show that the save arrived. The
    // version can: it has moved on to 2.
    EXPECT_TRUE(eventually([&] {
        saved = serverRecord("/organizations/" + plum.id);
        return saved && (*saved)["version"] == Json(2);
    })) << "saved without a change";
    EXPECT_EQ((*saved)["color"], Json("#8E6B8E")) << "both sent on every save, changed or not";
    // Null and an empty text are both accepted as "no icon".
    EXPECT_TRUE((*saved)["icon"].is_null() || (*saved)["icon"] == Json("")) << "the initials: no icon";

    // Team, then Save.
    dialog = open(listedOrganization(plum.id).value());
    // Opened with the record as listed now, because the first save has given it a new version.
    ASSERT_NE(dialog, nullptr);
    for (people::AppearanceSwatch *option : dialog->iconOptions())
        if (option->accessibleName() == "Team")
            QTest::mouseClick(option, Qt::LeftButton);
    // Exactly one name: marking Team has to take the mark from Initials.
    EXPECT_EQ(iconMarked(*dialog), (QStringList{"Team"}));
    EXPECT_EQ(dialog->preview()->look().glyph, char32_t(61659));
    QTest::mouseClick(dialog->findChild<QPushButton *>("customizeSave"), Qt::LeftButton);
    EXPECT_TRUE(eventually([&] {
        saved = serverRecord("/organizations/" + plum.id);
        // The glyph's code point is stored as decimal text, the same number the preview shows as a
        // character.
        return saved && (*saved)["icon"] == Json("61659");
    }));

    // An unreadable colour opens as Olive; Cancel and a click beside it send nothing.
    Organization blue = listedOrganization(plum.id).value();
    // Only this local copy changes. The server keeps "#8E6B8E", which the last checks rely on.
    blue.color = "blue";
    dialog = open(blue);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(marked(*dialog), (QStringList{"Olive"}));
    QTest::mouseClick(dialog->findChild<QPushButton *>("customizeCancel"), Qt::LeftButton);
    settle();
    Organization odd = blue;
    // A well-formed colour, unlike "blue", so it is not replaced by Olive; it just matches no
    // swatch.
    odd.color = "#123456";
    dialog = open(odd);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(marked(*dialog).isEmpty()) << "a colour outside the palette marks none";
    closeTop();
    // Read after both dialogs were left without saving: the colour of the first save and the icon
    // of the second must still stand.
    saved = serverRecord("/organizations/" + plum.id);
    EXPECT_EQ((*saved)["color"], Json("#8E6B8E"));
    EXPECT_EQ((*saved)["icon"], Json("61659"));
}

TEST_F(PeopleDialogs, ThePageAvatarCustomizesItsTileButNotALogoThatLoads)
{
    Organization organization = serverOrganization("Acme");
    // The host window is the parent and owns the avatar, so the test does not delete it.
    auto *avatar = new people::OrganizationAvatarView(window(), people::AvatarForm::page, m_host.get());
    int taps = 0;
    avatar->setOnCustomize([&taps] { ++taps; });
    avatar->setOrganization(organization);
    avatar->show();
    QTest::mouseClick(avatar, Qt::LeftButton);
    EXPECT_EQ(taps, 1) << "the colour tile opens the dialog";

    // A logo that cannot be loaded: the tile again, which still customises.
    organization.logoUrl = server().baseUrlText() + "/missing-logo.png";
    // The address points at a picture the test server does not have, so the load is bound to fail.
    avatar->setOrganization(organization);
    avatar->repaint();
    // The failure arrives some time later. repaint() draws at once, so each poll looks at a
    // freshly painted avatar.
    EXPECT_TRUE(eventually([&] {
        avatar->repaint();
        return !avatar->showsLogo();
    }));
    QTest::mouseClick(avatar, Qt::LeftButton);
    // The count runs on through the whole test: one tap on the plain tile, one on the tile after
    // the failed logo.
    EXPECT_EQ(taps, 2);

    // A logo that loads shows, and has no tap.
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer writes into png and has to be open before the image is saved to it.
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    // Has to live until the checks of the loaded logo are done, since the avatar reads the picture
    // from it.
    testing_support::PictureHost host(png);
    organization.logoUrl = host.url();
    avatar->setOrganization(organization);
    avatar->repaint();
    EXPECT_TRUE(eventually([&] {
        avatar->repaint();
        // The 8 by 8 picture has to be enlarged to reach this point. PNG loses nothing, so the red
        // can be compared exactly.
        return avatar->grab().toImage().pixelColor(32, 32) == QColor(Qt::red);
    })) << "cropped to fill the tile";
    EXPECT_TRUE(avatar->showsLogo());
    QTest::mouseClick(avatar, Qt::LeftButton);
    EXPECT_EQ(taps, 2) << "a logo has no tap";

    // Not a web address: never read, the tile shows.
    organization.logoUrl = "file:///etc/passwd";
    // The avatar is showing a logo at this moment, so the new address must also take the old
    // picture away.
    avatar->setOrganization(organization);
    avatar->repaint();
    // Checked after a single repaint and without waiting: the address is turned down by its form,
    // not by a load that fails.
    EXPECT_FALSE(avatar->showsLogo());
}

} // namespace
