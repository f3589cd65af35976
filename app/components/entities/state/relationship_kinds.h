#pragma once
// What a connection between two items is, as the graph and the connection rows name it: the
// kind read from an edge's relation or link type, with its label, description, icon and colour.

#include "app/models/enums/relationship_kind.h"

#include <QColor>
#include <QString>
#include <QStringView>

#include <optional>

namespace entities {

struct RelationshipKindInfo {
    QString label;
    QString description;
    models::RelationshipKind kind;
    char32_t icon;
    QColor color;
};

// By wire name ("mentioned_in", "references", "in_project", ...), exact; none otherwise
// (`linked` has no wire name).
[[nodiscard]] std::optional<models::RelationshipKind> relationshipKindFromWire(QStringView text);
// The relation type decides when it names a kind, else the link type, else `linked`.
[[nodiscard]] models::RelationshipKind relationshipKindFor(QStringView linkType, QStringView relationType);
[[nodiscard]] RelationshipKindInfo relationshipKindInfo(models::RelationshipKind kind);
[[nodiscard]] RelationshipKindInfo relationshipInfoFor(QStringView linkType, QStringView relationType);

} // namespace entities
