/*
 * Connects the desktop window to its plug-ins for global hotkeys, the tray icon and feedback
 * sounds, over method channels that share one messenger. Hotkey presses and tray clicks arrive on
 * event channels, are matched to a slot or menu entry by identifier, and end in callbacks that the
 * quick-capture service hands on to the main window's root. Calls to the hotkey and tray plug-ins
 * are awaited inside try blocks, while sound calls are sent without waiting and their replies only
 * logged. Each service keeps an initialised flag that gates much of its work, so initialize() has
 * to finish before registrations, tooltips or sounds have any effect.
 */
#include "app/features/desktop/state/desktop_services.h"

#include "app/components/interaction/state/haptics.h"
#include "plugins/audio/audio_plugin.h"
#include "plugins/hotkeys/hotkeys_channel.h"
#include "plugins/tray/tray_channel.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/engine/method_call_exception.h"
#include "toolkit/engine/missing_plugin_exception.h"
#include "toolkit/log/log.h"

#include <QFile>
#include <QScopeGuard>
#include <QUuid>

namespace desktop {

using toolkit::engine::EncodableList;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

namespace {

QString errorAndStack(const std::exception_ptr &error)
{
    return toolkit::async::describeException(error) + QLatin1Char('\n')
        + toolkit::async::stackOf(error, toolkit::async::captureStackTrace());
}

// The arguments of one "register" call. The identifier is new for each registration and comes back
// with every press; the name is fixed per slot.
EncodableValue registration(const QString &identifier, const char *name, const HotkeyPreset &preset)
{
    EncodableList modifiers;
    for (const HotkeyModifier modifier : preset.modifiers)
        modifiers.emplace_back(hotkeyModifierName(modifier));
    return EncodableMap{{EncodableValue("identifier"), EncodableValue(identifier)},
                        {EncodableValue("name"), EncodableValue(name)},
                        {EncodableValue("usage"), EncodableValue(qint64(preset.key))},
                        {EncodableValue("modifiers"), EncodableValue(std::move(modifiers))}};
}

} // namespace

// Presses are accepted from construction on, but press() matches nothing until a registration has
// stored an identifier in its slot.
HotkeyService::HotkeyService(toolkit::engine::BinaryMessenger *messenger)
    : m_channel(messenger, QString::fromLatin1(plugins::hotkeys::kChannel)),
      m_events(messenger, QString::fromLatin1(plugins::hotkeys::kEventChannel))
{
    m_events.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
        if (call.method != QLatin1String("onHotkey")) {
            result.notImplemented();
            return;
        }
        // Answered before the handler runs, so the plug-in's reply does not depend on how long the
        // handler takes or whether it throws.
        result.success();
        press(call.arguments.field("identifier").toString(), quint32(call.arguments.field("time").toInt()));
    });
}

// Finds the slot holding this identifier and runs its handler synchronously, with pressTime()
// giving the press's time for just that long.
bool HotkeyService::press(const QString &identifier, quint32 time)
{
    // A slot without an identifier equals no string, not even an empty one, so a released hotkey
    // can't be triggered by a late press.
    for (const Slot *slot : {&m_scratchPad, &m_createTask})
        if (slot->identifier == identifier && slot->handler) {
            // Only while this press is handled: a later activation is no longer its doing.
            const quint32 outer = std::exchange(m_pressTime, time);
            // Restores the earlier value rather than 0, also when the handler throws. If a handler
            // running for time 100 causes a press with time 200, pressTime() reads 200 inside the
            // inner one and 100 again after it.
            const auto restore = qScopeGuard([this, outer] { m_pressTime = outer; });
            // Run from a copy, because the handler may register its own slot anew and so replace
            // the function that is executing.
            const Handler handler = slot->handler;
            handler();
            return true;
        }
    return false;
}

