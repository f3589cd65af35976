// The notification group of "/settings" against a real server: each row shows its unit and
// changes it, a refusal puts the row back with the notice, the option chips keep their choice
// while they cannot be changed, the quick capture rows say what closing the window does, and the
// groups rendered light and dark under build/screens/settings/.
#include "app/components/controls/ui/choice_chip.h"
#include "app/components/settings/ui/settings_group_card.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/features/calendar/state/calendar_units.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/desktop/state/notification_service.h"
#include "app/features/reminders/state/deadline_reminder_settings.h"
#include "app/features/reminders/state/reminder_passes.h"
#include "app/features/reminders/ui/notification_permission_banner.h"
#include "app/features/desktop/ui/desktop_settings_rows.h"
#include "app/features/reminders/ui/notification_settings_section.h"
#include "app/features/reminders/ui/reminder_time_chip.h"
#include "app/features/reminders/ui/reminders_run_note.h"
#include "app/core/services/timezone_service.h"
#include "app/features/tasks/state/task_reminders.h"
#include "tests/app/features/settings/settings_on_server.h"
#include "tests/support/screen_shots.h"

#include <QAccessible>
#include <QLayout>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace notification_section_test {

using tasks_test::Json;
using tasks_test::runTask;
using tasks_test::waitUntil;
using toolkit::state::AsyncValue;

// Answers that notifications are unavailable and not initialised, so the rendering test draws the
// group in one permission state whatever machine it runs on. The recheck completes at once with
// false and leaves that state as it is.
class NoService final : public desktop::NotificationPermissions {
public:
    desktop::NotificationPermissionStatus readNotificationPermission() const override
    {
        return desktop::NotificationPermissionStatus::unavailable;
    }
    bool notificationsInitialized() const override { return false; }
    QCoro::Task<bool> recheck() override { co_return false; }
};

// A yes/no unit that starts at false and takes its later values from the tests, standing behind
// the calendar connection the rows ask about.
class Flag final : public toolkit::state::Notifier<bool> {
public:
    void set(bool on) { setState(on); }

protected:
    bool build() override { return false; }
};
// The constant only identifies the unit; its value is set and read through window(), as
// connected() does.
const toolkit::state::NotifierUnit<Flag> calendarConnected(QStringLiteral("calendarConnected"),
                                                           toolkit::state::Life::Kept);

// Puts the notification group on a card in a shown window, with the calendar connection under the
// test's control. The row lookups dereference what they find without a check, so a wrong row name
// crashes the test instead of failing an expectation.
class NotificationSettingsSectionTest : public settings_test::SettingsOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    void SetUp() override
    {
        // The base comes first: it sets up the server and the preference store, and window() is
        // used right after it.
        SettingsOnServer::SetUp();
        // The override watches the flag instead of holding a fixed value, so a test can connect or
        // disconnect the calendar while the rows are on screen. The answer is wrapped as data, so
        // the rows do not meet a loading or error state here.
        window().overrideBuild(calendar::googleCalendarConnectedProvider, [](toolkit::state::Ref ref) {
            return AsyncValue<bool>::data(ref.watch(calendarConnected));
        });
    }

    void connected(bool yes)
    {
        // The flush delivers the pending change before the helper returns, so the next line of a
        // test can look at its effect.
        window().notifier(calendarConnected).set(yes);
        window().flush();
    }
    // The group as the settings page shows it: its rows on one untitled card.
    settings::SettingsGroupCard &section()
    {
        // Built on the first call and reused afterwards. Units set before that call shape the rows
        // as they are created; units set later test that existing rows follow a change.
        if (!m_section) {
            m_host = std::make_unique<QWidget>();
            m_host->resize(720, 1000);
            auto *column = new QVBoxLayout(m_host.get());
            m_section = new settings::SettingsGroupCard(QStringLiteral("notifications"), QString(), QString(),
                                                        reminders::notificationSettingsRows(window()), m_host.get());
            column->addWidget(m_section);
            // Without show() every isVisible() below would be false, because a Qt widget counts as
            // visible only when its ancestors are shown too.
            m_host->show();
        }
        return *m_section;
    }
    theme::Switch *switchOf(const QString &row)
    {
        return section().findChild<QWidget *>(row)->findChild<theme::Switch *>();
    }
    controls::ChoiceChip *chip(const QString &row, qint64 value)
    {
        // The search starts at the row because option names repeat between rows: "option_30"
        // exists under both defaultRemindersRow and eventOffsetRow.
        return section().findChild<QWidget *>(row)->findChild<controls::ChoiceChip *>(
            QStringLiteral("option_") + QString::number(value));
    }

    std::unique_ptr<QWidget> m_host;
    // Owned by m_host through Qt's parent link, so it must not be deleted here. Null also means
    // that the card has not been built yet.
    settings::SettingsGroupCard *m_section = nullptr;
};

