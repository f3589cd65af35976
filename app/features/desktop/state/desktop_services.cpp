#include "app/features/desktop/state/desktop_services.h"

#include "plugins/hotkeys/hotkeys_plugin.h"
#include "plugins/tray/tray_plugin.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

namespace desktop {

using toolkit::engine::EncodableList;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;

namespace {

constexpr char kNotificationsChannel[] = "varnoset/notifications";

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

NotificationService::NotificationService(toolkit::engine::BinaryMessenger *messenger)
    : m_channel(messenger, QString::fromLatin1(kNotificationsChannel))
{
}

QCoro::Task<> NotificationService::start()
{
    if (m_initialized)
        co_return;
    try {
        EncodableValue settings = EncodableMap{
            {EncodableValue("appName"), EncodableValue("Varnoset")},
            {EncodableValue("appId"), EncodableValue("Varnoset.Varnoset.App")},
            {EncodableValue("actions"),
             EncodableValue(EncodableList{EncodableValue("COMPLETE_TASK"),
                                          EncodableValue("SNOOZE_15_MIN"),
                                          EncodableValue("SNOOZE_1_HOUR")})}};
        QString method = QStringLiteral("initialize");
        co_await m_channel.invokeMethod(std::move(method), std::move(settings));
        m_hasPlugin = true;
    } catch (...) {
        appLog(QStringLiteral("NotificationService: initialization failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    m_initialized = true;
}

HotkeyService::HotkeyService(toolkit::engine::BinaryMessenger *messenger)
    : m_channel(messenger, QString::fromLatin1(plugins::hotkeys::kChannel))
{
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

QCoro::Task<> HotkeyService::registerHotkey(QString identifier, HotkeyPreset preset)
{
    EncodableValue arguments = presetValue(identifier, preset);
    QString method = QStringLiteral("register");
    co_await m_channel.invokeMethod(std::move(method), std::move(arguments));
}

TrayService::TrayService(toolkit::engine::BinaryMessenger *messenger)
    : m_channel(messenger, QString::fromLatin1(plugins::tray::kChannel))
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

QCoro::Task<> TrayService::setActions(Actions actions)
{
    m_actions = std::move(actions);
    EncodableValue menu = EncodableList{EncodableValue("quickAdd"), EncodableValue("scratchPad"),
                                        EncodableValue("show"), EncodableValue("quit")};
    EncodableValue arguments = EncodableMap{{EncodableValue("menu"), std::move(menu)}};
    QString method = QStringLiteral("setIcon");
    co_await m_channel.invokeMethod(std::move(method), std::move(arguments));
    m_iconShown = true;
}

QCoro::Task<> TrayService::setTooltip(QString text)
{
    if (!m_iconShown)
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

QCoro::Task<> TrayService::removeIcon()
{
    if (!m_iconShown)
        co_return;
    m_iconShown = false;
    QString method = QStringLiteral("destroy");
    co_await m_channel.invokeMethod(std::move(method));
}

QuickCaptureService::QuickCaptureService(HotkeyService &hotkeys, TrayService &tray)
    : m_hotkeys(hotkeys), m_tray(tray)
{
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
        co_await m_hotkeys.registerHotkey(std::move(scratchPadId), scratchPad);
        QString createTaskId = QStringLiteral("create_task");
        co_await m_hotkeys.registerHotkey(std::move(createTaskId), createTask);
        if (trayEnabled) {
            TrayService::Actions actions{
                [this] { if (m_callbacks.createTask) m_callbacks.createTask(); },
                [this] { if (m_callbacks.openScratchPad) m_callbacks.openScratchPad(); },
                [this] { if (m_callbacks.showApplication) m_callbacks.showApplication(); },
                [this] { if (m_callbacks.quit) m_callbacks.quit(); },
            };
            co_await m_tray.setActions(std::move(actions));
        }
        m_initialized = true;
    } catch (...) {
        appLog(QStringLiteral("[QuickCaptureService] initialize failed: ")
               + errorAndStack(std::current_exception()));
    }
}

} // namespace desktop
