// The "Save note" dialog against a real server: the places it offers come from the server's
// areas and projects, and what "Save" closes with for each kind of place.

#include "app/components/overlay/ui/overlay_stack.h"
#include "app/features/notes/state/save_note_destinations.h"
#include "app/features/notes/ui/save_to_note_dialog.h"
#include "tests/app/features/projects/projects_test_support.h"
#include "tests/support/screen_shots.h"

#include "toolkit/router/motion.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListView>
#include <QTest>

namespace {

using notes::SaveNoteDestination;
using notes::SaveNoteResult;
using projects_test::Json;
using projects_test::text;

// The ids below stay empty until a test calls makePlaces(), so a test that compares against them
// has to call it first.
class SaveToNoteOnServer : public projects_test::ProjectsOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    // Two areas with projects (one with a sub-project), a project of no area and an archived one.
    void makePlaces()
    {
        // The tests pick places by their index in the offered list: 0 Inbox, 1 Work, 2 Launch, 3
        // Home, 4 Garden, 5 Side project. "Launch docs" and the archived "Old project" take no
        // row. A further area or project made here can shift those numbers.
        work = makeArea("Work");
        launch = makeProject("Launch", work);
        (void)makeProject("Launch docs", work, launch);
        home = makeArea("Home");
        garden = makeProject("Garden", home);
        side = makeProject("Side project");
        const QString old = makeProject("Old project");
        send("PUT", "/projects/" + old, Json{{"archived", true}});
    }
    // The areas and projects are asked for first and their results dropped, because the
    // destinations read afterwards are made from them.
    QList<SaveNoteDestination> loadedSource()
    {
        (void)areas();
        (void)projectList();
        return window().read(notes::saveNoteSourceProvider);
    }

    QString work, launch, home, garden, side;
    // A member and not a local, so it holds from before SetUp until the test body is over.
    toolkit::motion::ReducedMotionScope still{true};
};

// Puts each option on one line that shows indent, label and kind: Launch at depth 1 gives "
// Launch project", and the project labelled "Side project" gives "Side project project". An option
// with neither id, the Inbox, ends in "-".
QStringList describe(const QList<SaveNoteDestination> &options)
{
    QStringList out;
    for (const SaveNoteDestination &o : options)
        out << QStringLiteral("%1%2 %3").arg(QString(o.depth * 2, QLatin1Char(' ')), o.label,
                                             o.areaId ? "area" : o.projectId ? "project" : "-");
    return out;
}

TEST_F(SaveToNoteOnServer, OffersTheInboxThenEachAreaWithItsProjectsThenProjectsOfNoArea)
{
    makePlaces();
    notes::SaveToNoteDialog dialog(QStringLiteral("Meeting notes"), loadedSource());
    // One comparison covers order, depth and what is left out: a sub-project or an archived
    // project in the list would add a line and fail it.
    EXPECT_EQ(describe(dialog.options()),
              (QStringList{"Inbox -", "Work area", "  Launch project", "Home area", "  Garden project",
                           "Side project project"}));
    EXPECT_EQ(dialog.options()[1].areaId, work);
    EXPECT_EQ(dialog.options()[2].projectId, launch);
    EXPECT_EQ(dialog.options()[5].projectId, side);
    EXPECT_EQ(dialog.options()[0].icon, char32_t(0xF126));
    EXPECT_EQ(dialog.selectedIndex(), 0) << "the Inbox is chosen when it opens";
    EXPECT_EQ(dialog.titleField()->text(), QStringLiteral("Meeting notes"));
}

