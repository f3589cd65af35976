#include "app/core/services/timezone_service.h"

#include "tests/support/event_loop.h"
#include "tests/toolkit/time/zone_guard.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace services;
using namespace std::chrono_literals;
using toolkit::time::FakeTime;

namespace {

// Puts the shared service back to its boot state around each test.
class TimezoneServiceTest : public ::testing::Test {
protected:
    void SetUp() override { TimezoneService::instance().resetForTesting(); }
    void TearDown() override { TimezoneService::instance().resetForTesting(); }

    static TimezoneService &service() { return TimezoneService::instance(); }
    static void initWith(const QString &zone)
    {
        service().setDetector([zone] { return std::optional<QString>(zone); });
        testing_support::runTask(service().init());
    }
};

struct Fields {
    int year, month, day, hour, minute;
};

Fields fieldsOf(const Timestamp &t)
{
    const Timestamp::Fields f = t.fields();
    return {f.year, f.month, f.day, f.hour, f.minute};
}

bool operator==(const Fields &a, const Fields &b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour
           && a.minute == b.minute;
}

void PrintTo(const Fields &f, std::ostream *os)
{
    *os << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":" << f.minute;
}

} // namespace

TEST_F(TimezoneServiceTest, ToLocalGivesTheZonesWallClockWhateverTheDeviceOffset)
{
    // The device's own zone differs on purpose: the detected zone must decide.
    ZoneGuard device("Asia/Tokyo");
    initWith(QStringLiteral("America/New_York"));
    struct Case {
        Timestamp instant;
        Fields wall;
    };
    const Case cases[] = {
        {Timestamp::utc(2026, 3, 8, 6, 30), {2026, 3, 8, 1, 30}},  // before the spring change
        {Timestamp::utc(2026, 3, 8, 7, 30), {2026, 3, 8, 3, 30}},  // daylight time in force
        {Timestamp::utc(2026, 11, 1, 5, 30), {2026, 11, 1, 1, 30}}, // first 1:30 of fall-back
        {Timestamp::utc(2026, 11, 1, 6, 30), {2026, 11, 1, 1, 30}}, // second 1:30
        {Timestamp::utc(2026, 1, 1, 3, 0), {2025, 12, 31, 22, 0}},  // across the year
    };
    for (const Case &c : cases) {
        const Timestamp local = service().toLocal(c.instant);
        EXPECT_FALSE(local.isUtc());
        EXPECT_EQ(fieldsOf(local), c.wall) << c.instant.toIso8601().toStdString();
        EXPECT_EQ(fieldsOf(toLocalTime(c.instant)), c.wall);
    }
}

TEST_F(TimezoneServiceTest, ToZonedTimeReadsTheFieldsAsTheZonesWallClock)
{
    ZoneGuard device("Asia/Tokyo");
    initWith(QStringLiteral("America/New_York"));
    struct Case {
        Timestamp wall;
        Timestamp expected;
    };
    const Case cases[] = {
        {Timestamp::utc(2026, 7, 1, 9, 0), Timestamp::utc(2026, 7, 1, 13, 0)},
        {Timestamp::local(2026, 7, 1, 9, 0), Timestamp::utc(2026, 7, 1, 13, 0)},
        {Timestamp::utc(2026, 1, 15, 9, 0, 5, 250), Timestamp::utc(2026, 1, 15, 14, 0, 5, 250)},
        {Timestamp::utc(2026, 3, 8, 3, 30), Timestamp::utc(2026, 3, 8, 7, 30)},
    };
    for (const Case &c : cases) {
        const Timestamp utc = service().toZonedTime(c.wall);
        EXPECT_TRUE(utc.isUtc());
        EXPECT_EQ(utc, c.expected) << c.wall.toIso8601().toStdString();
        EXPECT_EQ(toUserTimeZone(c.wall), c.expected);
    }
}

TEST_F(TimezoneServiceTest, SkippedWallTimeStillGivesAnInstantNearIt)
{
    ZoneGuard device("UTC");
    initWith(QStringLiteral("America/New_York"));
    // 02:30 does not exist on 8 March; the database's choice is either side of the gap.
    const Timestamp utc = service().toZonedTime(Timestamp::utc(2026, 3, 8, 2, 30));
    EXPECT_TRUE(utc == Timestamp::utc(2026, 3, 8, 6, 30) || utc == Timestamp::utc(2026, 3, 8, 7, 30))
        << utc.toIso8601().toStdString();
}

TEST_F(TimezoneServiceTest, BeforeInitBothConversionsUseThePlatform)
{
    ZoneGuard device("Asia/Tokyo");
    const Timestamp instant = Timestamp::utc(2026, 3, 8, 7, 30);
    EXPECT_EQ(service().toLocal(instant), instant.toLocal());
    EXPECT_EQ(fieldsOf(service().toLocal(instant)), (Fields{2026, 3, 8, 16, 30}));
    const Timestamp wall = Timestamp::local(2026, 3, 8, 16, 30);
    EXPECT_EQ(service().toZonedTime(wall), instant);
}

