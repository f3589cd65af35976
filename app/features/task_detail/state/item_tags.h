#pragma once
// The tags one task carries as the server holds them, read from its list of associations. A
// full replacement of a task's tags is built from this list, never from what the local tag
// cache happens to hold: a set built from a cache not yet loaded would take every tag off the
// task.

#include "app/core/api/http_client.h"

#include <QCoroTask>
#include <QStringList>

#include <memory>

namespace task_detail {

// GET "/tags/associations", never shared with a read already out: the tag ids of ("task", id),
// in the order they were set. Throws what the client throws, and models::RecordReadError for a
// reply without the list.
QCoro::Task<QStringList> fetchTaskTagIds(std::shared_ptr<api::HttpClient> client, QString taskId);

} // namespace task_detail
