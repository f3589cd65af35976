#include "app/components/value_entry/state/value_rules.h"

#include <cmath>

namespace value_entry {

std::optional<double> parseDecimal(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Thousands separators are refused: "1,000" is not read as a thousand.
    QLocale own = locale;
    own.setNumberOptions(own.numberOptions() | QLocale::RejectGroupSeparator);
    QLocale plain = QLocale::c();
    plain.setNumberOptions(plain.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = own.toDouble(trimmed, &ok);
    if (!ok)
        value = plain.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

ValueRule goalValueRule(bool percentage)
{
    return [percentage](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return QStringLiteral("Enter a value");
        const std::optional<double> value = parseDecimal(text);
        if (!value)
            return QStringLiteral("Enter a number");
        if (*value < 0)
            return QStringLiteral("Enter 0 or more");
        if (percentage && *value > 100)
            return QStringLiteral("Enter a value from 0 to 100");
        return std::nullopt;
    };
}

} // namespace value_entry
