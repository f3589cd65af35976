// The area and project dialogs and their colour and icon rows, driven by typing and clicking:
// what confirms and what does not, what the results carry, and the rows' selection and gaps.

#include "app/components/icons/ui/icons.h"
#include "app/components/pickers/ui/colour_choice_row.h"
#include "app/components/pickers/ui/colour_swatch_row.h"
#include "app/components/pickers/ui/icon_choice_row.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/projects/ui/item_dialogs.h"
#include "tests/support/event_loop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace projects {

// What a failed comparison prints.
void PrintTo(const CreateAreaResult &r, std::ostream *out)
{
    *out << r.name.toStdString() << ", " << r.color.value_or("(none)").toStdString() << ", " << r.icon.toStdString();
}
// The colour is a plain text here, empty for none, so there is no "(none)" to fall back on.
// GoogleTest finds these overloads through the namespace of their argument, so they must stay in
// namespace projects.
void PrintTo(const EditAreaResult &r, std::ostream *out)
{
    *out << r.name.toStdString() << ", " << r.color.toStdString() << ", " << r.icon.toStdString();
}
void PrintTo(const CreateProjectResult &r, std::ostream *out)
{
    *out << r.name.toStdString() << ", " << r.color.value_or("(none)").toStdString();
}
// Adds the archive mark only when it is set, so a failed comparison shows at once whether Save or
// Archive closed the dialog.
void PrintTo(const EditProjectResult &r, std::ostream *out)
{
    *out << r.name.toStdString() << ", " << r.color.value_or("(none)").toStdString() << (r.archive ? ", archive" : "");
}

} // namespace projects

namespace item_dialogs_test {

using namespace projects;
using testing_support::runTask;
using testing_support::waitUntil;

// Dialogs are put straight into m_window by place, and the last close is kept in m_closed and
// m_result. One test goes through the ask functions instead and reads the task's result.
class ItemDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { icons::ensureFontsLoaded(); }

    void SetUp() override { open(900); }

    // Can be called again for another width: replacing m_window destroys the old window together
    // with any dialog still inside it, so pointers to those must not be used afterwards.
    void open(int width)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(width, 700);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // The dialog inside the window, its closing result kept.
    template<typename D>
    D *place(D *dialog)
    {
        // setParent hides a widget, so show() has to come after it.
        dialog->setParent(m_window.get());
        // Closing only records the result and deletes nothing here; a test that places several
        // dialogs deletes each one itself.
        dialog->setOnClose([this](const QVariant &result) {
            m_closed = true;
            m_result = result;
        });
        dialog->adjustSize();
        dialog->show();
        dialog->nameField()->setFocus();
        return dialog;
    }

    // Clears first, since the edit dialogs open with a name already filled in. An empty text
    // therefore just empties the field.
    void type(ItemDialog *dialog, const QString &text)
    {
        dialog->nameField()->clear();
        QTest::keyClicks(dialog->nameField(), text);
    }

    // Gives nullopt when the stored variant holds another type or nothing yet, so it also tells
    // which kind of dialog closed.
    template<typename R>
    std::optional<R> result() const
    {
        if (!m_result.canConvert<R>())
            return std::nullopt;
        return m_result.value<R>();
    }

    std::unique_ptr<QWidget> m_window;
    bool m_closed = false;
    // Keeps its value until the next close, so a test that loops has to reset it or check m_closed
    // before trusting it.
    QVariant m_result;
};

