/*
 * Answers what an item's kind looks like by finding its row in one constant table, by wire name,
 * and returning a single column of it. The lookups differ mainly in what a kind without a row
 * gets: nothing, a fixed default or the kind's own words made readable. Node sizes, icon scales
 * and the icon's contrast colour are computed from their arguments alone. There is no mutable
 * state, so calls may come in any order.
 */
#include "app/components/entities/state/entity_kinds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace entities {
namespace {

using models::NodeShape;

struct KindRow {
    const char *kind;
    const char *label;
    const char *plural;
    char32_t icon;
    QRgb color; // 0: the colour of an unknown kind
    NodeShape shape;
};

constexpr QRgb kOtherKindColor = 0xFF7E746C;
constexpr char32_t kOtherKindIcon = 0xF85A;

// The row count is written out: a thirteenth row does not compile until it is raised, and a count
// above the rows given would add zeroed rows with null strings.
constexpr std::array<KindRow, 12> kKinds{{
    {"task", "Task", "Tasks", 0xE158, 0xFF046F84, NodeShape::roundedSquare},
    {"note", "Note", "Notes", 0xEFAE, 0xFFCD6F03, NodeShape::foldedPage},
    {"person", "Person", "People", 0xF006C, 0xFF9B8369, NodeShape::circle},
    {"organization", "Organization", "Organizations", 0xEF0B, 0xFF54784A, NodeShape::diamond},
    {"project", "Project", "Projects", 0xF091, 0xFF8B5FAC, NodeShape::hexagon},
    {"area", "Area", "Areas", 0xEF37, 0xFF179698, NodeShape::triangle},
    {"goal", "Goal", "Goals", 0xF07B, 0xFF9A5D00, NodeShape::pentagon},
    {"habit", "Habit", "Habits", 0xF00F7, 0xFF5E87D2, NodeShape::ring},
    {"tag", "Tag", "Tags", 0xF83C, 0, NodeShape::unknown},
    {"section", "Section", "Sections", 0xF48F, 0, NodeShape::unknown},
    {"date", "Date", "Dates", 0xF5FE, 0xFF766166, NodeShape::calendar},
    {"unfiled", "Filed nowhere", "Filed nowhere", 0xF126, 0, NodeShape::unknown},
}};

// The match is exact and case-sensitive, so "Task" finds nothing. The pointer leads into the
// constant table and stays valid for the whole run.
const KindRow *rowOf(QStringView kind)
{
    for (const KindRow &row : kKinds)
        if (kind == QLatin1String(row.kind))
            return &row;
    return nullptr;
}

// WCAG's relative luminance of an sRGB colour.
double luminance(const QColor &color)
{
    // Undoes the sRGB transfer curve for a channel in 0 to 1, because luminance is a weighted sum
    // of linear light. The weights add up to 1, so black gives 0 and white gives 1.
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF())
           + 0.0722 * channel(color.blueF());
}

double contrast(double a, double b)
{
    // The order of the arguments does not matter. Adding 0.05 keeps black from dividing by zero:
    // black against white is 1.05 / 0.05 = 21, and equal luminances give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace

QColor entityKindColor(QStringView kind)
{
    const KindRow *row = rowOf(kind);
    return QColor::fromRgb(row && row->color ? row->color : kOtherKindColor);
}

std::optional<QString> entityKindSingularLabel(QStringView kind)
{
    if (const KindRow *row = rowOf(kind))
        return QString::fromLatin1(row->label);
    return std::nullopt;
}

QString entityKindLabelOrFallback(QStringView kind)
{
    return entityKindSingularLabel(kind).value_or(humanizeKind(kind));
}

QString entityKindPluralLabel(QStringView kind)
{
    const KindRow *row = rowOf(kind);
    return row ? QString::fromLatin1(row->plural) : QStringLiteral("Other");
}

QString entityKindPluralOrFallback(QStringView kind)
{
    const KindRow *row = rowOf(kind);
    // An empty kind becomes "Items", because humanizeKind never returns an empty string.
    return row ? QString::fromLatin1(row->plural) : humanizeKind(kind) + QLatin1Char('s');
}

QString humanizeKind(QStringView kind)
{
    // Trimming comes after the replacement, so outer underscores vanish too: "_due_date_" becomes
    // " due date " and then "due date".
    QString words = kind.toString().replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
    // Also guards words[0] below, which needs at least one character.
    if (words.isEmpty())
        return QStringLiteral("Item");
    words[0] = words[0].toUpper();
    return words;
}

char32_t entityKindIcon(QStringView kind)
{
    const KindRow *row = rowOf(kind);
    return row ? row->icon : kOtherKindIcon;
}

char32_t entityKindIconForState(QStringView kind, bool isCompleted)
{
    return isCompleted ? kCompletedItemIcon : entityKindIcon(kind);
}

bool entityKindIconMirrors(QStringView kind)
{
    return kind == QLatin1String("tag");
}

NodeShape entityKindShape(QStringView kind)
{
    const KindRow *row = rowOf(kind);
    return row ? row->shape : NodeShape::unknown;
}

double nodeIconScale(NodeShape shape)
{
    switch (shape) {
    case NodeShape::circle:
    case NodeShape::roundedSquare:
        return 0.9;
    case NodeShape::ring:
    case NodeShape::calendar:
        return 0.62;
    case NodeShape::foldedPage:
        return 0.8;
    case NodeShape::hexagon:
        return 0.85;
    case NodeShape::pentagon:
        return 0.76;
    case NodeShape::triangle:
        return 0.48;
    case NodeShape::diamond:
        return 0.6;
    case NodeShape::unknown:
        break;
    }
    return 0.58;
}

double nodeIconScale(QStringView kind)
{
    return nodeIconScale(entityKindShape(kind));
}

double graphNodeRadius(int degree, int nodeCount, std::optional<double> groupWeight)
{
    // The square root lifts small groups: weight 0 gives 12, 0.25 gives 38 and 1 gives 64.
    // Clamping holds the radius in that range, and degree and node count play no part here.
    if (groupWeight)
        return 12 + 52 * std::sqrt(std::clamp(*groupWeight, 0.0, 1.0));
    // Degree 6 in a graph of 300 nodes gives 28 * 0.75 = 21. The smallest item node is 14 * 0.6 =
    // 8.4, the largest 36.
    const double base = degree <= 2 ? 14 : degree <= 5 ? 20 : degree <= 10 ? 28 : 36;
    const double crowding = nodeCount <= 200 ? 1 : nodeCount <= 500 ? 0.75 : 0.6;
    return base * crowding;
}

QColor contrastIconColor(const QColor &color)
{
    static const QColor dark = QColor::fromRgb(0xFF241F1B);
    const double l = luminance(color);
    // 1.0 is the luminance of white, so only the dark colour has to be measured.
    return contrast(l, luminance(dark)) >= contrast(l, 1.0) ? dark : QColor(Qt::white);
}

} // namespace entities