TEST_F(TimezoneServiceTest, InitTakesTheDetectedZoneOnlyOnce)
{
    int asked = 0;
    service().setDetector([&] {
        ++asked;
        return std::optional<QString>(QStringLiteral("Europe/Berlin"));
    });
    testing_support::runTask(service().init());
    testing_support::runTask(service().init());
    EXPECT_TRUE(service().isInitialized());
    EXPECT_EQ(service().zoneName(), QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(service().location().id(), QByteArrayLiteral("Europe/Berlin"));
    EXPECT_EQ(asked, 1);
}

TEST_F(TimezoneServiceTest, DefaultDetectionNamesTheSystemZone)
{
    ZoneGuard device("Australia/Adelaide");
    testing_support::runTask(service().init());
    EXPECT_EQ(service().zoneName(), QStringLiteral("Australia/Adelaide"));
}

TEST_F(TimezoneServiceTest, FailedDetectionAtBootFallsBackToTheSystemZone)
{
    struct Case {
        const char *name;
        std::optional<QString> answer;
    };
    const Case cases[] = {{"no answer", std::nullopt},
                          {"unknown zone", QStringLiteral("Mars/Olympus_Mons")}};
    const ZoneGuard system("Asia/Tokyo");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service().resetForTesting();
        toolkit::log::Capture log;
        service().setDetector([&] { return c.answer; });
        testing_support::runTask(service().init());
        EXPECT_TRUE(service().isInitialized());
        EXPECT_EQ(service().zoneName(), QStringLiteral("Asia/Tokyo")) << "not the built-in default";
        EXPECT_TRUE(log.contains(QStringLiteral("TimezoneService: native detection failed: ")));
        EXPECT_EQ(fieldsOf(service().toLocal(Timestamp::utc(2026, 3, 8, 7, 30))),
                  (Fields{2026, 3, 8, 16, 30}));
    }
}

