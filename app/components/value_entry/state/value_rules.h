#pragma once
// Reading a typed number and the goals' rule for it: one parser serves the rule and the dialog,
// so nothing the rule accepts fails to read.

#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

namespace value_entry {

// The text trimmed, read with the locale's decimal point or a plain "."; none when it is not a
// finite number or holds a thousands separator.
[[nodiscard]] std::optional<double> parseDecimal(const QString &text, const QLocale &locale = QLocale());

// A message for text that is not acceptable, none for text that is.
using ValueRule = std::function<std::optional<QString>(const QString &text)>;

// "Enter a value" (empty), "Enter a number" (unreadable, infinite or not a number), "Enter 0 or
// more" (negative), "Enter a value from 0 to 100" (above 100 for a percentage goal).
[[nodiscard]] ValueRule goalValueRule(bool percentage);

} // namespace value_entry
