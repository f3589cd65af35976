#pragma once
// The short type name of a failure (its class without namespaces), as the clipboard's log lines
// name it.

#include <QString>

#include <exception>

namespace editor::clipboard {

[[nodiscard]] QString errorTypeName(const std::exception &error);
// The same for whatever was thrown; "unknown" for something that is not a std::exception.
[[nodiscard]] QString errorTypeName(const std::exception_ptr &error);

} // namespace editor::clipboard
