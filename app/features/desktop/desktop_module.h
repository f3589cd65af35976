#pragma once
// The desktop feature's one entry: its settings rows; its units are made on first use.
// What the main window's root reaches of the desktop: the badge, launch links, the tray, quick
// capture, the completion sounds and the scratch pad's and quick add's requests.

#include <functional>
#include <memory>

class QString;

namespace core::sync {
class BadgeSink;
}
namespace toolkit::engine {
class BinaryMessenger;
}
namespace toolkit::state {
class Container;
class Watch;
}

namespace desktop {

class BadgeService;
class DeepLinkService;
class HotkeyService;
struct HotkeyRegistrationState;
class QuickCaptureService;
class TrayService;

// Called once at start-up; calling it again changes nothing.
void registerModule();

[[nodiscard]] std::shared_ptr<BadgeService> makeBadgeService(toolkit::engine::BinaryMessenger *messenger);
// The badge as the due-count hand-off sees it; sends are not awaited.
[[nodiscard]] std::unique_ptr<core::sync::BadgeSink> makeBadgeSink(BadgeService &badge);

// What each kind of launch link leads to.
struct LaunchLinkHandlers {
    std::function<void(const QString &taskId)> task;
    std::function<void(const QString &code, const QString &state)> signIn;
    std::function<void(const QString &error)> signInError;
    std::function<void(const QString &code, const QString &state)> calendar;
};
[[nodiscard]] std::shared_ptr<DeepLinkService>
makeDeepLinkService(toolkit::engine::BinaryMessenger *messenger);
// Not awaited: see DeepLinkService::start.
void startLaunchLinks(DeepLinkService &links, LaunchLinkHandlers handlers);

// Not awaited.
void setTrayTooltip(TrayService &tray, const QString &text);
// The icon of the sync state (offline, syncing while writes wait, else synced), then the tooltip.
void showTraySyncState(TrayService &tray, bool offline, int queued, const QString &tooltip);
[[nodiscard]] QString trayStatusLine(bool offline, int queued);

struct QuickCaptureHandlers {
    std::function<void()> quickAddTray;
    std::function<void()> quickAddHotkey;
    std::function<void()> scratchPad;
    std::function<void()> showApp;
    std::function<void()> quit;
    std::function<void()> showMainWindow;
};
void connectQuickCapture(QuickCaptureService &capture, QuickCaptureHandlers handlers);
// The X server time of the hotkey press being handled, for the window's activation; 0 otherwise.
[[nodiscard]] quint32 hotkeyActivationTime(const QuickCaptureService &capture);
// Not awaited: switches the tray icon, then runs `then`.
void applyTray(QuickCaptureService &capture, bool enabled, std::function<void()> then);

// The audio service follows the completion-sounds switch while `watch` lasts.
void followCompletionSounds(toolkit::state::Watch &watch);
// The unit follows what the hotkey service publishes, from now on (the container outlives it).
void publishHotkeyRegistration(toolkit::state::Container &container, HotkeyService &hotkeys);
// Whether the tray's icon is there, from now on, as the close hint and the close button read it.
void publishTrayIcon(toolkit::state::Container &container, TrayService &tray);
// Which shortcuts the system holds for us, now and on every change, while `watch` lasts.
void onHotkeyRegistration(toolkit::state::Watch &watch, std::function<void(const HotkeyRegistrationState &)> shown);
void onSystemTrayChange(toolkit::state::Watch &watch,
                        std::function<void(const bool *previous, const bool &next)> changed);
void onQuickAddRequest(toolkit::state::Watch &watch,
                       std::function<void(const int *previous, const int &next)> requested);
void requestQuickAdd(toolkit::state::Container &container);
// Shows the in-window scratch pad and asks it for the focus.
void showScratchPad(toolkit::state::Container &container);
void onScratchPadShown(toolkit::state::Watch &watch, std::function<void(bool shown)> shown);

} // namespace desktop

// ---- what the features above may use of this one -------------------------------------
#include "app/features/desktop/state/desktop_services.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/desktop/state/hotkey_preset.h"
#include "app/features/desktop/state/notification_service.h"
#include "app/features/desktop/state/quit_sequence.h"
