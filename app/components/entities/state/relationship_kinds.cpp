/*
 * Maps the type names on an edge to a relationship kind, and the kind to its label, description,
 * icon and colour, all from one constant table. Reading an edge never fails: names that match no
 * row end at the linked row, which therefore has to stay in the table.
 */
#include "app/components/entities/state/relationship_kinds.h"

#include <array>

namespace entities {
namespace {

using models::RelationshipKind;

struct RelationshipRow {
    RelationshipKind kind;
    const char *wire; // null: no wire name
    const char *label;
    const char *description;
    char32_t icon;
    QRgb color;
};

constexpr QRgb kFiling = 0xFF7A8560;

constexpr std::array<RelationshipRow, 10> kRelationships{{
    {RelationshipKind::mentionedIn, "mentioned_in", "@mentioned", "Tagged in your writing", 0xE081, kFiling},
    {RelationshipKind::references, "references", "Mentions", "Found by name in this item's text", 0xF0A9,
     0xFF3E5766},
    {RelationshipKind::similarTo, "similar_to", "Related", "Meaning overlaps with this item", 0xE37C, 0xFFD99C3B},
    {RelationshipKind::worksAt, "works_at", "Workplace", "Linked through where they work", 0xE6F4, kFiling},
    {RelationshipKind::inProject, "in_project", "Project", "Filed in this project", 0xF091, kFiling},
    {RelationshipKind::inArea, "in_area", "Area", "Filed in this area", 0xEF37, kFiling},
    {RelationshipKind::subprojectOf, "subproject_of", "Subproject", "A project nested under this one", 0xEE36,
     kFiling},
    {RelationshipKind::suborgOf, "suborg_of", "Team", "A team nested under this one", 0xEF0B, kFiling},
    // Drawn like the other nestings, with the goal's own icon.
    {RelationshipKind::subgoalOf, "subgoal_of", "Subgoal", "A goal nested under this one", 0xF07B, kFiling},
    // The fallback: any relation the table does not name, in the colour of an unknown kind.
    {RelationshipKind::linked, nullptr, "Linked", "Connected in your workspace", 0xF85A, 0xFF7E746C},
}};

} // namespace

std::optional<RelationshipKind> relationshipKindFromWire(QStringView text)
{
    // Skipping rows without a wire name matters for empty text: a null name would compare as an
    // empty string, and an empty type would then be read as linked instead of as no match.
    for (const RelationshipRow &row : kRelationships)
        if (row.wire && text == QLatin1String(row.wire))
            return row.kind;
    return std::nullopt;
}

RelationshipKind relationshipKindFor(QStringView linkType, QStringView relationType)
{
    // Link type "references" with relation type "in_project" gives inProject. With an empty or
    // unknown relation type the same edge gives references, and with both unknown it gives linked.
    if (const auto kind = relationshipKindFromWire(relationType))
        return *kind;
    return relationshipKindFromWire(linkType).value_or(RelationshipKind::linked);
}

RelationshipKindInfo relationshipKindInfo(RelationshipKind kind)
{
    // Searches by value instead of indexing with the enum, so the rows may stand in any order.
    for (const RelationshipRow &row : kRelationships)
        if (row.kind == kind)
            return {QString::fromLatin1(row.label), QString::fromLatin1(row.description), row.kind, row.icon,
                    QColor::fromRgb(row.color)};
    // Ends after one more call only because linked has a row of its own; if that row were removed,
    // this would recurse without end.
    return relationshipKindInfo(RelationshipKind::linked);
}

RelationshipKindInfo relationshipInfoFor(QStringView linkType, QStringView relationType)
{
    return relationshipKindInfo(relationshipKindFor(linkType, relationType));
}

} // namespace entities
