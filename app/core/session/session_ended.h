#pragma once
// What work of an ended session ends with: its reply, re-send or cache write was dropped.
// Callers treat it like a cancel.

#include "app/models/exceptions.h"

#include <exception>

namespace session {

class SessionEnded final : public models::AppException {
public:
    // `what`: the dropped work, e.g. "GET /tasks" or "the task list".
    explicit SessionEnded(const QString &what);
};

[[nodiscard]] bool isSessionEnded(const std::exception_ptr &error);

} // namespace session
