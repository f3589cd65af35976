/*
 * Connects the desktop services and their state units to the rest of the program through free
 * functions. Control runs two ways: calls from outside start work on a service, detached where the
 * caller can't wait, while changes a service reports are written to container units that watches
 * then follow. Services and containers are passed in and held by plain reference, so they must
 * outlive the detached work, the sink and the listeners that still refer to them.
 */
#include "app/features/desktop/desktop_module.h"

#include "app/core/sync/app_lifecycle.h"
#include "app/core/session/user_data_units.h"
#include "app/features/desktop/state/badge_service.h"
#include "app/features/desktop/state/deep_link_service.h"
#include "app/features/desktop/state/desktop_services.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/desktop/state/tray_tooltip.h"
#include "app/features/desktop/ui/desktop_settings_rows.h"
#include "app/shell/settings_host/settings_host.h"
#include "toolkit/async/detached.h"
#include "toolkit/state/watch.h"

namespace desktop {

namespace {

// Bridges a plain, synchronous interface to the badge coroutine: setBadge returns without waiting
// for the host's reply, and a count the service skips or fails to send is not reported back. The
// sink doesn't own the service.
class BadgeServiceSink final : public core::sync::BadgeSink {
public:
    explicit BadgeServiceSink(BadgeService &badge) : m_badge(badge) {}
    void setBadge(int count) override
    {
        toolkit::async::runDetached(m_badge.setBadge(count), QStringLiteral("[BadgeService] setBadge"));
    }
    void forgetDelivered() override { m_badge.forgetApplied(); }

private:
    BadgeService &m_badge;
};

// Raises a request counter by one, built first.
void bump(toolkit::state::Container &container, const toolkit::state::NotifierUnit<RequestCounter> &unit)
{
    (void)container.read(unit);
    // Each request gives the unit a new value, say 3 and then 4, so two requests in a row are two
    // changes; a flag set to true twice would look the same both times.
    container.notifier(unit).request();
}

// The coroutine's frame owns `then`, but `capture` is only a reference and must live until the
// switch has ended. If the switch throws, `then` is not run.
QCoro::Task<> applyTrayThen(QuickCaptureService &capture, bool enabled, std::function<void()> then)
{
    QCoro::Task<> switching = capture.applyTray(enabled);
    co_await std::move(switching);
    // `then` checks that its owner is still there.
    if (then)
        then();
}

} // namespace

void registerModule()
{
    session::registerUserDataUnit(47, completionSoundsProvider);
    settings::addSettingsBlock({settings::SettingsSlot::quickCapture, 0, desktopSettingsRows});
}

std::shared_ptr<BadgeService> makeBadgeService(toolkit::engine::BinaryMessenger *messenger)
{
    return std::make_shared<BadgeService>(messenger);
}

std::unique_ptr<core::sync::BadgeSink> makeBadgeSink(BadgeService &badge)
{
    return std::make_unique<BadgeServiceSink>(badge);
}

std::shared_ptr<DeepLinkService> makeDeepLinkService(toolkit::engine::BinaryMessenger *messenger)
{
    return std::make_shared<DeepLinkService>(messenger);
}

void startLaunchLinks(DeepLinkService &links, LaunchLinkHandlers handlers)
{
    // The lambda owns the handlers because it is still called after this function has returned,
    // for links that arrive later. The variant holds one kind at a time, so at most one branch
    // runs; a kind whose handler was left empty is dropped without a log line.
    auto handle = [handlers = std::move(handlers)](const LaunchLink &link) {
        if (const auto *task = std::get_if<TaskLink>(&link)) {
            if (handlers.task)
                handlers.task(task->taskId);
        } else if (const auto *signIn = std::get_if<SignInCallbackLink>(&link)) {
            if (handlers.signIn)
                handlers.signIn(signIn->code, signIn->state);
        } else if (const auto *error = std::get_if<SignInErrorLink>(&link)) {
            if (handlers.signInError)
                handlers.signInError(error->error);
        } else if (const auto *calendar = std::get_if<CalendarCallbackLink>(&link)) {
            if (handlers.calendar)
                handlers.calendar(calendar->code, calendar->state);
        }
    };
    toolkit::async::runDetached(links.start(std::move(handle)), QStringLiteral("DeepLinkService"));
}

void setTrayTooltip(TrayService &tray, const QString &text)
{
    toolkit::async::runDetached(tray.setTooltip(text), QStringLiteral("[TrayService] setTooltip"));
}

void showTraySyncState(TrayService &tray, bool offline, int queued, const QString &tooltip)
{
    // The service, state and text go in as parameters, which the coroutine copies into its own
    // frame. Captures would live in the lambda object, which is gone at the end of this statement
    // while the coroutine may still be waiting. The sends run one after the other, so if the icon
    // send throws, the tooltip is not sent.
    toolkit::async::runDetached(
        [](TrayService *service, TrayIconState state, QString text) -> QCoro::Task<> {
            co_await service->setIconForSyncState(state);
            co_await service->setTooltip(text);
        }(&tray, traySyncState(offline, queued), tooltip),
        QStringLiteral("[TrayService] sync state"));
}

QString trayStatusLine(bool offline, int queued)
{
    return trayStatusText(offline, queued);
}

void connectQuickCapture(QuickCaptureService &capture, QuickCaptureHandlers handlers)
{
    QuickCaptureService::Callbacks callbacks;
    callbacks.quickAddTray = std::move(handlers.quickAddTray);
    callbacks.quickAddHotkey = std::move(handlers.quickAddHotkey);
    callbacks.scratchPad = std::move(handlers.scratchPad);
    callbacks.showApp = std::move(handlers.showApp);
    callbacks.quit = std::move(handlers.quit);
    capture.setCallbacks(std::move(callbacks));
    // This handler has its own setter and is not part of the Callbacks struct filled above.
    capture.setShowMainWindow(std::move(handlers.showMainWindow));
}

quint32 hotkeyActivationTime(const QuickCaptureService &capture)
{
    return capture.activationTime();
}

void applyTray(QuickCaptureService &capture, bool enabled, std::function<void()> then)
{
    toolkit::async::runDetached(applyTrayThen(capture, enabled, std::move(then)),
                                QStringLiteral("[TrayService] switch"));
}

void followCompletionSounds(toolkit::state::Watch &watch)
{
    watch.onChange(
        completionSoundsProvider,
        [](const bool *, const bool &enabled) {
            // Looked up at each change instead of captured, so a change that comes while there is
            // no audio service is passed over.
            if (AudioService *audio = AudioService::current())
                audio->setEnabled(enabled);
        },
        true);
}

void publishHotkeyRegistration(toolkit::state::Container &container, HotkeyService &hotkeys)
{
    // Copied first, so the unit holds the present state without waiting for the listener below to
    // be called.
    container.notifier(hotkeyRegistrationProvider).set(hotkeys.registrationState());
    (void)hotkeys.addListener([&container](const HotkeyRegistrationState &state) {
        container.notifier(hotkeyRegistrationProvider).set(state);
    });
}

void publishTrayIcon(toolkit::state::Container &container, TrayService &tray)
{
    container.notifier(trayIconShownProvider).set(tray.iconShown());
    tray.setIconShownListener([&container](bool shown) { container.notifier(trayIconShownProvider).set(shown); });
}

void onHotkeyRegistration(toolkit::state::Watch &watch, std::function<void(const HotkeyRegistrationState &)> shown)
{
    watch.on(hotkeyRegistrationProvider, std::move(shown));
}

void onSystemTrayChange(toolkit::state::Watch &watch,
                        std::function<void(const bool *previous, const bool &next)> changed)
{
    watch.onChange(systemTrayEnabledProvider, std::move(changed));
}

void onQuickAddRequest(toolkit::state::Watch &watch,
                       std::function<void(const int *previous, const int &next)> requested)
{
    watch.onChange(quickAddTaskTriggerProvider, std::move(requested));
}

void requestQuickAdd(toolkit::state::Container &container)
{
    bump(container, quickAddTaskTriggerProvider);
}

void showScratchPad(toolkit::state::Container &container)
{
    // Visibility is set before the focus request, so whoever answers the request finds the pad
    // already marked as shown. The counter goes up even if the pad was visible before, so a
    // repeated call asks for the focus again.
    container.notifier(scratchPadVisibilityProvider).set(true);
    bump(container, scratchPadFocusRequestProvider);
}

void onScratchPadShown(toolkit::state::Watch &watch, std::function<void(bool shown)> shown)
{
    watch.on(scratchPadVisibilityProvider, [shown = std::move(shown)](const bool &value) { shown(value); });
}


} // namespace desktop
