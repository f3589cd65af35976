/*
 * Builds the window frame round the page: title strips on top, then a row of sidebar, content and
 * assistant dock, with a floating button, an assistant sheet and a scratch pad laid over the
 * content. The constructor makes the lasting widgets first, then registers the watches, then
 * applies the current width. applyWidth alone switches between the wide and the narrow layout, and
 * the bottom bar is built and deleted at that switch. Watch callbacks cache shared state in
 * members, from which widgets built later are brought up to date. Sidebar toggles change the
 * container's state, and the layout follows through its watch.
 */
#include "app/shell/app_shell.h"

#include "app/components/add_buttons/ui/floating_add_task_button.h"
#include "app/components/add_buttons/ui/show_composer.h"
#include "app/components/feedback/state/entity_action.h"
#include "app/components/feedback/ui/status_banner_frame.h"
#include "app/components/frame/ui/assistant_sheet.h"
#include "app/components/frame/ui/side_panel_slot.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/lifecycle/ui/bottom_bar_height.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/structure/state/sidebar_state.h"
#include "app/components/structure/ui/app_shell_scope.h"
#include "app/components/structure/ui/compact_header_actions.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/title_bar/ui/content_min_width_box.h"
#include "app/components/title_bar/ui/expand_sidebar_button.h"
#include "app/components/title_bar/ui/plain_title_bar.h"
#include "app/components/title_bar/ui/shell_title_bar.h"
#include "app/components/title_bar/ui/title_bar_metrics.h"
#include "app/features/assistant/assistant_module.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/navigation/navigation_module.h"
#include "app/features/panels/panels_module.h"
#include "app/features/secondary_windows/secondary_windows_module.h"
#include "app/features/shortcuts/shortcuts_module.h"
#include "app/features/sidebar/sidebar_module.h"
#include "app/features/tasks/tasks_module.h"
#include "app/models/view_state_values.h"
#include "app/components/add_buttons/state/route_anchor.h"
#include "toolkit/async/detached.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace shell {

namespace {

constexpr int kMenuButton = 32;
constexpr int kMenuGlyph = 20;

// The 1 px line between the sidebar and the content.
class VerticalLine final : public QWidget {
public:
    explicit VerticalLine(QWidget *parent) : QWidget(parent) { setFixedWidth(1); }

protected:
    // The colour is looked up at each paint and not stored, so a theme change needs nothing more
    // than a repaint.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), theme::appColorsOf(this).border); }
};

// The narrow strip's button that opens the drawer.
class MenuButton final : public interaction::Pressable {
public:
    explicit MenuButton(QWidget *parent) : Pressable(nullptr, parent)
    {
        setObjectName(QStringLiteral("drawerMenuButton"));
        setLabel(QStringLiteral("Open navigation"));
        setTooltipText(QStringLiteral("Menu"));
        setCornerRadius(8);
        setMinimumTarget(kMenuButton);
        // 40 px wide but 32 px tall, so paintEvent has to centre the glyph on each axis by itself.
        setFixedSize(kMenuButton + 8, kMenuButton);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        Pressable::paintEvent(event);
        QPainter p(this);
        // Rendered for the device pixel ratio of the screen the button is on, while the position
        // below stays in logical pixels.
        const QPixmap glyph = icons::namedPixmap(QStringLiteral("menu"), kMenuGlyph,
                                                 theme::appColorsOf(this).textSecondary,
                                                 devicePixelRatioF());
        // With the fixed 40 by 32 size and a 20 px glyph this gives x = (40 - 20) / 2 = 10 and y =
        // (32 - 20) / 2 = 6.
        p.drawPixmap((width() - kMenuGlyph) / 2, (height() - kMenuGlyph) / 2, glyph);
    }
};

// A strip of the page colour (the narrow strip without a title bar of ours).
class PageColourStrip final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), theme::appColorsOf(this).background);
    }
};

} // namespace

