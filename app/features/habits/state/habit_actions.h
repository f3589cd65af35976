#pragma once
// What the habit screens start: a habit write whose failure becomes a toast with "Retry" (the
// same call again), and for a skip or an archive a toast with "Undo". A write queued offline is
// a success. The toasts name the habit by its title.

#include "app/models/habit.h"
#include "toolkit/state/container.h"
#include "toolkit/time/local_date.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>

namespace habits {

using models::Habit;
using toolkit::time::LocalDate;

// The two answer the habit as written (none after a failure), for a page the list lacks.
QCoro::Task<std::optional<Habit>> checkInWithToast(toolkit::state::Container &container, Habit habit,
                                                   std::optional<LocalDate> day = {},
                                                   std::optional<double> amount = {});
QCoro::Task<std::optional<Habit>> resetTodayWithToast(toolkit::state::Container &container, Habit habit);
QCoro::Task<> clearDayWithToast(toolkit::state::Container &container, Habit habit, LocalDate day);
QCoro::Task<> deleteCheckinWithToast(toolkit::state::Container &container, Habit habit, QString checkinId);
QCoro::Task<> reorderWithToast(toolkit::state::Container &container, QStringList ids);
// The "Skipped" toast comes at once; its Undo waits for the skip and deletes the skip's own
// record, so what was logged that day stays.
void skipWithUndoToast(toolkit::state::Container &container, const Habit &habit);
// True when archived (or queued).
QCoro::Task<bool> archiveWithToast(toolkit::state::Container &container, Habit habit);
QCoro::Task<> restoreWithToast(toolkit::state::Container &container, Habit habit);
QCoro::Task<bool> deleteWithToast(toolkit::state::Container &container, Habit habit);

// An amount read from the amount dialog's text: none unless a number above 0.
[[nodiscard]] std::optional<double> loggableAmount(const QString &text);

} // namespace habits