TEST_F(ItemDialogs, ABlankNameConfirmsNothingAndATypedOneIsTrimmed)
{
    struct Case {
        const char *name;
        // Returns the common base type, so the same blank and trim checks run over all four
        // dialogs.
        std::function<ItemDialog *(QWidget *)> make;
    };
    const Case cases[] = {
        {"create area", [](QWidget *p) { return new CreateAreaDialog(p); }},
        {"edit area", [](QWidget *p) { return new EditAreaDialog("Home", std::nullopt, std::nullopt, p); }},
        {"create project", [](QWidget *p) { return new CreateProjectDialog("area", "Work", p); }},
        {"edit project", [](QWidget *p) { return new EditProjectDialog("Site", std::nullopt, p); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset per round; otherwise the close of the previous dialog would count for this one.
        m_closed = false;
        ItemDialog *dialog = place(c.make(nullptr));
        type(dialog, "   ");
        EXPECT_FALSE(dialog->confirmButton()->isEnabled());
        QTest::keyClick(dialog->nameField(), Qt::Key_Return);
        EXPECT_FALSE(m_closed) << "Enter does nothing while the name is blank";

        type(dialog, "  Garden  ");
        EXPECT_TRUE(dialog->confirmButton()->isEnabled());
        QTest::keyClick(dialog->nameField(), Qt::Key_Return);
        ASSERT_TRUE(m_closed);
        QString name;
        // Only the branch for the type that was really stored yields a name. If none matches, the
        // name stays empty and the comparison fails.
        if (const auto r = result<CreateAreaResult>())
            name = r->name;
        else if (const auto r = result<EditAreaResult>())
            name = r->name;
        else if (const auto r = result<CreateProjectResult>())
            name = r->name;
        else if (const auto r = result<EditProjectResult>())
            name = r->name;
        EXPECT_EQ(name, "Garden");
        delete dialog;
    }
}

TEST_F(ItemDialogs, TheNameTakesTwoHundredCharactersAndRefusesTheNext)
{
    auto *dialog = place(new CreateAreaDialog);
    // Types 201 letters one by one; the field stops at 200, and the result must carry the same
    // 200.
    QTest::keyClicks(dialog->nameField(), QString(201, QLatin1Char('a')));
    EXPECT_EQ(dialog->nameField()->text().size(), 200);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(result<CreateAreaResult>());
    EXPECT_EQ(result<CreateAreaResult>()->name.size(), 200);
}

TEST_F(ItemDialogs, AColourlessResultIsNoneWhenCreatingAndTheEmptyTextWhenEditing)
{
    auto *create = place(new CreateAreaDialog);
    EXPECT_EQ(create->titleLabel()->text(), "Create area");
    type(create, "Home");
    QTest::mouseClick(create->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(result<CreateAreaResult>());
    // Nothing was chosen, so the colour is nullopt and the icon is the default's text. The edit
    // dialog below gives an empty text for the same "No colour", so the two results must not be
    // treated alike.
    EXPECT_EQ(*result<CreateAreaResult>(), (CreateAreaResult{"Home", std::nullopt, "61585"}));
    delete create;

    auto *edit = place(new EditAreaDialog("Home", QStringLiteral("#ae5f4d"), QStringLiteral("59124")));
    EXPECT_EQ(edit->titleLabel()->text(), "Edit area");
    EXPECT_EQ(edit->confirmButton()->text(), "Save");
    edit->colourRow()->swatches().first()->activate(); // "No colour"
    QTest::mouseClick(edit->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(result<EditAreaResult>());
    EXPECT_EQ(*result<EditAreaResult>(), (EditAreaResult{"Home", "", "59124"}));
}

TEST_F(ItemDialogs, AChosenColourAndIconComeBackAsStoredTexts)
{
    auto *dialog = place(new CreateAreaDialog);
    type(dialog, "Work");
    dialog->colourRow()->swatches()[7]->activate(); // Slate
    dialog->iconRow()->swatches()[1]->activate();   // Work
    EXPECT_TRUE(dialog->iconRow()->swatches()[1]->isSelected());
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(result<CreateAreaResult>());
    // The results carry the texts that are stored, not the swatch positions: index 7 becomes
    // "#6B7DA3" and index 1 becomes "59124".
    EXPECT_EQ(*result<CreateAreaResult>(), (CreateAreaResult{"Work", "#6B7DA3", "59124"}));
}

TEST_F(ItemDialogs, AStoredIconThatNamesNoneShowsTheFolderAndSavesIt)
{
    // Four ways to have no usable icon: none stored, an empty text, a text that is no number, and
    // a number that matches no icon. All of them fall back to 61585, the first swatch.
    for (const std::optional<QString> &stored :
         {std::optional<QString>(), std::optional<QString>(""), std::optional<QString>("abc"),
          std::optional<QString>("12345")}) {
        SCOPED_TRACE(stored.value_or("(none)").toStdString());
        // Clears the previous round's result, which holds the same type and the same icon and
        // would otherwise pass for this one.
        m_result = {};
        auto *dialog = place(new EditAreaDialog("Home", std::nullopt, stored));
        EXPECT_EQ(dialog->chosenIcon(), char32_t(61585));
        EXPECT_TRUE(dialog->iconRow()->swatches().first()->isSelected());
        QTest::keyClick(dialog->nameField(), Qt::Key_Return);
        ASSERT_TRUE(result<EditAreaResult>());
        // Saving without touching the row writes the fallback, so the unusable stored value is
        // replaced.
        EXPECT_EQ(result<EditAreaResult>()->icon, "61585");
        delete dialog;
    }
    // An icon stored under its older code point still reads as that icon.
    auto *older = place(new EditAreaDialog("Home", std::nullopt, QStringLiteral("58055")));
    EXPECT_EQ(older->chosenIcon(), char32_t(61585));
}

TEST_F(ItemDialogs, TheProjectDialogSaysWhereTheProjectGoes)
{
    auto *project = place(new CreateProjectDialog("area", "Work"));
    EXPECT_EQ(project->titleLabel()->text(), "Create project");
    EXPECT_EQ(project->nameField()->placeholderText(), "e.g., Marketing, Development");
    EXPECT_FALSE(project->iconRow()) << "projects carry no icon";
    // The lead line has no accessor used here, so it is found by its object name.
    auto *lead = project->findChild<theme::TextLabel *>(QStringLiteral("itemDialogLead"));
    ASSERT_TRUE(lead);
    EXPECT_EQ(lead->text(), "In Work");
    delete project;

    auto *sub = place(new CreateProjectDialog("project", "Launch"));
    EXPECT_EQ(sub->titleLabel()->text(), "Create sub-project");
    EXPECT_EQ(sub->nameField()->placeholderText(), "e.g., Phase 1, Research");
    type(sub, "Research");
    sub->colourRow()->swatches()[1]->activate(); // Brick
    QTest::keyClick(sub->nameField(), Qt::Key_Return);
    ASSERT_TRUE(result<CreateProjectResult>());
    // The kind of parent changes the wording only; the result carries a name and a colour but not
    // the parent, which the caller has to know.
    EXPECT_EQ(*result<CreateProjectResult>(), (CreateProjectResult{"Research", "#AE5F4D"}));
}

TEST_F(ItemDialogs, ArchiveWorksWithAnEmptyNameAndSaveDoesNot)
{
    auto *dialog = place(new EditProjectDialog("Site", QStringLiteral("#6B9DAE")));
    type(dialog, "");
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());
    ASSERT_TRUE(dialog->archiveButton());
    EXPECT_TRUE(dialog->archiveButton()->isEnabled());
    QTest::mouseClick(dialog->archiveButton(), Qt::LeftButton);
    ASSERT_TRUE(result<EditProjectResult>());
    // Archive returns an empty name and no colour even though the dialog opened with one. A caller
    // must look at the archive flag first and not save the other two fields.
    EXPECT_EQ(*result<EditProjectResult>(), (EditProjectResult{"", std::nullopt, true}));
}

TEST_F(ItemDialogs, CancelAndTheShownDialogsResults)
{
    QCoro::Task<std::optional<CreateAreaResult>> cancelled = CreateAreaDialog::ask(m_window.get());
    CreateAreaDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = m_window->findChild<CreateAreaDialog *>()) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return dialog->nameField()->hasFocus(); })) << "the name holds the focus";
    QTest::keyClicks(dialog->nameField(), "Home");
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    // The typed "Home" is dropped: Cancel gives nullopt, not a result with the text so far.
    EXPECT_FALSE(runTask(std::move(cancelled)));

    QCoro::Task<std::optional<EditProjectResult>> saved =
        EditProjectDialog::ask(m_window.get(), "Site", QStringLiteral("#123456"));
    EditProjectDialog *edit = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (edit = m_window->findChild<EditProjectDialog *>()) != nullptr; }));
    // A colour outside the palette selects no swatch, not even "No colour".
    for (pickers::ColourSwatch *swatch : edit->colourRow()->swatches())
        EXPECT_FALSE(swatch->isSelected());
    QTest::keyClick(edit->nameField(), Qt::Key_Return);
    // This local hides the fixture's result() helper for the rest of the test; ask delivers its
    // answer through the task and not through m_result.
    const std::optional<EditProjectResult> result = runTask(std::move(saved));
    ASSERT_TRUE(result);
    // The colour comes back unchanged although no swatch stood for it, so saving only a name does
    // not lose a colour from outside the palette.
    EXPECT_EQ(*result, (EditProjectResult{"Site", "#123456", false}));
}

