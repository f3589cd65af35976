#pragma once
// Our own table from the code points the application uses for its glyphs to the names of the
// icons they stand for. The installed icon font numbers its glyphs differently, so a code point
// is never drawn as it is; it is drawn by its name.

#include <QList>
#include <QString>

namespace icons {

// The icon name for a code point; empty when the table does not know it.
[[nodiscard]] QString iconName(char32_t codePoint);

// Every code point the table names, in ascending order.
[[nodiscard]] QList<char32_t> namedCodePoints();

} // namespace icons
