/*
 * Loads and stores the panel flags and widths and feeds them into one computed layout. The
 * coordinator watches these units, so a change to one leads to a new layout, while its methods
 * change the units and never the layout itself. An assistant closed to make room is remembered in
 * a flag; hiding the detail panel or a later recompute uses that flag to open it again. Failed
 * preference reads and writes are logged or ignored, and the values in memory carry on.
 */
#include "app/features/panels/state/panel_units.h"

#include "app/components/structure/state/sidebar_state.h"
#include "app/core/sync/window_preferences.h"
#include "app/features/assistant/assistant_module.h"
#include "toolkit/log/log.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <exception>

namespace panels {

namespace ts = toolkit::state;
using toolkit::prefs::PreferenceStore;

const ts::NotifierUnit<WindowWidthNotifier> windowWidthProvider(QStringLiteral("windowWidthProvider"),
                                                                ts::Life::Kept);
const ts::NotifierUnit<AiPanelNotifier> aiPanelProvider(QStringLiteral("aiPanelProvider"), ts::Life::Kept);
const ts::NotifierUnit<DetailPanelVisibilityNotifier> detailPanelVisibleProvider(
    QStringLiteral("detailPanelVisibleProvider"), ts::Life::Kept);
const ts::NotifierUnit<AssistantPanelWidthNotifier> aiChatWidthProvider(QStringLiteral("aiChatWidthProvider"),
                                                                        ts::Life::Kept);
const ts::NotifierUnit<DetailPanelWidthNotifier> detailPanelWidthProvider(
    QStringLiteral("detailPanelWidthProvider"), ts::Life::Kept);
const ts::NotifierUnit<GraphPanelWidthNotifier> graphPanelWidthProvider(QStringLiteral("graphPanelWidthProvider"),
                                                                        ts::Life::Kept);
// True from the moment the detail panel pushes the assistant out until the assistant is opened
// again. It starts false and is not written to the preferences.
const ts::NotifierUnit<FlagNotifier> dockEvictionMemoryProvider(QStringLiteral("dockEvictionMemoryProvider"),
                                                                ts::Life::Kept);
const ts::NotifierUnit<PanelLayoutCoordinator> panelLayoutCoordinatorProvider(
    QStringLiteral("panelLayoutCoordinatorProvider"), ts::Life::Kept);

namespace {

QString describe(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

void writeFlag(PreferenceStore *store, const char *key, bool value, const char *failure)
{
    // Without a store the flag lives in memory only.
    if (!store)
        return;
    try {
        store->setBool(QString::fromLatin1(key), value);
    } catch (const std::exception &error) {
        appLog(QString::fromLatin1(failure) + describe(error));
    }
}

} // namespace

std::optional<double> currentWindowWidth()
{
    // The cast gives null when there is no application object or it is not a GUI one; the window
    // calls below need a QGuiApplication.
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return std::nullopt;
    // The main window: the one with the focus, else the first one shown.
    QWindow *window = QGuiApplication::focusWindow();
    // Windows with a transient parent, such as dialogs, are passed over in this search.
    if (!window)
        for (QWindow *candidate : QGuiApplication::topLevelWindows())
            if (candidate->isVisible() && !candidate->transientParent()) {
                window = candidate;
                break;
            }
    if (!window)
        return std::nullopt;
    return double(window->width());
}

double WindowWidthNotifier::build()
{
    // 0 stands for "not known yet"; AiPanelNotifier::build tests for it and measures again.
    return currentWindowWidth().value_or(0);
}

// ---- the assistant's open flag -------------------------------------------------------------

bool AiPanelNotifier::build()
{
    PreferenceStore *store = core::sync::preferencesOrNull(ref(), true);
    if (!store)
        return false;
    try {
        // A missing value is not true either, so the panel starts closed until an open state has
        // been stored.
        if (store->getBool(QString::fromLatin1(kAiDockOpenKey)) != true)
            return false;
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[AiPanel] Open-state read failed: ") + describe(error));
        return false;
    }
    // This and the inputs below are read, not watched: the start state is decided once, and later
    // changes do not run it again.
    if (!ref().read(assistant::aiAssistantAvailableProvider))
        return false;
    // The window of this moment: a later, wider window does not open it.
    const double width = ref().read(windowWidthProvider);
    const std::optional<double> measured = width > 0 ? std::optional<double>(width) : currentWindowWidth();
    // With the sidebar open, a window of 1000 opens the panel and one of 900 does not. The stored
    // flag stays true in the second case, as nothing is written here.
    return measured && assistantPanelFits(ref().read(structure::sidebarStateProvider), *measured);
}

void AiPanelNotifier::setOpen(bool open)
{
    // The state changes before the write, so a missing store or a failed write does not hold the
    // panel back. Closing is stored as well, even when showDetailPanel closes it to make room.
    setState(open);
    writeFlag(core::sync::preferencesOrNull(ref(), false), kAiDockOpenKey, open, "[AiPanel] Open-state write failed: ");
}

// ---- the detail panel's requested flag -----------------------------------------------------

bool DetailPanelVisibilityNotifier::build()
{
    PreferenceStore *store = core::sync::preferencesOrNull(ref(), true);
    if (!store)
        return true;
    try {
        // The panel is asked for unless a stored false says otherwise: no store, no value and a
        // failed read all give true.
        return store->getBool(QString::fromLatin1(kDetailPanelVisibleKey)).value_or(true);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[DetailPanel] Visibility read failed: ") + describe(error));
        return true;
    }
}

void DetailPanelVisibilityNotifier::set(bool visible, bool persist)
{
    // Without `persist` the change lasts for this run only, and the next load sees the older
    // stored value.
    setState(visible);
    if (persist)
        writeFlag(core::sync::preferencesOrNull(ref(), false), kDetailPanelVisibleKey, visible,
                  "[DetailPanel] Visibility write failed: ");
}

// ---- stored widths -------------------------------------------------------------------------

double PanelWidthNotifier::build()
{
    // The timer's callback uses this object, so a save still waiting at disposal is dropped.
    ref().onDispose([this] { m_save.cancel(); });
    PreferenceStore *store = core::sync::preferencesOrNull(ref(), true);
    if (!store)
        return m_rule.defaultWidth;
    // No handler of its own: a value that is not a number leaves the default.
    std::optional<double> stored;
    try {
        stored = store->getDouble(QString::fromLatin1(m_rule.key));
    } catch (const std::exception &) {
    }
    // Loading clamps to the rule's fixed maximum, since the window's limit is not known here: a
    // stored assistant width of 900 becomes 720, and 100 becomes 360. computePanelLayout narrows
    // it further for the window.
    return stored ? clampWidth(*stored, m_rule.minimum, m_rule.loadMaximum) : m_rule.defaultWidth;
}

void PanelWidthNotifier::setWidth(double proposed, double maxWidth)
{
    const double clamped = clampWidth(proposed, m_rule.minimum, maxWidth);
    // Dragging on past a limit ends here: at 550 with a maximum of 550, a proposed 600 clamps to
    // 550 again. A save already waiting keeps its time.
    if (clamped == state())
        return;
    setState(clamped);
    // Each change restarts the delay, so a drag leads to one write with the last width. The width
    // is captured by value, and the lifetime token is tested before `this` is used.
    m_save.cancel();
    const auto alive = lifetime();
    m_save.start(kWidthSaveDelay, [this, alive, clamped] {
        if (alive)
            save(clamped);
    });
}

void saveGraphPanelWidth(PreferenceStore &store, double width)
{
    // Does not catch: a throwing store is handled in PanelWidthNotifier::save, which calls this
    // through the rule.
    store.setDouble(QString::fromLatin1(kGraphPanelWidthKey), width);
}

void PanelWidthNotifier::save(double width)
{
    PreferenceStore *store = core::sync::preferencesOrNull(ref(), false);
    if (!store)
        return;
    try {
        if (m_rule.save)
            m_rule.save(*store, width);
        else
            store->setDouble(QString::fromLatin1(m_rule.key), width);
    } catch (const std::exception &error) {
        // Nobody waits for it; the width in memory stays.
        appLog(QStringLiteral("[PanelWidth] %1 write failed (ignored): %2")
                   .arg(QLatin1String(m_rule.key), describe(error)));
    }
}

// ---- the coordinator -----------------------------------------------------------------------

PanelLayout PanelLayoutCoordinator::build()
{
    const ts::Ref &r = ref();
    const double width = r.watch(windowWidthProvider);
    const bool collapsed = r.watch(structure::sidebarStateProvider);
    const bool open = r.watch(aiPanelProvider);
    // Availability matters only while the panel is open.
    const bool assistantOpen = open && r.watch(assistant::aiAssistantAvailableProvider);
    const PanelLayout layout =
        computePanelLayout(r.watch(detailPanelVisibleProvider), assistantOpen, collapsed,
                           r.watch(detailPanelWidthProvider), r.watch(aiChatWidthProvider), width);
    // Runs on the finished layout and leaves it as it is; it can only queue a reopening, because
    // opening at once would change a watched input in the middle of this build.
    reopenEvictedAssistant(layout);
    return layout;
}

void PanelLayoutCoordinator::reopenEvictedAssistant(const PanelLayout &layout)
{
    // The memory is read, not watched, so setting the flag does not by itself cause a new layout.
    if (layout.assistantOpen || !ref().read(dockEvictionMemoryProvider) || !canReopenAssistant(layout))
        return;
    // Once this computation has finished; everything is read again then, so a change made in
    // between wins.
    const auto alive = lifetime();
    ts::Container *container = &ref().container();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive, container] {
            // The token comes first: the container is touched only while the coordinator still
            // lives.
            if (!alive || !container->read(assistant::aiAssistantAvailableProvider)
                || !container->read(dockEvictionMemoryProvider))
                return;
            // The first layout may be out of date. showDetailPanel closes the assistant before it
            // requests the detail panel, so a layout from between those steps could allow
            // reopening where this one refuses it. The read may rebuild units, hence the second
            // look at the token.
            const PanelLayout current = container->read(panelLayoutCoordinatorProvider);
            if (!alive || current.assistantOpen || !canReopenAssistant(current))
                return;
            // Cleared before opening, so further calls queued by other builds stop at the memory
            // test.
            container->notifier(dockEvictionMemoryProvider).set(false);
            container->notifier(aiPanelProvider).open();
        },
        Qt::QueuedConnection);
}

