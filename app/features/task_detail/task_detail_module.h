#pragma once
// The task detail: the page "/tasks/:id" and the task view of the detail side panel.

namespace task_detail {

void registerModule();

} // namespace task_detail

// ---- what the features above may use of this one -------------------------------------
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/task_detail/ui/version_history_sheet.h"
#endif
