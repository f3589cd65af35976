/*
 * Checks a calendar date that carries no zone: its text key, its strict parser, day arithmetic and
 * its conversions to and from timestamps. The key and the parser share one form, four-digit year
 * and two-digit month and day. The conversions depend on the process time zone, so the last test
 * fixes that zone before it builds a local value.
 */
#include "tests/toolkit/time/zone_guard.h"
#include "toolkit/time/local_date.h"

#include <gtest/gtest.h>

using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

namespace {

TEST(LocalDate, KeysArePadded)
{
    EXPECT_EQ(LocalDate(2024, 3, 9).toKey(), QStringLiteral("2024-03-09"));
    EXPECT_EQ(LocalDate(987, 1, 2).toKey(), QStringLiteral("0987-01-02"));
    EXPECT_EQ(LocalDate(12, 10, 31).toKey(), QStringLiteral("0012-10-31"));
}

TEST(LocalDate, ParseIsStrict)
{
    EXPECT_EQ(LocalDate::parse(QStringLiteral("2024-02-29")), LocalDate(2024, 2, 29));
    // The bad texts cover a well-formed day that does not exist (29 February 2023), missing
    // padding, trailing time text and a wrong separator.
    for (const char *bad : {"2023-02-29", "2024-2-29", "2024-02-29T00:00", "24-02-29", "2024/02/29",
                            "2024-00-10", "abcd-ef-gh", ""})
        EXPECT_FALSE(LocalDate::parse(QString::fromLatin1(bad))) << bad;
}

TEST(LocalDate, ArithmeticAcrossMonthsYearsAndLeapDays)
{
    EXPECT_EQ(LocalDate(2024, 2, 28).addDays(1), LocalDate(2024, 2, 29));
    EXPECT_EQ(LocalDate(2023, 12, 31).addDays(1), LocalDate(2024, 1, 1));
    EXPECT_EQ(LocalDate(2024, 3, 1).addDays(-1), LocalDate(2024, 2, 29));
    // 2024 is a leap year, hence 366.
    EXPECT_EQ(LocalDate(2024, 1, 1).daysUntil(LocalDate(2025, 1, 1)), 366);
    EXPECT_EQ(LocalDate(1970, 1, 1).daysSinceEpoch(), 0);
    EXPECT_EQ(LocalDate(1969, 12, 31).daysSinceEpoch(), -1);
    EXPECT_EQ(LocalDate(2024, 3, 11).weekday(), 1) << "a Monday";
    EXPECT_LT(LocalDate(2024, 3, 11), LocalDate(2024, 3, 12));
}

TEST(LocalDate, DayOfATimestampAsItReads)
{
    ZoneGuard zone("America/Chicago");
    // Chicago is six hours behind at this instant, so it reads there as 18:00 on 9 March.
    const Timestamp midnightUtc = Timestamp::utc(2024, 3, 10);
    EXPECT_EQ(LocalDate::of(midnightUtc), LocalDate(2024, 3, 10));
    EXPECT_EQ(LocalDate::of(midnightUtc.toLocal()), LocalDate(2024, 3, 9));
    EXPECT_EQ(LocalDate(2024, 3, 10).toUtcMidnight(), midnightUtc);
    const auto local = LocalDate(2024, 3, 10).toLocalMidnight();
    EXPECT_FALSE(local.isUtc());
    EXPECT_EQ(local.fields().hour, 0);
}

} // namespace
