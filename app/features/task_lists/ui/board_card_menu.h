#pragma once
// A board card's own menu at a point, and what its entries do: Complete or Reopen, Open,
// Priority, and the move to "No Section" or another section of the task's project. The day
// columns of the task views and the project board open it from their cards.

#include "app/features/task_actions/task_actions_module.h"

#include <QCoroTask>
#include <QPoint>

#include <optional>

namespace task_lists {

// `columnSection`: the section of the card's column, none for the column without a section.
QCoro::Task<> boardCardMenuAction(QPoint global, task_actions::TaskRowHandle card,
                                  toolkit::state::Container &container, std::optional<QString> columnSection);

} // namespace task_lists
