/*
 * Gets the API error record back out of a stored exception by rethrowing it and catching by type.
 */
#include "app/features/tasks/state/optimistic_update.h"

namespace tasks {

std::optional<api::ApiRequestError> apiRequestErrorOf(const std::exception_ptr &error)
{
    // Rethrowing a null exception pointer is undefined behaviour.
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const api::ApiRequestError &record) {
        return record;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace tasks