TEST_F(NotificationSettingsSectionTest, TheBannerComesFirstAndEventRowsOnlyWithAConnectedCalendar)
{
    // Set before section() is first called, so the rows are built with the calendar already
    // disconnected.
    connected(false);
    ASSERT_FALSE(section().rows().isEmpty());
    EXPECT_TRUE(dynamic_cast<reminders::NotificationPermissionBanner *>(section().rows().first()) != nullptr);
    EXPECT_EQ(section().rows().last()->objectName(), QStringLiteral("remindersRunNote"));
    // The event rows are in the widget tree even while the calendar is disconnected, which is why
    // visibility is checked and not whether findChild returns null.
    EXPECT_FALSE(section().findChild<QWidget *>(QStringLiteral("eventRemindersRow"))->isVisible());
    EXPECT_FALSE(section().findChild<QWidget *>(QStringLiteral("eventOffsetRow"))->isVisible());
    // Eight rows shown without the banner and the event rows: seven dividers between them.
    EXPECT_EQ(section().shownDividers(), 7);
    connected(true);
    // Gives the event loop a moment to bring the rows and dividers up to date after the flush.
    QTest::qWait(20);
    EXPECT_TRUE(section().findChild<QWidget *>(QStringLiteral("eventRemindersRow"))->isVisible());
    EXPECT_TRUE(section().findChild<QWidget *>(QStringLiteral("eventOffsetRow"))->isVisible());
    // Two more rows are shown, ten in all, and each brings one divider: 7 + 2 = 9.
    EXPECT_EQ(section().shownDividers(), 9);
}

TEST_F(NotificationSettingsSectionTest, RowsChangeTheirUnitsAndTheServerKeepsThem)
{
    connected(true);
    // Comes before the taps, since the changes have to reach the server and not only this device.
    setSignedIn(true);
    runTask(window().notifier(tasks::defaultReminderOffsetsProvider).load());
    tap(switchOf(QStringLiteral("overdueAlertsRow")));
    // Polled because the save finishes after the tap has returned. The comparison needs an
    // explicit false on the server: a key that was never written reads as null, which is not equal
    // to false.
    EXPECT_TRUE(waitUntil([&] { return serverPreferences()["notify_overdue_alerts"] == false; }));
    EXPECT_FALSE(switchOf(QStringLiteral("overdueAlertsRow"))->isChecked());

    // Added in order, whichever is tapped first.
    tap(chip(QStringLiteral("defaultRemindersRow"), 60));
    tap(chip(QStringLiteral("defaultRemindersRow"), 15));
    // The list starts as {0}. Tapping 60 makes it {0, 60}, and tapping 15 makes it {0, 15, 60},
    // with the new value placed by size.
    EXPECT_TRUE(waitUntil([&] { return serverPreferences()["default_reminder_offsets"] == Json::array({0, 15, 60}); }))
        << serverPreferences()["default_reminder_offsets"];
    EXPECT_TRUE(chip(QStringLiteral("defaultRemindersRow"), 15)->isEnabled());

    tap(chip(QStringLiteral("deadlineDaysRow"), 3));
    // Only 3 was tapped: 0 and 1 are the days chosen from the start.
    EXPECT_TRUE(waitUntil([&] { return serverPreferences()["deadline_reminder_days_before"] == Json::array({0, 1, 3}); }));

    // The lead time is chosen while event reminders are on.
    tap(chip(QStringLiteral("eventOffsetRow"), 30));
    // Event reminders are still off here, so the tap on 30 is ignored and the lead time keeps its
    // starting value of 10.
    EXPECT_EQ(window().read(reminders::eventReminderOffsetProvider), 10);
    tap(switchOf(QStringLiteral("eventRemindersRow")));
    EXPECT_TRUE(window().read(reminders::eventReminderNotificationsProvider));
    tap(chip(QStringLiteral("eventOffsetRow"), 30));
    EXPECT_EQ(window().read(reminders::eventReminderOffsetProvider), 30);
    // The lead time is also kept in the device's preference store, under its own key. It is there
    // as soon as the tap returns, so no polling is needed.
    EXPECT_EQ(m_store->getInt(QStringLiteral("notif_event_reminder_offset")), 30);
}

