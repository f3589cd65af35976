#include "app/components/quick_find/state/entity_kinds.h"

#include <array>

namespace quick_find {
namespace {

enum class Tone { slate, accent, amber, green, priorityLow, priorityMedium, textMuted };

struct Kind {
    const char *wire;
    const char *label;
    char32_t icon;
    Tone tone;
};

constexpr std::array<Kind, 10> kKinds{{
    {"task", "Task", 0xE15A, Tone::accent},           // check_circle_outline
    {"note", "Note", 0xEFAE, Tone::slate},            // description
    {"person", "Person", 0xF006C, Tone::green},       // person
    {"organization", "Organization", 0xEF0B, Tone::slate}, // business
    {"project", "Project", 0xF091, Tone::amber},      // folder
    {"area", "Area", 0xF157, Tone::priorityLow},      // layers
    {"goal", "Goal", 0xF07B, Tone::priorityMedium},   // flag
    {"habit", "Habit", 0xE51F, Tone::green},          // repeat
    {"date", "Date", 0xF02F, Tone::slate},            // event
    {"tag", "Tag", 0xF83C, Tone::textMuted},          // label
}};

const Kind *find(const QString &kind)
{
    for (const Kind &k : kKinds) {
        if (kind == QLatin1String(k.wire))
            return &k;
    }
    return nullptr;
}

} // namespace

std::optional<QString> entityKindSingularLabel(const QString &kind)
{
    if (const Kind *k = find(kind))
        return QString::fromLatin1(k->label);
    return std::nullopt;
}

QString entityKindLabel(const QString &kind)
{
    return entityKindSingularLabel(kind).value_or(QStringLiteral("Link"));
}

QString entityKindShortLabel(const QString &kind)
{
    if (kind == QLatin1String("organization"))
        return QStringLiteral("Org");
    return entityKindLabel(kind);
}

char32_t entityKindIcon(const QString &kind)
{
    if (const Kind *k = find(kind))
        return k->icon;
    return 0xF85A; // link
}

QColor entityKindColor(const theme::AppColors &colors, const QString &kind)
{
    const Kind *k = find(kind);
    switch (k ? k->tone : Tone::textMuted) {
    case Tone::slate:
        return colors.slate;
    case Tone::accent:
        return colors.accent;
    case Tone::amber:
        return colors.amber;
    case Tone::green:
        return colors.green;
    case Tone::priorityLow:
        return colors.priorityLow;
    case Tone::priorityMedium:
        return colors.priorityMedium;
    case Tone::textMuted:
        break;
    }
    return colors.textMuted;
}

} // namespace quick_find
