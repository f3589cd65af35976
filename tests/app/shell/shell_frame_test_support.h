/*
 * Mounts the whole window before a test body runs and gives the test handles for driving it and
 * reading it back. SetUp registers the feature modules, puts the preference store into the
 * container, mounts, signs in, seeds tasks and goes to Today, in that order, since later steps
 * build on earlier ones. The helpers then change state through the container's notifiers, a resize
 * or a key press and call settle(), so the widgets have caught up before the next check. Derived
 * fixtures vary the window by overriding ownTitleBar() and beforeMount().
 */
#pragma once
// The signed-in window over a real server with the application's own route table, as the running
// shell places it: 1280 px wide, on Today with four tasks due, with our own title bar unless a
// fixture asks for the system's frame.
#include "app/components/feedback/state/status_banner_state.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/feedback/ui/status_banner_frame.h"
#include "app/components/feedback/ui/status_banners.h"
#include "app/components/frame/ui/assistant_sheet.h"
#include "app/components/frame/ui/side_panel_slot.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/structure/state/sidebar_state.h"
#include "app/components/title_bar/ui/shell_title_bar.h"
#include "app/components/title_bar/ui/title_bar_caption_area.h"
#include "app/core/platform/window_manager.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/navigation/state/destination_units.h"
#include "app/features/sidebar/ui/compact_drawer.h"
#include "app/features/navigation/ui/keyboard_shortcuts_dialog.h"
#include "app/features/sidebar/ui/nav_row_list.h"
#include "app/features/navigation/ui/route_table.h"
#include "app/features/panels/state/detail_panel_content.h"
#include "app/features/panels/state/panel_actions.h"
#include "app/features/panels/ui/assistant_dock.h"
#include "app/features/panels/ui/assistant_toggle_button.h"
#include "app/features/panels/ui/detail_panel_frame.h"
#include "app/features/panels/ui/resizable_side_panel.h"
#include "app/features/panels/ui/show_panel_strip.h"
#include "app/features/shortcuts/ui/shell_keyboard_layer.h"
#include "app/features/projects/projects_module.h"
#include "app/features/task_lists/task_lists_module.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_lists/ui/task_view_screen.h"
#include "app/features/tasks/state/task_list_units.h"
#include "app/shell/app_shell.h"
#include "app/shell/route_frame_host.h"
#include "plugins/window/window_plugin.h"
#include "tests/app/shell/app_root_test_support.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"
#include "toolkit/router/route_registry.h"
#include "toolkit/time/today.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace shell_frame_testing {

namespace ts = toolkit::state;
using panels::DetailPanelFrame;

class ShellFrameTest : public app_root_testing::AppRootTest {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    QList<toolkit::router::Route> routes() const override
    {
        // buildRouteTable() takes a mutable container while this override is const. The cast is
        // defined because the fixture object itself is not const.
        auto &container = const_cast<ts::Container &>(m_container);
        return navigation::buildRouteTable(container, toolkit::router::registeredRoutes());
    }
    QSize rootSize() const override { return {1280, 760}; }
    // Without it, the window has the system's frame and no title bar of ours.
    virtual bool ownTitleBar() const { return true; }
    // A null manager stands for the system's frame, so ownTitleBar() alone decides which of the
    // two frames a fixture gets.
    platform::WindowManager *windowManager() override { return ownTitleBar() ? &m_windows : nullptr; }
    // State a test sets before the root is mounted.
    virtual void beforeMount() {}

    void SetUp() override
    {
        // A fatal assertion leaves just the function it stands in, so SetUp asks HasFatalFailure()
        // itself before it goes on with a half-built fixture.
        AppRootTest::SetUp();
        if (HasFatalFailure())
            return;
        // Registration comes before mount() because routes() reads the registered routes to build
        // its table.
        task_lists::registerModule();
        projects::registerModule();
        // The panels keep their flags and widths in the window's preference store.
        m_container.notifier(core::sync::sharedPreferencesProvider)
            .set(std::shared_ptr<toolkit::prefs::PreferenceStore>(m_prefs.get(), [](auto *) {}));
        // The last point at which a test can prepare state that the first build of the window
        // should already find.
        beforeMount();
        mount();
        if (HasFatalFailure())
            return;
        signIn();
        seedToday();
        m_root->router()->go(QStringLiteral("/tasks/today"));
        settle();
        ASSERT_NE(shell(), nullptr);
    }

