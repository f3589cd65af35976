/*
 * Turns the attributes of one text run into the chip drawn for it, with its label, colour and
 * description. The first attribute whose value is an object wins, and a value of another kind
 * falls through to the next test. Absent members get fallback words for display only.
 */
#include "app/features/editor/ui/block_chips.h"

#include "app/components/entities/state/entity_kinds.h"
#include "app/components/pickers/state/swatch_palette.h"
#include "app/components/theme/ui/app_colors.h"

namespace editor {

using toolkit::json::Json;

namespace {

// Gives an empty string when the value is no object, lacks the key or holds something other than a
// string, so callers cannot tell an absent member from an empty one.
QString textMember(const Json &object, const char *key)
{
    const Json *value = object.is_object() ? toolkit::json::member(object, key) : nullptr;
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
}

QString objectText(const Json &object, const char *key, const char *fallback)
{
    const QString text = textMember(object, key);
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

} // namespace

// A token run's chip, in the order mention, tag, priority; none for other runs (a link is drawn
// by its format).
std::optional<InlineChip> decorateTextRun(const Json &a, int offset, const theme::AppColors &colors)
{
    using Chip = InlineChip;
    if (const Json *mention = toolkit::json::member(a, "mention"); mention && mention->is_object()) {
        const QString name = objectText(*mention, "name", "unknown");
        const QString type = objectText(*mention, "type", "person");
        // The span keeps the members as stored, without the fallbacks: a mention without a type is
        // drawn as "person", but its span has an empty entityType.
        mention_text::MentionSpan span;
        span.entityId = textMember(*mention, "id");
        span.entityType = textMember(*mention, "type");
        span.title = textMember(*mention, "name");
        return Chip{offset, QLatin1Char('@') + mention_text::stripUnpairedSurrogates(name),
                    entities::entityKindColor(type), type + QStringLiteral(": ") + name, true, span};
    }
    if (const Json *tag = toolkit::json::member(a, "tag"); tag && tag->is_object()) {
        const QString name = objectText(*tag, "name", "unknown");
        return Chip{offset, QLatin1Char('#') + mention_text::stripUnpairedSurrogates(name),
                    pickers::itemColorOrDefault(textMember(*tag, "color")), QStringLiteral("Tag: ") + name, false,
                    std::nullopt};
    }
    if (const Json *priority = toolkit::json::member(a, "priority"); priority && priority->is_object()) {
        const QString value = textMember(*priority, "priority");
        // The description speaks the stored word even when it is not a known one: "High" gives the
        // label "! None" in the subtle colour and the description "Priority: High", while "high"
        // gives "! High" and "Priority: high".
        const QString stored = value.isEmpty() ? QStringLiteral("none") : value;
        // Exactly the lower-case words; "High" is no priority.
        const QColor color = value == QLatin1String("high")     ? colors.priorityHigh
                             : value == QLatin1String("medium") ? colors.priorityMedium
                             : value == QLatin1String("low")    ? colors.priorityLow
                                                                : colors.textSubtle;
        const bool known = value == QLatin1String("high") || value == QLatin1String("medium") || value == QLatin1String("low");
        const QString label = known ? value.left(1).toUpper() + value.mid(1) : QStringLiteral("None");
        return Chip{offset, QStringLiteral("! ") + label, color, QStringLiteral("Priority: ") + stored, false,
                    std::nullopt};
    }
    return std::nullopt;
}

} // namespace editor
