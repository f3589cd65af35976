// The events of the day views by day (timed ones in the user's zone, all-day ones by their
// dates, the upcoming window of the anchor and the seven days after it), and the gates of the
// parts of Today beside its tasks.
#include "app/core/services/timezone_service.h"
#include "app/features/task_views/state/today_sources.h"
#include "tests/app/features/task_views/task_views_test_support.h"

#include <gtest/gtest.h>

namespace today_sources_test {

using models::GoogleCalendarEvent;
using models::GoogleEventDateTime;
using task_views::groupEventsByDay;
using toolkit::state::AsyncError;
using toolkit::state::AsyncValue;
using toolkit::time::LocalDate;

GoogleEventDateTime at(const char *dateTime)
{
    GoogleEventDateTime value;
    value.dateTime = QString::fromLatin1(dateTime);
    return value;
}

GoogleEventDateTime on(const char *date)
{
    GoogleEventDateTime value;
    value.date = QString::fromLatin1(date);
    return value;
}

GoogleCalendarEvent event(const char *id, std::optional<GoogleEventDateTime> start,
                          std::optional<GoogleEventDateTime> end = std::nullopt)
{
    GoogleCalendarEvent e;
    e.id = QString::fromLatin1(id);
    e.start = std::move(start);
    e.end = std::move(end);
    return e;
}

// "2026-03-05:a,b 2026-03-06:b"
QString describe(const task_views::EventsByDay &byDay)
{
    QStringList parts;
    for (const auto &[day, events] : byDay) {
        QStringList ids;
        for (const GoogleCalendarEvent &e : events)
            ids << e.id;
        parts << day.toKey() + QLatin1Char(':') + ids.join(QLatin1Char(','));
    }
    return parts.join(QLatin1Char(' '));
}

class EventDays : public ::testing::Test {
protected:
    // One hour east of UTC, the system zone elsewhere, so the user's zone is what counts.
    EventDays() : system("America/New_York")
    {
        services::TimezoneService &zone = services::TimezoneService::instance();
        zone.resetForTesting();
        zone.setDetector([] { return std::optional<QString>(QStringLiteral("Europe/Paris")); });
        QCoro::Task<> starting = zone.init();
        (void)starting;
    }
    ~EventDays() override { services::TimezoneService::instance().resetForTesting(); }

    task_views_testing::SystemZone system;
    const LocalDate anchor{2026, 3, 5};
};

TEST_F(EventDays, EachEventFallsOnTheDaysItCovers)
{
    struct Case {
        const char *what;
        GoogleCalendarEvent event;
        const char *days;
    } cases[] = {
        {"timed, read in the user's zone: 23:30 UTC is the next morning in Paris",
         event("late", at("2026-03-05T23:30:00Z"), at("2026-03-06T00:15:00Z")), "2026-03-06:late"},
        {"timed across midnight reaches the next day",
         event("night", at("2026-03-05T20:00:00+01:00"), at("2026-03-06T02:00:00+01:00")),
         "2026-03-05:night 2026-03-06:night"},
        {"ending exactly at midnight stays on its day",
         event("evening", at("2026-03-05T20:00:00+01:00"), at("2026-03-06T00:00:00+01:00")), "2026-03-05:evening"},
        {"an end before the start is its start day only",
         event("odd", at("2026-03-05T20:00:00+01:00"), at("2026-03-05T10:00:00+01:00")), "2026-03-05:odd"},
        {"all-day: the end date is the first day after it",
         event("trip", on("2026-03-06"), on("2026-03-09")), "2026-03-06:trip 2026-03-07:trip 2026-03-08:trip"},
        {"all-day of one day", event("holiday", on("2026-03-05"), on("2026-03-06")), "2026-03-05:holiday"},
        {"no end: its start day", event("open", on("2026-03-07")), "2026-03-07:open"},
        {"no start: no day", event("lost", std::nullopt, on("2026-03-07")), ""},
        {"an unreadable start: no day", event("bad", at("not a time")), ""},
        {"started before the window: only its days inside", event("long", on("2026-03-01"), on("2026-03-07")),
         "2026-03-05:long 2026-03-06:long"},
        {"the seventh day after the anchor is inside", event("week", on("2026-03-12")), "2026-03-12:week"},
        {"the eighth day after the anchor is not", event("beyond", on("2026-03-13")), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(describe(groupEventsByDay({c.event}, anchor, task_views::kUpcomingEventDays)),
                  QString::fromLatin1(c.days))
            << c.what;
}

TEST_F(EventDays, ADayKeepsTheOrderTheEventsCameIn)
{
    const auto byDay = groupEventsByDay({event("b", at("2026-03-05T15:00:00Z")), event("a", on("2026-03-05")),
                                         event("c", at("2026-03-05T08:00:00Z"))},
                                        anchor, 1);
    EXPECT_EQ(describe(byDay), QStringLiteral("2026-03-05:b,a,c"));
}

TEST_F(EventDays, TheDayStartsAtTheUsersMidnight)
{
    EXPECT_EQ(task_views::dayStartInstant(anchor).toIso8601(), QStringLiteral("2026-03-04T23:00:00.000Z"));
}

TEST(TodayGates, EachPartOpensOnlyOnWhatItNeeds)
{
    EXPECT_TRUE(task_views::eventsGateOpen(AsyncValue<bool>::data(true)));
    EXPECT_FALSE(task_views::eventsGateOpen(AsyncValue<bool>::data(false)));
    EXPECT_FALSE(task_views::eventsGateOpen(AsyncValue<bool>::loading()));
    EXPECT_FALSE(task_views::eventsGateOpen(
        AsyncValue<bool>::error(AsyncError::of(std::make_exception_ptr(std::runtime_error("down"))))));

    models::Memory memory;
    memory.id = QStringLiteral("m1");
    memory.headline = QStringLiteral("A year ago");
    using Held = AsyncValue<std::optional<models::Memory>>;
    EXPECT_TRUE(task_views::lookingBackShown(Held::data(memory)));
    EXPECT_FALSE(task_views::lookingBackShown(Held::data(std::nullopt))) << "a day without a memory";
    EXPECT_FALSE(task_views::lookingBackShown(Held::loading()));
    EXPECT_FALSE(task_views::lookingBackShown(
        Held::error(AsyncError::of(std::make_exception_ptr(std::runtime_error("down"))))))
        << "a failed request leaves no trace";
}

} // namespace today_sources_test