    void seedToday()
    {
        // Waits for the provider's first data before replacing it, so the seeded list is put over
        // a finished load and not under one still to come.
        ASSERT_TRUE(testing_support::waitUntil([&] { return m_container.read(tasks::tasksProvider).isData(); }));
        QList<models::Task> list;
        for (int i = 0; i < 4; ++i) {
            models::Task t;
            t.id = QStringLiteral("today%1").arg(i);
            t.title = QStringLiteral("Plan the week, part %1").arg(i + 1);
            // The local calendar day, stored as midnight UTC: the four tasks, today0 to today3,
            // are due on the user's own day whatever the time zone.
            t.dueDate = toolkit::time::todayLocalDate().toUtcMidnight();
            list.append(t);
        }
        m_container.notifier(tasks::tasksProvider).replaceAll(list);
        settle();
    }

    shell::AppShell *shell() const { return m_root->frames()->appShell(); }
    DetailPanelFrame *frame() const { return shell()->detailPanelFrame(); }
    panels::PanelLayout layout() { return m_container.read(panels::panelLayoutCoordinatorProvider); }

    // A new window width, laid out and reported to the panel layout.
    void resizeTo(int width, int height = 760)
    {
        m_root->resize(width, height);
        // One pass is not counted on: the new width goes to the panel layout, and the layout's
        // answer changes the widgets in turn.
        for (int i = 0; i < 4; ++i)
            settle();
    }
    void setCollapsed(bool collapsed)
    {
        m_container.notifier(structure::sidebarStateProvider).setCollapsed(collapsed);
        settle();
    }
    void switchAssistantOn()
    {
        m_container.notifier(assistant::aiEnabledProvider).set(true);
        settle();
    }
    // The assistant has to be enabled first, and the layout is read once before its notifier is
    // asked to open the panel.
    void openAssistant()
    {
        switchAssistantOn();
        (void)layout();
        m_container.notifier(panels::panelLayoutCoordinatorProvider).openAssistant();
        settle();
    }
    // A key as the window delivers it: to the widget with the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = {}, QWidget *target = nullptr)
    {
        if (!target)
            target = QApplication::focusWidget() ? QApplication::focusWidget() : shell()->keyboardLayer();
        QTest::keyClick(target, key, mods);
        settle();
    }
    // The optional keeps a choice that was never stored apart from a stored false.
    [[nodiscard]] std::optional<bool> storedDetailVisible() const
    {
        return m_prefs->getBool(QString::fromLatin1(panels::kDetailPanelVisibleKey));
    }
    // Where a widget lies in the shell.
    QRect inShell(const QWidget *widget) const
    {
        // mapTo() requires the shell to be an ancestor of the widget. A widget at (10, 20) in a
        // child placed at (100, 0) gives (110, 20).
        return QRect(widget->mapTo(shell(), QPoint(0, 0)), widget->size());
    }
    task_lists::TaskListView *todayList() const
    {
        auto *screen = m_root->findChild<task_lists::TaskViewScreen *>();
        return screen ? screen->list() : nullptr;
    }
    // Gives 0 both when no stack has been made yet and when the stack is empty.
    int openSurfaces() const
    {
        overlay::OverlayStack *stack = overlay::OverlayStack::existing(m_root.get());
        return stack ? int(stack->surfaces().size()) : 0;
    }
    void dismissSurfaces()
    {
        // Takes surfaces from the top down and looks the stack up again on each pass, as settling
        // may change it. The loop ends only if each dismissal removes its surface.
        while (overlay::OverlayStack *stack = overlay::OverlayStack::existing(m_root.get())) {
            if (stack->surfaces().empty())
                break;
            stack->top()->dismiss();
            settle();
        }
    }

    // Holds reduced motion for the fixture's whole life, so checks need not wait for animations.
    toolkit::motion::ReducedMotionScope m_still{true};
    // The window is fetched through a lambda because m_root is not mounted yet when this member is
    // constructed.
    plugins::window::WindowPlugin m_windowPlugin{&m_messenger, [this] { return m_root.get(); }};
    platform::WindowManager &m_windows = platform::WindowManager::of(&m_messenger);
};

} // namespace shell_frame_testing
