#pragma once
// The text match of every picker's search field.

#include <QString>

#include <optional>

namespace pickers {

// False for a missing or empty text; else whether its lower-cased form holds `loweredQuery`.
[[nodiscard]] bool containsIgnoringCase(const std::optional<QString> &text,
                                        const QString &loweredQuery);
// True for a query that is empty once trimmed; else containsIgnoringCase with the trimmed,
// lower-cased query.
[[nodiscard]] bool matchesSearchQuery(const std::optional<QString> &text, const QString &query);

} // namespace pickers
