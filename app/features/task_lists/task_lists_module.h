#pragma once
// The task views: "/tasks/today", "/tasks/inbox", "/tasks/tomorrow", "/tasks/next7days",
// "/tasks/someday" and "/tasks/completed".

namespace task_lists {

void registerModule();

} // namespace task_lists
