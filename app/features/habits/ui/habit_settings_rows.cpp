#include "app/features/habits/ui/habit_settings_rows.h"

#include "app/components/settings/ui/settings_row_watch.h"
#include "app/features/habits/state/habit_units.h"

namespace habits {

namespace {

// The habit reminders follow whatever the switch ends on, accepted or reverted, also when the
// page has gone meanwhile (the container outlives it).
void setHabitTracking(toolkit::state::Container &container, bool on)
{
    toolkit::async::runDetached(
        [](toolkit::state::Container &state, bool value) -> QCoro::Task<> {
            auto saving = state.notifier(habitTrackingProvider).set(value);
            co_await std::move(saving);
            auto rescheduling = state.notifier(reminderRescheduleProvider).reschedule();
            co_await std::move(rescheduling);
        }(container, on),
        QStringLiteral("[HabitTracking] set"));
}

} // namespace

QList<QWidget *> habitTrackingRows(toolkit::state::Container &container)
{
    auto *row = new settings::SettingsSwitchRow(QStringLiteral("habitTrackingRow"), QStringLiteral("Habit tracking"),
                                                QStringLiteral("Show the Habits page and surface due habits on Today."),
                                                [&container](bool on) { setHabitTracking(container, on); });
    settings::rowWatch(container, row).on(habitTrackingProvider, [row](const bool &on) { row->show(on); });
    return {row};
}

} // namespace habits
