#pragma once
// The task detail: the page "/tasks/:id" and the task view of the detail side panel.

namespace task_detail {

void registerModule();

} // namespace task_detail
