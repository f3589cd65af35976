/*
 * Checks a timestamp that pairs an instant with a flag saying whether it reads in UTC or in the
 * system zone. Text with a Z or an offset becomes a UTC value, and text without one becomes a
 * local value, so many tests set the process zone first and keep it until their checks are done.
 * Parsing, field access and writing are tested against each other, and equality takes in the flag
 * as well as the instant.
 */
#include "tests/toolkit/time/zone_guard.h"
#include "toolkit/time/timestamp.h"

#include <gtest/gtest.h>

using toolkit::time::Timestamp;

namespace {

struct ParseCase {
    const char *text;
    bool utc;
    // Expected fields as the value reads (UTC fields, or local wall fields).
    int year, month, day, hour, minute, second, micro;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.text;
}

class TimestampParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TimestampParsing, ReadsTheInstantAndTheFlag)
{
    // A zone away from UTC makes a mix-up of the two readings show: 12:30 without a zone must
    // still read 12:30 here, though its UTC hour is another. The guard has to live until fields()
    // has been read, because a local value reads in the zone of the process.
    ZoneGuard zone("America/New_York");
    const ParseCase &c = GetParam();
    const auto t = Timestamp::parse(QString::fromLatin1(c.text));
    // ASSERT ends the test here, since the lines below dereference the optional.
    ASSERT_TRUE(t.has_value()) << c.text;
    EXPECT_EQ(t->isUtc(), c.utc) << c.text;
    const auto f = t->fields();
    EXPECT_EQ(f.year, c.year);
    EXPECT_EQ(f.month, c.month);
    EXPECT_EQ(f.day, c.day);
    EXPECT_EQ(f.hour, c.hour);
    EXPECT_EQ(f.minute, c.minute);
    EXPECT_EQ(f.second, c.second);
    // Joins the two parts into one number to compare: .123456 gives 123 * 1000 + 456 = 123456. A
    // seventh digit is cut off, so .1234567 gives the same.
    EXPECT_EQ(f.millisecond * 1000 + f.microsecond, c.micro) << c.text;
}

// In the offset rows the expected fields are the written time minus the offset: 01:15 at -0530 is
// 01:15 + 5:30 = 06:45, and 23:30 at -01:00 on 31 December lands at 00:30 in the next year.
INSTANTIATE_TEST_SUITE_P(
    Forms, TimestampParsing,
    ::testing::Values(ParseCase{"2024-03-10T12:30:00.000Z", true, 2024, 3, 10, 12, 30, 0, 0},
                      ParseCase{"2024-03-10T12:30:00Z", true, 2024, 3, 10, 12, 30, 0, 0},
                      ParseCase{"2024-03-10 12:30:00.123456Z", true, 2024, 3, 10, 12, 30, 0, 123456},
                      ParseCase{"2024-03-10T12:30:00.1234567Z", true, 2024, 3, 10, 12, 30, 0, 123456},
                      ParseCase{"2024-03-10T12:30:00.5z", true, 2024, 3, 10, 12, 30, 0, 500000},
                      // An offset reads as the UTC instant it names.
                      ParseCase{"2024-03-10T12:30:00+02:00", true, 2024, 3, 10, 10, 30, 0, 0},
                      ParseCase{"2024-03-10T01:15:00-0530", true, 2024, 3, 10, 6, 45, 0, 0},
                      ParseCase{"2024-12-31T23:30:00-01:00", true, 2025, 1, 1, 0, 30, 0, 0},
                      // Without a zone: local wall time, as written.
                      ParseCase{"2024-03-10T12:30:00", false, 2024, 3, 10, 12, 30, 0, 0},
                      ParseCase{"2024-03-10", false, 2024, 3, 10, 0, 0, 0, 0},
                      ParseCase{"2024-07-01T08:05", false, 2024, 7, 1, 8, 5, 0, 0},
                      ParseCase{"0999-01-02T03:04:05.006Z", true, 999, 1, 2, 3, 4, 5, 6000}));

TEST(TimestampParsing, RejectsWhatIsNotATimestamp)
{
    // Days and times out of range are refused, not rolled over: 30 February does not become 1
    // March. Surrounding space and a T with no time after it are refused as well.
    for (const char *text : {"", "yesterday", "2024-13-01", "2024-02-30", "2024-02-29T25:00:00Z",
                             "2024-01-01T10:61:00Z", "2024-01-01T10:00:00+25:00", "2024-1-1",
                             "2024-01-01T", "2024-01-01T10:00:00ZZ", " 2024-01-01",
                             "+999999-01-01T00:00:00Z", "-999999-12-31"}) {
        EXPECT_FALSE(Timestamp::parse(QString::fromLatin1(text)).has_value()) << text;
    }
    EXPECT_TRUE(Timestamp::parse(QStringLiteral("2024-02-29")).has_value()) << "leap day";
    // A signed six-digit year is an accepted form, so +999999 above is refused for its size and
    // not for its spelling.
    EXPECT_TRUE(Timestamp::parse(QStringLiteral("+200000-01-01T00:00:00Z")).has_value());
}

