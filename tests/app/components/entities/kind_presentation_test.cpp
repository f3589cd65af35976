// The kind table of the graph and the connection rows: labels with their fallbacks, icons,
// shapes, node sizes, icon contrast, the relationship kinds, and the node outlines.
#include "app/components/entities/state/entity_kinds.h"
#include "app/components/entities/state/relationship_kinds.h"
#include "app/components/entities/ui/node_shapes.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

namespace {

using namespace entities;
using models::NodeShape;
using models::RelationshipKind;

// A kind outside the table has no singular label and falls under the plural "Other"; the two
// fallback functions build words from the kind itself instead. A kind the table knows gets the
// same text from the lookup and from its fallback.
TEST(KindPresentation, LabelsFallBackToTheKindInWords)
{
    struct Case {
        const char *kind;
        const char *singular; // null: none
        const char *orFallback;
        const char *plural;
        const char *pluralOrFallback;
    };
    // The last four kinds have no entry of their own. "  _weekly_review_ " loses its outer spaces
    // and underscores, the inner underscore becomes a space and the first letter is raised, which
    // gives "Weekly review", with an "s" added for the plural. "___" leaves no words at all, so
    // "Item" and "Items" stand in. "People" and the unchanged "Filed nowhere" show that a known
    // plural is looked up, not built with an "s".
    const Case cases[] = {
        {"task", "Task", "Task", "Tasks", "Tasks"},
        {"person", "Person", "Person", "People", "People"},
        {"unfiled", "Filed nowhere", "Filed nowhere", "Filed nowhere", "Filed nowhere"},
        {"date", "Date", "Date", "Dates", "Dates"},
        {"due_date", nullptr, "Due date", "Other", "Due dates"},
        {"  _weekly_review_ ", nullptr, "Weekly review", "Other", "Weekly reviews"},
        {"___", nullptr, "Item", "Other", "Items"},
        {"", nullptr, "Item", "Other", "Items"},
    };
    for (const Case &c : cases) {
        const QString kind = QString::fromLatin1(c.kind);
        // The singular lookup is optional: a null in the row asks for no value, which is not the
        // same as an empty label.
        if (c.singular)
            EXPECT_EQ(entityKindSingularLabel(kind), QString::fromLatin1(c.singular)) << c.kind;
        else
            EXPECT_FALSE(entityKindSingularLabel(kind)) << c.kind;
        EXPECT_EQ(entityKindLabelOrFallback(kind), QString::fromLatin1(c.orFallback)) << c.kind;
        EXPECT_EQ(entityKindPluralLabel(kind), QString::fromLatin1(c.plural)) << c.kind;
        EXPECT_EQ(entityKindPluralOrFallback(kind), QString::fromLatin1(c.pluralOrFallback)) << c.kind;
    }
}

TEST(KindPresentation, IconsShapesAndIconScales)
{
    // "whatever" plays a kind the table does not know; the other three share its neutral colour.
    for (const char *kind : {"unfiled", "section", "tag", "whatever"})
        EXPECT_EQ(entityKindColor(QString::fromLatin1(kind)), QColor::fromRgb(0xFF7E746C)) << kind;
    EXPECT_EQ(entityKindColor(u"date"), QColor::fromRgb(0xFF766166));
    EXPECT_EQ(entityKindIconForState(u"note", false), char32_t(0xEFAE));
    EXPECT_EQ(entityKindIconForState(u"note", true), char32_t(0xF635)) << "a completed item shows the check";
    // An unknown kind still gets an icon. The linked relationship further down expects the same
    // code.
    EXPECT_EQ(entityKindIconForState(u"whatever", false), char32_t(0xF85A));
    struct Case {
        const char *kind;
        NodeShape shape;
        double scale;
    };
    // tag and unfiled are known kinds without an outline of their own, so they share the unknown
    // shape and its scale of 0.58 with a kind that is not known at all.
    const Case cases[] = {
        {"task", NodeShape::roundedSquare, 0.9}, {"note", NodeShape::foldedPage, 0.8},
        {"person", NodeShape::circle, 0.9},      {"organization", NodeShape::diamond, 0.6},
        {"project", NodeShape::hexagon, 0.85},   {"area", NodeShape::triangle, 0.48},
        {"goal", NodeShape::pentagon, 0.76},     {"habit", NodeShape::ring, 0.62},
        {"date", NodeShape::calendar, 0.62},     {"tag", NodeShape::unknown, 0.58},
        {"unfiled", NodeShape::unknown, 0.58},   {"whatever", NodeShape::unknown, 0.58},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(entityKindShape(QString::fromLatin1(c.kind)), c.shape) << c.kind;
        EXPECT_DOUBLE_EQ(nodeIconScale(QString::fromLatin1(c.kind)), c.scale) << c.kind;
    }
}

TEST(KindPresentation, NodeRadiusFollowsDegreeCrowdingAndGroupShare)
{
    struct Case {
        int degree;
        int nodes;
        std::optional<double> groupWeight;
        double radius;
    };
    // Without a group weight the rows fit a base radius by degree (14 up to 2, 20 at 3 and 5, 28
    // at 10, 36 at 11 and 40) times a factor by node count (1 up to 200, 0.75 up to 500, 0.6
    // above). So 11 of 201 gives 36 * 0.75 = 27. A group weight overrides both numbers: 0.25 gives
    // 38 in either row, which fits 12 + 52 * sqrt(0.25). Weights outside 0 to 1 are held at the
    // ends, 12 and 64.
    const Case cases[] = {
        {10, 200, {}, 28},  {11, 201, {}, 27},   {0, 1000, {}, 8.4}, {2, 10, {}, 14},
        {3, 10, {}, 20},    {5, 500, {}, 15},    {40, 501, {}, 21.6},
        {0, 1000, 0.25, 38}, {99, 9, 0.25, 38}, {1, 1, 0, 12},       {1, 1, 4.0, 64},
        {1, 1, -1.0, 12},
    };
    // The tolerance absorbs the rounding of products such as 14 * 0.6, which a double cannot hold
    // exactly.
    for (const Case &c : cases)
        EXPECT_NEAR(graphNodeRadius(c.degree, c.nodes, c.groupWeight), c.radius, 1e-9)
            << c.degree << " of " << c.nodes;
}

TEST(KindPresentation, IconColourContrastsWithTheNode)
{
    // The expected icon colour is one of two, this near-black on light nodes or white on dark
    // ones.
    const QColor dark = QColor::fromRgb(0xFF241F1B);
    EXPECT_EQ(contrastIconColor(Qt::white), dark);
    EXPECT_EQ(contrastIconColor(dark), QColor(Qt::white));
    EXPECT_EQ(contrastIconColor(entityKindColor(u"task")), QColor(Qt::white));
    EXPECT_EQ(contrastIconColor(entityKindColor(u"goal")), QColor(Qt::white));
    EXPECT_EQ(contrastIconColor(QColor::fromRgb(0xFFF2C94C)), dark);
}

TEST(KindPresentation, RelationshipKindsReadTheRelationTypeFirst)
{
    // The second argument is the relation type, and it wins when it names a kind. "related" names
    // none, so the first argument decides in the next check; when neither names a kind the result
    // is linked.
    EXPECT_EQ(relationshipKindFor(u"in_project", u"references"), RelationshipKind::references);
    EXPECT_EQ(relationshipKindFor(u"in_project", u"related"), RelationshipKind::inProject);
    EXPECT_EQ(relationshipKindFor(u"related", u"related"), RelationshipKind::linked);
    EXPECT_EQ(relationshipKindFor(u"", u""), RelationshipKind::linked);
    EXPECT_FALSE(relationshipKindFromWire(u"In_project")) << "exact match";
    EXPECT_FALSE(relationshipKindFromWire(u"linked")) << "the fallback has no wire name";
    EXPECT_EQ(relationshipKindFromWire(u"subgoal_of"), RelationshipKind::subgoalOf);

    // This goes from the two wire strings to the display row in one step, while
    // relationshipKindInfo() below starts from a kind that is already known.
    const RelationshipKindInfo mention = relationshipInfoFor(u"mention", u"mentioned_in");
    EXPECT_EQ(mention.label, QStringLiteral("@mentioned"));
    EXPECT_EQ(mention.description, QStringLiteral("Tagged in your writing"));
    EXPECT_EQ(mention.icon, char32_t(0xE081));
    EXPECT_EQ(relationshipKindInfo(RelationshipKind::similarTo).color, QColor::fromRgb(0xFFD99C3B));

    const RelationshipKindInfo subgoal = relationshipKindInfo(RelationshipKind::subgoalOf);
    EXPECT_EQ(subgoal.description, QStringLiteral("A goal nested under this one"));
    // Compared with the goal kind's own icon and not with a number, so the relationship table has
    // to follow the entity table.
    EXPECT_EQ(subgoal.icon, entityKindIcon(u"goal"));
    EXPECT_EQ(subgoal.color, QColor::fromRgb(0xFF7A8560));
    // The fallback row carries the icon and the neutral colour that an unknown entity kind gets.
    const RelationshipKindInfo linked = relationshipKindInfo(RelationshipKind::linked);
    EXPECT_EQ(linked.label, QStringLiteral("Linked"));
    EXPECT_EQ(linked.description, QStringLiteral("Connected in your workspace"));
    EXPECT_EQ(linked.icon, char32_t(0xF85A));
    EXPECT_EQ(linked.color, QColor::fromRgb(0xFF7E746C));
    // Every kind has its row.
    for (const auto &entry : models::EnumTraits<RelationshipKind>::entries)
        EXPECT_EQ(relationshipKindInfo(entry.value).kind, entry.value) << entry.name;
}

TEST(KindPresentation, OutlinesSitOnTheirCornersAndAreMadeOncePerSize)
{
    // Outlines are centred on the origin with y pointing down, so a top of -10 at size 10 is a
    // corner one full size above the centre.
    const QRectF hexagon = nodeShapePath(NodeShape::hexagon, 10).boundingRect();
    EXPECT_NEAR(hexagon.top(), -10, 1e-9) << "the first corner straight up";
    EXPECT_NEAR(hexagon.bottom(), 10, 1e-9);
    // The size is a nominal radius and not the edge of the box: the triangle reaches 0.95 of it to
    // the left and 0.62 of it downwards.
    const QRectF triangle = nodeShapePath(NodeShape::triangle, 10).boundingRect();
    EXPECT_NEAR(triangle.left(), -9.5, 1e-9);
    EXPECT_NEAR(triangle.bottom(), 6.2, 1e-9);
    const QRectF calendar = nodeShapePath(NodeShape::calendar, 10).boundingRect();
    EXPECT_NEAR(calendar.top(), -9.4, 1e-9) << "the binder tabs";
    EXPECT_NEAR(calendar.right(), 8.4, 1e-9);
    const QRectF capsule = nodeShapePath(NodeShape::unknown, 10).boundingRect();
    EXPECT_NEAR(capsule.width(), 19, 1e-9);
    EXPECT_NEAR(capsule.height(), 10.5, 1e-9);
    // Equal addresses mean that both calls return a reference to one stored path. Returning the
    // path by value would break this line.
    EXPECT_EQ(&nodeShapePath(NodeShape::diamond, 7), &nodeShapePath(NodeShape::diamond, 7));

    // A filled ring is a dot inside a ring: the centre and the rim are painted, the gap between not.
    QImage image(40, 40, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so without the fill the alpha checks could read
    // leftovers.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        // At size 16 the ring lies 0.89 * 16 = 14.24 from the centre, so x = 34 falls on its
        // stroke, x = 31 in the gap and x = 20 in the dot.
        drawNodeShape(painter, QPointF(20, 20), NodeShape::ring, ShapePaint{Qt::black}, 16);
    }
    EXPECT_GT(qAlpha(image.pixel(20, 20)), 200);
    EXPECT_GT(qAlpha(image.pixel(20 + 14, 20)), 200) << "the ring at 0.89 of the size";
    EXPECT_EQ(qAlpha(image.pixel(20 + 11, 20)), 0) << "between the dot and the ring";
}

} // namespace