TEST_F(TimezoneServiceTest, RefreshFollowsTheDeviceAndLogsFailures)
{
    ZoneGuard device("UTC");
    QString answer = QStringLiteral("Europe/Berlin");
    std::optional<QString> reply = answer;
    service().setDetector([&] { return reply; });
    testing_support::runTask(service().init());

    reply = QStringLiteral("Asia/Tokyo");
    testing_support::runTask(service().refresh());
    EXPECT_EQ(service().zoneName(), QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(fieldsOf(service().toLocal(Timestamp::utc(2026, 1, 1, 0, 0))),
              (Fields{2026, 1, 1, 9, 0}));

    {
        toolkit::log::Capture log;
        reply = std::nullopt;
        testing_support::runTask(service().refresh());
        EXPECT_TRUE(log.contains(QStringLiteral("TimezoneService: refresh failed: ")));
        EXPECT_EQ(service().zoneName(), QStringLiteral("Asia/Tokyo"));
    }
    {
        // An unknown name is not taken: the name and the conversions stay Tokyo's together.
        toolkit::log::Capture log;
        reply = QStringLiteral("Mars/Olympus_Mons");
        testing_support::runTask(service().refresh());
        EXPECT_TRUE(log.contains(QStringLiteral("TimezoneService: refresh failed: ")));
        EXPECT_EQ(service().zoneName(), QStringLiteral("Asia/Tokyo"));
        EXPECT_NO_THROW((void)service().location());
        EXPECT_EQ(fieldsOf(service().toLocal(Timestamp::utc(2026, 1, 1, 0, 0))),
                  (Fields{2026, 1, 1, 9, 0}));
    }
}

TEST_F(TimezoneServiceTest, DeviceTimezoneUnitPublishesAChangedZone)
{
    std::optional<QString> reply = QStringLiteral("Europe/Berlin");
    service().setDetector([&] { return reply; });
    testing_support::runTask(service().init());
    toolkit::state::Container c;
    std::vector<QString> seen;
    toolkit::state::Subscription s = c.listen(
        deviceTimezoneProvider, [&](const QString *, const QString &z) { seen.push_back(z); }, true);
    testing_support::runTask(c.notifier(deviceTimezoneProvider).refresh());
    reply = QStringLiteral("Asia/Tokyo");
    testing_support::runTask(c.notifier(deviceTimezoneProvider).refresh());
    EXPECT_EQ(seen, (std::vector<QString>{"Europe/Berlin", "Asia/Tokyo"}));
}

// ---- clock formatting --------------------------------------------------------------------

namespace {

class ClockFormatTest : public TimezoneServiceTest {
protected:
    void SetUp() override
    {
        TimezoneServiceTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        setUse24HourClock(std::nullopt);
        QLocale::setDefault(QLocale::system());
        TimezoneServiceTest::TearDown();
    }
};

} // namespace

TEST_F(ClockFormatTest, TwelveAndTwentyFourHourForms)
{
    struct Case {
        bool twentyFour;
        int hour, minute;
        const char *expected;
    };
    const Case cases[] = {
        {true, 14, 5, "14:05"}, {true, 9, 5, "09:05"},  {true, 0, 0, "00:00"},
        {false, 14, 5, "2:05 PM"}, {false, 0, 5, "12:05 AM"}, {false, 12, 0, "12:00 PM"},
        {false, 9, 30, "9:30 AM"},
    };
    for (const Case &c : cases) {
        setUse24HourClock(c.twentyFour);
        const QString text = formatClockTime(Timestamp::utc(2026, 5, 4, c.hour, c.minute));
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.hour << ":" << c.minute;
        EXPECT_FALSE(text.contains(QChar(0x202F)) || text.contains(QChar(0x00A0)));
    }
}

TEST_F(ClockFormatTest, TwelveHourSettingWinsOverATwentyFourHourLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(use24HourClock());
    setUse24HourClock(false);
    EXPECT_TRUE(formatClockTime(Timestamp::utc(2026, 5, 4, 14, 5)).startsWith(QStringLiteral("2:05")));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setUse24HourClock(std::nullopt);
    EXPECT_FALSE(use24HourClock());
}

TEST_F(ClockFormatTest, LocalClockTimeUsesTheDetectedZone)
{
    ZoneGuard device("Asia/Tokyo");
    initWith(QStringLiteral("America/New_York"));
    setUse24HourClock(false);
    EXPECT_EQ(formatLocalClockTime(Timestamp::utc(2026, 3, 8, 7, 30)), QStringLiteral("3:30 AM"));
    setUse24HourClock(true);
    EXPECT_EQ(formatLocalClockTime(Timestamp::utc(2026, 11, 1, 6, 30)), QStringLiteral("01:30"));
}

TEST(PlainSpaces, ReplacesBothNoBreakSpaces)
{
    EXPECT_EQ(plainSpaces(QStringLiteral("2:05\u202FPM\u00A0x  y")), QStringLiteral("2:05 PM x  y"));
}

// ---- day anchor --------------------------------------------------------------------------

TEST(TodayAnchor, RenewsRightAtTheNextLocalMidnight)
{
    struct Case {
        const char *zone;
        Timestamp start; // UTC instant the app starts at
        LocalDate today;
        std::int64_t secondsToNextDay;
    };
    const Case cases[] = {
        // 00:30 EST on the spring-forward day: the day has 23 hours.
        {"America/New_York", Timestamp::utc(2026, 3, 8, 5, 30), {2026, 3, 8}, 22 * 3600 + 1800},
        // 00:30 EDT on the fall-back day: 25 hours.
        {"America/New_York", Timestamp::utc(2026, 11, 1, 4, 30), {2026, 11, 1}, 24 * 3600 + 1800},
        // An ordinary day.
        {"Europe/Berlin", Timestamp::utc(2026, 6, 10, 20, 0), {2026, 6, 10}, 2 * 3600},
        // Chile skips its midnight: the new day starts at 01:00 -03, 04:00 UTC.
        {"America/Santiago", Timestamp::utc(2026, 9, 5, 16, 0), {2026, 9, 5}, 12 * 3600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        ZoneGuard zone(c.zone);
        FakeTime time(c.start);
        toolkit::state::Container container;
        EXPECT_EQ(container.read(todayAnchorProvider), c.today);
        time.advance(std::chrono::seconds(c.secondsToNextDay - 1));
        container.flush();
        EXPECT_EQ(container.read(todayAnchorProvider), c.today);
        time.advance(1s);
        container.flush();
        EXPECT_EQ(container.read(todayAnchorProvider), c.today.addDays(1));
        EXPECT_EQ(time.pendingTimers(), 1u); // the next renewal, and only that
    }
}

TEST(TodayAnchor, InvalidationReplacesTheRenewalTimer)
{
    ZoneGuard zone("Europe/Berlin");
    FakeTime time(Timestamp::utc(2026, 6, 10, 12, 0));
    toolkit::state::Container container;
    (void)container.read(todayAnchorProvider);
    for (int i = 0; i < 3; ++i) {
        container.invalidate(todayAnchorProvider);
        container.flush();
        (void)container.read(todayAnchorProvider);
    }
    EXPECT_EQ(time.pendingTimers(), 1u);
    // A device that slept across midnight: the resume's invalidation gives the new day at once.
    time.setNow(Timestamp::utc(2026, 6, 11, 6, 0));
    container.invalidate(todayAnchorProvider);
    container.flush();
    EXPECT_EQ(container.read(todayAnchorProvider), LocalDate(2026, 6, 11));
}
