#pragma once
// What marks an item's kind wherever one is shown (graph, cards, quick find): its colour, its
// singular label and its icon, by the kind's wire name ("task", "note", ...).

#include <QColor>
#include <QString>
#include <QStringView>

#include <optional>

namespace entities {

// One fixed colour per kind; #7E746C for any other kind ("unfiled", "tag", "section", ...).
[[nodiscard]] QColor entityKindColor(QStringView kind);

// "Task", "Person", "Filed nowhere" for "unfiled", ...; none for a kind the table lacks.
[[nodiscard]] std::optional<QString> entityKindSingularLabel(QStringView kind);

// "Tasks", "People", ...: a group of the kind; "Other" for a kind the table lacks.
[[nodiscard]] QString entityKindPluralLabel(QStringView kind);

// A Material Icons code point; the link icon for a kind the table lacks.
[[nodiscard]] char32_t entityKindIcon(QStringView kind);

// Kinds whose icon is drawn mirrored in right-to-left text.
[[nodiscard]] bool entityKindIconMirrors(QStringView kind);

} // namespace entities
