#pragma once
// What the quick find needs of an item kind: its label, short label, icon and colour. Kinds are
// the wire texts ("task", "note", ...); a kind this table does not know is a link.

#include "app/components/theme/state/palette.h"

#include <QColor>
#include <QString>

#include <optional>

namespace quick_find {

// "Task", "Note", "Person", "Organization", ...; none for a kind it does not know.
[[nodiscard]] std::optional<QString> entityKindSingularLabel(const QString &kind);
// The singular label, else "Link".
[[nodiscard]] QString entityKindLabel(const QString &kind);
// "Org" for an organization, else entityKindLabel.
[[nodiscard]] QString entityKindShortLabel(const QString &kind);

[[nodiscard]] char32_t entityKindIcon(const QString &kind);
[[nodiscard]] QColor entityKindColor(const theme::AppColors &colors, const QString &kind);

} // namespace quick_find
