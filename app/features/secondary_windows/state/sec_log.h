#pragma once
// The "[SEC] " lines of the secondary windows and the printed form of their errors.

#include <QString>

#include <exception>

namespace secondary_windows {

void secLog(const QString &text);

// What a caught error says: a plug-in's own message, else what() (call with any error).
[[nodiscard]] QString errorText(const std::exception_ptr &error);
// The error's text, a line feed and its stack (the stack where it was made when it kept one,
// else the stack of the caller).
[[nodiscard]] QString errorWithStack(const std::exception_ptr &error);

} // namespace secondary_windows
