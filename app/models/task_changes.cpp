#include "app/models/task_changes.h"

MODELS_DEFINE_RECORD(models::SetRecurrenceRequest);
MODELS_DEFINE_RECORD(models::CreateTaskRequest);
MODELS_DEFINE_RECORD(models::UpdateTaskRequest);

namespace models {

Timestamp utcMidnightOf(const Timestamp &value)
{
    const auto f = value.fields();
    return LocalDate(f.year, f.month, f.day).toUtcMidnight();
}

Json writeAsUtcMidnight(const std::optional<Timestamp> &value)
{
    if (!value)
        return nullptr;
    return Codec<Timestamp>::write(utcMidnightOf(*value));
}

Json taskUpdateBody(const UpdateTaskRequest &request, const ToUserTimeZone &toUserTimeZone)
{
    // The timed form needs the user's zone, which the field table cannot reach. The flag always
    // goes with a date, so that the server never pairs a converted instant with a stale
    // date-only flag; a missing flag counts as a time, and a cleared date has none.
    UpdateTaskRequest r = request;
    if (const auto &due = request.dueDate.value()) {
        const bool timed = request.hasDueTime.value_or(true);
        r.dueDate = timed ? toUserTimeZone(*due) : utcMidnightOf(*due);
        r.hasDueTime = timed;
    } else {
        r.hasDueTime = request.dueDate.isCleared() ? std::optional(false) : std::nullopt;
    }
    return toJson(r);
}

} // namespace models
