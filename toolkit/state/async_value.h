#pragma once
// The state of an asynchronous unit: loading, data, or an error with its stack text. A reload
// keeps the previous value visible beside the loading or error case.

#include "toolkit/async/stack_trace.h"

#include <QString>

#include <concepts>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace toolkit::state {

struct AsyncError {
    std::exception_ptr exception;
    QString message;
    QString stackTrace;

    [[nodiscard]] static AsyncError of(std::exception_ptr error, QString fallbackStack = {})
    {
        return AsyncError{error, async::describeException(error),
                          async::stackOf(error, std::move(fallbackStack))};
    }
    [[noreturn]] void rethrow() const { std::rethrow_exception(exception); }
    friend bool operator==(const AsyncError &a, const AsyncError &b)
    {
        return a.exception == b.exception;
    }
};

template<typename T>
class AsyncValue final {
public:
    enum class Kind { Loading, Data, Error };

    AsyncValue() = default; // loading
    [[nodiscard]] static AsyncValue loading() { return AsyncValue(); }
    [[nodiscard]] static AsyncValue data(T value)
    {
        AsyncValue v;
        v.m_kind = Kind::Data;
        v.m_value.emplace(std::move(value));
        return v;
    }
    [[nodiscard]] static AsyncValue error(AsyncError error)
    {
        AsyncValue v;
        v.m_kind = Kind::Error;
        v.m_error.emplace(std::move(error));
        return v;
    }

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] bool isLoading() const { return m_kind == Kind::Loading; }
    [[nodiscard]] bool hasError() const { return m_kind == Kind::Error; }
    [[nodiscard]] bool isData() const { return m_kind == Kind::Data; }
    // True also while loading or failed again after an earlier value.
    [[nodiscard]] bool hasValue() const { return m_value.has_value(); }
    // Loading again with the previous value still shown.
    [[nodiscard]] bool isRefreshing() const { return isLoading() && hasValue(); }

    // The value; the error itself when failed without one; a programming error while loading.
    [[nodiscard]] const T &value() const
    {
        if (m_value)
            return *m_value;
        if (m_error)
            m_error->rethrow();
        throw std::logic_error("AsyncValue::value() read while loading");
    }
    [[nodiscard]] const T *valueOrNull() const { return m_value ? &*m_value : nullptr; }
    [[nodiscard]] const AsyncError *error() const { return m_error ? &*m_error : nullptr; }

    // This state, carrying the previous state's value when it has none of its own.
    [[nodiscard]] AsyncValue withPrevious(const AsyncValue &previous) const
    {
        AsyncValue v = *this;
        if (m_kind != Kind::Data && !v.m_value && previous.m_value)
            v.m_value = previous.m_value;
        return v;
    }

    friend bool operator==(const AsyncValue &a, const AsyncValue &b)
    {
        if (a.m_kind != b.m_kind || a.m_error != b.m_error
            || a.m_value.has_value() != b.m_value.has_value())
            return false;
        if constexpr (std::equality_comparable<T>)
            return !a.m_value || *a.m_value == *b.m_value;
        else
            return false;
    }

private:
    Kind m_kind = Kind::Loading;
    std::optional<T> m_value;
    std::optional<AsyncError> m_error;
};

} // namespace toolkit::state
