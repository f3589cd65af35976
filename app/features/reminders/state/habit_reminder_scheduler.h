#pragma once
// The habit pass of the reminder scheduler: one desktop notification for every reminder time of
// every habit not archived, while habit tracking is on, at the time's next local occurrence,
// armed again after it rings. Where a clock change skips the time it rings when the day reaches
// it (02:30 on a spring-forward night rings at 03:30); where the time comes twice it rings at the
// first. The times come from the habit records of the habit list.

#include "app/models/habit.h"
#include "toolkit/time/clock.h"
#include "toolkit/time/timestamp.h"

#include <QTimeZone>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace reminders {

// The first instant after `after` at which `zone` shows the time of day "HH:MM[:SS]"; none for
// a text that is no time of day.
[[nodiscard]] std::optional<toolkit::time::Timestamp>
nextOccurrence(const QString &timeOfDay, const toolkit::time::Timestamp &after, const QTimeZone &zone);

class HabitReminderScheduler final {
public:
    // Shows one notification: its title and its body.
    using Notify = std::function<void(const QString &title, const QString &body)>;
    // The device's zone when it is asked (a change of zone takes effect at the next reschedule).
    using ZoneSource = std::function<QTimeZone()>;

    explicit HabitReminderScheduler(Notify notify, ZoneSource zone = {});

    // Every armed reminder is dropped, then each time of each active habit is armed when
    // tracking is on. The zone is read now; call again after a zone change or a resume.
    void reschedule(const QList<models::Habit> &habits, bool tracking);
    void cancelAll();

    struct Armed {
        QString habitId;
        QString title;
        QString remindAt;
        toolkit::time::Timestamp at;
    };
    // What rings next, by habit id and time.
    [[nodiscard]] QList<Armed> armed() const;

private:
    struct Entry {
        Armed armed;
        std::unique_ptr<toolkit::time::Timer> timer;
    };
    void arm(const QString &key, Armed armed, const toolkit::time::Timestamp &after);
    void ring(const QString &key);

    Notify m_notify;
    ZoneSource m_zone;
    QTimeZone m_currentZone;
    std::map<QString, Entry> m_entries;
};

} // namespace reminders