TEST_F(NotificationSettingsSectionTest, WithTaskRemindersOffTheDefaultChipsTakeNoTaps)
{
    // Run to its end before chip() builds the card, so the default chips are created in their
    // disabled state.
    runTask(window().notifier(tasks::taskReminderNotificationsProvider).set(false));
    tap(chip(QStringLiteral("defaultRemindersRow"), 30));
    EXPECT_EQ(window().read(tasks::defaultReminderOffsetsProvider), (QList<qint64>{0}));
    EXPECT_FALSE(chip(QStringLiteral("defaultRemindersRow"), 30)->isEnabled());
    runTask(window().notifier(tasks::taskReminderNotificationsProvider).set(true));
    QTest::qWait(20);
    tap(chip(QStringLiteral("defaultRemindersRow"), 30));
    // The same tap that did nothing before now adds 30, which shows that the existing chip was
    // enabled again without the card being rebuilt.
    EXPECT_EQ(window().read(tasks::defaultReminderOffsetsProvider), (QList<qint64>{0, 30}));
}

TEST_F(NotificationSettingsSectionTest, OptionChipsAreTouchSizedAndKeepTheirChoiceWhileTheyCannotChange)
{
    // Chosen while task reminders are still on, and switched off only afterwards, so that 30 is a
    // chosen chip and 60 an unchosen one in the same disabled row.
    runTask(window().notifier(tasks::defaultReminderOffsetsProvider).set({0, 30}));
    runTask(window().notifier(tasks::taskReminderNotificationsProvider).set(false));
    QTest::qWait(20);
    controls::ChoiceChip *chosen = chip(QStringLiteral("defaultRemindersRow"), 30);
    controls::ChoiceChip *other = chip(QStringLiteral("defaultRemindersRow"), 60);
    for (controls::ChoiceChip *each : {chosen, other}) {
        EXPECT_GE(each->width(), 44);
        EXPECT_GE(each->height(), 32);
        EXPECT_TRUE(each->hasOptionMetrics());
    }
    // Off, the 30m chip still reads as chosen (bold, selected for assistive tools) but has no
    // fill and takes no tap.
    EXPECT_TRUE(chosen->isSelected());
    EXPECT_FALSE(chosen->isEnabled());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(chosen)->state().selected);
    EXPECT_EQ(chosen->accessibleName(), QStringLiteral("Default reminders, 30m"));
    // The fill under the label's row, beside an unselected chip of the same row.
    const auto fillOf = [](controls::ChoiceChip *c) { return c->grab().toImage().pixelColor(c->width() / 2, 3); };
    EXPECT_EQ(fillOf(chosen), fillOf(other));
    tap(chosen);
    EXPECT_EQ(window().read(tasks::defaultReminderOffsetsProvider), (QList<qint64>{0, 30}));
    // On again, the chosen chip is filled.
    runTask(window().notifier(tasks::taskReminderNotificationsProvider).set(true));
    // A longer wait than elsewhere, so that the fill has its final colour before the pixel is
    // read.
    QTest::qWait(200);
    EXPECT_TRUE(chosen->isEnabled());
    EXPECT_NE(fillOf(chosen), fillOf(other));
}

