#include "app/features/desktop/state/desktop_services.h"

#include "app/components/interaction/state/haptics.h"
#include "plugins/audio/audio_plugin.h"
#include "plugins/hotkeys/hotkeys_plugin.h"
#include "plugins/tray/tray_channel.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/engine/method_call_exception.h"
#include "toolkit/engine/missing_plugin_exception.h"
#include "toolkit/log/log.h"

#include <QFile>

namespace desktop {

using toolkit::engine::EncodableList;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

namespace {

// What a plug-in answers where this desktop has no such service.
constexpr char kNotAvailableCode[] = "not_available";

QString errorAndStack(const std::exception_ptr &error)
{
    return toolkit::async::describeException(error) + QLatin1Char('\n')
        + toolkit::async::stackOf(error, toolkit::async::captureStackTrace());
}

EncodableValue presetValue(const QString &identifier, const HotkeyPreset &preset)
{
    EncodableList modifiers;
    for (const QString &modifier : preset.modifiers)
        modifiers.emplace_back(modifier);
    return EncodableMap{{EncodableValue("identifier"), EncodableValue(identifier)},
                        {EncodableValue("modifiers"), EncodableValue(std::move(modifiers))},
                        {EncodableValue("key"), EncodableValue(preset.key)}};
}

} // namespace

HotkeyService::HotkeyService(toolkit::engine::BinaryMessenger *messenger)
    : m_channel(messenger, QString::fromLatin1(plugins::hotkeys::kChannel)),
      m_events(messenger, QString::fromLatin1(plugins::hotkeys::kEventChannel))
{
    m_events.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
        if (call.method != QLatin1String("onHotkey")) {
            result.notImplemented();
            return;
        }
        result.success();
        press(call.arguments.type() == EncodableValue::Type::String ? call.arguments.toString()
                                                                    : QString());
    });
}

bool HotkeyService::press(const QString &identifier) const
{
    const auto found = m_handlers.find(identifier);
    if (found == m_handlers.end() || !found->second)
        return false;
    found->second();
    return true;
}

QCoro::Task<> HotkeyService::initialize()
{
    if (m_initialized)
        co_return;
    m_initialized = true;
    try {
        QString method = QStringLiteral("unregisterAll");
        co_await m_channel.invokeMethod(std::move(method));
    } catch (...) {
        appLog(QStringLiteral("[HotkeyService] initialize failed: ")
               + errorAndStack(std::current_exception()));
    }
}

QCoro::Task<> HotkeyService::dispose()
{
    m_handlers.clear();
    try {
        QString method = QStringLiteral("unregisterAll");
        co_await m_channel.invokeMethod(std::move(method));
    } catch (...) {
        appLog(QStringLiteral("[HotkeyService] dispose failed: ") + toolkit::async::describeException(std::current_exception()));
    }
}

QCoro::Task<bool> HotkeyService::registerHotkey(QString identifier, HotkeyPreset preset,
                                                Handler handler)
{
    m_handlers[identifier] = std::move(handler);
    EncodableValue arguments = presetValue(identifier, preset);
    QString method = QStringLiteral("register");
    try {
        co_await m_channel.invokeMethod(std::move(method), std::move(arguments));
    } catch (const toolkit::engine::MethodCallException &error) {
        if (error.code() != QLatin1String(kNotAvailableCode))
            throw;
        if (!m_unavailableLogged)
            appLog(QStringLiteral("[HotkeyService] global hotkeys not available: ")
                   + error.message());
        m_unavailableLogged = true;
        co_return false;
    } catch (const toolkit::engine::MissingPluginException &error) {
        if (!m_unavailableLogged)
            appLog(QStringLiteral("[HotkeyService] global hotkeys not available: ")
                   + QString::fromUtf8(error.what()));
        m_unavailableLogged = true;
        co_return false;
    }
    co_return true;
}

