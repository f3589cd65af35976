#include "app/components/entities/state/entity_kinds.h"

#include <array>

namespace entities {
namespace {

struct KindRow {
    const char *kind;
    const char *label;
    const char *plural;
    char32_t icon;
    QRgb color; // 0: the colour of an unknown kind
};

constexpr QRgb kOtherKindColor = 0xFF7E746C;
constexpr char32_t kOtherKindIcon = 0xF85A;

constexpr std::array<KindRow, 12> kKinds{{
    {"task", "Task", "Tasks", 0xF634, 0xFF046F84},
    {"note", "Note", "Notes", 0xEFAE, 0xFFCD6F03},
    {"person", "Person", "People", 0xF006C, 0xFF9B8369},
    {"organization", "Organization", "Organizations", 0xEF0B, 0xFF54784A},
    {"project", "Project", "Projects", 0xF091, 0xFF8B5FAC},
    {"area", "Area", "Areas", 0xEF37, 0xFF179698},
    {"goal", "Goal", "Goals", 0xF07B, 0xFF9A5D00},
    {"habit", "Habit", "Habits", 0xF00F7, 0xFF5E87D2},
    {"tag", "Tag", "Tags", 0xF83C, 0},
    {"section", "Section", "Sections", 0xF48F, 0},
    {"date", "Date", "Dates", 0xF5FE, 0xFF766166},
    {"unfiled", "Filed nowhere", "Filed nowhere", 0xF126, 0},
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

QString entityKindPluralLabel(QStringView kind)
{
    const KindRow *row = rowOf(kind);
    return row ? QString::fromLatin1(row->plural) : QStringLiteral("Other");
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