TEST_F(ItemDialogs, TheRowsSelectOneSwatchAndTightenOnACompactWindow)
{
    auto *dialog = place(new CreateAreaDialog);
    const QList<pickers::ColourSwatch *> colours = dialog->colourRow()->swatches();
    // "No colour" counts as a swatch, so 13 means 12 real colours.
    ASSERT_EQ(colours.size(), 13);
    EXPECT_EQ(colours.first()->accessibleName(), "No colour");
    EXPECT_EQ(colours.last()->accessibleName(), "Clay");
    // Counts over the whole row, since checking the first swatch alone would miss a second one
    // selected beside it.
    int selected = 0;
    for (pickers::ColourSwatch *swatch : colours)
        selected += swatch->isSelected() ? 1 : 0;
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(colours.first()->isSelected());
    const QList<pickers::IconSwatch *> icons = dialog->iconRow()->swatches();
    ASSERT_EQ(icons.size(), 25);
    EXPECT_EQ(icons.first()->accessibleName(), "Folder");
    EXPECT_EQ(icons.last()->accessibleName(), "Star");
    EXPECT_EQ(dialog->colourRow()->spacing(), 8);
    EXPECT_EQ(dialog->iconRow()->spacing(), 8);
    delete dialog;

    // Makes a new, narrower window; the gaps then differ per row, 0 for the colours and 4 for the
    // icons, where both were 8 at 900.
    open(560);
    auto *compact = place(new CreateAreaDialog);
    EXPECT_EQ(compact->colourRow()->spacing(), 0) << "the colour swatches touch";
    EXPECT_EQ(compact->iconRow()->spacing(), 4);
    QApplication::processEvents(); // the rows laid out again at the compact gaps
    const QList<pickers::ColourSwatch *> tight = compact->colourRow()->swatches();
    // QRect::right() is left plus width minus 1, so touching neighbours differ by exactly 1: a
    // swatch 40 wide at 0 has its right at 39, and the next starts at 40.
    EXPECT_EQ(tight[1]->geometry().left(), tight[0]->geometry().right() + 1);
}

} // namespace item_dialogs_test
