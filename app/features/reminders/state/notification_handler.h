#pragma once
// What the user does with a notification: a tap opens its item, a task reminder's buttons
// complete or snooze the task without opening a screen. Also the push-messaging session, which
// this desktop never has, so reminders stay local.

#include "app/features/desktop/desktop_module.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <functional>

namespace reminders {

// "/tasks/" + a bare id; "habit:" → "/habits/"; "event:" → "/calendar"; other kinds "/tasks/".
[[nodiscard]] QString notificationRoute(const QString &payload);
[[nodiscard]] QString pushMessageRoute(const QString &kind, const QString &id);

class NotificationHandler final {
public:
    // The route to open and the token that lets the window come forward with it (may be empty).
    using Navigate = std::function<void(const QString &route, const QString &activationToken)>;
    NotificationHandler(toolkit::state::Container &container, desktop::NotificationService &service, Navigate navigate);

    // Installs the tap and action handlers; a click after quit reaches no one here, so there is
    // no launch to replay.
    void attach();
    void checkColdStart() {}
    QCoro::Task<> handleAction(desktop::NotificationResponse response);
    QCoro::Task<> completeTask(QString taskId);
    QCoro::Task<> snooze(QString taskId, std::chrono::minutes delay);
    void openTarget(const desktop::NotificationResponse &response);

private:
    toolkit::state::Container &m_container;
    desktop::NotificationService &m_service;
    Navigate m_navigate;
    toolkit::async::Lifetime m_lifetime;
};

enum class PushStatus { none, pending, active };

// Whether this installation has a push session with the server. The desktop's start step
// answers none at once, so the push-active flag stays false.
class PushMessagingService final : public toolkit::state::Notifier<PushStatus> {
public:
    void setEnabled(bool enabled);
    void setStatus(PushStatus status);
    QCoro::Task<> start();
    [[nodiscard]] bool enabled() const { return m_enabled; }
    [[nodiscard]] int generation() const { return m_generation; }
    // Read by the realtime reminders: shown locally only while push is not active.
    [[nodiscard]] static bool pushActive();

protected:
    PushStatus build() override { return PushStatus::none; }

private:
    bool m_enabled = false;
    int m_generation = 0;
};

extern const toolkit::state::NotifierUnit<PushMessagingService> pushMessagingProvider;

// The window's notification service, set by the start-up; none in a secondary window.
class NotificationServiceNotifier final : public toolkit::state::Notifier<desktop::NotificationService *> {
public:
    void use(desktop::NotificationService *service) { setState(service); }

protected:
    desktop::NotificationService *build() override { return nullptr; }
};
extern const toolkit::state::NotifierUnit<NotificationServiceNotifier> notificationServiceProvider;

} // namespace reminders