// Numbers start at 1 and are not reused after a removal, so a stale number can't remove somebody
// else's listener.
int HotkeyService::addListener(Listener listener)
{
    m_listeners.emplace(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void HotkeyService::removeListener(int id)
{
    m_listeners.erase(id);
}

// The one place that changes the registration state. An equal state is dropped, so listeners hear
// of real changes only.
void HotkeyService::publish(HotkeyRegistrationState state)
{
    if (state == m_state)
        return;
    // Stored before the listeners run, so one that asks registrationState() already sees the new
    // value.
    m_state = state;
    // A listener may remove itself while it runs.
    const std::map<int, Listener> listeners = m_listeners;
    // The loop walks a copy of the map, so one removed by another during this round is still
    // called once more. The argument is the member itself: if a listener causes a further change,
    // those after it receive the newest state.
    for (const auto &[id, listener] : listeners)
        if (listener)
            listener(m_state);
}

// Changes one flag in a copy and publishes the whole, leaving the other slot's flag alone. With
// only the scratch pad registered, setting the create-task flag publishes both as true.
void HotkeyService::setFlag(bool HotkeyRegistrationState::*flag, bool value)
{
    HotkeyRegistrationState next = m_state;
    next.*flag = value;
    publish(next);
}

QCoro::Task<> HotkeyService::initialize()
{
    if (m_initialized)
        co_return;
    try {
        QString method = QStringLiteral("unregisterAll");
        co_await m_channel.invokeMethod(std::move(method));
        // Set only after the plug-in has answered, so a failed attempt can be repeated by calling
        // again.
        m_initialized = true;
    } catch (...) {
        appLog(QStringLiteral("[HotkeyService] initialize failed: ") + errorAndStack(std::current_exception()));
    }
}

QCoro::Task<> HotkeyService::registerScratchPadHotkey(HotkeyPreset preset, Handler handler)
{
    co_await registerSlot(m_scratchPad, std::move(preset), std::move(handler));
}

QCoro::Task<> HotkeyService::registerCreateTaskHotkey(HotkeyPreset preset, Handler handler)
{
    co_await registerSlot(m_createTask, std::move(preset), std::move(handler));
}

QCoro::Task<> HotkeyService::unregisterScratchPad()
{
    co_await unregisterSlot(m_scratchPad);
}

QCoro::Task<> HotkeyService::unregisterCreateTask()
{
    co_await unregisterSlot(m_createTask);
}

// Shared path of both hotkeys. Listeners see a replaced hotkey's flag go from true to false and,
// if the new combination is accepted, back to true. The slot is held by reference across the
// awaits, so the service must outlive the task.
QCoro::Task<> HotkeyService::registerSlot(Slot &slot, HotkeyPreset preset, Handler handler)
{
    if (!m_initialized)
        co_return;
    co_await unregisterSlot(slot);
    // An empty handler means only the combination changes. The handler is kept even when the
    // registration below fails, so a later preset can be registered without passing it again.
    if (handler)
        slot.handler = std::move(handler);
    const QString identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        QString method = QStringLiteral("register");
        co_await m_channel.invokeMethod(std::move(method), registration(identifier, slot.name, preset));
        // Stored only once the plug-in has accepted it, so identifier and flag both stand for a
        // registration that succeeded.
        slot.identifier = identifier;
        setFlag(slot.flag, true);
    } catch (...) {
        appLog(QStringLiteral("[HotkeyService] ") + QString::fromLatin1(slot.what) + QStringLiteral(" hotkey (")
               + shortcutLabel(preset)
               + QStringLiteral(") rejected by OS, likely in use by another app. Continuing without it. ")
               + toolkit::async::describeException(std::current_exception()));
        slot.identifier.reset();
        setFlag(slot.flag, false);
    }
}

// Leaves the slot's handler in place; only the identifier and the flag go.
QCoro::Task<> HotkeyService::unregisterSlot(Slot &slot)
{
    // The identifier is taken out before the await. A press arriving meanwhile finds no slot, and
    // a second call has nothing left to release.
    if (const std::optional<QString> held = std::exchange(slot.identifier, std::nullopt)) {
        try {
            QString method = QStringLiteral("unregister");
            co_await m_channel.invokeMethod(std::move(method),
                                            EncodableMap{{EncodableValue("identifier"), EncodableValue(*held)}});
        } catch (...) {
            appLog(QStringLiteral("[HotkeyService] unregister ") + QString::fromLatin1(slot.what)
                   + QStringLiteral(" failed: ") + toolkit::async::describeException(std::current_exception()));
        }
    }
    // Cleared even when the plug-in reported an error or nothing was held, since without an
    // identifier no press can reach the slot.
    setFlag(slot.flag, false);
}

// Forgets the identifiers first, so presses stop matching while the plug-in is still working. The
// initialised flag and the handlers stay, so a slot can be registered again without another
// initialize().
QCoro::Task<> HotkeyService::dispose()
{
    m_scratchPad.identifier.reset();
    m_createTask.identifier.reset();
    try {
        QString method = QStringLiteral("unregisterAll");
        co_await m_channel.invokeMethod(std::move(method));
    } catch (...) {
        appLog(QStringLiteral("[HotkeyService] dispose unregisterAll failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    publish(HotkeyRegistrationState{});
}

QString trayIconAsset(TrayIconState state)
{
    switch (state) {
    case TrayIconState::synced:
        // Leaves the switch for the plain logo below, which also serves any value outside the
        // enumerators.
        break;
    case TrayIconState::syncing:
        return QStringLiteral("assets/images/logo_syncing.ico");
    case TrayIconState::offline:
        return QStringLiteral("assets/images/logo_offline.ico");
    case TrayIconState::error:
        return QStringLiteral("assets/images/logo_error.ico");
    }
    return QStringLiteral("assets/images/logo.ico");
}

// Being offline outranks the queue: offline with 5 queued gives offline, online with 3 gives
// syncing, and online with 0 or a negative count gives synced.
TrayIconState traySyncState(bool offline, int queued)
{
    if (offline)
        return TrayIconState::offline;
    return queued < 1 ? TrayIconState::synced : TrayIconState::syncing;
}

TrayService::TrayService(toolkit::engine::BinaryMessenger *messenger)
    : m_channel(messenger, QString::fromLatin1(plugins::tray::kChannel)),
      m_events(messenger, QString::fromLatin1(plugins::tray::kEventChannel))
{
}

// An error reply counts as no tray, so callers need only handle true and false.
QCoro::Task<bool> TrayService::isAvailable()
{
    try {
        QString method = QStringLiteral("isAvailable");
        const EncodableValue reply = co_await m_channel.invokeMethod(std::move(method));
        co_return reply.toBool();
    } catch (...) {
        co_return false;
    }
}

// Order matters here: availability, actions, event handler, icon, tooltip, menu, and only then the
// initialised flag. Tooltip and menu have their own try blocks, so the icon stays without them if
// they fail.
QCoro::Task<> TrayService::initialize(Actions actions)
{
    if (m_initialized)
        co_return;
    try {
        // Without a tray on this desktop there is no icon to count on: closing the window quits.
        QCoro::Task<bool> asking = isAvailable();
        // Thrown to reach the outer catch below, which logs it and leaves the service
        // uninitialised; it does not leave this function.
        if (!co_await std::move(asking))
            throw std::runtime_error("this desktop shows no tray icons");
        // In place before the event handler, which calls these as soon as a click arrives.
        m_actions = std::move(actions);
        m_events.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
            const auto field = [&call](const char *key) { return call.arguments.field(key); };
            if (call.method == QLatin1String("onTrayIconMouseDown")) {
                if (field("button").toString() == QLatin1String("left")) {
                    if (m_actions.showApplication)
                        m_actions.showApplication();
                } else {
                    // Without bringing the application to the front.
                    m_channel.invokeMethod(QStringLiteral("popUpContextMenu"), EncodableValue(),
                                           [](const toolkit::engine::MethodResponse &) {});
                }
            } else if (call.method == QLatin1String("onTrayMenuItemClick")) {
                const qint64 id = field("id").toInt();
                // Clicks name an entry by number, which is looked up in the latest menu to get its
                // key. A number from an earlier menu matches nothing and is ignored.
                for (const MenuEntry &entry : m_menu)
                    if (entry.id == id && !entry.separator)
                        onMenuItemClick(entry.key);
            }
            result.success();
        });
        // Remembers which state was sent. Until the flag is set, setIconForSyncState() only stores
        // its state, so if synced is sent here and offline comes during the awaits, the comparison
        // at the end finds the difference and sends the icon again.
        const TrayIconState shown = m_state;
        co_await setIcon(shown);
        try {
            QString method = QStringLiteral("setToolTip");
            co_await m_channel.invokeMethod(std::move(method),
                                            EncodableMap{{EncodableValue("tooltip"), EncodableValue("Varnoset")}});
        } catch (...) {
            appLog(QStringLiteral("[TrayService] setToolTip (init) failed: ")
                   + toolkit::async::describeException(std::current_exception()));
        }
        try {
            co_await buildMenu();
        } catch (...) {
            appLog(QStringLiteral("[TrayService] setContextMenu failed: ")
                   + toolkit::async::describeException(std::current_exception()));
        }
        m_initialized = true;
        if (m_shownListener)
            m_shownListener(true);
        // A state that came while the icon was being made is shown now.
        if (m_state != shown)
            co_await setIcon(m_state);
    } catch (...) {
        // Detached so that no tray event reaches a service that counts as uninitialised.
        m_events.setMethodCallHandler(nullptr);
        appLog(QStringLiteral("[TrayService] initialize failed: ") + errorAndStack(std::current_exception()));
    }
}

// Builds the list anew and sends it whole. Errors from the channel pass to the caller, which
// decides whether to log them.
QCoro::Task<> TrayService::buildMenu()
{
    // Separators take fresh ids each time, as every item does.
    const auto item = [this](const char *key, const char *label) {
        // The counter runs on across builds: the first menu gets 1 to 6, with separators 3 and 5,
        // and the next one 7 to 12.
        return MenuEntry{m_nextId++, QString::fromLatin1(key), QString::fromLatin1(label), false};
    };
    const auto separator = [this] { return MenuEntry{m_nextId++, QString(), QString(), true}; };
    // Stored before it is sent, so a click on the new menu finds its entry. Braced lists are
    // evaluated from left to right, so the numbers follow the visible order.
    m_menu = {item("quick_add_task", "Quick Add Task"), item("scratch_pad", "Scratch Pad"), separator(),
              item("show_app", "Show Varnoset"), separator(), item("quit", "Quit")};
    EncodableList items;
    for (const MenuEntry &entry : m_menu)
        items.push_back(EncodableMap{{EncodableValue("id"), EncodableValue(entry.id)},
                                     {EncodableValue("key"), EncodableValue(entry.key)},
                                     {EncodableValue("label"), EncodableValue(entry.label)},
                                     {EncodableValue("separator"), EncodableValue(entry.separator)}});
    QString method = QStringLiteral("setContextMenu");
    co_await m_channel.invokeMethod(std::move(method), EncodableMap{{EncodableValue("items"), EncodableValue(std::move(items))}});
}

// Tries two places for the same file, for example "assets/images/logo.ico" and then
// "data/assets/images/logo.ico". A refusal of both is logged and not thrown, so initialize() goes
// on to the tooltip and menu regardless.
QCoro::Task<> TrayService::setIcon(TrayIconState state)
{
    const QString first = trayIconAsset(state);
    const QString second = QStringLiteral("data/") + first;
    QString firstError;
    try {
        QString method = QStringLiteral("setIcon");
        co_await m_channel.invokeMethod(std::move(method), EncodableMap{{EncodableValue("path"), EncodableValue(first)}});
        co_return;
    } catch (...) {
        // Kept for the log line below; if the second path works, the first error is not reported.
        firstError = toolkit::async::describeException(std::current_exception());
    }
    try {
        QString method = QStringLiteral("setIcon");
        co_await m_channel.invokeMethod(std::move(method), EncodableMap{{EncodableValue("path"), EncodableValue(second)}});
    } catch (...) {
        appLog(QStringLiteral("[TrayService] setIcon failed at both ") + first + QStringLiteral(" and ") + second
               + QStringLiteral(": primary=") + firstError + QStringLiteral(" fallback=")
               + toolkit::async::describeException(std::current_exception()));
    }
}

QCoro::Task<> TrayService::setIconForSyncState(TrayIconState state)
{
    if (!m_initialized) {
        m_state = state;
        co_return;
    }
    if (state == m_state)
        co_return;
    // Recorded before the await, so the same state requested again while the call is pending sends
    // nothing.
    m_state = state;
    co_await setIcon(state);
}

QCoro::Task<> TrayService::setTooltip(QString text)
{
    // Unlike the icon's state, a text given before initialisation is dropped and not applied
    // later.
    if (!m_initialized)
        co_return;
    try {
        EncodableValue arguments = EncodableMap{{EncodableValue("tooltip"), EncodableValue(text)}};
        QString method = QStringLiteral("setToolTip");
        co_await m_channel.invokeMethod(std::move(method), std::move(arguments));
    } catch (...) {
        appLog(QStringLiteral("[TrayService] setTooltip failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
}

// Keeps the sync state, so a later initialize() starts with the icon that was last wanted.
QCoro::Task<> TrayService::dispose()
{
    m_events.setMethodCallHandler(nullptr);
    const bool was = m_initialized;
    // Cleared before the await, so icon and tooltip requests made while the plug-in removes the
    // icon are no longer sent.
    m_initialized = false;
    // Nothing was shown, so there is neither a listener to tell nor an icon to destroy.
    if (!was)
        co_return;
    if (m_shownListener)
        m_shownListener(false);
    try {
        QString method = QStringLiteral("destroy");
        co_await m_channel.invokeMethod(std::move(method));
    } catch (...) {
        appLog(QStringLiteral("[TrayService] dispose failed: ") + toolkit::async::describeException(std::current_exception()));
    }
}

// Keys must match those given in buildMenu(); a new entry needs a branch here too. An unknown key
// leaves the pointer null and does nothing, as does an action that was not set.
void TrayService::onMenuItemClick(const QString &key)
{
    const std::function<void()> *action = nullptr;
    if (key == QLatin1String("quick_add_task"))
        action = &m_actions.quickAdd;
    else if (key == QLatin1String("scratch_pad"))
        action = &m_actions.scratchPad;
    else if (key == QLatin1String("show_app"))
        action = &m_actions.showApplication;
    else if (key == QLatin1String("quit"))
        action = &m_actions.quit;
    if (action && *action)
        (*action)();
}

namespace {
// Not owned. It is null until makeCurrent() and again once that object is destroyed, so users of
// current() have to check it.
QuickCaptureService *g_currentQuickCapture = nullptr;
} // namespace

QuickCaptureService::QuickCaptureService(HotkeyService &hotkeys, TrayService &tray)
    : m_hotkeys(hotkeys), m_tray(tray)
{
}

QuickCaptureService::~QuickCaptureService()
{
    // Only the current service clears the pointer; destroying an older one must not unset its
    // successor.
    if (g_currentQuickCapture == this)
        g_currentQuickCapture = nullptr;
}

QuickCaptureService *QuickCaptureService::current()
{
    return g_currentQuickCapture;
}

void QuickCaptureService::makeCurrent()
{
    g_currentQuickCapture = this;
}

// Passes no handler, so the slot keeps the one that initialize() gave it.
QCoro::Task<> QuickCaptureService::updateScratchPadHotkey(HotkeyPreset preset)
{
    if (m_initialized)
        co_await m_hotkeys.registerScratchPadHotkey(std::move(preset));
}

QCoro::Task<> QuickCaptureService::updateCreateTaskHotkey(HotkeyPreset preset)
{
    if (m_initialized)
        co_await m_hotkeys.registerCreateTaskHotkey(std::move(preset));
}

// The lambdas hold this object, so it must live for as long as the tray may call them. The order
// follows the fields of Actions: quick add, scratch pad, show, quit.
TrayService::Actions QuickCaptureService::trayActions()
{
    return TrayService::Actions{
        [this] { quickAddTask(); },
        [this] { openScratchPad(); },
        [this] { showApp(); },
        [this] { quit(); },
    };
}

// Both presets have the same type, with the tray switch between them, so the compiler won't notice
// if they are swapped.
QCoro::Task<> QuickCaptureService::initialize(HotkeyPreset createTask, bool trayEnabled,
                                              HotkeyPreset scratchPad)
{
    if (m_initialized)
        co_return;
    // Drops callbacks set earlier, so setCallbacks() has to come after this call has begun. When
    // the service is already initialised, the return above leaves them untouched.
    m_callbacks = {};
    try {
        // Logs its own failure and returns normally. The two registrations then do nothing and the
        // tray still gets its turn.
        co_await m_hotkeys.initialize();
        co_await m_hotkeys.registerScratchPadHotkey(scratchPad, [this] { openScratchPad(); });
        co_await m_hotkeys.registerCreateTaskHotkey(createTask, [this] { showMainWindowThen(); });
        if (trayEnabled) {
            TrayService::Actions actions = trayActions();
            co_await m_tray.initialize(std::move(actions));
        }
        m_initialized = true;
    } catch (...) {
        appLog(QStringLiteral("[QuickCaptureService] initialize failed: ")
               + errorAndStack(std::current_exception()));
    }
}

// Works whether or not initialize() has run. Repeating the same switch position is harmless,
// because the tray service ignores a second initialize() or dispose().
QCoro::Task<> QuickCaptureService::applyTray(bool enabled)
{
    if (enabled) {
        TrayService::Actions actions = trayActions();
        co_await m_tray.initialize(std::move(actions));
    } else {
        co_await m_tray.dispose();
    }
}

QCoro::Task<> QuickCaptureService::dispose()
{
    try {
        co_await m_hotkeys.dispose();
        co_await m_tray.dispose();
    } catch (...) {
        appLog(QStringLiteral("[QuickCaptureService] dispose failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    m_initialized = false;
}

// Logs whatever the window callback throws, so the quick-add or show action that follows still
// runs.
void QuickCaptureService::showMainWindow()
{
    if (!m_showMainWindow)
        return;
    try {
        m_showMainWindow();
    } catch (...) {
        appLog(QStringLiteral("[QuickCaptureService] showMainWindow failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
}

namespace {
void runIfSet(const std::function<void()> &action)
{
    if (action)
        action();
}
} // namespace

void QuickCaptureService::quickAddTask()
{
    showMainWindow();
    runIfSet(m_callbacks.quickAddTray);
}

// Same steps as the tray's quick add, but with a callback of its own, so the root can treat the
// two origins differently.
void QuickCaptureService::showMainWindowThen()
{
    showMainWindow();
    runIfSet(m_callbacks.quickAddHotkey);
}

void QuickCaptureService::showApp()
{
    showMainWindow();
    runIfSet(m_callbacks.showApp);
}

// Does not bring up the main window first, unlike the other capture actions; the callback alone
// decides what appears.
void QuickCaptureService::openScratchPad()
{
    runIfSet(m_callbacks.scratchPad);
}

void QuickCaptureService::quit()
{
    runIfSet(m_callbacks.quit);
}

// ---- sounds ---------------------------------------------------------------------------------

namespace {

AudioService *g_currentAudio = nullptr;

// An empty file counts as missing, so the fallback sound is chosen instead of playing nothing.
bool bundledAsset(const QString &path)
{
    QFile file(QStringLiteral(":/assets/") + path);
    return file.open(QIODevice::ReadOnly) && file.size() > 0;
}

// The path sent to the plug-in, "assets/sounds/bubble_button.wav" for the bubble, without the ":/"
// of Qt's resource system that the check above uses.
QString assetPath(const QString &path)
{
    return QStringLiteral("assets/") + path;
}

} // namespace

AudioService::AudioService(toolkit::engine::BinaryMessenger *messenger, AssetCheck check)
    : m_channel(messenger, QString::fromLatin1(plugins::audio::kChannel)),
      m_check(check ? std::move(check) : AssetCheck(bundledAsset))
{
}

AudioService::~AudioService()
{
    if (g_currentAudio == this)
        g_currentAudio = nullptr;
}

AudioService *AudioService::current()
{
    return g_currentAudio;
}

void AudioService::makeCurrent()
{
    g_currentAudio = this;
}

// Returns at once; the reply is only looked at for logging. The lambda captures nothing, so a late
// reply touches no member of this service.
void AudioService::send(const QString &method, const EncodableValue &arguments)
{
    m_channel.invokeMethod(method, arguments, [](const toolkit::engine::MethodResponse &response) {
        if (response.status == toolkit::engine::MethodResponse::Status::Success)
            return;
        const QString error = response.status == toolkit::engine::MethodResponse::Status::NotImplemented
                                  ? QStringLiteral("no audio plug-in")
                                  : response.errorCode + QStringLiteral(": ") + response.errorMessage;
        appLog(QStringLiteral("[AudioService] Audio playback failed: ") + error);
    });
}

void AudioService::play(const QString &path)
{
    // Both conditions are needed: initialize() has been called and the sounds are switched on. The
    // player is therefore not created before the first sound that may really be played.
    if (!active())
        return;
    // The player is set up once, when it is made.
    if (!m_hasPlayer) {
        send(QStringLiteral("create"), {});
        // Set without waiting for the reply, so a second sound requested right away does not
        // create the player again.
        m_hasPlayer = true;
        send(QStringLiteral("configure"),
             EncodableMap{{EncodableValue("volume"), EncodableValue(kVolume)},
                          {EncodableValue("releaseMode"), EncodableValue("stop")},
                          {EncodableValue("mixWithOthers"), EncodableValue(true)},
                          {EncodableValue("takesFocus"), EncodableValue(false)},
                          {EncodableValue("usage"), EncodableValue("notificationEvent")}});
    }
    send(QStringLiteral("play"), EncodableMap{{EncodableValue("asset"), EncodableValue(assetPath(path))}});
}

// Remembers the answer under the path without "assets/", and negative answers too, so the check
// runs once per path.
bool AudioService::hasAsset(const QString &path)
{
    const auto found = m_assets.find(path);
    if (found != m_assets.end())
        return found->second;
    bool loads = false;
    try {
        loads = m_check(path);
    } catch (...) {
        // A check that throws means the sound can't be loaded, and that answer is remembered as
        // well.
        loads = false;
    }
    m_assets.emplace(path, loads);
    return loads;
}

void AudioService::playBubble()
{
    play(QString::fromLatin1(kBubble));
}

// Plays the bubble when the goal sound is missing. The bubble itself is not checked; a failure
// there only shows up in the log.
void AudioService::playGoalComplete()
{
    if (!active())
        return;
    if (hasAsset(QString::fromLatin1(kGoalComplete)))
        play(QString::fromLatin1(kGoalComplete));
    else
        playBubble();
}

void AudioService::playStreakMilestone()
{
    // Tested before the lookup, so no asset is opened while sounds are off.
    if (!active())
        return;
    if (hasAsset(QString::fromLatin1(kStreakMilestone)))
        play(QString::fromLatin1(kStreakMilestone));
    else
        playGoalComplete();
}

// Sends nothing if no sound was ever played. The on/off switch keeps its value, so after another
// initialize() the next sound creates and configures a new player.
void AudioService::dispose()
{
    if (m_hasPlayer)
        send(QStringLiteral("dispose"), {});
    m_hasPlayer = false;
    m_initialized = false;
}

// The haptic does not depend on the sound switch. Without a current audio service only the haptic
// remains.
void playGoalCompleteFeedback(bool haptic)
{
    if (haptic)
        interaction::haptics::impact(interaction::haptics::Feedback::mediumImpact);
    if (AudioService *audio = AudioService::current())
        audio->playGoalComplete();
}

} // namespace desktop
