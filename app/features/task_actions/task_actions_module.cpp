/*
 * Supplies the module's registration call, which has an empty body.
 */
#include "app/features/task_actions/task_actions_module.h"

namespace task_actions {

void registerModule() {}

} // namespace task_actions
