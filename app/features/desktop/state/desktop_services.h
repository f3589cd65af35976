#pragma once
// The desktop services the main window's start-up brings up: notifications (notification_service.h), sounds, global
// hotkeys, the tray and quick capture. Each speaks to its plug-in over the window's messenger;
// where this desktop offers no such service the plug-in answers not available, and the
// service logs that and carries on: none of them ever fails the start-up.

#include "app/features/desktop/state/hotkey_preset.h"
#include "app/features/desktop/state/notification_service.h"
#include "toolkit/engine/binary_messenger.h"
#include "toolkit/engine/method_channel.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace desktop {

// The short feedback sounds (a bubble for a ticked-off task, the goal and streak fanfares), played
// through the audio plug-in's one player while completion sounds are switched on. The sounds are
// the program's own assets under ":/assets/"; a missing one falls back to the next plainer sound.
class AudioService final {
public:
    // Whether the asset under "assets/" + path can be loaded.
    using AssetCheck = std::function<bool(const QString &path)>;

    static constexpr char kBubble[] = "sounds/bubble_button.wav";
    static constexpr char kGoalComplete[] = "sounds/goal_complete.wav";
    static constexpr char kStreakMilestone[] = "sounds/streak_milestone.wav";
    static constexpr double kVolume = 0.3;

    // Without a check, the program's resources are asked.
    explicit AudioService(toolkit::engine::BinaryMessenger *messenger, AssetCheck check = {});
    ~AudioService();
    AudioService(const AudioService &) = delete;
    AudioService &operator=(const AudioService &) = delete;

    // The process's service: the main window's, once its start-up made it current.
    [[nodiscard]] static AudioService *current();
    void makeCurrent();

    void initialize() { m_initialized = true; }
    [[nodiscard]] bool isInitialized() const { return m_initialized; }
    // Kept equal to the completion-sounds switch.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] bool hasPlayer() const { return m_hasPlayer; }

    // Plays one sound from its start; failures are logged, never thrown.
    void play(const QString &path);
    void playBubble();
    void playGoalComplete();
    void playStreakMilestone();
    // Asked once per path for the life of the process's service.
    [[nodiscard]] bool hasAsset(const QString &path);
    // Releases the player; later requests play nothing.
    void dispose();

private:
    [[nodiscard]] bool active() const { return m_initialized && m_enabled; }
    void send(const QString &method, const toolkit::engine::EncodableValue &arguments);

    toolkit::engine::MethodChannel m_channel;
    AssetCheck m_check;
    std::map<QString, bool> m_assets;
    bool m_initialized = false;
    bool m_enabled = true;
    bool m_hasPlayer = false;
};

// The goal-achieved feedback: a short haptic when asked for, then the goal sound.
void playGoalCompleteFeedback(bool haptic = true);

// The two system-wide hotkeys. Every registration gets a new identifier; presses arrive from the
// plug-in on its event channel as "onHotkey" with it and the press's time. A combination the system refuses is logged
// and left out; nothing here throws.
class HotkeyService final {
public:
    using Handler = std::function<void()>;
    using Listener = std::function<void(const HotkeyRegistrationState &)>;

    explicit HotkeyService(toolkit::engine::BinaryMessenger *messenger);
    // Once: unregisters every global hotkey. On failure it stays uninitialised and the
    // registrations below do nothing.
    QCoro::Task<> initialize();
    [[nodiscard]] bool isInitialized() const { return m_initialized; }
    // Replaces the hotkey: the old one is released first. Without a handler the previous one stays.
    QCoro::Task<> registerScratchPadHotkey(HotkeyPreset preset, Handler handler = {});
    QCoro::Task<> registerCreateTaskHotkey(HotkeyPreset preset, Handler handler = {});
    QCoro::Task<> unregisterScratchPad();
    QCoro::Task<> unregisterCreateTask();
    // Everything released; both flags false.
    QCoro::Task<> dispose();

    [[nodiscard]] const HotkeyRegistrationState &registrationState() const { return m_state; }
    // Runs on every change; the returned number removes it.
    int addListener(Listener listener);
    void removeListener(int id);
    // As a press of the identifier's hotkey; false when none is registered under it.
    bool press(const QString &identifier, quint32 time = 0);
    // The X server's time of the press whose handler is running; 0 outside one, or where the
    // desktop gives none.
    [[nodiscard]] quint32 pressTime() const { return m_pressTime; }

private:
    struct Slot {
        const char *name; // the portal's shortcut id
        const char *what; // in the log lines
        bool HotkeyRegistrationState::*flag;
        std::optional<QString> identifier;
        Handler handler;
    };
    QCoro::Task<> registerSlot(Slot &slot, HotkeyPreset preset, Handler handler);
    QCoro::Task<> unregisterSlot(Slot &slot);
    void setFlag(bool HotkeyRegistrationState::*flag, bool value);
    void publish(HotkeyRegistrationState state);

