#pragma once
// The one frame every signed-in page sits in, inside the keyboard layer (the in-window shortcuts,
// Escape, undo, the page keys, "?" and Q for both layouts). At 600 logical px and wider: the shell
// title bar over one row of the sidebar slot, the content area and the assistant dock; narrower:
// the plain title bar with a menu button, the content area, the bottom bar and the slide-in
// drawer. The content area is the status banners over the detail panel frame (the page, the
// detail panel and the strip that brings it back), laid out at least 339 px wide. Over the
// content area, in this order: without a title bar of ours, the floating expand button while the
// sidebar is collapsed; the narrow "Add task" button, the assistant toggle, the assistant as a
// sheet while it is open where it does not fit beside the content, the handler of pending
// assistant-panel requests and, while shown, the scratch pad. The bottom bar learns whether the
// assistant panel is open and how many changes await review. The frame reports its width to the panel layout and is painted in the theme's background
// colour, which changes over 200 ms.
//
// The frame is made once; navigations only tell it the location.

#include "toolkit/state/container.h"
#include "toolkit/state/watch.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace platform {
class WindowManager;
}
namespace title_bar {
class ExpandSidebarButton;
class ShellTitleBar;
}
namespace frame {
class AssistantSheet;
class SidePanelSlot;
}
namespace feedback {
class StatusBannerFrame;
}
namespace panels {
class AssistantDock;
class AssistantToggleButton;
class DetailPanelFrame;
}
namespace shortcuts {
class ShellKeyboardLayer;
}
namespace navigation {
class BottomBar;
}
namespace sidebar {
class CompactDrawer;
class SidebarView;
}
namespace add_buttons {
class FloatingAddTaskButton;
}
namespace secondary_windows {
class ScratchPadPanel;
}
namespace interaction {
class Pressable;
}

namespace shell {

class AppShell final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideWidth = 600;
    // The "Add task" button's distance from the right edge and from the bottom bar.
    static constexpr int kAddTaskRight = 20;
    static constexpr int kAddTaskAboveBar = 16;

    using Navigate = std::function<void(const QString &route)>;

    // Without a window manager (a window with the system's frame) no title bar of ours is drawn.
    AppShell(toolkit::state::Container &container, platform::WindowManager *windows, Navigate navigate,
             QWidget *parent = nullptr);
    ~AppShell() override;

    // Where the routed page goes.
    [[nodiscard]] QWidget *pageSlot() const { return m_pageSlot; }
    void setLocation(const QString &location);
    [[nodiscard]] const QString &location() const { return m_location; }

    [[nodiscard]] static bool isWideWidth(int width) { return width >= kWideWidth; }
    [[nodiscard]] bool isWide() const { return m_wide; }

    [[nodiscard]] shortcuts::ShellKeyboardLayer *keyboardLayer() const { return m_keys; }
    // The wide layout's title bar; null without a window manager.
    [[nodiscard]] title_bar::ShellTitleBar *titleBar() const { return m_wideStrip; }
    // Without a title bar of ours: the button over the content's top left corner that brings a
    // collapsed sidebar back, shown only then. Null with a title bar (which carries its own).
    [[nodiscard]] title_bar::ExpandSidebarButton *floatingExpandButton() const { return m_floatingExpand; }
    // Gives the keyboard layer the focus, as when the frame is first shown: the shortcuts work
    // without a click.
    void takeFirstFocus();
    // The wide layout's navigation at the left of the row: the view column until the sidebar.
    [[nodiscard]] frame::SidePanelSlot *sidebarSlot() const { return m_columnSlot; }
    [[nodiscard]] feedback::StatusBannerFrame *statusBanners() const { return m_banners; }
    [[nodiscard]] panels::DetailPanelFrame *detailPanelFrame() const { return m_detailFrame; }
    [[nodiscard]] panels::AssistantDock *assistantDock() const { return m_dock; }
    [[nodiscard]] panels::AssistantToggleButton *assistantToggle() const { return m_assistantToggle; }
    // The assistant as a sheet over the content area while it is open but does not fit beside
    // it; null until first needed.
    [[nodiscard]] frame::AssistantSheet *assistantSheet() const { return m_assistantSheet; }

    [[nodiscard]] navigation::BottomBar *bottomBar() const { return m_bar; }
    [[nodiscard]] sidebar::CompactDrawer *drawer() const { return m_drawer; }
    [[nodiscard]] sidebar::SidebarView *sidebarView() const { return m_sidebar; }
    [[nodiscard]] interaction::Pressable *menuButton() const { return m_menuButton; }
    [[nodiscard]] add_buttons::FloatingAddTaskButton *addTaskButton() const { return m_addTask; }
    [[nodiscard]] secondary_windows::ScratchPadPanel *scratchPadPanel() const { return m_scratchPad; }
    [[nodiscard]] QColor shownBackground() const { return m_background; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyWidth(int width);
    void buildNarrow();
    void dropNarrow();
    void placeOverlays();
    void syncAddTask();
    void showScratchPad(bool shown);
    void onPendingPanel(bool pending);
    void syncAssistantSheet(bool open);
    void closeAssistant();
    void followBackground(bool animate);
    void syncFloatingExpand();
    void followReviews();
    void openComposer();
    [[nodiscard]] QWidget *buildSidebar();

    toolkit::state::Container &m_container;
    platform::WindowManager *m_windows;
    Navigate m_navigate;
    QString m_location;
    bool m_wide = false;
    bool m_built = false;
    bool m_selecting = false;
    bool m_sidebarCollapsed = false;
    bool m_assistantOpen = false;
    bool m_assistantAvailable = false;
    bool m_barHasChat = false;

    shortcuts::ShellKeyboardLayer *m_keys = nullptr;
    QWidget *m_narrowStrip = nullptr;
    interaction::Pressable *m_menuButton = nullptr;
    title_bar::ShellTitleBar *m_wideStrip = nullptr;
    title_bar::ExpandSidebarButton *m_floatingExpand = nullptr;
    QWidget *m_body = nullptr;
    frame::SidePanelSlot *m_columnSlot = nullptr;
    sidebar::SidebarView *m_sidebar = nullptr;
    QWidget *m_center = nullptr;
    QWidget *m_content = nullptr;
    feedback::StatusBannerFrame *m_banners = nullptr;
    panels::DetailPanelFrame *m_detailFrame = nullptr;
    QWidget *m_pageSlot = nullptr;
    QWidget *m_barHost = nullptr;
    navigation::BottomBar *m_bar = nullptr;
    panels::AssistantDock *m_dock = nullptr;
    sidebar::CompactDrawer *m_drawer = nullptr;
    add_buttons::FloatingAddTaskButton *m_addTask = nullptr;
    panels::AssistantToggleButton *m_assistantToggle = nullptr;
    frame::AssistantSheet *m_assistantSheet = nullptr;
    secondary_windows::ScratchPadPanel *m_scratchPad = nullptr;

    QColor m_background;
    QVariantAnimation *m_backgroundFade = nullptr;
    // The count of changes awaiting review, followed while the bottom bar shows AI Chat and the
    // assistant is available.
    toolkit::state::Subscription m_reviews;
    toolkit::state::Watch m_watch; // last: stops first
};

} // namespace shell
