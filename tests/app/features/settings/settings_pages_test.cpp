// The appearance, daily note, regional, features, AI privacy, update and shortcut rows of
// "/settings" against a real server, each group on its card as the page shows it: each row shows
// its unit and changes it through the unit, a refusal puts the row back with the notice, and each
// group rendered light and dark under build/screens/settings/.
#include "app/components/controls/ui/choice_chip.h"
#include "app/components/controls/ui/segmented_control.h"
#include "app/components/menus/ui/dropdown_box.h"
#include "app/components/settings/ui/settings_group_card.h"
#include "app/components/theme/state/theme_mode_units.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/services/timezone_service.h"
#include "app/features/updates/state/update_units.h"
#include "app/features/updates/ui/update_settings_group.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/assistant/state/privacy_settings.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/habits/state/habit_units.h"
#include "app/features/assistant/ui/ai_data_access_rows.h"
#include "app/features/desktop/ui/desktop_settings_rows.h"
#include "app/features/habits/ui/habit_settings_rows.h"
#include "app/features/quick_add/state/quick_add_settings.h"
#include "app/features/quick_add/ui/title_reading_section.h"
#include "app/features/settings/state/settings_units.h"
#include "app/features/settings/ui/appearance_settings_section.h"
#include "app/features/settings/ui/settings_page_rows.h"
#include "app/features/task_views/state/list_preferences.h"
#include "tests/app/features/settings/settings_on_server.h"
#include "tests/support/screen_shots.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace settings_pages_test {

// A group's card with the rows of these blocks, as the settings page shows it.
QWidget *card(const QString &name, const QList<QList<QWidget *>> &blocks, QWidget *parent, const QString &title = {})
{
    // The blocks are joined into one list in the order given, so rows from different features
    // share one card and its dividers.
    QList<QWidget *> rows;
    for (const QList<QWidget *> &block : blocks)
        rows.append(block);
    return new settings::SettingsGroupCard(name, title, QString(), rows, parent);
}

using tasks_test::Json;
using tasks_test::runTask;
using tasks_test::waitUntil;

