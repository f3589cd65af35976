/*
 * Turns colours into hexadecimal text and back. The parsers share one strict digit reader and
 * differ in the lengths they accept and in how they treat alpha; text they cannot read gives no
 * colour or a fallback, never an error. Opaque colours come from putting "FF" before the digits,
 * so that it lands in the alpha byte of a six-digit value.
 */
#include "app/components/theme/state/color_hex.h"

#include <cmath>
#include <cstdint>

namespace theme {

namespace {

// Removes one hash wherever it stands, so "12#34" becomes "1234"; a second one stays and makes the
// digit reader fail.
QString withoutFirstHash(const QString &text)
{
    QString out = text;
    const qsizetype at = out.indexOf(QLatin1Char('#'));
    if (at >= 0)
        out.remove(at, 1);
    return out;
}

// Strict hexadecimal: digits only (no sign, space or prefix), and it must fit in 64 bits.
std::optional<std::uint64_t> readHex(const QString &digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar c : digits) {
        int digit;
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else
            return std::nullopt;
        // Tested before the shift, which would silently drop the top four bits. Leading zeros do
        // not count towards the limit.
        if (value > (UINT64_MAX >> 4))
            return std::nullopt;
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return value;
}

QColor fromArgbBits(std::uint64_t bits)
{
    // Keeps the low 32 bits, so an "FF" put before eight digits falls away: FF801A2B3C becomes
    // 801A2B3C, with alpha 80.
    const auto argb = static_cast<std::uint32_t>(bits & 0xFFFFFFFFu);
    return QColor::fromRgba(argb);
}

std::optional<QColor> parseStrict(const QString &text)
{
    const QString digits = withoutFirstHash(text);
    if (digits.size() == 6) {
        if (const auto v = readHex(QStringLiteral("FF") + digits))
            return fromArgbBits(*v);
    } else if (digits.size() == 8) {
        if (const auto v = readHex(digits))
            return fromArgbBits(*v);
    }
    return std::nullopt;
}

int channelByte(float channel)
{
    // Rounds, because a float channel can land just under its byte and cutting it off would lose
    // one.
    return static_cast<int>(std::lround(static_cast<double>(channel) * 255.0));
}

} // namespace

QString colorToHexString(const QColor &color)
{
    // Colours held in another model, such as HSV, are converted before their channels are read.
    const QColor rgb = color.toRgb();
    QString out = QStringLiteral("#");
    // A channel of 10 gives "a", padded to "0a", so the text has six digits whatever the values.
    for (const float channel : {rgb.redF(), rgb.greenF(), rgb.blueF()})
        out += QString::number(channelByte(channel), 16).rightJustified(2, QLatin1Char('0'));
    return out.toUpper();
}

std::optional<QColor> parseHexColorLoose(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    // "#123" is read as FF123, that is 000FF123: alpha 0, red 0F, green F1, blue 23.
    const auto value = readHex(QStringLiteral("FF") + withoutFirstHash(*text));
    if (!value)
        return std::nullopt;
    return fromArgbBits(*value);
}

QColor parseHexColorOr(const QString &text, const QColor &fallback)
{
    return parseStrict(text).value_or(fallback);
}

std::optional<QColor> parseHexColorOrNone(const std::optional<QString> &text)
{
    // Only absent text is caught here; empty text fails the strict parser's length check with the
    // same result.
    if (!text)
        return std::nullopt;
    return parseStrict(*text);
}

std::optional<QColor> parseHexColor(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    const QString digits = withoutFirstHash(*text);
    if (digits.size() != 6)
        return std::nullopt;
    const auto value = readHex(QStringLiteral("FF") + digits);
    if (!value)
        return std::nullopt;
    return fromArgbBits(*value);
}

QColor colorFromHex(const std::optional<QString> &text)
{
    const QColor fallback = QColor::fromRgb(0x3E, 0x57, 0x66);
    if (!text || text->size() < 7)
        return fallback;
    // The first character is dropped unseen. "1A2B3C" without a hash has six characters and has
    // already given the fallback.
    const auto value = readHex(text->mid(1));
    if (!value)
        return fallback;
    return QColor::fromRgb(int((*value >> 16) & 0xFF), int((*value >> 8) & 0xFF), int(*value & 0xFF));
}

} // namespace theme
