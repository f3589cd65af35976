#pragma once
// Counts in words: "1 task", "0 tasks", "3 people".

#include <QString>

#include <optional>

namespace overlay {

// The count, a blank and the noun for 1; otherwise the plural form when given, else noun + "s".
[[nodiscard]] QString pluralize(qint64 count, const QString &noun,
                                const std::optional<QString> &plural = std::nullopt);

} // namespace overlay
