#pragma once
// The fixed set of icons an area or project can carry. A record stores its icon as the code point
// written in decimal; icons stored by earlier versions carry an older code point that still reads.

#include <QList>
#include <QString>

#include <optional>

namespace icons {

struct SelectableIcon {
    QString name;
    char32_t codePoint = 0;
    char32_t olderCodePoint = 0;
};

// The 25 icons, in the order the icon choice shows them.
[[nodiscard]] const QList<SelectableIcon> &selectableIcons();

// The current code point of the icon with this current or older code point; none otherwise.
[[nodiscard]] std::optional<char32_t> lookupIconCodePoint(std::optional<qint64> codePoint);

// A stored icon text read as a decimal number and looked up; `fallback` when the text is absent,
// empty, not a number or names no selectable icon.
[[nodiscard]] char32_t iconForCodePoint(const std::optional<QString> &stored, char32_t fallback = 0xF091);

} // namespace icons
