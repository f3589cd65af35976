#pragma once
// Today's Looking Back memory, which the Today view shows beside its tasks, and the gate of its
// bar (the events are the calendar feature's, the habits due the habits feature's).

#include "app/core/api/http_client.h"
#include "app/models/memory.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <optional>

namespace task_views {

// The Looking Back bar takes space only with a memory loaded.
[[nodiscard]] bool lookingBackShown(const toolkit::state::AsyncValue<std::optional<models::Memory>> &memory);

// GET "/memories/today": today's memory, or none.
extern const toolkit::state::AsyncUnit<std::optional<models::Memory>> todayMemoryProvider;

} // namespace task_views
