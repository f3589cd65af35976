#pragma once
// The desktop services the main window's start-up brings up: notifications, sounds, global
// hotkeys, the tray and quick capture. Each speaks to its plug-in over the window's messenger;
// where this desktop offers no such service the plug-in answers not available, and the
// service logs that and carries on: none of them ever fails the start-up.

#include "app/features/desktop/state/hotkey_preset.h"
#include "toolkit/engine/binary_messenger.h"
#include "toolkit/engine/method_channel.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace desktop {

class NotificationService final {
public:
    explicit NotificationService(toolkit::engine::BinaryMessenger *messenger);
    // Once; a failure leaves it initialised without a plug-in.
    QCoro::Task<> start();
    [[nodiscard]] bool isInitialized() const { return m_initialized; }
    [[nodiscard]] bool hasPlugin() const { return m_hasPlugin; }

private:
    toolkit::engine::MethodChannel m_channel;
    bool m_initialized = false;
    bool m_hasPlugin = false;
};

class AudioService final {
public:
    // Only marks the service ready; sounds load when first played.
    void initialize() { m_initialized = true; }
    [[nodiscard]] bool isInitialized() const { return m_initialized; }

private:
    bool m_initialized = false;
};

class HotkeyService final {
public:
    explicit HotkeyService(toolkit::engine::BinaryMessenger *messenger);
    // Once: unregisters every global hotkey; failures are logged.
    QCoro::Task<> initialize();
    // Throws when the plug-in refuses.
    QCoro::Task<> registerHotkey(QString identifier, HotkeyPreset preset);

private:
    toolkit::engine::MethodChannel m_channel;
    bool m_initialized = false;
};

// The tray icon exists only once the tray plug-in made it; closing to the tray and starting
// hidden count only then.
class TrayService final {
public:
    struct Actions {
        std::function<void()> quickAdd;
        std::function<void()> scratchPad;
        std::function<void()> showApplication;
        std::function<void()> quit;
    };

    explicit TrayService(toolkit::engine::BinaryMessenger *messenger);
    // Whether this desktop can show a tray icon at all; never throws.
    QCoro::Task<bool> isAvailable();
    // Makes the icon and its menu; throws when the plug-in cannot.
    QCoro::Task<> setActions(Actions actions);
    QCoro::Task<> setTooltip(QString text);
    QCoro::Task<> removeIcon();
    [[nodiscard]] bool iconShown() const { return m_iconShown; }

private:
    toolkit::engine::MethodChannel m_channel;
    Actions m_actions;
    bool m_iconShown = false;
};

class QuickCaptureService final {
public:
    struct Callbacks {
        std::function<void()> createTask;
        std::function<void()> toggleScratchPad;
        std::function<void()> showApplication;
        std::function<void()> quit;
        std::function<void()> openScratchPad;
    };

    QuickCaptureService(HotkeyService &hotkeys, TrayService &tray);
    // Once it succeeded a later call does nothing; logs its own failures and leaves itself
    // uninitialised.
    QCoro::Task<> initialize(HotkeyPreset createTask, bool trayEnabled, HotkeyPreset scratchPad);
    [[nodiscard]] bool isInitialized() const { return m_initialized; }
    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }

private:
    HotkeyService &m_hotkeys;
    TrayService &m_tray;
    Callbacks m_callbacks;
    bool m_initialized = false;
};

} // namespace desktop
