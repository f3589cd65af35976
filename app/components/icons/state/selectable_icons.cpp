/*
 * Keeps the fixed table of choosable icons and turns a stored icon text into a code point to draw.
 * The text is parsed as a number, the number is looked up among current and then older code
 * points, and a miss at either step ends in the caller's fallback. The lookup maps are built from
 * the table, so a new row needs no second edit.
 */
#include "app/components/icons/state/selectable_icons.h"

#include <QHash>

namespace icons {

const QList<SelectableIcon> &selectableIcons()
{
    static const QList<SelectableIcon> table = {
        {QStringLiteral("Folder"), 0xF091, 0xE2C7},
        {QStringLiteral("Work"), 0xE6F4, 0xE943},
        {QStringLiteral("Home"), 0xF107, 0xE318},
        {QStringLiteral("Personal"), 0xE25C, 0xE25C},
        {QStringLiteral("Education"), 0xF33C, 0xE559},
        {QStringLiteral("Fitness"), 0xE28D, 0xE3A4},
        {QStringLiteral("Finance"), 0xE0B2, 0xE227},
        {QStringLiteral("Travel"), 0xF085, 0xE26E},
        {QStringLiteral("Development"), 0xE176, 0xE86F},
        {QStringLiteral("Creative"), 0xEF02, 0xE1AF},
        {QStringLiteral("Shopping"), 0xF37F, 0xE80C},
        {QStringLiteral("Dining"), 0xF316, 0xF06BB},
        {QStringLiteral("Coffee"), 0xF175, 0xE3E6},
        {QStringLiteral("Reading"), 0xF181, 0xE3E9},
        {QStringLiteral("Music"), 0xF1FB, 0xE40A},
        {QStringLiteral("Outdoors"), 0xF25C, 0xEE77},
        {QStringLiteral("Pets"), 0xF285, 0xE332},
        {QStringLiteral("Photography"), 0xEF1E, 0xE1D4},
        {QStringLiteral("Gaming"), 0xF3CA, 0xE30B},
        {QStringLiteral("Entertainment"), 0xF1F5, 0xE54E},
        {QStringLiteral("Business"), 0xEF0B, 0xE0BE},
        {QStringLiteral("Team"), 0xF0DB, 0xE0E6},
        {QStringLiteral("Events"), 0xF02F, 0xE158},
        {QStringLiteral("Launch"), 0xF0653, 0xF06C2},
        {QStringLiteral("Star"), 0xE5FD, 0xE838},
    };
    return table;
}

std::optional<char32_t> lookupIconCodePoint(std::optional<qint64> codePoint)
{
    // Built once, on the first call. Both maps lead to the current code point, so 0xE2C7 and
    // 0xF091 both give 0xF091. Keys are qint64 so that an oversized stored number misses instead
    // of being cut down to a value that matches.
    static const auto maps = [] {
        std::pair<QHash<qint64, char32_t>, QHash<qint64, char32_t>> out;
        for (const SelectableIcon &icon : selectableIcons()) {
            out.first.insert(icon.codePoint, icon.codePoint);
            out.second.insert(icon.olderCodePoint, icon.codePoint);
        }
        return out;
    }();
    if (!codePoint)
        return std::nullopt;
    // Current codes win: should a new row's older code equal another row's current one, the stored
    // number keeps its current meaning.
    if (const auto current = maps.first.constFind(*codePoint); current != maps.first.constEnd())
        return *current;
    if (const auto older = maps.second.constFind(*codePoint); older != maps.second.constEnd())
        return *older;
    return std::nullopt;
}

char32_t iconForCodePoint(const std::optional<QString> &stored, char32_t fallback)
{
    std::optional<qint64> number;
    if (stored) {
        bool ok = false;
        // Base 10 is fixed, so "58055" reads as 0xE2C7 and yields 0xF091, while "0xE2C7" fails to
        // parse and leaves the number unset.
        const qint64 read = stored->toLongLong(&ok, 10);
        if (ok)
            number = read;
    }
    return lookupIconCodePoint(number).value_or(fallback);
}

} // namespace icons