QString trayIconAsset(TrayIconState state)
{
    switch (state) {
    case TrayIconState::synced:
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

QCoro::Task<> TrayService::initialize(Actions actions)
{
    if (m_initialized)
        co_return;
    try {
        // Without a tray on this desktop there is no icon to count on: closing the window quits.
        QCoro::Task<bool> asking = isAvailable();
        if (!co_await std::move(asking))
            throw std::runtime_error("this desktop shows no tray icons");
        m_actions = std::move(actions);
        m_events.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
            const EncodableMap &arguments = call.arguments.toMap();
            const auto field = [&arguments](const char *key) {
                const auto it = arguments.find(EncodableValue(key));
                return it == arguments.end() ? EncodableValue() : it->second;
            };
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
                for (const MenuEntry &entry : m_menu)
                    if (entry.id == id && !entry.separator)
                        onMenuItemClick(entry.key);
            }
            result.success();
        });
        co_await setIcon(m_state);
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
    } catch (...) {
        m_events.setMethodCallHandler(nullptr);
        appLog(QStringLiteral("[TrayService] initialize failed: ") + errorAndStack(std::current_exception()));
    }
}

QCoro::Task<> TrayService::buildMenu()
{
    // Separators take fresh ids each time, as every item does.
    const auto item = [this](const char *key, const char *label) {
        return MenuEntry{m_nextId++, QString::fromLatin1(key), QString::fromLatin1(label), false};
    };
    const auto separator = [this] { return MenuEntry{m_nextId++, QString(), QString(), true}; };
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
    m_state = state;
    co_await setIcon(state);
}

QCoro::Task<> TrayService::setTooltip(QString text)
{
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

QCoro::Task<> TrayService::dispose()
{
    m_events.setMethodCallHandler(nullptr);
    const bool was = m_initialized;
    m_initialized = false;
    if (!was)
        co_return;
    try {
        QString method = QStringLiteral("destroy");
        co_await m_channel.invokeMethod(std::move(method));
    } catch (...) {
        appLog(QStringLiteral("[TrayService] dispose failed: ") + toolkit::async::describeException(std::current_exception()));
    }
}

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

QuickCaptureService::QuickCaptureService(HotkeyService &hotkeys, TrayService &tray)
    : m_hotkeys(hotkeys), m_tray(tray)
{
}

TrayService::Actions QuickCaptureService::trayActions()
{
    return TrayService::Actions{
        [this] { quickAddTask(); },
        [this] { openScratchPad(); },
        [this] { showApp(); },
        [this] { quit(); },
    };
}

QCoro::Task<> QuickCaptureService::initialize(HotkeyPreset createTask, bool trayEnabled,
                                              HotkeyPreset scratchPad)
{
    if (m_initialized)
        co_return;
    m_callbacks = {};
    try {
        co_await m_hotkeys.initialize();
        QString scratchPadId = QStringLiteral("scratch_pad");
        HotkeyService::Handler onScratchPad = [this] { openScratchPad(); };
        co_await m_hotkeys.registerHotkey(std::move(scratchPadId), scratchPad,
                                          std::move(onScratchPad));
        QString createTaskId = QStringLiteral("create_task");
        HotkeyService::Handler onCreateTask = [this] { showMainWindowThen(); };
        co_await m_hotkeys.registerHotkey(std::move(createTaskId), createTask,
                                          std::move(onCreateTask));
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

bool bundledAsset(const QString &path)
{
    QFile file(QStringLiteral(":/assets/") + path);
    return file.open(QIODevice::ReadOnly) && file.size() > 0;
}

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
    if (!active())
        return;
    // The player is set up once, when it is made.
    if (!m_hasPlayer) {
        send(QStringLiteral("create"), {});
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

bool AudioService::hasAsset(const QString &path)
{
    const auto found = m_assets.find(path);
    if (found != m_assets.end())
        return found->second;
    bool loads = false;
    try {
        loads = m_check(path);
    } catch (...) {
        loads = false;
    }
    m_assets.emplace(path, loads);
    return loads;
}

void AudioService::playBubble()
{
    play(QString::fromLatin1(kBubble));
}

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
    if (!active())
        return;
    if (hasAsset(QString::fromLatin1(kStreakMilestone)))
        play(QString::fromLatin1(kStreakMilestone));
    else
        playGoalComplete();
}

void AudioService::dispose()
{
    if (m_hasPlayer)
        send(QStringLiteral("dispose"), {});
    m_hasPlayer = false;
    m_initialized = false;
}

void playGoalCompleteFeedback(bool haptic)
{
    if (haptic)
        interaction::haptics::impact(interaction::haptics::Feedback::mediumImpact);
    if (AudioService *audio = AudioService::current())
        audio->playGoalComplete();
}

} // namespace desktop