    toolkit::engine::MethodChannel m_channel;
    toolkit::engine::MethodChannel m_events;
    Slot m_scratchPad{"scratch-pad", "scratch-pad", &HotkeyRegistrationState::scratchPadRegistered, {}, {}};
    Slot m_createTask{"create-task", "create-task", &HotkeyRegistrationState::createTaskRegistered, {}, {}};
    HotkeyRegistrationState m_state;
    std::map<int, Listener> m_listeners;
    int m_nextListener = 1;
    quint32 m_pressTime = 0;
    bool m_initialized = false;
};

enum class TrayIconState { synced, syncing, offline, error };

// "assets/images/logo" + "", "_syncing", "_offline" or "_error" + ".ico".
[[nodiscard]] QString trayIconAsset(TrayIconState state);
// Offline, else synced with nothing queued, else syncing (error is never chosen from these).
[[nodiscard]] TrayIconState traySyncState(bool offline, int queued);

// The icon in the notification area with its menu. It exists only once initialised; until then
// the sync state is remembered and shown at the next initialisation.
class TrayService final {
public:
    struct Actions {
        std::function<void()> quickAdd;
        std::function<void()> scratchPad;
        std::function<void()> showApplication;
        std::function<void()> quit;
    };
    struct MenuEntry {
        int id = 0;
        QString key;
        QString label;
        bool separator = false;
    };

    explicit TrayService(toolkit::engine::BinaryMessenger *messenger);
    // Whether this desktop can show a tray icon at all; never throws.
    QCoro::Task<bool> isAvailable();
    // Once: the icon of the current state, the tooltip "Varnoset" and the menu; failures are
    // logged and leave it uninitialised.
    QCoro::Task<> initialize(Actions actions);
    QCoro::Task<> setIconForSyncState(TrayIconState state);
    QCoro::Task<> setTooltip(QString text);
    // Removes the icon; it ends uninitialised whatever the plug-in says.
    QCoro::Task<> dispose();
    void onMenuItemClick(const QString &key);
    [[nodiscard]] bool isInitialized() const { return m_initialized; }
    [[nodiscard]] bool iconShown() const { return m_initialized; }
    // Told each time the icon comes or goes (made, failed to be made, removed).
    void setIconShownListener(std::function<void(bool shown)> listener) { m_shownListener = std::move(listener); }
    [[nodiscard]] TrayIconState iconState() const { return m_state; }
    [[nodiscard]] const QList<MenuEntry> &menu() const { return m_menu; }

private:
    QCoro::Task<> setIcon(TrayIconState state);
    QCoro::Task<> buildMenu();

    toolkit::engine::MethodChannel m_channel;
    toolkit::engine::MethodChannel m_events;
    Actions m_actions;
    QList<MenuEntry> m_menu;
    TrayIconState m_state = TrayIconState::synced;
    int m_nextId = 1;
    bool m_initialized = false;
    std::function<void(bool)> m_shownListener;
};

// Ties the tray menu and the global hotkeys to the actions the main window's root gives it.
// An action that is not set is skipped.
class QuickCaptureService final {
public:
    struct Callbacks {
        std::function<void()> quickAddTray;
        std::function<void()> scratchPad;
        std::function<void()> quickAddHotkey;
        std::function<void()> showApp;
        std::function<void()> quit;
    };

    QuickCaptureService(HotkeyService &hotkeys, TrayService &tray);
    ~QuickCaptureService();
    // The main window's service, once its root made it current; the shortcut settings reach it here.
    [[nodiscard]] static QuickCaptureService *current();
    void makeCurrent();
    // Once it succeeded a later call does nothing; logs its own failures and leaves itself
    // uninitialised. Hotkeys this desktop does not offer do not keep the tray from coming up.
    QCoro::Task<> initialize(HotkeyPreset createTask, bool trayEnabled, HotkeyPreset scratchPad);
    [[nodiscard]] bool isInitialized() const { return m_initialized; }
    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    // Restores, shows and focuses the main window; the root sets it.
    void setShowMainWindow(std::function<void()> show) { m_showMainWindow = std::move(show); }

    // A new preset from the settings: registered in place of the old one, only while initialised.
    QCoro::Task<> updateScratchPadHotkey(HotkeyPreset preset);
    QCoro::Task<> updateCreateTaskHotkey(HotkeyPreset preset);

    // The tray switch: on makes the icon with its menu, off removes it. Failures are logged.
    QCoro::Task<> applyTray(bool enabled);
    // Hotkeys released and the tray icon removed; it ends uninitialised.
    QCoro::Task<> dispose();

    void showMainWindow();
    // The time a window activation made now should carry: the hotkey press being handled, if any.
    [[nodiscard]] quint32 activationTime() const { return m_hotkeys.pressTime(); }
    // Tray "Quick Add Task": the window, then the tray's quick-add action.
    void quickAddTask();
    // The create-task hotkey: the window, then the hotkey's quick-add action.
    void showMainWindowThen();
    void showApp();
    void openScratchPad();
    void quit();

private:
    [[nodiscard]] TrayService::Actions trayActions();

    HotkeyService &m_hotkeys;
    TrayService &m_tray;
    Callbacks m_callbacks;
    std::function<void()> m_showMainWindow;
    bool m_initialized = false;
};

} // namespace desktop