// Shows one settings group at a time in a window of its own. host() comes first in a test, because
// the row lookups search that window and dereference the result without a check; values that
// should be there from the start are set before it.
class SettingsPagesTest : public settings_test::SettingsOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    // Shows the section in a window of `width`.
    QWidget &host(const std::function<QWidget *(QWidget *)> &make, int width = 720)
    {
        // Replaces the window of an earlier call, so references and widget pointers taken from
        // that one are no longer valid.
        m_host = std::make_unique<QWidget>();
        m_host->resize(width, 900);
        auto *column = new QVBoxLayout(m_host.get());
        column->addWidget(make(m_host.get()));
        // Takes up the spare height, so the section keeps its natural size at the top and its rows
        // are not stretched apart.
        column->addStretch(1);
        m_host->show();
        QTest::qWait(20);
        return *m_host;
    }
    theme::Switch *switchOf(const QString &row)
    {
        return m_host->findChild<QWidget *>(row)->findChild<theme::Switch *>();
    }
    QString subtitleOf(const QString &row)
    {
        return m_host->findChild<QWidget *>(row)->findChild<theme::TextLabel *>(QStringLiteral("rowSubtitle"))->text();
    }
    void refuse(const char *path)
    {
        (void)send("POST", QStringLiteral("/_test/refuse"), Json{{"method", "PUT"}, {"path", path}, {"status", 422}});
    }
    void retry()
    {
        // Repeats a failed save through the action on the notice, as a person would. It needs the
        // notice on screen, so tests wait for that first.
        const auto &toast = window().read(feedback::currentToastProvider);
        ASSERT_TRUE(toast && toast->action().callback);
        toast->action().callback();
    }
    Json serverPrivacy() { return send("GET", QStringLiteral("/users/me/privacy-settings")); }
    // A signed-in user whose scope stays put, so that the title-reading units are not read again
    // while a test runs.
    void settledUser()
    {
        window().overrideValue(task_views::preferenceScopeProvider,
                               task_views::PreferenceScope{QStringLiteral("u1"), models::AuthStatus::authenticated});
    }
    // The device's zone as the time-zone service detects it.
    void deviceZone(const QString &zone)
    {
        // The service is one instance for the whole process. The detector must be set before
        // init() for the zone to be found through it, and the refresh then brings the window's
        // unit in line with the service.
        services::TimezoneService &service = services::TimezoneService::instance();
        service.setDetector([zone] { return std::optional<QString>(zone); });
        runTask(service.init());
        runTask(window().notifier(services::deviceTimezoneProvider).refresh());
    }
    void TearDown() override
    {
        // The rows go before the units they were built on. The time-zone service is reset because
        // it outlives the window and would carry the test's zone into the next one.
        m_host.reset();
        services::TimezoneService::instance().resetForTesting();
        SettingsOnServer::TearDown();
    }

    // Chooses the option of the drop-down as a person does: opens it and clicks the entry.
    void choose(menus::DropdownBox *box, int index)
    {
        // The menu is fetched after the tap, since it is the opened one that holds the entries.
        // The index counts from 0, and the size check keeps it inside the list.
        tap(box);
        overlay::Surface *menu = box->menu();
        ASSERT_NE(menu, nullptr);
        const auto items = menu->findChildren<interaction::Pressable *>(QStringLiteral("dropdownItem"));
        ASSERT_GT(items.size(), index);
        tap(items.at(index));
    }
    QWidget *quickCapture(QWidget *w) { return card(QStringLiteral("quickCapture"), {desktop::desktopSettingsRows(window())}, w); }
    QWidget *features(QWidget *w)
    {
        // Two cards under one holder, so that the switch for the assistant and the privacy card
        // that depends on it are on screen together.
        auto *holder = new QWidget(w);
        auto *column = new QVBoxLayout(holder);
        column->addWidget(card(QStringLiteral("features"),
                               {settings::riseRows(window()), habits::habitTrackingRows(window()),
                                assistant::aiAssistantRows(window()), settings::lookingBackRows(window())},
                               holder));
        QWidget *privacy = card(QStringLiteral("aiPrivacyGroup"), {assistant::aiDataAccessRows(window())}, holder,
                                QStringLiteral("AI privacy"));
        column->addWidget(privacy);
        return holder;
    }
    QWidget *regional(QWidget *w)
    {
        // The title-reading section is a single widget, passed as a block with one row after the
        // time-zone rows.
        return card(QStringLiteral("regional"), {settings::timezoneRows(window()), {new quick_add_ui::TitleReadingSection(window())}}, w);
    }

    std::unique_ptr<QWidget> m_host;
};