AppShell::AppShell(toolkit::state::Container &container, platform::WindowManager *windows,
                   Navigate navigate, QWidget *parent)
    : QWidget(parent), m_container(container), m_windows(windows), m_navigate(std::move(navigate)),
      m_watch(container)
{
    setObjectName(QStringLiteral("appShell"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Both layouts sit in the one keyboard layer, which takes the first focus (so no control
    // starts out ringed) and keeps the shortcuts working from anywhere inside.
    auto *layouts = new QWidget;
    layouts->setObjectName(QStringLiteral("shellLayouts"));
    shortcuts::ShellKeys keys;
    // These callbacks capture the shell itself, so the keyboard layer must not call them once the
    // shell is gone.
    keys.openQuickAdd = [this] { openComposer(); };
    keys.openShortcutsHelp = [this] { navigation::showShortcutsHelp(this, m_container); };
    keys.undoFromToast = [this] { feedback::undoCurrentToast(m_container); };
    m_keys = shortcuts::makeShellKeyboardLayer(container, std::move(keys), layouts, this);
    outer->addWidget(widgetOf(m_keys));
    auto *column = new QVBoxLayout(layouts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The narrow strip: the menu button, then the plain title bar.
    m_narrowStrip = new PageColourStrip(layouts);
    m_narrowStrip->setObjectName(QStringLiteral("narrowTitleStrip"));
    m_narrowStrip->setFixedHeight(title_bar::kTitleBarHeight);
    auto *strip = new QHBoxLayout(m_narrowStrip);
    strip->setContentsMargins(4, 0, 0, 0);
    strip->setSpacing(0);
    m_menuButton = new MenuButton(m_narrowStrip);
    m_menuButton->setOnTap([this] { navigation::openCompactDrawer(m_container); });
    strip->addWidget(m_menuButton);
    // The null check decides who fills the rest of the strip: the title bar takes the stretch if
    // there is a window manager, otherwise an empty stretch does, which keeps the menu button at
    // the left end.
    if (m_windows)
        strip->addWidget(new title_bar::PlainTitleBar(*m_windows, m_narrowStrip), 1);
    else
        strip->addStretch(1);
    column->addWidget(m_narrowStrip);
    if (m_windows) {
        title_bar::ShellTitleBar::Inputs inputs;
        // Only the state is changed here. The sidebarStateProvider watch further down then moves
        // the slot, the title bar and the floating button together, so the different toggles
        // cannot disagree.
        inputs.onToggleSidebar = [this] { m_container.notifier(structure::sidebarStateProvider).toggle(); };
        m_wideStrip = new title_bar::ShellTitleBar(std::move(inputs), *m_windows, layouts);
        column->addWidget(m_wideStrip);
    }

    m_body = new QWidget(layouts);
    m_body->setObjectName(QStringLiteral("shellBody"));
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    frame::SidePanelSlot::Inputs columnInputs;
    // The sidebar and its 1 px divider, which goes with it while collapsed.
    columnInputs.width = sidebar::sidebarViewWidth() + 1;
    columnInputs.open = true;
    // buildSidebar stores the view in m_sidebar and nothing here resets it on a collapse, while
    // setLocation keeps using it. The view therefore has to outlive a collapse.
    columnInputs.keepBuilt = true;
    m_columnSlot = new frame::SidePanelSlot([this] { return buildSidebar(); }, columnInputs, m_body);
    m_columnSlot->setObjectName(QStringLiteral("sidebarSlot"));
    row->addWidget(m_columnSlot);

    // The content area: the status banners over the panel frame round the page, kept at least
    // 339 px wide.
    m_center = new QWidget(m_body);
    auto *centerColumn = new QVBoxLayout(m_center);
    centerColumn->setContentsMargins(0, 0, 0, 0);
    centerColumn->setSpacing(0);
    m_content = new QWidget(m_center);
    m_content->setObjectName(QStringLiteral("shellContent"));
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_pageSlot = new QWidget;
    m_pageSlot->setObjectName(QStringLiteral("shellPageSlot"));
    auto *pageLayout = new QVBoxLayout(m_pageSlot);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    m_detailFrame = panels::makeDetailPanelFrame(container, m_pageSlot);
    auto *minWidth = new title_bar::ContentMinWidthBox(widgetOf(m_detailFrame), title_bar::kContentMinWidth);
    m_banners = new feedback::StatusBannerFrame(container, minWidth, m_content);
    contentLayout->addWidget(m_banners);
    // Inside the shell's frame only under our title bar, which carries the expand button; without
    // it the button floats over the content and page headers make room for it.
    structure::markAppShellContent(m_content, m_windows != nullptr);
    centerColumn->addWidget(m_content, 1);
    row->addWidget(m_center, 1);

    // At the right end of the row; nothing while the assistant does not fit.
    m_dock = panels::makeAssistantDock(container, m_body);
    row->addWidget(widgetOf(m_dock));
    column->addWidget(m_body, 1);

    // Over the content area, bottom to top.
    m_addTask = new add_buttons::FloatingAddTaskButton(m_content);
    m_addTask->setOnTap([this] { openComposer(); });
    m_assistantToggle = panels::makeAssistantToggle(container, m_content);
    if (!m_windows) {
        m_floatingExpand = new title_bar::ExpandSidebarButton(
            title_bar::ExpandButtonStyle::floating,
            [this] { m_container.notifier(structure::sidebarStateProvider).toggle(); }, m_content);
        // Hidden until syncFloatingExpand decides, since it belongs only to a wide window with the
        // sidebar collapsed.
        m_floatingExpand->hide();
    }
    // The floating widgets are children of m_content but not in its layout, so nothing moves them
    // when it changes size. The filter calls placeOverlays on each resize, including those where
    // the shell's own width stays the same, such as when the dock opens beside it.
    m_content->installEventFilter(this);

    m_drawer = sidebar::makeCompactDrawer(container, m_navigate, m_body,
                                          [this] { shortcuts::openCommandPalette(this, m_container); });
    // The page headers' own "Search" and "Menu" on compact windows.
    structure::HeaderActions headerActions;
    // Both callbacks capture the shell and are handed to a provider in the container, which can
    // outlive it. The destructor has to clear them for that reason.
    headerActions.openSearch = [this](QWidget *context) { shortcuts::openCommandPalette(context, m_container); };
    headerActions.openMenu = [this] {
        if (overlay::isCompactWidth(this))
            navigation::openCompactDrawer(m_container);
    };
    container.notifier(structure::headerActionsProvider).set(std::move(headerActions));

    // The panel layout follows the frame's width, once per frame.
    panels::reportWindowWidth(container, this);

    m_backgroundFade = new QVariantAnimation(this);
    // The fade writes its intermediate colour to m_background, which paintEvent fills with. A fade
    // that is interrupted can thus go on from the shade last shown.
    connect(m_backgroundFade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_background = value.value<QColor>();
        update();
    });

    // The watches are registered after the widgets above exist, because their callbacks use
    // m_columnSlot, m_addTask, m_assistantToggle and others without a null check.
    m_watch.on(structure::sidebarStateProvider, [this](const bool &collapsed) {
        m_sidebarCollapsed = collapsed;
        if (m_wideStrip) {
            title_bar::ShellTitleBar::Inputs inputs;
            inputs.sidebarCollapsed = collapsed;
            // setInputs takes a whole new Inputs value, so the toggle callback has to be given
            // again along with the collapsed flag. Leaving it out would pass an empty callback.
            inputs.onToggleSidebar = [this] { m_container.notifier(structure::sidebarStateProvider).toggle(); };
            m_wideStrip->setInputs(std::move(inputs));
        }
        // Starts from the slot's current inputs so that the width and keepBuilt set at
        // construction carry over and only the open flag changes.
        frame::SidePanelSlot::Inputs slot = m_columnSlot->inputs();
        slot.open = !collapsed;
        m_columnSlot->setInputs(slot);
        syncFloatingExpand();
    });
    tasks::onAnySelectionActive(m_watch, [this](bool selecting) {
        m_selecting = selecting;
        syncAddTask();
    });
    desktop::onScratchPadShown(m_watch, [this](bool shown) { showScratchPad(shown); });
    assistant::onPendingPanelOpen(m_watch, [this](bool pending) { onPendingPanel(pending); });
    panels::onPanelLayout(m_watch, [this](const models::PanelLayout &layout) {
        // The sheet stands in for the dock only where the dock has no room. Open but not fitting
        // gives true; open and fitting gives false, so widening the window closes the sheet while
        // the assistant itself stays open.
        syncAssistantSheet(layout.assistantOpen && !layout.assistantFits);
        // The bar's AI Chat slot shows as selected while the panel is open, whatever the route.
        m_assistantOpen = layout.assistantOpen;
        if (m_bar)
            navigation::setAssistantOpen(*m_bar, m_assistantOpen);
    });
    assistant::onAssistantAvailable(m_watch, [this](bool available) {
        m_assistantAvailable = available;
        followReviews();
    });
    navigation::onBottomBarShowsChat(m_watch, [this](bool shows) {
        m_barHasChat = shows;
        followReviews();
    });

    // Has to come last: it picks the first layout and places the overlays, which needs the drawer,
    // the slot, the floating button and the assistant toggle to be there.
    applyWidth(width());
}

// Run by the side panel slot as its builder. The location may have been set before that, so the
// new view gets m_location here and does not wait for the next setLocation.
QWidget *AppShell::buildSidebar()
{
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("sidebarHolder"));
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = sidebar::makeSidebarView(m_container, m_navigate, [this] {
        m_container.notifier(structure::sidebarStateProvider).toggle();
    });
    sidebar::setLocation(*m_sidebar, m_location);
    row->addWidget(widgetOf(m_sidebar));
    row->addWidget(new VerticalLine(holder));
    return holder;
}

void AppShell::takeFirstFocus()
{
    widgetOf(m_keys)->setFocus(Qt::OtherFocusReason);
}

// Shared by the keyboard layer and the floating button. The preset is worked out from m_location
// at the moment of the call, and the composer's task runs detached, so the caller does not wait
// for it.
void AppShell::openComposer()
{
    // The seam opens one composer at a time, preset from the page shown.
    toolkit::async::runDetached(add_buttons::showComposer(this, m_container, add_buttons::composerPresetFor(m_location)),
                                QStringLiteral("[QuickAdd] composer"));
}

AppShell::~AppShell()
{
    // Withdraws the callbacks that capture this shell before any of its parts go.
    m_container.notifier(structure::headerActionsProvider).clear();
    // Cleared before the reviews are cancelled, since a watch callback could otherwise start
    // listening again through followReviews.
    m_watch.clear();
    m_reviews.cancel();
    m_backgroundFade->stop();
    if (m_content)
        m_content->removeEventFilter(this);
}

// Remembers the location even when no bar or sidebar exists yet, because buildNarrow and
// buildSidebar read it later. Those two are checked for null; the drawer is made in the
// constructor and needs no check. Repeating the current location does nothing.
void AppShell::setLocation(const QString &location)
{
    if (location == m_location)
        return;
    m_location = location;
    if (m_bar)
        navigation::setLocation(*m_bar, location);
    if (m_sidebar)
        sidebar::setLocation(*m_sidebar, location);
    sidebar::setLocation(*m_drawer, location);
}

void AppShell::applyWidth(int width)
{
    const bool wide = isWideWidth(width);
    // Runs on every resize, so it leaves early unless the width crosses the limit of isWideWidth.
    // m_built lets the first call through even if m_wide already happens to hold the right value.
    if (m_built && wide == m_wide)
        return;
    m_built = true;
    // Set before the calls below, since syncFloatingExpand and syncAddTask decide from m_wide.
    m_wide = wide;
    m_narrowStrip->setVisible(!wide);
    if (m_wideStrip)
        m_wideStrip->setVisible(wide);
    m_columnSlot->setVisible(wide);
    if (wide) {
        dropNarrow();
        sidebar::closeDrawer(*m_drawer);
    } else {
        buildNarrow();
    }
    syncFloatingExpand();
    syncAddTask();
    placeOverlays();
}

void AppShell::buildNarrow()
{
    if (m_barHost)
        return;
    auto *host = new lifecycle::BottomBarHeightPublisher(m_container, this, m_center);
    host->setObjectName(QStringLiteral("bottomBarHost"));
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar = navigation::makeBottomBar(m_container, [this] { return m_location; }, m_navigate, host);
    // While the window was wide there was no bar to receive changes, so the new one is given the
    // cached location and assistant state.
    navigation::setLocation(*m_bar, m_location);
    navigation::setAssistantOpen(*m_bar, m_assistantOpen);
    layout->addWidget(widgetOf(m_bar));
    // Goes under m_content in the centre column. m_content has the stretch, so the bar takes its
    // own height and the page gives up that much.
    static_cast<QVBoxLayout *>(m_center->layout())->addWidget(host);
    m_barHost = host;
    host->show();
    followReviews();
}

void AppShell::dropNarrow()
{
    if (!m_barHost)
        return;
    // The publisher withdraws the bar's height after the frame that follows its removal.
    delete std::exchange(m_barHost, nullptr);
    // The bar's widget was in the host's layout and went with it. The pointer must be null before
    // followReviews runs, which then cancels the subscription and does not touch the deleted bar.
    m_bar = nullptr;
    followReviews();
    navigation::stopBottomBarEditing(m_container);
}

void AppShell::syncAddTask()
{
    // Narrow with nothing selected shows the button; narrow with a selection, or any wide window,
    // hides it.
    m_addTask->setVisible(!m_wide && !m_selecting);
    placeOverlays();
}

void AppShell::placeOverlays()
{
    const QSize area = m_content->size();
    const int room = add_buttons::FloatingAddTaskButton::kShadowRoom;
    const QSize fab = m_addTask->size();
    // The room added back lets the widget's shadow margin reach into the gap. If the area were 400
    // wide, the gap 16, the widget 72 and the room 8, x would be 400 - 16 - 72 + 8 = 320: the
    // widget ends at 392, and its face, 8 px further in, at 384, which is 16 from the edge.
    m_addTask->move(area.width() - kAddTaskRight - fab.width() + room,
                    area.height() - kAddTaskAboveBar - fab.height() + room);
    if (m_scratchPad)
        widgetOf(m_scratchPad)->setGeometry(secondary_windows::scratchPadPlacement(area));
    // Stacked in their order, over the page.
    if (m_floatingExpand) {
        m_floatingExpand->move(0, 0);
        m_floatingExpand->raise();
    }
    m_addTask->raise();
    // The toggle places itself 24 px in from the area's right and bottom edges.
    widgetOf(m_assistantToggle)->raise();
    if (m_assistantSheet)
        m_assistantSheet->raise();
    if (m_scratchPad)
        widgetOf(m_scratchPad)->raise();
}

void AppShell::syncFloatingExpand()
{
    if (m_floatingExpand)
        m_floatingExpand->setVisible(m_wide && m_sidebarCollapsed);
}

// Can be called after any change to the bar, the assistant's availability or the chat slot: it
// compares what is wanted with whether the subscription is active and does nothing when they
// agree. For example, a bar without the chat slot leaves it inactive, and the slot appearing later
// starts it.
void AppShell::followReviews()
{
    // Asked only while the bar shows AI Chat, and again each time it comes back.
    const bool wanted = m_bar && m_assistantAvailable && m_barHasChat;
    if (wanted == m_reviews.isActive())
        return;
    if (!wanted) {
        m_reviews.cancel();
        // The bar may be gone already when dropNarrow calls this. If it is still there and only
        // lost the chat slot or the assistant, its count is set back to 0.
        if (m_bar)
            navigation::setPendingReviews(*m_bar, 0);
        return;
    }
    m_reviews = assistant::listenPendingReviews(m_container, [this](int count) {
        if (m_bar)
            navigation::setPendingReviews(*m_bar, count);
    });
    // The listener reports later counts, so the present one is fetched here. m_bar is not null at
    // this point, as wanted requires it.
    navigation::setPendingReviews(*m_bar, assistant::pendingReviews(m_container));
}

void AppShell::showScratchPad(bool shown)
{
    if (shown == (m_scratchPad != nullptr))
        return;
    if (!shown) {
        // The member is emptied before the widget is deleted, so a placeOverlays call during the
        // deletion skips the panel.
        delete widgetOf(std::exchange(m_scratchPad, nullptr));
        return;
    }
    m_scratchPad = secondary_windows::makeScratchPadPanel(m_container, m_content);
    // Sized before it shows, so that its card's first place is taken in the real area.
    placeOverlays();
    // A child created under a parent that is already visible stays hidden until it is shown
    // explicitly.
    widgetOf(m_scratchPad)->show();
}

void AppShell::onPendingPanel(bool pending)
{
    if (!pending)
        return;
    // After the frame, while this frame is still shown and the request still stands.
    QTimer::singleShot(0, this, [this] {
        // Visibility is tested first, so a hidden shell returns without calling
        // takePendingPanelOpen and leaves the request alone. The timer has the shell as its
        // context object, so it does not fire after the shell is destroyed.
        if (!isVisible() || !assistant::takePendingPanelOpen(m_container))
            return;
        if (!assistant::assistantAvailable(m_container))
            return;
        panels::openAssistantPanel(m_container);
    });
}

// The sheet is made at the first opening, and a request to close before that builds nothing.
// Afterwards it is kept, and later calls only change its open flag.
void AppShell::syncAssistantSheet(bool open)
{
    if (!m_assistantSheet) {
        if (!open)
            return;
        // The chat's place until the chat is built, as in the side panel.
        QWidget *chat = panels::makeAssistantSheetChat(m_container, [this] { closeAssistant(); });
        m_assistantSheet = new frame::AssistantSheet(m_content, chat, [this] { closeAssistant(); });
        placeOverlays();
    }
    m_assistantSheet->setInputs({open, 0});
}

// Hides the chat history in the sheet, then closes the panel through the container. The sheet is
// not closed directly here; that is left to the panel layout watch.
void AppShell::closeAssistant()
{
    if (m_assistantSheet)
        panels::hideChatHistory(m_assistantSheet->panel());
    panels::closeAssistantPanel(m_container);
}

void AppShell::followBackground(bool animate)
{
    const QColor target = theme::appColorsOf(this).background;
    // An equal colour is not enough to stop here, because a running fade may still be heading for
    // another one. Switching the theme back halfway through stops that fade and starts a new one
    // from the shade on screen, without a jump.
    if (target == m_background && m_backgroundFade->state() != QAbstractAnimation::Running)
        return;
    m_backgroundFade->stop();
    // An invalid m_background means no colour has been taken yet, so there is nothing to fade from
    // and the target applies at once.
    if (!animate || !m_background.isValid()) {
        m_background = target;
        update();
        return;
    }
    m_backgroundFade->setStartValue(m_background);
    m_backgroundFade->setEndValue(target);
    lifecycle::playOrSettle(*m_backgroundFade, theme::tokensOf(this).motion.fade);
}

bool AppShell::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::Show:
        // On polish and show the colour is taken directly, so the shell does not appear in an old
        // theme's colour and fade from it. Changes to the palette or style do fade.
        followBackground(false);
        break;
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::StyleChange:
        followBackground(true);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool AppShell::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends the resize event after the geometry has changed, so placeOverlays already reads the
    // new size of m_content. The event is not consumed and goes on to the widget.
    if (watched == m_content && event->type() == QEvent::Resize)
        placeOverlays();
    return QWidget::eventFilter(watched, event);
}

void AppShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth(width());
}

void AppShell::paintEvent(QPaintEvent *)
{
    // Until followBackground has stored a first colour the theme's own background is used, so the
    // fill never gets an invalid colour from m_background.
    QPainter(this).fillRect(rect(), m_background.isValid() ? m_background : theme::appColorsOf(this).background);
}

} // namespace shell
