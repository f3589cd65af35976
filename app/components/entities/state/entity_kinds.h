#pragma once
// What marks an item's kind wherever one is shown (graph, cards, quick find): its colour, its
// labels, its icon and the shape of its node on the graph, by the kind's wire name ("task",
// "note", ...); and the size of a graph node, which the layout, the painter and the hit test
// share.

#include "app/models/enums/node_shape.h"

#include <QColor>
#include <QString>
#include <QStringView>

#include <optional>

namespace entities {

// One fixed colour per kind; #7E746C for any other kind ("unfiled", "tag", "section", ...).
[[nodiscard]] QColor entityKindColor(QStringView kind);

// "Task", "Person", "Filed nowhere" for "unfiled", ...; none for a kind the table lacks.
[[nodiscard]] std::optional<QString> entityKindSingularLabel(QStringView kind);
// The label, else the kind in words ("due_date" -> "Due date").
[[nodiscard]] QString entityKindLabelOrFallback(QStringView kind);

// "Tasks", "People", ...: a group of the kind; "Other" for a kind the table lacks (quick find).
[[nodiscard]] QString entityKindPluralLabel(QStringView kind);
// The same, but a kind the table lacks reads as its words with "s" ("Due dates").
[[nodiscard]] QString entityKindPluralOrFallback(QStringView kind);

// Underscores as spaces, trimmed, the first letter upper-cased; "Item" when nothing is left.
[[nodiscard]] QString humanizeKind(QStringView kind);

// A Material Icons code point; the link icon for a kind the table lacks.
[[nodiscard]] char32_t entityKindIcon(QStringView kind);
// A completed item shows the check icon whatever its kind.
inline constexpr char32_t kCompletedItemIcon = 0xF635;
[[nodiscard]] char32_t entityKindIconForState(QStringView kind, bool isCompleted);

// Kinds whose icon is drawn mirrored in right-to-left text.
[[nodiscard]] bool entityKindIconMirrors(QStringView kind);

// The node shape of the kind on the graph; unknown for a kind the table lacks.
[[nodiscard]] models::NodeShape entityKindShape(QStringView kind);
// The icon's font size on a node as a share of the node's radius, by shape.
[[nodiscard]] double nodeIconScale(models::NodeShape shape);
[[nodiscard]] double nodeIconScale(QStringView kind);

// A node's radius in scene units. A group node (groupWeight set) grows with its share of the
// largest group; an item node with its degree, smaller in crowded graphs.
[[nodiscard]] double graphNodeRadius(int degree, int nodeCount,
                                     std::optional<double> groupWeight = std::nullopt);

// #241F1B or white, whichever contrasts more with the colour (#241F1B on a tie).
[[nodiscard]] QColor contrastIconColor(const QColor &color);

} // namespace entities
