#pragma once
// The tag-name rules every tag picker and screen applies.

#include "app/models/tag.h"

#include <QList>
#include <QString>

#include <optional>

namespace tags {

inline constexpr qsizetype kMaximumTagNameLength = 100;

// Trimmed, then while it starts with "#" that one character is dropped and the rest trimmed.
[[nodiscard]] QString normalizeTagName(const QString &text);
// The first tag whose normalised, lower-cased name equals the normalised, lower-cased text;
// none for an empty name.
[[nodiscard]] std::optional<models::Tag> findTagByName(const QList<models::Tag> &tags,
                                                       const QString &text);
// A normalised name of 1 to 100 characters that no tag has yet (case ignored).
[[nodiscard]] bool canCreateTag(const QList<models::Tag> &tags, const QString &text);
// Every tag for an empty query; else, in list order, the tags whose lower-cased name contains
// the normalised, lower-cased query.
[[nodiscard]] QList<models::Tag> filterTagsByQuery(const QList<models::Tag> &tags,
                                                   const QString &query);

} // namespace tags
