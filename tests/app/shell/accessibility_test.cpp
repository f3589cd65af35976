// What a screen reader finds on every screen of the running application: each control a person
// can tab to or press has a role and a name, the rows of painted lists are exposed one by one, and
// menu entries are buttons, not check boxes. Wide with the sidebar, narrow with the drawer open,
// and with the menus and dialogs the sidebar opens.
#include "app/features/auth/ui/account_button.h"
#include "app/features/projects/state/area_mutations.h"
#include "app/features/projects/state/project_mutations.h"
#include "app/features/sidebar/ui/go_to_dialog.h"
#include "app/features/sidebar/ui/sidebar_footer.h"
#include "app/features/sidebar/ui/sidebar_list.h"
#include "app/features/sidebar/ui/sidebar_view.h"
#include "app/shell/feature_modules.h"
#include "tests/app/shell/shell_frame_test_support.h"
#include "tests/support/accessibility_check.h"

namespace {

using accessibility_check::faultsUnder;
using testing_support::runTask;

// Adds an area with one project in it to the base fixture, so routes built from their ids have
// something to show. The tests collect faults from many screens in one list and assert once at the
// end, so a single run reports them all.
class AccessibilityTest : public shell_frame_testing::ShellFrameTest {
protected:
    // Registration goes through this hook because the body of SetUp below continues only after the
    // base set-up has finished.
    void beforeMount() override { shell::registerFeatureModules(); }

    void SetUp() override
    {
        ShellFrameTest::SetUp();
        // A fatal assertion in the base set-up leaves only that function, so without this check
        // the code would go on with a fixture that is not ready.
        if (HasFatalFailure())
            return;
        models::CreateAreaRequest area;
        area.name = QStringLiteral("Work");
        const std::optional<models::Area> work =
            runTask(m_container.notifier(projects::areaMutationsProvider).createArea(area));
        // Guards the dereference on the next line; the project request then needs the area's id,
        // so the area has to come first.
        ASSERT_TRUE(work);
        m_area = work->id;
        models::CreateProjectRequest project;
        project.name = QStringLiteral("Launch");
        project.areaId = m_area;
        m_project = runTask(m_container.notifier(projects::projectMutationsProvider).createProject(project)).id;
        settle();
    }

    // Built on each call, because the ids exist only once SetUp has run.
    QStringList locations() const { return accessibility_check::routeLocations(m_area, m_project); }

    void visit(const QString &location)
    {
        m_root->router()->go(location);
        // Several rounds let work started in one of them finish in a later one before the screen
        // is inspected.
        for (int i = 0; i < 4; ++i)
            settle();
    }

    QStringList faults(const QString &where)
    {
        // Each fault is prefixed with its place, so the joined message at the end still tells
        // which screen it came from.
        QStringList out;
        for (const QString &fault : faultsUnder(m_root.get()))
            out << where + QStringLiteral(": ") + fault;
        return out;
    }

    QString m_area;
    QString m_project;
};

TEST_F(AccessibilityTest, EveryScreenWideAndNarrow)
{
    QStringList found;
    for (const QString &location : locations()) {
        visit(location);
        found << faults(location);
    }
    // The window stays narrow from here on, so the wide pass has to come first.
    resizeTo(560, 820);
    for (const QString &location : {QStringLiteral("/tasks/today"), QStringLiteral("/projects/") + m_project}) {
        visit(location);
        found << faults(location + QStringLiteral(" at 560"));
        m_container.notifier(navigation::compactDrawerOpenProvider).set(true);
        for (int i = 0; i < 4; ++i)
            settle();
        found << faults(location + QStringLiteral(" with the drawer"));
        // Closed again so that the next location is first checked without the drawer.
        m_container.notifier(navigation::compactDrawerOpenProvider).set(false);
        settle();
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST_F(AccessibilityTest, TheSidebarsMenusAndDialogs)
{
    QStringList found;
    // Dismisses only the topmost surface, so it is called once after each one opened. With no
    // stack or nothing on it, it just settles.
    auto closeTop = [&] {
        if (overlay::OverlayStack *stack = overlay::OverlayStack::existing(m_root.get()))
            if (overlay::Surface *top = stack->top())
                top->dismiss();
        for (int i = 0; i < 4; ++i)
            settle();
    };
    QTest::mouseClick(shell()->sidebarView()->footer()->accountButton(), Qt::LeftButton);
    settle();
    found << faults(QStringLiteral("account menu"));
    closeTop();

    sidebar::SidebarList *list = shell()->sidebarView()->list();
    for (const QString &key : {QStringLiteral("area:") + m_area, QStringLiteral("project:") + m_project}) {
        int row = -1;
        // Each attempt rebuilds the list and looks the row up afresh, so the index matches the
        // latest rows. If the key never appears the test stops here, before -1 is used as a row.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            shell()->sidebarView()->rebuildNow();
            return (row = list->indexOfKey(key)) >= 0;
        })) << key.toStdString();
        // Rows are painted and not widgets, so the click goes to the viewport at the centre of the
        // row's rectangle.
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->rowRect(row).center());
        settle();
        found << faults(key + QStringLiteral(" menu"));
        closeTop();
    }

    // This dialog and the shortcuts below are opened by direct calls, so the checks do not depend
    // on a menu entry or key that leads to them.
    sidebar::showGoToDialog(shell(), m_container, QStringLiteral("/tasks/today"), {});
    settle();
    found << faults(QStringLiteral("Go to"));
    closeTop();

    navigation::showKeyboardShortcuts(shell(), m_container);
    settle();
    found << faults(QStringLiteral("keyboard shortcuts"));
    closeTop();
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
