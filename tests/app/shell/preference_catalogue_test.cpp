// The catalogue of the keys this device keeps, walked row by row: a key holding a value of
// another type reads as its default through the unit that owns it, with the mirror read's line.
#include "app/components/theme/state/theme_mode_units.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/updates/state/update_units.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/assistant/state/privacy_settings.h"
#include "app/features/calendar/state/meeting_notes.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/habits/state/habit_units.h"
#include "app/features/settings/state/settings_units.h"
#include "app/features/reminders/state/deadline_reminder_settings.h"
#include "app/features/reminders/state/reminder_passes.h"
#include "app/features/settings/state/settings_units.h"
#include "app/features/tasks/state/task_reminders.h"
#include "app/features/xp/xp_module.h"
#include "toolkit/log/log.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

using toolkit::state::Container;

// The test walks a table of preference keys and, row by row, stores a value of the wrong type,
// reads the owning unit and expects its default together with a log line. The kind decides which
// wrong value is written, and the row's own check performs the read. Each row gets its own
// directory, store and container, so nothing carries over. The store must be filled before the
// container receives it, and the log capture must be running before the read.
enum class Kind { boolean, wholeNumber, text, textList };

// Ties a stored key to the type its unit expects and to a check that does the read. The log line
// stays null in all but two rows, whose units report a failed parse in their own words.
struct CataloguedKey {
    const char *key;
    Kind kind;
    // True when the owning unit shows its default.
    std::function<bool(Container &)> showsDefault;
    // The line the read logs; "[Preferences] Mirror read failed for <key>: " unless given.
    const char *line = nullptr;
};

// Builds a row's check. The unit is captured by reference and must outlive the row, while the
// expected value is copied. Its type follows from the argument, which is why the reminder offset
// is written as qint64(10).
template<class Unit, class Value>
std::function<bool(Container &)> shows(const Unit &unit, Value value)
{
    // The read happens when the check is called, not when the row is built, so its log line falls
    // inside the test's capture.
    return [&unit, value](Container &c) { return c.read(unit) == value; };
}

// The rows are built on the first call and then kept. Building them asks for the hotkey preset
// lists, so that happens while the test runs and not during static initialisation.
const std::vector<CataloguedKey> &catalogue()
{
    static const std::vector<CataloguedKey> rows = {
        {"daily_note_enabled", Kind::boolean, shows(settings::dailyNoteEnabledProvider, true)},
        {"system_tray_enabled", Kind::boolean, shows(desktop::systemTrayEnabledProvider, true)},
        {"launch_at_startup_enabled", Kind::boolean, shows(desktop::launchAtStartupProvider, false)},
        {"scratch_pad_hotkey_preset", Kind::wholeNumber,
         shows(desktop::scratchPadBindingProvider, desktop::scratchPadHotkeyPresets().front())},
        {"create_task_hotkey_preset", Kind::wholeNumber,
         shows(desktop::createTaskBindingProvider, desktop::createTaskHotkeyPresets().front())},
        {"event_note_destination", Kind::text, shows(calendar::eventNoteDestinationProvider, QStringLiteral("inbox"))},
        {"ai_enabled", Kind::boolean, shows(assistant::aiEnabledProvider, false)},
        {"habit_tracking_enabled", Kind::boolean, shows(habits::habitTrackingProvider, false)},
        {"gamification_enabled", Kind::boolean, shows(settings::riseEnabledProvider, true)},
        {"memory_enabled", Kind::boolean, shows(settings::memoryEnabledProvider, true)},
        {"notif_task_reminders", Kind::boolean, shows(tasks::taskReminderNotificationsProvider, true)},
        {"notif_overdue_alerts", Kind::boolean, shows(reminders::overdueTaskAlertsProvider, true)},
        {"notif_completion_sounds", Kind::boolean, shows(desktop::completionSoundsProvider, true)},
        {"notif_default_reminder_offsets", Kind::textList,
         shows(tasks::defaultReminderOffsetsProvider, QList<qint64>{0}), "[DefaultReminderOffsets] Mirror parse failed: "},
        {"notif_deadline_reminder_settings", Kind::text,
         shows(reminders::deadlineReminderSettingsProvider, reminders::DeadlineReminderSettings{}),
         "[DeadlineReminderSettings] Mirror parse failed: "},
        {"notif_event_reminders", Kind::boolean, shows(reminders::eventReminderNotificationsProvider, false)},
        {"notif_event_reminder_offset", Kind::wholeNumber, shows(reminders::eventReminderOffsetProvider, qint64(10))},
        {"ai_include_tasks", Kind::boolean, shows(assistant::aiIncludeTasksProvider, true)},
        {"ai_include_notes", Kind::boolean, shows(assistant::aiIncludeNotesProvider, true)},
        {"ai_include_knowledge", Kind::boolean, shows(assistant::aiIncludeKnowledgeProvider, true)},
        {"ai_include_calendar", Kind::boolean, shows(assistant::aiIncludeCalendarProvider, true)},
        {"ai_include_people", Kind::boolean, shows(assistant::aiIncludePeopleProvider, false)},
        {"theme_mode", Kind::text, shows(theme::themeModeProvider, theme::ThemeMode::system)},
        {"auto_update_enabled", Kind::boolean, shows(updates::autoUpdateEnabledProvider, true)},
    };
    return rows;
}

// A value of another type than the row's.
void storeMistyped(toolkit::prefs::PreferenceStore &store, const CataloguedKey &row)
{
    const QString key = QString::fromLatin1(row.key);
    // Text and list rows get a bool, boolean and number rows get a string. The string is "7" on
    // purpose: for create_task_hotkey_preset it looks like a number, yet the unit must still show
    // the first preset.
    if (row.kind == Kind::text || row.kind == Kind::textList)
        store.setBool(key, true);
    else
        store.setString(key, QStringLiteral("7"));
}

TEST(PreferenceCatalogue, EachKeyOfAnotherTypeReadsAsItsUnitsDefault)
{
    for (const CataloguedKey &row : catalogue()) {
        // Adds the key to failure messages, which would otherwise not tell which row of the loop
        // went wrong.
        SCOPED_TRACE(row.key);
        // Declared first and so destroyed last: the directory outlives the local store pointer and
        // the container that use a file in it.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        auto store = std::make_shared<toolkit::prefs::PreferenceStore>(dir.filePath(QStringLiteral("p.json")));
        storeMistyped(*store, row);
        Container c;
        c.notifier(core::sync::sharedPreferencesProvider).set(store);
        // Must start before the next line, since that check triggers the read whose line is looked
        // for below.
        toolkit::log::Capture log;
        EXPECT_TRUE(row.showsDefault(c));
        // The expected text stops after the colon, leaving the error's own wording open. For
        // ai_enabled it is "[Preferences] Mirror read failed for ai_enabled: ".
        const QString line = row.line ? QString::fromLatin1(row.line)
                                      : QStringLiteral("[Preferences] Mirror read failed for ")
                                            + QString::fromLatin1(row.key) + QStringLiteral(": ");
        EXPECT_TRUE(log.contains(line)) << log.lines().join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