TEST(TimestampWriting, IsoTextAndPrintedForm)
{
    const Timestamp utc = Timestamp::utc(2024, 3, 10, 9, 5, 7, 42);
    EXPECT_EQ(utc.toIso8601(), QStringLiteral("2024-03-10T09:05:07.042Z"));
    EXPECT_EQ(utc.toString(), QStringLiteral("2024-03-10 09:05:07.042Z"));
    // The last three digits appear when there are microseconds to show: 42 ms alone is written
    // .042, while 42 ms and 7 µs are written .042007.
    const Timestamp micro = Timestamp::utc(2024, 3, 10, 9, 5, 7, 42, 7);
    EXPECT_EQ(micro.toIso8601(), QStringLiteral("2024-03-10T09:05:07.042007Z"));
    ZoneGuard zone("Europe/Berlin");
    const Timestamp local = Timestamp::local(2024, 3, 10, 9, 5, 7);
    // Local text ends without a Z or an offset, so it names the same instant again only when it is
    // parsed in the same zone.
    EXPECT_EQ(local.toIso8601(), QStringLiteral("2024-03-10T09:05:07.000"));
    EXPECT_EQ(local.toString(), QStringLiteral("2024-03-10 09:05:07.000"));
    EXPECT_EQ(Timestamp::utc(999, 1, 1).toIso8601().left(4), QStringLiteral("0999"));
}

TEST(TimestampWriting, WrittenTextReadsBackEqual)
{
    // Kolkata has no clock changes, so 01:30 on 3 November names one instant there. In a zone that
    // sets its clocks back that night it could name two.
    ZoneGuard zone("Asia/Kolkata");
    // The second value is one microsecond before the epoch, so its count is negative, and
    // splitting it into seconds and fractions must round down and not towards zero.
    for (const Timestamp &t : {Timestamp::utc(2024, 3, 10, 0, 0, 0, 0, 1),
                               Timestamp::utc(1969, 12, 31, 23, 59, 59, 999, 999),
                               Timestamp::local(2024, 11, 3, 1, 30), Timestamp::local(2000, 2, 29)}) {
        const auto back = Timestamp::parse(t.toIso8601());
        ASSERT_TRUE(back.has_value()) << t.toIso8601().toStdString();
        EXPECT_EQ(*back, t) << t.toIso8601().toStdString();
    }
}

TEST(TimestampEquality, SameInstantAndSameFlag)
{
    const Timestamp utc = Timestamp::utc(2024, 3, 10, 12);
    EXPECT_EQ(utc, Timestamp::parse(QStringLiteral("2024-03-10T14:00:00+02:00")).value());
    EXPECT_NE(utc, utc.toLocal()) << "same instant, other flag";
    EXPECT_TRUE(utc.isAtSameMomentAs(utc.toLocal()));
    EXPECT_TRUE(utc.isBefore(utc.addMicroseconds(1)));
}

TEST(TimestampFields, LocalValueReadsInTheSystemZone)
{
    ZoneGuard zone("America/Los_Angeles");
    // Los Angeles is still at -8 hours at this instant, as its clocks go forward later that day.
    // 00:00 minus 8 hours is 16:00 on the 9th.
    const Timestamp midnightUtc = Timestamp::utc(2024, 3, 10);
    const auto f = midnightUtc.toLocal().fields();
    EXPECT_EQ(f.day, 9);
    EXPECT_EQ(f.hour, 16);
    EXPECT_EQ(midnightUtc.toLocal().offsetMinutes(), -8 * 60);
    EXPECT_EQ(midnightUtc.fields().weekday, 7) << "10 March 2024 was a Sunday";
}

} // namespace

// Wall-clock answers are kept per zone: the same wall time read again after the zone changed
// (and in a gap, seconds into the minute) gives that zone's instant, not the one kept before.
TEST(TimestampFields, LocalWallTimeFollowsAZoneChange)
{
    struct Case {
        const char *zone;
        int hour, minute, second;
        const char *utc;
    };
    // Berlin comes back after Kolkata with the same wall time, so an answer kept from the zone
    // just before would show. On this day Berlin is at +2 by 09:30, which gives 07:30 UTC.
    const Case cases[] = {
        {"Europe/Berlin", 9, 30, 15, "2026-03-29T07:30:15.000Z"},
        {"Asia/Kolkata", 9, 30, 15, "2026-03-29T04:00:15.000Z"},
        {"Europe/Berlin", 9, 30, 15, "2026-03-29T07:30:15.000Z"},
        {"America/New_York", 9, 30, 15, "2026-03-29T13:30:15.000Z"},
        // 02:30 does not exist in Berlin that day; the minute's later seconds move with it.
        {"Europe/Berlin", 2, 30, 0, nullptr},
    };
    for (const Case &c : cases) {
        // The guard lives for one pass, so the old zone is back before the next case sets its own.
        ZoneGuard zone(c.zone);
        const Timestamp local = Timestamp::local(2026, 3, 29, c.hour, c.minute, c.second);
        if (c.utc) {
            EXPECT_EQ(local.toUtc().toIso8601(), QString::fromLatin1(c.utc)) << c.zone;
        } else {
            // No instant is expected for a time in the gap. What must hold is the distance:
            // 02:30:40 lies 40 seconds, or 40,000,000 microseconds, after 02:30:00, whichever way
            // the gap is resolved.
            EXPECT_EQ(Timestamp::local(2026, 3, 29, 2, 30, 40).microsecondsSinceEpoch() - local.microsecondsSinceEpoch(),
                      40'000'000);
        }
    }
}
