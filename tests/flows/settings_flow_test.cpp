// The notification settings in the real main window: the values another device saved show after
// the sign-in, and the switches and chips of "/settings" save what a person chooses.

#include "tests/flows/flow_test.h"

#include <QAbstractButton>
#include <QWidget>

namespace flows {
namespace {

class SettingsFlow : public FlowTest {
protected:
    // The switch of the settings row named `row`.
    QAbstractButton *switchIn(const QString &row)
    {
        QWidget *found = nullptr;
        waitUntil([&] {
            found = findWhere([&](QWidget *w) {
                return w->inherits("theme::Switch") && w->parentWidget() && w->parentWidget()->objectName() == row;
            });
            return found != nullptr;
        });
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

VARNOSET_FLOW_WIDTHS(SettingsFlow);

} // namespace
} // namespace flows
