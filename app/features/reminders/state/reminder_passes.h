#pragma once
// The reminder scheduler the sync service runs its passes through. Each pass cancels its own
// kind of notification and schedules anew from the state the application keeps current; the
// task and habit passes run one after the other, and every pass stops quietly once sign-out or
// a newer scheduler made it stale.

#include "app/components/preferences/state/mirrored_setting.h"
#include "app/core/sync/collection_refresh.h"
#include "app/core/sync/sync_service.h"
#include "app/features/desktop/desktop_module.h"
#include "app/models/calendar.h"
#include "toolkit/async/lifetime.h"

#include <QSet>
#include <QTimeZone>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace toolkit::prefs {
class PreferenceStore;
}
namespace models {
struct Task;
}

namespace reminders {

using toolkit::time::Timestamp;

inline constexpr int kTaskReminderCap = 60;
inline constexpr int kHabitReminderCap = 60;
inline constexpr int kDeferredHabitCap = 20;
inline constexpr int kEventReminderCap = 20;
inline constexpr std::int64_t kEventPassSeconds = 300;
inline constexpr std::int64_t kOverdueSeconds = 600;
// The overdue pass's own timer looks again at least this often, so a changed wall clock or a
// list that was not loaded yet is caught up with.
inline constexpr std::chrono::seconds kOverdueLookAgain{60};
inline constexpr std::chrono::seconds kFirstOverduePass{3};
inline constexpr char kAlertedOverdueKey[] = "notif_alerted_overdue_keys";

// Overdue alerts and event reminders: on or off, and minutes before an event. Event reminders
// are this device's alone.
struct OverdueTaskAlertsRow {
    using Codec = preferences::BoolCodec;
    static constexpr const char *kLocalKey = "notif_overdue_alerts";
    static constexpr const char *kServerKey = "notify_overdue_alerts";
    static constexpr const char *kTag = "OverdueTaskAlerts";
    static constexpr auto kBuild = preferences::SettingBuild::common;
    static constexpr auto kLoad = preferences::SettingLoad::standard;
    static constexpr auto kSet = preferences::SettingSet::confirmed;
    static bool defaultValue() { return true; }
};
struct EventReminderNotificationsRow {
    using Codec = preferences::BoolCodec;
    static constexpr const char *kLocalKey = "notif_event_reminders";
    static constexpr const char *kServerKey = nullptr;
    static constexpr const char *kTag = "EventReminderNotifications";
    static constexpr auto kBuild = preferences::SettingBuild::mirrorOnly;
    static constexpr auto kLoad = preferences::SettingLoad::none;
    static constexpr auto kSet = preferences::SettingSet::device;
    static bool defaultValue() { return false; }
    static void accepted(const toolkit::state::Ref &ref, bool, bool)
    {
        preferences::rescheduleEventReminders(ref);
    }
};
struct EventReminderOffsetRow {
    using Codec = preferences::IntCodec;
    static constexpr const char *kLocalKey = "notif_event_reminder_offset";
    static constexpr const char *kServerKey = nullptr;
    static constexpr const char *kTag = "EventReminderOffset";
    static constexpr auto kBuild = preferences::SettingBuild::mirrorOnly;
    static constexpr auto kLoad = preferences::SettingLoad::none;
    static constexpr auto kSet = preferences::SettingSet::device;
    static qint64 defaultValue() { return 10; }
    static void accepted(const toolkit::state::Ref &ref, qint64, qint64)
    {
        preferences::rescheduleEventReminders(ref);
    }
};
using OverdueTaskAlertsSetting = preferences::MirroredSetting<OverdueTaskAlertsRow>;
using EventReminderNotificationsSetting = preferences::MirroredSetting<EventReminderNotificationsRow>;
using EventReminderOffsetSetting = preferences::MirroredSetting<EventReminderOffsetRow>;
extern const toolkit::state::NotifierUnit<OverdueTaskAlertsSetting> overdueTaskAlertsProvider;
extern const toolkit::state::NotifierUnit<EventReminderNotificationsSetting> eventReminderNotificationsProvider;
extern const toolkit::state::NotifierUnit<EventReminderOffsetSetting> eventReminderOffsetProvider;

struct EventReminderTime {
    QString eventId;
    QString summary;
    QString location;
    Timestamp time;
};
// Timed events not declined by the user, reminded `offset` minutes before they start, after
// now, the 20 earliest.
[[nodiscard]] QList<EventReminderTime> eventReminderTimes(const QList<models::GoogleCalendarEvent> &events,
                                                          qint64 offset, const Timestamp &now);

class ReminderScheduler final : public core::sync::ReminderPasses {
public:
    using ZoneSource = std::function<QTimeZone()>;
    // The coming week's calendar events; none until a calendar is connected.
    using EventSource = std::function<QCoro::Task<QList<models::GoogleCalendarEvent>>(toolkit::state::Container &)>;

    ReminderScheduler(core::sync::ContainerAccess access, desktop::NotificationService *service,
                      toolkit::prefs::PreferenceStore *prefs, ZoneSource zone = {}, EventSource events = {});
    ~ReminderScheduler() override;
    ReminderScheduler(const ReminderScheduler &) = delete;
    ReminderScheduler &operator=(const ReminderScheduler &) = delete;

    QCoro::Task<> rescheduleTaskReminders() override;
    QCoro::Task<> rescheduleAll(bool force) override;
    QCoro::Task<> runOverdueAlerts() override;
    QCoro::Task<> rescheduleEventReminders(bool force) override;
    void resetEventRunTime() override { m_lastEventPass.reset(); }
    void resetOverdueAlerts() override;
    void dispose() override;

    // One job after the one before it, whatever became of that; the job's failure is logged and
    // passed on.
    QCoro::Task<> runSerially(std::function<QCoro::Task<>()> job);

private:
    struct PassContext {
        int generation = 0;
        QString owner;
    };
    [[nodiscard]] std::optional<PassContext> passContext() const;
    // Whose reminder settings the task pass has read from the server.
    std::optional<QString> m_settingsLoadedFor;
    [[nodiscard]] bool current(const PassContext &context) const;
    [[nodiscard]] QTimeZone zone() const;
    QCoro::Task<> taskPass();
    QCoro::Task<> habitPass(bool force);
    // A habit reminder rang or the day turned: the next one is planned without waiting for a sync.
    void habitPassSoon();
    void armOverdue(const QList<models::Task> &tasks, const Timestamp &at);
    void loadAlertedKeys();
    void persistAlertedKeys();

    core::sync::ContainerAccess m_access;
    desktop::NotificationService *m_service;
    toolkit::prefs::PreferenceStore *m_prefs;
    ZoneSource m_zone;
    EventSource m_events;
    int m_generation = 0;
    bool m_chainBusy = false;
    std::deque<std::function<void()>> m_chainWaiting;
    std::optional<std::int64_t> m_lastEventPass;
    bool m_eventRemindersPending = false;
    QSet<QString> m_alertedKeys;
    bool m_alertedKeysLoaded = false;
    std::shared_ptr<desktop::NotificationService::FiredListener> m_fired;
    toolkit::time::Timer m_habitPassSoon;
    toolkit::time::Timer m_overdueTimer;
    toolkit::state::Subscription m_today;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace reminders
