/*
 * Keeps one fixed palette and derives from it the hex texts, labels and row entries the swatches
 * use. Two kinds of comparison are at work: labels compare parsed colours, while selection
 * compares the stored text exactly.
 */
#include "app/components/pickers/state/swatch_palette.h"

#include <QRegularExpression>

namespace pickers {

const QList<NamedColour> &swatchPalette()
{
    static const QList<NamedColour> palette = {
        {QStringLiteral("Brick"), QStringLiteral("#AE5F4D")},  {QStringLiteral("Amber"), QStringLiteral("#D99C3B")},
        {QStringLiteral("Gold"), QStringLiteral("#C9AB52")},   {QStringLiteral("Sage"), QStringLiteral("#8CA381")},
        {QStringLiteral("Olive"), QStringLiteral("#7A8560")},  {QStringLiteral("Sky"), QStringLiteral("#6B9DAE")},
        {QStringLiteral("Slate"), QStringLiteral("#6B7DA3")},  {QStringLiteral("Indigo"), QStringLiteral("#7B77A0")},
        {QStringLiteral("Plum"), QStringLiteral("#8E6B8E")},   {QStringLiteral("Rose"), QStringLiteral("#BC8391")},
        {QStringLiteral("Grey"), QStringLiteral("#8A9199")},   {QStringLiteral("Clay"), QStringLiteral("#C79472")},
    };
    return palette;
}

const QStringList &paletteHexTexts()
{
    static const QStringList texts = [] {
        QStringList out;
        // The round trip through QColor gives each text one spelling, which the exact comparisons
        // in swatchEntries rely on.
        for (const NamedColour &colour : swatchPalette())
            out.append(QColor(colour.hex).name(QColor::HexRgb).toUpper());
        return out;
    }();
    return texts;
}

QColor itemColorOrDefault(const QString &text)
{
    static const QRegularExpression sixDigits(QStringLiteral("^#?[0-9A-Fa-f]{6}$"));
    // QColor would also accept names such as "red" and short forms such as "#abc"; the pattern
    // sends those to the fallback first.
    if (!sixDigits.match(text).hasMatch())
        return QColor(kUnreadableColour);
    return QColor(QLatin1Char('#') + (text.startsWith(QLatin1Char('#')) ? text.mid(1) : text));
}

QString swatchLabel(const std::optional<QString> &text)
{
    if (!text)
        return QStringLiteral("No colour");
    // Unreadable text has already become the fallback colour here, so it is labelled "Grey".
    const QColor colour = itemColorOrDefault(*text);
    for (const NamedColour &named : swatchPalette())
        if (QColor(named.hex) == colour)
            return named.name;
    return colour.name(QColor::HexRgb).toUpper();
}

QList<SwatchEntry> swatchEntries(const std::optional<QString> &value)
{
    QList<SwatchEntry> entries{SwatchEntry{std::nullopt, !value}};
    for (const QString &hex : paletteHexTexts())
        entries.append(SwatchEntry{hex, value && *value == hex});
    // A stored "#ae5f4d" differs in case from the palette's text, so it gets a fourteenth entry of
    // its own, although its label is still "Brick".
    if (value && !paletteHexTexts().contains(*value))
        entries.append(SwatchEntry{*value, true});
    return entries;
}

} // namespace pickers