TEST_F(SaveToNoteOnServer, SaveClosesWithTheTrimmedTitleAndThePlaceOnlyWhenATitleIsThere)
{
    makePlaces();
    const QList<SaveNoteDestination> source = loadedSource();
    // typed goes in through key presses and chosen is an index into the offered list. An empty
    // expected means that saving must be refused.
    struct Case {
        const char *name;
        QString typed;
        int chosen;
        bool enterKey; // Enter in the title instead of the button
        std::optional<SaveNoteResult> expected;
    };
    // A result holds the title, area id, project id and the label of the place. One id at most is
    // set, and the Inbox has neither an id nor a label. The first title is typed with spaces
    // around it and has to come back as "Meeting notes".
    const Case cases[] = {
        {"inbox", "  Meeting notes ", 0, false, SaveNoteResult{"Meeting notes", {}, {}, {}}},
        {"an area", "Plan", 1, false, SaveNoteResult{"Plan", work, {}, "Work"}},
        {"a project in an area", "Plan", 4, true, SaveNoteResult{"Plan", {}, garden, "Garden"}},
        {"a project of no area", "Plan", 5, false, SaveNoteResult{"Plan", {}, side, "Side project"}},
        {"blank title", "   ", 1, true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so that no title, choice or submit count carries over from
        // the one before.
        notes::SaveToNoteDialog dialog(QString(), source);
        std::optional<SaveNoteResult> got;
        int submitted = 0;
        dialog.setOnSubmit([&](const SaveNoteResult &r) {
            got = r;
            ++submitted;
        });
        EXPECT_FALSE(dialog.saveButton()->isEnabled()) << "nothing typed yet";
        dialog.show();
        QTest::keyClicks(dialog.titleField(), c.typed);
        dialog.select(c.chosen);
        // Three spaces trim to an empty title, so the button has to stay disabled even though text
        // was typed and an area is chosen.
        EXPECT_EQ(dialog.saveButton()->isEnabled(), c.expected.has_value());
        if (c.enterKey)
            QTest::keyClick(dialog.titleField(), Qt::Key_Return);
        else
            QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
        // In the blank case Enter goes to the title field, past the disabled button, and still
        // must not submit. The count also catches one press that submits twice, which the result
        // alone would not show.
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(submitted, c.expected ? 1 : 0);
    }
}

TEST_F(SaveToNoteOnServer, ThePlaceChosenInTheOpenDialogIsWhatItClosesWith)
{
    makePlaces();
    QWidget window;
    window.resize(900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    overlay::Surface *surface = notes::openSaveToNoteDialog(&window, QStringLiteral("Standup"), loadedSource());
    ASSERT_NE(surface, nullptr);
    // Two layers of "empty": no outer value means the dialog is still open, while an outer value
    // with nothing inside means it closed without an answer.
    std::optional<overlay::SurfaceResult> closedWith;
    surface->onClosed([&](const overlay::SurfaceResult &r) { closedWith = r; });
    auto *dialog = surface->findChild<notes::SaveToNoteDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->titleField()->hasFocus());

    overlay::Surface *list = dialog->dropdown()->open();
    ASSERT_NE(list, nullptr);
    auto *view = list->findChild<QListView *>(QStringLiteral("saveToList"));
    ASSERT_NE(view, nullptr);
    // Row 2 is Launch. visualRect() answers in the viewport's coordinates, so the click below goes
    // to the viewport and not to the view.
    const QRect launchRow = view->visualRect(view->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, launchRow.center());
    testing_support::processEvents();
    EXPECT_EQ(dialog->selectedIndex(), 2);
    EXPECT_FALSE(closedWith.has_value()) << "choosing a place leaves the dialog open";

    // The title came in with the open call, so Save is already enabled without any typing.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(closedWith.has_value());
    ASSERT_TRUE(closedWith->has_value());
    // The variant must hold exactly a SaveNoteResult: value() on another type would give a default
    // one, which fails the comparison.
    EXPECT_EQ((*closedWith)->value<SaveNoteResult>(), (SaveNoteResult{"Standup", {}, launch, "Launch"}));
}

TEST_F(SaveToNoteOnServer, CancelAndTheBarrierCloseWithoutAnAnswerAndTheCardStaysNarrow)
{
    QWidget window;
    window.resize(900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    struct Case {
        const char *name;
        std::function<void(overlay::Surface *, notes::SaveToNoteDialog *)> close;
    };
    // Each case closes the dialog its own way: one through the button, the other by a click near
    // the corner of the surface, away from the card.
    const Case cases[] = {
        {"Cancel", [](overlay::Surface *, notes::SaveToNoteDialog *d) {
             QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
         }},
        {"a tap on the barrier", [](overlay::Surface *s, notes::SaveToNoteDialog *) {
             QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(5, 5));
         }},
    };
    // The cases share one window, so each has to see its surface closed before the next opens
    // another.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No destinations are passed, as closing, width and focus do not depend on them; that is
        // why makePlaces() is not called here.
        overlay::Surface *surface = notes::openSaveToNoteDialog(&window, QStringLiteral("Standup"), {});
        ASSERT_NE(surface, nullptr);
        std::optional<overlay::SurfaceResult> closedWith;
        surface->onClosed([&](const overlay::SurfaceResult &r) { closedWith = r; });
        auto *dialog = surface->findChild<notes::SaveToNoteDialog *>();
        ASSERT_NE(dialog, nullptr);
        // Lets pending layout and focus events run before the width and the focus are read.
        testing_support::processEvents();
        EXPECT_LE(dialog->width(), 340);
        EXPECT_TRUE(dialog->titleField()->hasFocus());
        EXPECT_EQ(dialog->titleField()->placeholderText(), QStringLiteral("Enter a title…"));
        c.close(surface, dialog);
        // The close may be reported some turns later, so it is waited for. It is an ASSERT because
        // the next line reads into closedWith, which must not be empty there.
        ASSERT_TRUE(testing_support::waitUntil([&] { return closedWith.has_value(); }));
        EXPECT_FALSE(closedWith->has_value()) << "no answer";
    }
}

// Checks no values itself; it draws the dialog closed and with its list open, in both themes.
TEST_F(SaveToNoteOnServer, Renders)
{
    makePlaces();
    const QList<SaveNoteDestination> source = loadedSource();
    screen_shots::renderInBothThemes(QStringLiteral("save_to_note_dialog"), QSize(720, 520),
                                     [source](QWidget *window) {
                                         // Opening waits for the next turn of the event loop,
                                         // after the setup callback has returned. By then the
                                         // callback's own captures may be gone, so source is
                                         // copied into the timer's lambda, and window as the
                                         // context cancels the call if it is destroyed first.
                                         QTimer::singleShot(0, window, [window, source] {
                                             notes::openSaveToNoteDialog(window, QStringLiteral("Ideas for the offsite"),
                                                                         source);
                                         });
                                     },
                                     [] { testing_support::processEvents(); });
    // Taller than the first picture, to leave room for the open list.
    screen_shots::renderInBothThemes(QStringLiteral("save_to_note_dialog_list"), QSize(720, 640),
                                     [source](QWidget *window) {
                                         QTimer::singleShot(0, window, [window, source] {
                                             overlay::Surface *s = notes::openSaveToNoteDialog(
                                                 window, QStringLiteral("Ideas for the offsite"), source);
                                             // Guards both steps: no surface, or a surface without
                                             // the dialog, leaves the picture without the open
                                             // list instead of crashing.
                                             if (auto *d = s ? s->findChild<notes::SaveToNoteDialog *>() : nullptr) {
                                                 // Chosen before the list opens, so the list is drawn
                                                 // with Launch as the current place.
                                                 d->select(2);
                                                 d->dropdown()->open();
                                             }
                                         });
                                     },
                                     [] { testing_support::processEvents(); });
}

} // namespace