TEST_F(NotificationSettingsSectionTest, TheTimeChipReadsTheTimeInThePlatformsClock)
{
    // The clock setting belongs to the whole process and not to this window, so the nullopt
    // further down has to clear it again or later tests would inherit the forced format.
    services::setUse24HourClock(false);
    auto *timeChip = section().findChild<reminders::ReminderTimeChip *>();
    ASSERT_NE(timeChip, nullptr);
    EXPECT_EQ(timeChip->accessibleName(), QStringLiteral("Deadline reminder time, 9:00 AM"));
    EXPECT_EQ(timeChip->text(), QStringLiteral("9:00 AM"));
    EXPECT_FALSE(timeChip->isSelected());
    services::setUse24HourClock(true);
    // The chip is given a time again after the clock changes, and the name it then builds uses the
    // 24-hour form: hour 21 and minute 5 become 21:05, with the minute padded to two digits.
    timeChip->showTime({21, 5}, true);
    EXPECT_EQ(timeChip->accessibleName(), QStringLiteral("Deadline reminder time, 21:05"));
    services::setUse24HourClock(std::nullopt);
    EXPECT_EQ(section().findChild<settings::SettingsNote *>(QStringLiteral("remindersRunNote"))->text(),
              QString::fromLatin1(reminders::kRemindersRunNote));
}

TEST_F(NotificationSettingsSectionTest, AFifthDeadlineDayIsRefusedWithAWarningAndFourStay)
{
    for (qint64 day : {2, 3})
        tap(chip(QStringLiteral("deadlineDaysRow"), day));
    // Two days are there from the start and two were tapped, which fills the list to four.
    // Asserted, because the refusal below means something only when 7 would be the fifth.
    ASSERT_EQ(window().read(reminders::deadlineReminderSettingsProvider).daysBefore, (QList<qint64>{0, 1, 2, 3}));
    tap(chip(QStringLiteral("deadlineDaysRow"), 7));
    EXPECT_EQ(window().read(reminders::deadlineReminderSettingsProvider).daysBefore, (QList<qint64>{0, 1, 2, 3}));
    EXPECT_EQ(notice(), QString::fromLatin1(reminders::kTooManyDeadlineDays));
}

TEST_F(NotificationSettingsSectionTest, ARefusedSwitchGoesBackAndRetrySavesIt)
{
    setSignedIn(true);
    // Loaded before the refusal is set up, so the unit already holds the server's answer and the
    // switch has a known value to go back to.
    runTask(window().notifier(desktop::completionSoundsProvider).load());
    ASSERT_TRUE(switchOf(QStringLiteral("completionSoundsRow"))->isChecked());
    (void)send("POST", QStringLiteral("/_test/refuse"),
               Json{{"method", "PUT"}, {"path", "/users/me/preferences"}, {"status", 422}});
    // The refusal is already in place when this tap sends its PUT. It covers that one request
    // only, since the retry below is expected to succeed on the same path.
    tap(switchOf(QStringLiteral("completionSoundsRow")));
    ASSERT_TRUE(waitUntil([&] { return notice() == feedback::kSaveFailedMessage; }));
    // Waited for separately from the notice, so the test does not depend on which of the two
    // happens first.
    EXPECT_TRUE(waitUntil([&] { return switchOf(QStringLiteral("completionSoundsRow"))->isChecked(); }));
    const auto &toast = window().read(feedback::currentToastProvider);
    // Both parts are checked before the call: there may be no toast, and a toast may carry no
    // action.
    ASSERT_TRUE(toast && toast->action().callback);
    toast->action().callback();
    // The switch is back at true by now, yet the retry stores false: it sends the value that was
    // refused, not the one on screen.
    EXPECT_TRUE(waitUntil([&] { return serverPreferences()["completion_sounds"] == false; }));
    EXPECT_FALSE(switchOf(QStringLiteral("completionSoundsRow"))->isChecked());
}

