// The deadline reminder record: its reading from a map, the time and day rules, and its unit
// sending only the keys a change names.
#include "app/features/reminders/state/deadline_reminder_settings.h"
#include "tests/app/features/settings/settings_on_server.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

namespace deadline_settings_test {

using reminders::DeadlineReminderSettings;
using reminders::TimeOfDay;
using tasks_test::Json;
using tasks_test::runTask;
using tasks_test::waitUntil;

// Hour and minute are clamped separately: "25:70:00" becomes 23 and 59, with no carry from the
// minutes into the hour. A part that is missing or not a number reads as 0, so "18" is 18:00 and
// "noon" is midnight. Seconds are dropped, which is why "09:30:45" is written back as "09:30:00".
TEST(DeadlineReminderSettings, TimesReadClampedAndWriteBackInFull)
{
    const struct {
        const char *text;
        TimeOfDay time;
        const char *written;
    } cases[] = {
        {"7:5", {7, 5}, "07:05:00"},     {"25:70:00", {23, 59}, "23:59:00"}, {"noon", {0, 0}, "00:00:00"},
        {"18", {18, 0}, "18:00:00"},     {"09:30:45", {9, 30}, "09:30:00"},  {"-3:-1", {0, 0}, "00:00:00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(reminders::parseTimeOfDay(QString::fromLatin1(c.text)), c.time);
        EXPECT_EQ(reminders::formatTimeOfDayHms(c.time), QLatin1String(c.written));
    }
}

TEST(DeadlineReminderSettings, DaysAreKeptInRangeOnceAscendingAndAtMostFour)
{
    // Here -2 and 9 are out of range and the second 1 is a duplicate, which leaves 0, 1, 3, 5, 7.
    // The cut to four comes after the sorting, so the largest, 7, is what goes.
    EXPECT_EQ(reminders::normalizeDaysBefore({3, 1, 9, 1, -2, 0, 7, 5}), (QList<qint64>{0, 1, 3, 5}));
    EXPECT_EQ(reminders::normalizeDaysBefore({}), QList<qint64>{});
    // 7 is the last day allowed and 8 is already outside.
    EXPECT_EQ(reminders::normalizeDaysBefore({7, 7, 8}), QList<qint64>{7});
}

TEST(DeadlineReminderSettings, TheRecordReadsFromAMapWithDefaultsAndRefusesWrongTypes)
{
    const DeadlineReminderSettings defaults;
    EXPECT_EQ(DeadlineReminderSettings::fromJson(Json::object()), defaults);
    EXPECT_EQ(defaults.toJson(), (Json{{"notify_deadline_reminders", true},
                                       {"deadline_reminder_time", "09:00:00"},
                                       {"deadline_reminder_days_before", Json::array({0, 1})}}));
    // The fraction is cut off, so 2.9 becomes 2 and then merges with the 2 already listed, giving
    // {0, 2}. A key the record does not know is ignored.
    const DeadlineReminderSettings read = DeadlineReminderSettings::fromJson(
        Json{{"notify_deadline_reminders", false},
             {"deadline_reminder_time", "7:5"},
             {"deadline_reminder_days_before", Json::array({2.9, 0, 2})},
             {"unrelated", 1}});
    EXPECT_EQ(read, (DeadlineReminderSettings{false, {7, 5}, {0, 2}}));
    // A number no day can be (huge, or far below zero) is dropped before it is made whole: the
    // sanitizer build stops on the undefined cast otherwise.
    EXPECT_EQ(DeadlineReminderSettings::fromJson(
                  Json{{"deadline_reminder_days_before", Json::array({1e300, -1e300, 3, 1.8e19})}})
                  .daysBefore,
              (QList<qint64>{3}));
    // Anything but a list gives the default days.
    EXPECT_EQ(DeadlineReminderSettings::fromJson(Json{{"deadline_reminder_days_before", "1"}}).daysBefore,
              (QList<qint64>{0, 1}));
    // A wrong type throws instead of falling back to a default, and one bad element is enough to
    // refuse a whole list.
    for (const Json &wrong : {Json{{"notify_deadline_reminders", "yes"}}, Json{{"deadline_reminder_time", 900}},
                              Json{{"deadline_reminder_days_before", Json::array({1, "2"})}}}) {
        SCOPED_TRACE(wrong.dump());
        EXPECT_THROW((void)DeadlineReminderSettings::fromJson(wrong), std::runtime_error);
    }
}

using DeadlineSettingsOnServer = settings_test::SettingsOnServer;

TEST_F(DeadlineSettingsOnServer, AMirrorThatIsNotJsonGivesTheDefaultAndAChangeSendsOnlyItsKey)
{
    // The broken mirror has to be in place before the first read of the provider, and the log
    // capture too, since that read is what parses the mirror and logs the failure.
    m_store->setString(QStringLiteral("notif_deadline_reminder_settings"), QStringLiteral("{not json"));
    toolkit::log::Capture log;
    EXPECT_EQ(window().read(reminders::deadlineReminderSettingsProvider), DeadlineReminderSettings{});
    EXPECT_TRUE(log.contains(QStringLiteral("[DeadlineReminderSettings] Mirror parse failed: ")));

    (void)send("PUT", QStringLiteral("/users/me/preferences"), Json{{"deadline_reminder_days_before", Json::array({5, 3})}});
    setSignedIn(true);
    // The server holds the days as 5, 3; the unit shows them normalised as 3, 5. That difference
    // is used further down.
    ASSERT_TRUE(waitUntil([&] {
        return window().read(reminders::deadlineReminderSettingsProvider).daysBefore == QList<qint64>{3, 5};
    }));

    // A changed copy of the record goes to set together with a map of the keys to send, so the
    // caller must keep the two in agreement.
    DeadlineReminderSettings later = window().read(reminders::deadlineReminderSettingsProvider);
    later.time = {7, 30};
    runTask(window().notifier(reminders::deadlineReminderSettingsProvider)
                .set(later, Json{{"deadline_reminder_time", "07:30:00"}}));
    const Json map = send("GET", QStringLiteral("/users/me/preferences"));
    EXPECT_EQ(map["deadline_reminder_time"], "07:30:00");
    // This key was never put on the server, so finding it there would mean that the whole record
    // had been sent.
    EXPECT_FALSE(map.contains("notify_deadline_reminders"));
    // Still in the order first put; a resent record would have written 3, 5.
    EXPECT_EQ(map["deadline_reminder_days_before"], Json::array({5, 3}));
    // Unlike the request, the mirror takes the full record, with the untouched keys filled in.
    const Json mirrored = Json::parse(m_store->getString(QStringLiteral("notif_deadline_reminder_settings"))->toStdString());
    EXPECT_EQ(mirrored, (Json{{"notify_deadline_reminders", true},
                              {"deadline_reminder_time", "07:30:00"},
                              {"deadline_reminder_days_before", Json::array({3, 5})}}));
}

} // namespace deadline_settings_test
