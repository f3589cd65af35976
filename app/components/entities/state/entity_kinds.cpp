#include "app/components/entities/state/entity_kinds.h"

#include <array>

namespace entities {
namespace {

struct KindRow {
    const char *kind;
    const char *label;
    char32_t icon;
    QRgb color; // 0: the colour of an unknown kind
};

constexpr QRgb kOtherKindColor = 0xFF7E746C;
constexpr char32_t kOtherKindIcon = 0xF85A;

constexpr std::array<KindRow, 12> kKinds{{
    {"task", "Task", 0xF634, 0xFF046F84},
    {"note", "Note", 0xEFAE, 0xFFCD6F03},
    {"person", "Person", 0xF006C, 0xFF9B8369},
    {"organization", "Organization", 0xEF0B, 0xFF54784A},
    {"project", "Project", 0xF091, 0xFF8B5FAC},
    {"area", "Area", 0xEF37, 0xFF179698},
    {"goal", "Goal", 0xF07B, 0xFF9A5D00},
    {"habit", "Habit", 0xF00F7, 0xFF5E87D2},
    {"tag", "Tag", 0xF83C, 0},
    {"section", "Section", 0xF48F, 0},
    {"date", "Date", 0xF5FE, 0xFF766166},
    {"unfiled", "Filed nowhere", 0xF126, 0},
}};

const KindRow *rowOf(QStringView kind)
{
    for (const KindRow &row : kKinds)
        if (kind == QLatin1String(row.kind))
            return &row;
    return nullptr;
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

char32_t entityKindIcon(QStringView kind)
{
    const KindRow *row = rowOf(kind);
    return row ? row->icon : kOtherKindIcon;
}

bool entityKindIconMirrors(QStringView kind)
{
    return kind == QLatin1String("tag");
}

} // namespace entities