TEST_F(NotificationSettingsSectionTest, RendersLightAndDark)
{
    window().notifier(desktop::notificationPermissionsProvider).use(std::make_shared<NoService>());
    for (bool withCalendar : {false, true}) {
        connected(withCalendar);
        // The taller picture makes room for the two event rows that a connected calendar adds.
        screen_shots::renderInBothThemes(
            withCalendar ? QStringLiteral("settings/notifications_calendar") : QStringLiteral("settings/notifications"),
            QSize(720, withCalendar ? 1180 : 980),
            [&](QWidget *w) {
                // Fresh rows are made for each picture, because a widget has one parent and these
                // become part of the window being rendered.
                w->layout()->addWidget(new settings::SettingsGroupCard(QStringLiteral("notifications"), QString(),
                                                                       QString(),
                                                                       reminders::notificationSettingsRows(window()), w));
            },
            [] { QTest::qWait(100); });
    }
}

// Without an autostart entry to write, the device refuses: the switch goes back with its notice.
TEST_F(NotificationSettingsSectionTest, QuickCaptureSwitchesShowTheirUnitsAndARefusedStartGoesBack)
{
    // Built here and not through section(), which holds the notification rows. The card is a child
    // of this local widget and goes with it at the end of the test body.
    QWidget host;
    host.resize(720, 400);
    auto *column = new QVBoxLayout(&host);
    auto *section = new settings::SettingsGroupCard(QStringLiteral("quickCapture"), QString(), QString(),
                                                    desktop::desktopSettingsRows(window()), &host);
    column->addWidget(section);
    host.show();
    auto *tray = section->findChild<QWidget *>(QStringLiteral("systemTrayRow"))->findChild<theme::Switch *>();
    auto *launch = section->findChild<QWidget *>(QStringLiteral("launchAtStartupRow"))->findChild<theme::Switch *>();
    EXPECT_TRUE(tray->isChecked());
    tap(tray);
    // The tray is on by default and its change holds, in contrast to the launch switch below,
    // which ends where it started.
    EXPECT_FALSE(window().read(desktop::systemTrayEnabledProvider));
    EXPECT_FALSE(tray->isChecked());

    tap(launch);
    // The device's answer arrives later than the tap, so the notice is polled for. Once it is
    // there, both the unit and the switch have to read off again.
    EXPECT_TRUE(waitUntil([&] { return notice() == QStringLiteral("Couldn't change launch-at-startup on this device."); }));
    EXPECT_FALSE(window().read(desktop::launchAtStartupProvider));
    EXPECT_FALSE(launch->isChecked());
}

// The hint says what the close button does: it hides to the tray only with the tray on and its
// icon there; with the tray off, or an icon this desktop could not show, closing quits.
TEST_F(NotificationSettingsSectionTest, TheCloseHintFollowsWhatClosingTheWindowDoes)
{
    QWidget host;
    host.resize(720, 400);
    auto *column = new QVBoxLayout(&host);
    column->addWidget(new settings::SettingsGroupCard(QStringLiteral("quickCapture"), QString(), QString(),
                                                      desktop::desktopSettingsRows(window()), &host));
    host.show();
    auto *hint = host.findChild<settings::SettingsNote *>(QStringLiteral("trayCloseHint"));
    ASSERT_NE(hint, nullptr);
    // One combination of the two conditions and the hint it must give; the name only labels a
    // failure.
    struct Case {
        const char *name;
        bool tray;
        bool iconShown;
        const char *text;
    };
    // All four combinations are listed, so that neither condition is enough alone: only tray and
    // icon together give the hint about hiding.
    const Case cases[] = {{"tray on, icon shown", true, true, desktop::kTrayCloseHint},
                          {"tray on, the icon failed", true, false, desktop::kWindowCloseQuits},
                          {"tray off", false, true, desktop::kWindowCloseQuits},
                          {"tray off, no icon", false, false, desktop::kWindowCloseQuits}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the tray preference is a task that must finish first, while the icon state is
        // set directly. The flush after both lets the hint see the pair and not a mix with the
        // previous case.
        runTask(window().notifier(desktop::systemTrayEnabledProvider).set(c.tray));
        window().notifier(desktop::trayIconShownProvider).set(c.iconShown);
        window().flush();
        EXPECT_EQ(hint->text(), QString::fromLatin1(c.text));
        // The hint stays on screen in each case; only its text changes.
        EXPECT_TRUE(hint->isVisible());
    }
}

} // namespace notification_section_test
