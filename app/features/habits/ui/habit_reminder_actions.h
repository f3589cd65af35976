#pragma once
// What the reminders section of a habit's page runs: adding a time picked on the time dial and
// removing one, each turning a failure into a toast with "Retry" (a write queued offline is no
// failure: the section already shows it).

#include "app/components/schedule/state/schedule_rules.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace habits {

// The time dial over the context's window; a test gives its own choice.
using PickReminderTime =
    std::function<QCoro::Task<std::optional<schedule::TimeOfDay>>(QWidget *context, schedule::TimeOfDay initial)>;

// Opens the dial at 09:00 and adds the chosen time; a dismissed dial sends nothing. A failure
// shows "Couldn't add that reminder" with "Retry" opening the dial again.
QCoro::Task<> addHabitReminder(toolkit::state::Container &container, QWidget *context, QString habitId,
                               PickReminderTime pick = {});
// A failure shows "Couldn't remove the <label> reminder" with "Retry".
QCoro::Task<> removeHabitReminder(toolkit::state::Container &container, QString habitId, QString reminderId,
                                  QString timeLabel);

} // namespace habits
