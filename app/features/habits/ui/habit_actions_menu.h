#pragma once
// The "More habit actions" menu of a habit's page ("Reset today" while something is logged
// today, "Archive" or "Unarchive", "Delete") and the question before a delete. The page that
// opened them is closed through `closePage` only while it is still there.

#include "app/models/habit.h"
#include "toolkit/state/container.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>

class QWidget;

namespace habits {

using models::Habit;

// Anchored to `anchor`; a dismissed menu does nothing.
QCoro::Task<> openHabitMenu(toolkit::state::Container &container, QWidget *anchor, Habit habit,
                            std::function<void()> closePage);
// What a chosen entry runs ("reset", "archive", "unarchive", "delete").
QCoro::Task<> runHabitMenuChoice(toolkit::state::Container &container, QPointer<QWidget> page, Habit habit,
                                 QString key, std::function<void()> closePage);
// "Delete habit?"; once confirmed the habit is pending delete until the delete has answered, and
// the page closes when it went through. True when deleted.
QCoro::Task<bool> confirmDeleteHabit(toolkit::state::Container &container, QPointer<QWidget> page, Habit habit,
                                     std::function<void()> closePage);

} // namespace habits