void PanelLayoutCoordinator::openAssistant()
{
    // An explicit opening settles the eviction; with the flag left set, hiding the detail panel
    // later could reopen an assistant the user has closed since.
    ref().notifier(dockEvictionMemoryProvider).set(false);
    ref().notifier(aiPanelProvider).open();
}

void PanelLayoutCoordinator::closeAssistant()
{
    ref().notifier(aiPanelProvider).close();
}

PanelLayout PanelLayoutCoordinator::layoutNow() const
{
    // Recomputed first when an input changed since the last build.
    return ref().container().read(panelLayoutCoordinatorProvider);
}

void PanelLayoutCoordinator::toggleAssistant()
{
    // Asks for the open flag, not for what is shown: an open assistant without room in a narrow
    // window is closed by the toggle.
    if (layoutNow().assistantOpen)
        closeAssistant();
    else
        openAssistant();
}

void PanelLayoutCoordinator::hideDetailPanel(bool persist)
{
    ref().notifier(detailPanelVisibleProvider).set(false, persist);
    if (!ref().read(assistant::aiAssistantAvailableProvider))
        return;
    // The detail panel no longer competes, so the assistant's own fit is enough. If it does not
    // fit, the memory stays set and a later recompute can bring it back.
    if (ref().read(dockEvictionMemoryProvider) && layoutNow().assistantFits) {
        ref().notifier(dockEvictionMemoryProvider).set(false);
        ref().notifier(aiPanelProvider).open();
    }
}

void PanelLayoutCoordinator::showDetailPanel()
{
    const PanelLayout layout = layoutNow();
    // At 1600 with the sidebar open and a 420 assistant the content has 919, and closing the
    // assistant gives 1339, so it is pushed out. At 1300 even 1039 would be too little, so the
    // assistant stays.
    if (!layout.detailFits && panelEvictionNeeded(layout)) {
        ref().notifier(dockEvictionMemoryProvider).set(true);
        ref().notifier(aiPanelProvider).close();
    }
    // Set and stored even when there is no room: the panel then appears once the window is wide
    // enough.
    ref().notifier(detailPanelVisibleProvider).set(true, true);
}

bool canShowDetailPanel(ts::Container &container)
{
    // Tells whether it fits right now; room that pushing the assistant out would give is not
    // counted.
    return container.read(panelLayoutCoordinatorProvider).detailFits;
}

void showDetailPanel(ts::Container &container)
{
    (void)container.read(panelLayoutCoordinatorProvider);
    // The read above brings the layout unit up before its notifier is used.
    container.notifier(panelLayoutCoordinatorProvider).showDetailPanel();
}

} // namespace panels