TEST_F(SettingsPagesTest, AShortcutTheSystemDoesNotHoldSaysSoUntilAnotherPresetIsRegistered)
{
    auto &shown = host([&](QWidget *w) { return quickCapture(w); });
    const QString notActive = QString::fromLatin1(desktop::kShortcutNotActive);
    // Nothing registered yet at start-up.
    EXPECT_EQ(subtitleOf(QStringLiteral("scratchPadShortcutRow")), notActive);
    EXPECT_EQ(subtitleOf(QStringLiteral("createTaskShortcutRow")), notActive);
    auto *box = shown.findChild<menus::DropdownBox *>(QStringLiteral("createTaskPresets"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isDimmed());

    // The two shortcuts are reported separately. With only the scratch pad registered, its row
    // changes while the other one still says that it is not active.
    window().notifier(desktop::hotkeyRegistrationProvider).set({.createTaskRegistered = false, .scratchPadRegistered = true});
    window().flush();
    EXPECT_EQ(subtitleOf(QStringLiteral("scratchPadShortcutRow")), QStringLiteral("Opens the scratch pad from anywhere."));
    EXPECT_EQ(subtitleOf(QStringLiteral("createTaskShortcutRow")), notActive);
    EXPECT_FALSE(shown.findChild<menus::DropdownBox *>(QStringLiteral("scratchPadPresets"))->isDimmed());

    ASSERT_EQ(box->options().size(), 3);
    EXPECT_EQ(box->options().at(0).label, QStringLiteral("Ctrl+Shift+A"));
    EXPECT_EQ(box->current(), 0);
    // The labels in a bold monospace face.
    auto *shownLabel = box->findChild<QLabel *>();
    ASSERT_NE(shownLabel, nullptr);
    EXPECT_TRUE(shownLabel->font().bold());
    EXPECT_TRUE(QFontInfo(shownLabel->font()).fixedPitch());
    choose(box, 1);
    EXPECT_EQ(m_store->getInt(QString::fromLatin1(desktop::kCreateTaskHotkeyPresetKey)), 1);
    // Entry 1 is stored by its index, and the binding made from it is Ctrl+Alt+A in place of entry
    // 0, Ctrl+Shift+A.
    EXPECT_EQ(desktop::shortcutLabel(window().read(desktop::createTaskBindingProvider)), QStringLiteral("Ctrl+Alt+A"));
    // The service registers the new combination and publishes what the system said.
    window().notifier(desktop::hotkeyRegistrationProvider).set({.createTaskRegistered = true, .scratchPadRegistered = true});
    window().flush();
    // Choosing the preset does not by itself make the row active: the text and the dimming change
    // when the registration is published.
    EXPECT_EQ(subtitleOf(QStringLiteral("createTaskShortcutRow")), QStringLiteral("Opens quick add task from anywhere."));
    EXPECT_EQ(box->current(), 1);
    EXPECT_FALSE(box->isDimmed());
}

TEST_F(SettingsPagesTest, AStoredPresetShowsSelectedAndSwitchingTheTrayOffKeepsTheCloseHint)
{
    // Stored before the rows exist, so this checks the value read at start-up. Index 2 is the
    // third preset.
    m_store->setInt(QString::fromLatin1(desktop::kScratchPadHotkeyPresetKey), 2);
    auto &shown = host([&](QWidget *w) { return quickCapture(w); });
    EXPECT_EQ(shown.findChild<menus::DropdownBox *>(QStringLiteral("scratchPadPresets"))->currentLabel(),
              QStringLiteral("Ctrl+Shift+."));
    tap(switchOf(QStringLiteral("systemTrayRow")));
    EXPECT_FALSE(window().read(desktop::systemTrayEnabledProvider));
    // The hint stays with the tray off, because closing the window then has another effect that
    // still needs saying.
    EXPECT_TRUE(shown.findChild<QWidget *>(QStringLiteral("trayCloseHint"))->isVisible());
}

TEST_F(SettingsPagesTest, AControlRowPutsItsControlUnderTheTextsInACompactWindow)
{
    for (const int width : {560, 1000}) {
        // Each pass builds a new window at the given width, so the layout is tested as first laid
        // out and not after a resize.
        auto &shown = host([&](QWidget *w) { return quickCapture(w); }, width);
        auto *row = shown.findChild<QWidget *>(QStringLiteral("createTaskShortcutRow"));
        auto *box = shown.findChild<menus::DropdownBox *>(QStringLiteral("createTaskPresets"));
        auto *title = row->findChild<theme::TextLabel *>(QStringLiteral("rowTitle"));
        // One line checks both layouts. At 560 the box has to start below the title's bottom edge,
        // at 1000 it must not; the expected side is simply whether the width is under 600.
        EXPECT_EQ(box->geometry().top() > title->geometry().bottom(), width < 600) << width;
    }
}

TEST_F(SettingsPagesTest, ChoosingTheThemeAlreadyShownStillSendsIt)
{
    setSignedIn(true);
    auto &shown = host([&](QWidget *w) { return new settings::AppearanceSettingsSection(window(), w); });
    auto *modes = shown.findChild<controls::SegmentedControl *>(QStringLiteral("themeModeSwitch"));
    ASSERT_EQ(modes->count(), 3);
    EXPECT_EQ(modes->currentIndex(), 0);
    // Segment 0 is already the current one, so the selection does not change, yet the tap has to
    // send "system". A control that reported changes only would leave the server without the
    // value.
    tap(modes->segment(0));
    EXPECT_TRUE(waitUntil([&] { return serverPreferences()["theme_mode"] == "system"; }));
    tap(modes->segment(2));
    EXPECT_TRUE(waitUntil([&] { return serverPreferences()["theme_mode"] == "dark"; }));
    EXPECT_EQ(window().read(theme::themeModeProvider), theme::ThemeMode::dark);
    EXPECT_EQ(modes->currentIndex(), 2);
}

TEST_F(SettingsPagesTest, ARefusedFeatureSwitchGoesBackAndRetrySendsTheSameValue)
{
    setSignedIn(true);
    host([&](QWidget *w) { return features(w); });
    ASSERT_FALSE(switchOf(QStringLiteral("aiAssistantRow"))->isChecked());
    // Set after the rows are built and before the tap, so that the refusal meets this switch's
    // save and no other request.
    refuse("/users/me/preferences");
    tap(switchOf(QStringLiteral("aiAssistantRow")));
    ASSERT_TRUE(waitUntil([&] { return notice() == feedback::kSaveFailedMessage; }));
    EXPECT_TRUE(waitUntil([&] { return !switchOf(QStringLiteral("aiAssistantRow"))->isChecked(); }));
    retry();
    EXPECT_TRUE(waitUntil([&] { return serverPreferences()["ai_enabled"] == true; }));
    // After the retry the switch has to show on again: the refused value is put back on screen as
    // well as sent.
    EXPECT_TRUE(switchOf(QStringLiteral("aiAssistantRow"))->isChecked());
}

TEST_F(SettingsPagesTest, LookingBackOffWhileSignedOutStaysOnTheDevice)
{
    setSignedIn(false);
    host([&](QWidget *w) { return features(w); });
    ASSERT_TRUE(switchOf(QStringLiteral("lookingBackRow"))->isChecked());
    tap(switchOf(QStringLiteral("lookingBackRow")));
    // That something was not sent cannot be polled for, so the test allows time in which a request
    // would have arrived and then looks at the server.
    pass(std::chrono::milliseconds(100));
    EXPECT_FALSE(window().read(settings::memoryEnabledProvider));
    EXPECT_FALSE(switchOf(QStringLiteral("lookingBackRow"))->isChecked());
    // Compared with false itself, so a missing entry, an empty optional, does not pass as switched
    // off.
    EXPECT_EQ(m_store->getBool(QStringLiteral("memory_enabled")), false);
    EXPECT_FALSE(serverPreferences().contains("memory_enabled"));
}

TEST_F(SettingsPagesTest, HabitTrackingReschedulesTheRemindersOnceTheChangeIsSettled)
{
    setSignedIn(true);
    int rescheduled = 0;
    // Replaces the rescheduling work with a counter. The lambda refers to a local variable, so it
    // must not be called after the test body has ended.
    window().notifier(habits::reminderRescheduleProvider).use([&rescheduled]() -> QCoro::Task<> {
        ++rescheduled;
        co_return;
    });
    host([&](QWidget *w) { return features(w); });
    tap(switchOf(QStringLiteral("habitTrackingRow")));
    EXPECT_TRUE(waitUntil([&] { return rescheduled == 1; }));
    // Read without waiting: by the time the reminders are rescheduled the server already holds the
    // new value, which is the order this test guards.
    EXPECT_EQ(serverPreferences()["habit_tracking_enabled"], true);

    refuse("/users/me/preferences");
    tap(switchOf(QStringLiteral("habitTrackingRow")));
    // A refused change counts as settled too. The switch goes from on to off and back, the count
    // rises from 1 to 2, and the unit ends at true.
    EXPECT_TRUE(waitUntil([&] { return rescheduled == 2; }));
    EXPECT_TRUE(window().read(habits::habitTrackingProvider));
}

TEST_F(SettingsPagesTest, ThePrivacyGroupShowsOnlyWithTheAssistantAndItsDefaultsSignedOut)
{
    setSignedIn(false);
    auto &shown = host([&](QWidget *w) { return features(w); });
    EXPECT_FALSE(shown.findChild<QWidget *>(QStringLiteral("aiPrivacyGroup"))->isVisible());
    EXPECT_FALSE(shown.findChild<QWidget *>(QStringLiteral("aiDataNotice"))->isVisible());
    // Signed out, the assistant can still be switched on for this device, and that alone makes the
    // privacy card appear.
    tap(switchOf(QStringLiteral("aiAssistantRow")));
    EXPECT_TRUE(waitUntil([&] { return shown.findChild<QWidget *>(QStringLiteral("aiPrivacyGroup"))->isVisible(); }));
    // The expected defaults by key: everything is included except people, which is also the row
    // checked for the sensitive mark below.
    const std::pair<const char *, bool> rows[] = {{"include_tasks", true}, {"include_notes", true},
                                                  {"include_knowledge", true}, {"include_people", false},
                                                  {"include_calendar", true}};
    for (const auto &[key, on] : rows)
        EXPECT_EQ(switchOf(QStringLiteral("aiInclude_") + QString::fromLatin1(key))->isChecked(), on) << key;
    EXPECT_NE(shown.findChild<QWidget *>(QStringLiteral("aiInclude_include_people"))
                  ->findChild<QWidget *>(QStringLiteral("sensitiveMark")),
              nullptr);
    // The five switches divided; the notice follows the last after a gap, with no divider.
    auto *privacy = shown.findChild<settings::SettingsGroupCard *>(QStringLiteral("aiPrivacyGroup"));
    // Five switches need four dividers between them. A fifth would mean that the notice had been
    // given one as well.
    EXPECT_EQ(privacy->shownDividers(), 4);
    EXPECT_EQ(shown.findChild<settings::SettingsNote *>(QStringLiteral("aiDataNotice"))->text(),
              QString::fromLatin1(assistant::kAiDataNotice));
}

TEST_F(SettingsPagesTest, APrivacySwitchSavesItsKeyAndARefusalPutsItBack)
{
    setSignedIn(true);
    // Makes the assistant available without a saved preference, so the privacy rows are shown and
    // the only saves in this test are their own.
    window().overrideValue(assistant::aiAssistantAvailableProvider, true);
    host([&](QWidget *w) { return features(w); });
    tap(switchOf(QStringLiteral("aiInclude_include_notes")));
    EXPECT_TRUE(waitUntil([&] { return serverPrivacy()["include_notes"] == false; }));

    // Privacy settings have their own path on the server, apart from the other preferences, so the
    // refusal is set for that one.
    refuse("/users/me/privacy-settings");
    tap(switchOf(QStringLiteral("aiInclude_include_people")));
    ASSERT_TRUE(waitUntil([&] { return notice() == feedback::kSaveFailedMessage; }));
    // This switch starts off, so going back means off again, for the switch and for the unit read
    // after it.
    EXPECT_TRUE(waitUntil([&] { return !switchOf(QStringLiteral("aiInclude_include_people"))->isChecked(); }));
    EXPECT_FALSE(window().read(assistant::aiIncludePeopleProvider));
}

TEST_F(SettingsPagesTest, TheDailyNoteSwitchSavesAndMakesTheJournal)
{
    setSignedIn(true);
    host([&](QWidget *w) { return card(QStringLiteral("dailyNote"), {settings::dailyNoteRows(window())}, w); });
    // The daily note is on by default, so the test switches it off first: only then can a tap
    // switch it on, which is what creates the journal.
    ASSERT_TRUE(switchOf(QStringLiteral("dailyNoteRow"))->isChecked());
    tap(switchOf(QStringLiteral("dailyNoteRow")));
    EXPECT_TRUE(waitUntil([&] { return serverPreferences()["daily_note_enabled"] == false; }));
    tap(switchOf(QStringLiteral("dailyNoteRow")));
    EXPECT_TRUE(waitUntil([&] {
        const Json areas = send("GET", QStringLiteral("/areas"));
        // An answer that is not a list, such as an error object, counts as having no areas, so the
        // wait tries again instead of failing on it.
        for (const Json &area : areas.is_array() ? areas : Json::array())
            if (area["name"] == "Journal")
                return true;
        return false;
    }));
    EXPECT_TRUE(switchOf(QStringLiteral("dailyNoteRow"))->isChecked());
}

TEST_F(SettingsPagesTest, TitleReadingOffHidesItsRowsAndTheRowsFollowTheirUnits)
{
    services::setUse24HourClock(false);
    settledUser();
    deviceZone(QStringLiteral("Asia/Ho_Chi_Minh"));
    // Set explicitly, so the example date reads 10 June whatever the machine's locale would
    // choose.
    window().notifier(quick_add::dayFirstDatesProvider).set(true);
    auto &shown = host([&](QWidget *w) { return regional(w); });
    EXPECT_EQ(subtitleOf(QStringLiteral("timezoneRow")), QStringLiteral("Detected automatically from your device."));
    EXPECT_EQ(shown.findChild<theme::TextLabel *>(QStringLiteral("timezoneName"))->text(),
              QStringLiteral("Asia/Ho Chi Minh"));
    EXPECT_EQ(shown.findChild<QWidget *>(QStringLiteral("titleReadingHeading"))->property("text").toString(),
              QStringLiteral("Reading the title"));
    // The clock was forced to 12 hours above, which is why the times can be compared as exact
    // text. The last line of the test clears that setting again for the whole process.
    EXPECT_EQ(subtitleOf(QStringLiteral("timeOfDay_morning")), QStringLiteral("9:00 AM"));
    EXPECT_EQ(subtitleOf(QStringLiteral("timeOfDay_endOfDay")), QStringLiteral("5:00 PM"));
    EXPECT_EQ(subtitleOf(QStringLiteral("dayFirstRow")), QStringLiteral("\"10/06\" is 10 June"));
    EXPECT_TRUE(shown.findChild<controls::ChoiceChip *>(QStringLiteral("weekEnd_7"))->isSelected());

    // Changed through the unit and not through the row, to show that a row already on screen
    // follows a change made elsewhere.
    window().notifier(quick_add::titleParsingTimesProvider).set(models::TitleParsingWord::morning, {7, 30});
    window().flush();
    EXPECT_EQ(subtitleOf(QStringLiteral("timeOfDay_morning")), QStringLiteral("7:30 AM"));
    auto *friday = shown.findChild<controls::ChoiceChip *>(QStringLiteral("weekEnd_5"));
    // A hidden chip would not take the click in a useful way, so this is asserted first, with the
    // chip's width printed on failure.
    ASSERT_TRUE(friday->isVisible()) << friday->geometry().width();
    tap(friday);
    // Days are numbered from Monday as 1 to Sunday as 7, so 5 is Friday. Sunday was the selected
    // end of the week before the tap.
    EXPECT_EQ(window().read(quick_add::weekEndsOnProvider), 5);
    EXPECT_TRUE(shown.findChild<controls::ChoiceChip *>(QStringLiteral("weekEnd_5"))->isSelected());

    tap(switchOf(QStringLiteral("titleParsingRow")));
    EXPECT_FALSE(window().read(quick_add::titleParsingEnabledProvider));
    EXPECT_FALSE(shown.findChild<QWidget *>(QStringLiteral("titleReadingDetails"))->isVisible());
    tap(switchOf(QStringLiteral("titleParsingRow")));
    // Switching title reading off only hides the details; the same widgets are there to be shown
    // again by the second tap.
    EXPECT_TRUE(shown.findChild<QWidget *>(QStringLiteral("titleReadingDetails"))->isVisible());
    services::setUse24HourClock(std::nullopt);
}

TEST_F(SettingsPagesTest, DayFirstSubtitleFollowsTheSwitchAtOnce)
{
    settledUser();
    window().notifier(quick_add::dayFirstDatesProvider).set(true);
    host([&](QWidget *w) { return regional(w); });
    tap(switchOf(QStringLiteral("dayFirstRow")));
    EXPECT_FALSE(window().read(quick_add::dayFirstDatesProvider));
    // The example is the same text both times, "10/06", and only its reading changes: day first it
    // is 10 June, month first 6 October.
    EXPECT_EQ(subtitleOf(QStringLiteral("dayFirstRow")), QStringLiteral("\"10/06\" is 6 October"));
    EXPECT_FALSE(switchOf(QStringLiteral("dayFirstRow"))->isChecked());
}

TEST_F(SettingsPagesTest, TheWeekEndChipsNameTheDaysInTheDevicesLanguage)
{
    settledUser();
    // A default-constructed QLocale takes a copy of the current default, which is kept to be put
    // back at the end, because the default locale is shared by the whole process.
    const QLocale before;
    // Must come before the rows are built, since the chips get their day names from the locale in
    // force at that time.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    auto &shown = host([&](QWidget *w) { return regional(w); });
    const std::pair<int, const char *> days[] = {{7, "Sonntag"}, {6, "Samstag"}, {5, "Freitag"}};
    for (const auto &[day, name] : days)
        EXPECT_EQ(shown.findChild<controls::ChoiceChip *>(QStringLiteral("weekEnd_") + QString::number(day))->text(),
                  QString::fromUtf8(name));
    QLocale::setDefault(before);
}

TEST_F(SettingsPagesTest, AutomaticUpdatesOffStaysOnThisDeviceOnly)
{
    setSignedIn(true);
    // Names a mechanism that can update by itself, so the switch is tested in the same way on each
    // platform the test runs on.
    window().overrideValue(updates::updateMechanismProvider, models::UpdateMechanism::windowsInstaller);
    host([&](QWidget *w) { return card(QStringLiteral("updates"), {updates::updateSettingsRows(window())}, w); });
    ASSERT_TRUE(switchOf(QStringLiteral("autoUpdateRow"))->isChecked());
    tap(switchOf(QStringLiteral("autoUpdateRow")));
    pass(std::chrono::milliseconds(100));
    EXPECT_EQ(m_store->getBool(QStringLiteral("auto_update_enabled")), false);
    // The change shows in the unit and in the device's store, although the user is signed in; the
    // server must not even have the key.
    EXPECT_FALSE(window().read(updates::autoUpdateEnabledProvider));
    EXPECT_FALSE(serverPreferences().contains("auto_update_enabled"));
}

TEST_F(SettingsPagesTest, SectionsRenderLightAndDark)
{
    // A fixed zone keeps the regional picture from depending on the machine that renders it.
    deviceZone(QStringLiteral("Europe/Berlin"));
    window().overrideValue(assistant::aiAssistantAvailableProvider, true);
    window().overrideValue(updates::updateMechanismProvider, models::UpdateMechanism::windowsInstaller);
    // Each entry has the name of its picture, a height that fits its rows and a function that
    // builds it. The functions are called again for each rendering, so no widget is shared between
    // pictures.
    const struct {
        const char *name;
        int height;
        std::function<QWidget *(QWidget *)> make;
    } sections[] = {
        {"appearance", 140, [&](QWidget *w) { return card(QStringLiteral("appearance"), {settings::themeRows(window())}, w); }},
        {"daily_note", 120, [&](QWidget *w) { return card(QStringLiteral("dailyNote"), {settings::dailyNoteRows(window())}, w); }},
        {"regional", 820, [&](QWidget *w) { return regional(w); }},
        {"features", 900, [&](QWidget *w) { return features(w); }},
        {"updates", 180, [&](QWidget *w) { return card(QStringLiteral("updates"), {updates::updateSettingsRows(window())}, w); }},
        {"quick_capture_shortcuts", 520, [&](QWidget *w) { return quickCapture(w); }},
    };
    for (const auto &section : sections)
        screen_shots::renderInBothThemes(
            QStringLiteral("settings/") + QString::fromLatin1(section.name), QSize(720, section.height),
            [&](QWidget *w) { w->layout()->addWidget(section.make(w)); }, [] { QTest::qWait(100); });
}

} // namespace settings_pages_test
