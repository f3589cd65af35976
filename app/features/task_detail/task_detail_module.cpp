/*
 * Registers the task view of the detail panel and the task page's route.
 */
#include "app/features/task_detail/task_detail_module.h"

#include "app/features/task_detail/ui/detail_panel_task.h"
#include "app/features/task_detail/ui/task_detail_page.h"

namespace task_detail {

void registerModule()
{
    registerDetailPanelTask();
    registerTaskDetailRoute();
}

} // namespace task_detail
