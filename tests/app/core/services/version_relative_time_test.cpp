/*
 * Checks the short age label shown for a version, from "just now" through minutes, hours and days
 * to a date. Each case passes its own current time, so the results do not depend on the clock.
 */
#include "app/core/services/version_relative_time.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using toolkit::time::Timestamp;

struct AgoCase {
    const char *name;
    Timestamp time;
    Timestamp now;
    const char *expected;
};

class VersionRelativeTimeTest : public ::testing::TestWithParam<AgoCase> {
protected:
    // Month names come from the default locale, so it is fixed for cases such as "Mar 3". The
    // setting is process-wide, hence the reset in TearDown.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_P(VersionRelativeTimeTest, ReadsTheAge)
{
    EXPECT_EQ(services::versionRelativeTimeLabel(GetParam().time, GetParam().now),
              QString::fromUtf8(GetParam().expected));
}

// Noon leaves twelve hours on the same local day for the minute and hour cases.
const Timestamp kNoon = Timestamp::local(2026, 3, 10, 12);

// Ages are rounded down: 690 seconds give 11m, and 11 and a half hours give 11h. Days are counted
// by calendar: March 4 is 6d ago on March 10 even at 23:00, while March 3 is seven days back and
// becomes a date.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionRelativeTimeTest,
    ::testing::Values(
        AgoCase{"Seconds", kNoon.addSeconds(-59), kNoon, "just now"},
        AgoCase{"AheadOfTheClock", kNoon.addSeconds(30), kNoon, "just now"},
        AgoCase{"OneMinute", kNoon.addSeconds(-60), kNoon, "1m ago"},
        AgoCase{"ElevenMinutes", kNoon.addSeconds(-11 * 60 - 30), kNoon, "11m ago"},
        AgoCase{"LastMinuteOfTheHour", kNoon.addSeconds(-3599), kNoon, "59m ago"},
        AgoCase{"HoursToday", Timestamp::local(2026, 3, 10, 0, 30), kNoon, "11h ago"},
        // A calendar day back is a day although only 3 hours passed.
        AgoCase{"LateYesterday", Timestamp::local(2026, 3, 9, 22), Timestamp::local(2026, 3, 10, 1),
                "1d ago"},
        AgoCase{"SixDays", Timestamp::local(2026, 3, 4, 23), kNoon, "6d ago"},
        AgoCase{"SevenDaysIsADate", Timestamp::local(2026, 3, 3, 12), kNoon, "Mar 3"},
        AgoCase{"LastYearHasItsYear", Timestamp::local(2025, 12, 20, 9), kNoon, "Dec 20, 2025"},
        AgoCase{"UtcValueReadInLocalDays", Timestamp::local(2026, 3, 9, 22).toUtc(),
                Timestamp::local(2026, 3, 10, 1), "1d ago"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
