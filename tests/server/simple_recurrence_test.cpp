// The everyday rules' own iterator against libical's, which it stands in for: the same instances
// over thousands of random rules, from the start and after a skip; the other rules left to
// libical.
#include "server/calendar/simple_recurrence.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace server::calendar {
namespace {

namespace tt = toolkit::time;

// Gives the iCalendar form, "20260105T090000" for a time and "20260105" for a date, so comparing
// texts also compares the kind. libical owns the returned buffer and reuses it, hence the copy
// into a string.
std::string text(const icaltimetype &time)
{
    return icaltime_as_ical_string(time);
}

// The reference list: libical's instances on or after from, at most limit of them. The default of
// 1900 lies before every start used here and so drops nothing.
std::vector<std::string> libicalInstances(const std::string &rule, const icaltimetype &start, int limit,
                                          const tt::LocalDate &from = tt::LocalDate(1900, 1, 1))
{
    icalrecur_iterator *iterator = icalrecur_iterator_new(icalrecurrencetype_from_string(rule.c_str()), start);
    std::vector<std::string> out;
    // The 5000 bounds the instances looked at, including those dropped before from, so a rule
    // without an end cannot loop on. A skip of at most 899 days drops at most 899 of them.
    for (int n = 0; n < 5000 && int(out.size()) < limit; ++n) {
        const icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next))
            break;
        if (tt::LocalDate(next.year, next.month, next.day) >= from)
            out.push_back(text(next));
    }
    icalrecur_iterator_free(iterator);
    return out;
}

// Takes the recurrence by value, so reading it to the end does not advance the caller's copy,
// which is used again for the skip.
std::vector<std::string> ownInstances(SimpleRecurrence recurrence, int limit)
{
    std::vector<std::string> out;
    while (int(out.size()) < limit) {
        const icaltimetype next = recurrence.next();
        if (icaltime_is_null_time(next))
            break;
        out.push_back(text(next));
    }
    return out;
}

TEST(SimpleRecurrence, GivesLibicalsInstancesForRandomEverydayRules)
{
    // The fixed seed gives the same 3000 rules on every run, so a failure can be repeated.
    std::mt19937 random(20261219);
    const char *days[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    for (int round = 0; round < 3000; ++round) {
        const bool weekly = random() % 2;
        std::string rule = weekly ? "FREQ=WEEKLY" : "FREQ=DAILY";
        // Only daily rules get an interval above 1, from 1 to 4. A weekly rule with INTERVAL=2 and
        // BYDAY is one that of() turns down, as the next test shows.
        if (random() % 2)
            rule += ";INTERVAL=" + std::to_string(weekly ? 1 : 1 + random() % 4);
        if (random() % 2) {
            std::string list;
            for (int d = 0; d < 7; ++d)
                if (random() % 3 == 0)
                    list += std::string(list.empty() ? "" : ",") + days[d];
            // No day may have been drawn, and then BYDAY is left out, since an empty list would
            // not be a valid rule.
            if (!list.empty())
                rule += ";BYDAY=" + list;
        }
        if (random() % 3 == 0)
            rule += std::string(";WKST=") + days[random() % 7];
        const bool counted = random() % 4 == 0;
        // A count is at most 30, well under the limit of 120, so the end of the series is compared
        // too.
        if (counted)
            rule += ";COUNT=" + std::to_string(1 + random() % 30);
        icaltimetype start = icaltime_null_time();
        start.year = 2020 + int(random() % 8);
        start.month = 1 + int(random() % 12);
        // Days stop at 28, so the date exists in every month.
        start.day = 1 + int(random() % 28);
        start.is_date = random() % 4 == 0;
        if (!start.is_date) {
            start.hour = int(random() % 24);
            start.minute = int(random() % 4) * 15;
        }
        SCOPED_TRACE(rule + " from " + text(start));
        const std::optional<SimpleRecurrence> own = SimpleRecurrence::of(icalrecurrencetype_from_string(rule.c_str()), start);
        ASSERT_TRUE(own);
        ASSERT_EQ(ownInstances(*own, 120), libicalInstances(rule, start, 120));
        if (counted)
            continue;
        // Skipped ahead, as the expansion does for a window further on.
        const tt::LocalDate from = tt::LocalDate(start.year, start.month, start.day).addDays(std::int64_t(random() % 900));
        // An instance on the day of from itself must be kept. For example, FREQ=WEEKLY from Monday
        // 5 January 2026, skipped to 13 January, goes on with 19 January, but skipped to 12
        // January it starts with the 12th.
        SimpleRecurrence skipped = *own;
        skipped.skipTo(from);
        ASSERT_EQ(ownInstances(skipped, 60), libicalInstances(rule, start, 60, from)) << "from " << from.toKey().toStdString();
    }
}

TEST(SimpleRecurrence, LeavesEveryOtherRuleToLibical)
{
    icaltimetype start = icaltime_from_string("20260105T090000");
    for (const char *rule : {"FREQ=MONTHLY", "FREQ=YEARLY", "FREQ=WEEKLY;UNTIL=20260301T000000Z",
                             "FREQ=WEEKLY;BYDAY=1MO", "FREQ=DAILY;BYHOUR=9,17", "FREQ=WEEKLY;BYSETPOS=1;BYDAY=MO,TU",
                             "FREQ=DAILY;BYMONTH=3", "FREQ=HOURLY", "RSCALE=CHINESE;FREQ=DAILY",
                             "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,SU"}) {
        const icalrecurrencetype parsed = icalrecurrencetype_from_string(rule);
        // An empty optional is how of() says that it does not handle a rule. Each rule here holds
        // at least one part that it must notice; ignoring that part would silently give wrong
        // dates.
        EXPECT_FALSE(SimpleRecurrence::of(parsed, start)) << rule;
        // The calendar a rule names is the caller's to free.
        icalmemory_free_buffer(parsed.rscale);
    }
}

} // namespace
} // namespace server::calendar
