/*
 * Keeps one running timer for each habit and reminder time, and shows a notification when it ends.
 * reschedule drops all entries and arms them anew; arm asks nextOccurrence for the next instant
 * and starts the timer; ring notifies and calls arm again, so an entry carries itself from day to
 * day. The zone is read once per reschedule and shared by every later arm, so a re-armed timer
 * keeps the old zone until reschedule runs again.
 */
#include "app/features/reminders/state/habit_reminder_scheduler.h"

#include "toolkit/time/zone_conversion.h"

#include <QRegularExpression>

namespace reminders {

namespace {

using toolkit::time::LocalDate;
using toolkit::time::LocalDateTime;
using toolkit::time::Timestamp;

constexpr std::int64_t kHalfHourMicros = 30LL * 60 * 1'000'000;

// Two digits are required for each part: "07:05" and "07:05:30" pass, "7:05" does not. The pattern
// admits "24:00", so the ranges are checked separately.
std::optional<LocalDateTime> wallTimeOn(const LocalDate &day, const QString &timeOfDay)
{
    static const QRegularExpression form(QStringLiteral(R"(^(\d{2}):(\d{2})(?::(\d{2}))?$)"));
    const QRegularExpressionMatch match = form.match(timeOfDay);
    if (!match.hasMatch())
        return std::nullopt;
    const int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    const int second = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return LocalDateTime(day, hour, minute, second);
}

// The day's first instant showing the wall time; where the day skips it, the instant the same
// distance past the gap.
std::optional<Timestamp> firstInstantOf(const QTimeZone &zone, const LocalDateTime &wall)
{
    // The conversion yields one instant even if the clock shows this time twice. The scan below
    // tries three hours to either side of it: if 01:30 comes twice an hour apart and this is the
    // later one, step -2 finds the earlier.
    const std::optional<Timestamp> any = toolkit::time::instantOfWallClock(zone, wall);
    if (!any)
        return std::nullopt;
    std::optional<Timestamp> first;
    // A reading that comes twice lies at most a few hours from the other (half-hour steps
    // cover every zone's change).
    for (int step = -6; step <= 6; ++step) {
        const Timestamp candidate =
            Timestamp::fromMicrosecondsSinceEpoch(any->microsecondsSinceEpoch() + step * kHalfHourMicros, true);
        if (toolkit::time::wallClockOf(zone, candidate) == wall
            && (!first || candidate.microsecondsSinceEpoch() < first->microsecondsSinceEpoch()))
            first = candidate;
    }
    // No candidate matches if the day skips the wall time, since no instant shows it; the
    // converted instant then stands.
    return first ? first : any;
}

} // namespace

std::optional<Timestamp> nextOccurrence(const QString &timeOfDay, const Timestamp &after, const QTimeZone &zone)
{
    const LocalDate today = toolkit::time::wallClockOf(zone, after).date;
    // Starts a day early because a gap around midnight can push yesterday's time into today. For
    // 09:00 asked at 10:00, days -1 and 0 lie in the past and day 1 is returned.
    for (int day = -1; day <= 2; ++day) {
        const std::optional<LocalDateTime> wall = wallTimeOn(today.addDays(day), timeOfDay);
        if (!wall)
            return std::nullopt;
        const std::optional<Timestamp> at = firstInstantOf(zone, *wall);
        if (at && at->microsecondsSinceEpoch() > after.microsecondsSinceEpoch())
            return at;
    }
    return std::nullopt;
}

HabitReminderScheduler::HabitReminderScheduler(Notify notify, ZoneSource zone)
    : m_notify(std::move(notify)), m_zone(std::move(zone))
{
    if (!m_zone)
        m_zone = [] { return QTimeZone::systemTimeZone(); };
}

void HabitReminderScheduler::cancelAll()
{
    m_entries.clear();
}

// With tracking off this only clears. Otherwise all habits are measured from the same `now`, read
// once before the loop.
void HabitReminderScheduler::reschedule(const QList<models::Habit> &habits, bool tracking)
{
    cancelAll();
    if (!tracking)
        return;
    m_currentZone = m_zone();
    const Timestamp now = toolkit::time::clock().now();
    for (const models::Habit &habit : habits) {
        if (!models::habitIsActive(habit))
            continue;
        // The key joins habit id and time, so a time listed twice in one habit shares an entry and
        // rings once.
        for (const models::HabitReminder &reminder : habit.reminders.value_or(QList<models::HabitReminder>()))
            arm(habit.id + QLatin1Char('@') + reminder.remindAt, Armed{habit.id, habit.title, reminder.remindAt, {}},
                now);
    }
}

// Reuses the entry and its timer if the key is already armed. A text that is no time of day yields
// no instant, and its entry is removed.
void HabitReminderScheduler::arm(const QString &key, Armed armed, const Timestamp &after)
{
    const std::optional<Timestamp> at = nextOccurrence(armed.remindAt, after, m_currentZone);
    if (!at) {
        m_entries.erase(key);
        return;
    }
    armed.at = *at;
    Entry &entry = m_entries[key];
    entry.armed = std::move(armed);
    if (!entry.timer)
        entry.timer = std::make_unique<toolkit::time::Timer>();
    // The clock is read again here; an instant that has passed in the meantime gives a delay of 0
    // instead of a negative one.
    const std::int64_t delay = std::max<std::int64_t>(0, toolkit::time::clock().now().microsecondsUntil(*at));
    entry.timer->start(std::chrono::microseconds(delay), [this, key] { ring(key); });
}

void HabitReminderScheduler::ring(const QString &key)
{
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return;
    // A copy, because arm writes the next occurrence into this same entry while `rung.at` may
    // still be the starting point of its search.
    const Armed rung = found->second.armed;
    if (m_notify)
        m_notify(rung.title, QStringLiteral("Time for your habit"));
    // From the later of its due instant and now: a time that comes twice rings once, and a
    // timer that fired late does not ring what it already missed.
    const Timestamp now = toolkit::time::clock().now();
    arm(key, rung, now.microsecondsSinceEpoch() > rung.at.microsecondsSinceEpoch() ? now : rung.at);
}

QList<HabitReminderScheduler::Armed> HabitReminderScheduler::armed() const
{
    QList<Armed> out;
    for (const auto &[key, entry] : m_entries)
        out.append(entry.armed);
    return out;
}

} // namespace reminders
