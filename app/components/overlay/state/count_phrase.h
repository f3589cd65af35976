#pragma once
// Counts in words ("1 task", "0 tasks", "3 people") and in figures grouped by thousands.

#include <QString>

#include <optional>

namespace overlay {

// The count, a blank and the noun for 1; otherwise the plural form when given, else noun + "s".
[[nodiscard]] QString pluralize(qint64 count, const QString &noun,
                                const std::optional<QString> &plural = std::nullopt);
// 1234567 as "1,234,567", -1000 as "-1,000".
[[nodiscard]] QString formatThousands(qint64 value);
// The count grouped by thousands, a blank and the noun for 1; otherwise the plural form when
// given, else noun + "s" ("1 item", "2 items", "1,204 relationships").
[[nodiscard]] QString formatCount(qint64 count, const QString &noun,
                                  const std::optional<QString> &plural = std::nullopt);

} // namespace overlay
