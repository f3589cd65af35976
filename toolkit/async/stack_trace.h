#pragma once

#include <QString>

#include <exception>

namespace toolkit::async {

// The calling thread's stack as text, one frame a line, without the innermost `skip` frames.
[[nodiscard]] QString captureStackTrace(int skip = 1);

// An error that remembers the stack where it was made, for errors whose stack matters later.
class TracedError : public std::runtime_error {
public:
    explicit TracedError(const std::string &message)
        : std::runtime_error(message), m_stack(captureStackTrace(2))
    {
    }
    [[nodiscard]] const QString &stackTrace() const { return m_stack; }

private:
    QString m_stack;
};

// The message of any exception: what() for standard ones, a fixed text otherwise.
[[nodiscard]] QString describeException(const std::exception_ptr &error);
// The stack kept by a TracedError, or the given fallback.
[[nodiscard]] QString stackOf(const std::exception_ptr &error, const QString &fallback);

} // namespace toolkit::async
