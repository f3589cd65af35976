// The settings in the real main window: the values another device saved show after the sign-in,
// and the switches, segments, chips and presets of "/settings" save what a person chooses; its
// "Archived" rows open the archive pages.

#include "tests/flows/flow_test.h"

#include "app/components/controls/ui/segmented_control.h"
#include "app/components/menus/ui/dropdown_box.h"

#include <QAbstractButton>
#include <QWidget>

namespace flows {
namespace {

class SettingsFlow : public FlowTest {
protected:
    // The switch of the settings row named `row`: the nearest named widget round it.
    QAbstractButton *switchIn(const QString &row)
    {
        QWidget *found = nullptr;
        const bool shown = waitUntil([&] {
            found = findWhere([&](QWidget *w) {
                if (!w->inherits("theme::Switch"))
                    return false;
                // The row itself, or the tile whose content holds it.
                for (QWidget *up = w->parentWidget(); up && up != w->window(); up = up->parentWidget())
                    if (!up->objectName().isEmpty() && up->objectName() != QStringLiteral("qt_scrollarea_viewport"))
                        return up->objectName() == row;
                return false;
            });
            return found != nullptr;
        });
        // Said here, by its name, rather than as a null click further on.
        EXPECT_TRUE(shown) << "no switch in " << row.toStdString();
        return qobject_cast<QAbstractButton *>(found);
    }
};

TEST_P(SettingsFlow, ChoicesFromAnotherDeviceShowAndChangesAreSaved)
{
    createAccount();
    (void)put(QStringLiteral("/users/me/preferences"), Json{{"completion_sounds", false}});
    signInThroughApi();
    go(QStringLiteral("/settings"));
    ASSERT_NE(waitFor(QStringLiteral("Notifications")), nullptr);

    QAbstractButton *sounds = switchIn(QStringLiteral("completionSoundsRow"));
    ASSERT_NE(sounds, nullptr);
    EXPECT_TRUE(waitUntil([&] { return !sounds->isChecked(); }));

    QAbstractButton *overdue = switchIn(QStringLiteral("overdueAlertsRow"));
    ASSERT_NE(overdue, nullptr);
    ASSERT_TRUE(overdue->isChecked());
    click(overdue);
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/users/me/preferences"))["notify_overdue_alerts"] == false; }));
    EXPECT_FALSE(overdue->isChecked());

    click(QStringLiteral("Default reminders, 30m"));
    EXPECT_TRUE(waitUntil([&] {
        return stored(QStringLiteral("/users/me/preferences"))["default_reminder_offsets"] == Json::array({0, 30});
    }));
    click(QStringLiteral("Deadline reminder days, 1 week"));
    EXPECT_TRUE(waitUntil([&] {
        return stored(QStringLiteral("/users/me/preferences"))["deadline_reminder_days_before"] == Json::array({0, 1, 7});
    }));
}

TEST_P(SettingsFlow, EachPageSavesARowOfIt)
{
    createAccount();
    signInThroughApi();
    go(QStringLiteral("/settings"));
    ASSERT_NE(waitFor(QStringLiteral("Appearance")), nullptr);

    QWidget *theme = waitFor(QStringLiteral("themeModeSwitch"));
    ASSERT_NE(theme, nullptr);
    click(static_cast<controls::SegmentedControl *>(theme)->segment(2));
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/users/me/preferences"))["theme_mode"] == "dark"; }));

    click(switchIn(QStringLiteral("dailyNoteRow")));
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/users/me/preferences"))["daily_note_enabled"] == false; }));

    click(switchIn(QStringLiteral("lookingBackRow")));
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/users/me/preferences"))["memory_enabled"] == false; }));

    // The privacy group comes with the assistant.
    click(switchIn(QStringLiteral("aiAssistantRow")));
    click(switchIn(QStringLiteral("aiInclude_include_tasks")));
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/users/me/privacy-settings"))["include_tasks"] == false; }));

    QAbstractButton *reading = switchIn(QStringLiteral("titleParsingRow"));
    ASSERT_TRUE(reading->isChecked());
    click(reading);
    EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("timeOfDay_morning")) == nullptr; }));

    // This build has no updater: no "Updates" rows (the update flow has them).
    EXPECT_EQ(find(QStringLiteral("autoUpdateRow")), nullptr);
    EXPECT_EQ(find(QStringLiteral("checkForUpdatesRow")), nullptr);

    // No global shortcut is held in the test window.
    EXPECT_TRUE(showsText(QStringLiteral("Not active, another app may be using this shortcut.")));
    auto *presets = qobject_cast<menus::DropdownBox *>(waitFor(QStringLiteral("createTaskPresets")));
    ASSERT_NE(presets, nullptr);
    EXPECT_EQ(presets->currentLabel(), QStringLiteral("Ctrl+Shift+A"));
}

// The "Archived" group leads to each archive page there is; Back returns to the settings.
TEST_P(SettingsFlow, TheArchivedRowsOpenTheirPages)
{
    createAccount();
    signInThroughApi();
    struct Case {
        const char *row;
        const char *location;
        const char *page;
    };
    const Case cases[] = {{"Goals", "/settings/archived-goals", "archivedGoalsScreen"},
                          {"Habits", "/settings/archived-habits", "habitArchivePage"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        go(QStringLiteral("/settings"));
        QWidget *archived = waitFor(QStringLiteral("settingsGroup_archived"));
        ASSERT_NE(archived, nullptr);
        QWidget *row = waitFor(QString::fromLatin1(c.row), archived);
        ASSERT_NE(row, nullptr);
        click(row);
        EXPECT_TRUE(waitUntil([&] { return location() == QLatin1String(c.location); })) << location().toStdString();
        EXPECT_NE(waitFor(QString::fromLatin1(c.page)), nullptr);
        click(QStringLiteral("Back"));
        EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/settings"); })) << location().toStdString();
    }
}

VARNOSET_FLOW_WIDTHS(SettingsFlow);

} // namespace
} // namespace flows
