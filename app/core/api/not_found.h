#pragma once
// A read whose 404 means "there is no such item": the detail units of goals, habits, tasks and
// notes show their not-found page for it, and any other failure as an error.

#include "app/core/api/api_error.h"

#include <QCoroTask>

#include <optional>

namespace api {

// The call's result, or none when it failed with ApiRequestError 404; other failures are thrown.
template<typename T>
QCoro::Task<std::optional<T>> fetchOrNullOnNotFound(QCoro::Task<T> call)
{
    try {
        T value = co_await std::move(call);
        co_return std::optional<T>(std::move(value));
    } catch (const ApiRequestError &error) {
        if (error.statusCode() != 404)
            throw;
    }
    co_return std::nullopt;
}

} // namespace api
