// Deleting a section through its confirmation, then Ctrl+Z as the toast offers, with no click
// in between.

#include "tests/flows/flow_test.h"

namespace flows {
namespace {

// Seeds an account, a project, a section and a task through the server before signing in, then
// deletes the section with the page's own controls. sectionStored asks the server afresh on each
// poll, while showsText and waitFor watch the window. Ctrl+Z is sent only once the server has
// dropped the section and the toast shows, so the last checks cannot pass on a section that was
// never deleted.
class SectionUndoFlow : public FlowTest {};

TEST_P(SectionUndoFlow, CtrlZRightAfterTheDeleteDialogBringsTheSectionBack)
{
    createAccount();
    const QString project = create(QStringLiteral("/projects"), Json{{"name", "Kitchen"}});
    const QString section =
        create(QStringLiteral("/sections"), Json{{"name", "Plumbing"}, {"project_id", project.toStdString()}});
    createTask(QStringLiteral("Fix the sink"),
               Json{{"project_id", project.toStdString()}, {"section_id", section.toStdString()}});
    const auto sectionStored = [&] {
        const Json sections = stored(QStringLiteral("/sections"));
        // Accepts a bare array or an object wrapping it; contains() comes first because a const
        // Json must not be indexed by an absent key.
        const Json &list = sections.is_object() && sections.contains("sections") ? sections["sections"] : sections;
        for (const Json &s : list)
            if (s.value("id", "") == section.toStdString())
                return true;
        return false;
    };
    signInThroughApi();
    go(QStringLiteral("/projects/") + project);

    QWidget *header = waitFor(QStringLiteral("Plumbing"));
    ASSERT_NE(header, nullptr);
    click(waitFor(QStringLiteral("sectionActionsButton"), header));
    click(QStringLiteral("Delete"));
    // The dialog's own "Delete", beside its title.
    QWidget *dialog = waitFor(QStringLiteral("Delete section?"));
    ASSERT_NE(dialog, nullptr);
    // Climbs from the title to the nearest ancestor that also holds a "Delete"; running out of
    // parents leaves null for the assertion below.
    while (dialog && !find(QStringLiteral("Delete"), dialog))
        dialog = dialog->parentWidget();
    ASSERT_NE(dialog, nullptr);
    click(find(QStringLiteral("Delete"), dialog));
    ASSERT_TRUE(waitUntil([&] { return !sectionStored(); })) << "the section was not deleted";
    ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Section \"Plumbing\" deleted")); }));

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return sectionStored(); })) << "Ctrl+Z did not undo the delete";
    EXPECT_TRUE(waitFor(QStringLiteral("Plumbing")));
}

VARNOSET_FLOW_WIDTHS(SectionUndoFlow);

} // namespace
} // namespace flows
