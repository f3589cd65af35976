#pragma once
// What the area, project and section actions share: the loaded part of a list unit, the glyphs
// of their menus and the quoting of names in their notices.

#include "toolkit/state/async_value.h"

#include <QChar>
#include <QList>
#include <QString>

namespace projects::action_parts {

inline constexpr char16_t kStarOutline = 0xE5FD;
inline constexpr char16_t kStarFilled = 0xE5F9;
inline constexpr char16_t kAddGlyph = 0xF537;
inline constexpr char16_t kEditGlyph = 0xF00D;
inline constexpr char16_t kArchiveGlyph = 0xEE82;
inline constexpr char16_t kDeleteGlyph = 0xE1BB;

template<typename T>
[[nodiscard]] QList<T> loadedOrEmpty(const toolkit::state::AsyncValue<QList<T>> &value)
{
    const QList<T> *list = value.valueOrNull();
    return list ? *list : QList<T>();
}

[[nodiscard]] inline QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace projects::action_parts
