#pragma once
// The rows of the two tag lists: the quick-add title's "#" suggestions (at most eight tags and
// a create row) and the tag picker's (every matching tag and a create row).

#include "app/models/tag.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tags {

struct TagRow {
    std::optional<models::Tag> tag; // none for the create row
    QString query;                  // the create row's text exactly as typed

    [[nodiscard]] bool isCreate() const { return !tag; }
    // What the best match scores: the tag's name, or the raw query of the create row.
    [[nodiscard]] QString label() const { return tag ? tag->name : query; }
    friend bool operator==(const TagRow &, const TagRow &) = default;
};

inline constexpr int kSuggestedTagLimit = 8;

// The tags matching the query; past eight, the eight that score best against the normalised
// query (ties: the earlier tag), still in list order.
[[nodiscard]] QList<models::Tag> suggestedTagsFor(const QList<models::Tag> &tags, const QString &query);
// The suggestion rows: a row per matching tag, then the create row when the name can be made.
[[nodiscard]] QList<TagRow> tagSuggestionRows(const QList<models::Tag> &tags, const QString &query);
// The tag picker's rows: every matching tag, then the create row when the name can be made.
[[nodiscard]] QList<TagRow> tagPickerRows(const QList<models::Tag> &tags, const QString &query);

[[nodiscard]] QStringList labelsOf(const QList<TagRow> &rows);

} // namespace tags
