#pragma once
// Running an action a toast carries (its undo): awaited, and a failure shown as one failure
// toast instead of being thrown. The undo key chord runs the current toast's undo the same way
// its button does.

#include "toolkit/state/container.h"

#include <QCoroTask>
#include <Qt>

#include <functional>

namespace feedback {

using EntityAction = std::function<QCoro::Task<>()>;

// Never throws; the failure toast is raised only while the toast unit still lives.
QCoro::Task<> runEntityAction(toolkit::state::Container &container, EntityAction action);

// Z with Ctrl or Meta held, and neither Shift nor Alt.
[[nodiscard]] bool isUndoChord(int key, Qt::KeyboardModifiers modifiers);

// While the current toast carries an undo: dismisses the toast and starts its undo through
// runEntityAction. False, doing nothing, when no toast or one without an undo is shown.
bool undoCurrentToast(toolkit::state::Container &container);

} // namespace feedback
