#pragma once
// Deleting a goal from a screen: the question on its sub-goals and linked tasks once they are
// counted (with the title alone when the tasks cannot be read), the pending-delete mark for
// the delete's run, the failure toast, and Undo (which revives the goal by its id) when nothing
// was asked.

#include "app/models/goal.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/container.h"

#include <QCoroTask>

class QWidget;

namespace goals {

// True once the goal is deleted. `shown` is the calling screen's: nothing is asked or reported
// once it has gone.
QCoro::Task<bool> deleteGoalAsking(QWidget *context, toolkit::state::Container &owner, models::Goal held,
                                   toolkit::async::Lifetime::Guard shown);

} // namespace goals
