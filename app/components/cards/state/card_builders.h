#pragma once
// The eight content builders of entity cards: task and note cards from their records; person,
// project, area, event and goal cards from the item's JSON map as the assistant's tool returned
// it; the generic card from an entity reference. No input makes a builder fail: absent, empty or
// unreadable fields fall back to the texts and colours of each kind.

#include "app/components/cards/state/entity_card.h"
#include "app/components/theme/state/palette.h"
#include "app/models/enums/chat_result_card.h"
#include "app/models/note.h"
#include "app/models/task.h"
#include "toolkit/json/json.h"
#include "toolkit/time/timestamp.h"

namespace cards {

using toolkit::json::Json;
using toolkit::time::Timestamp;

// What a card is built against: the palette in force and the present moment.
struct CardContext {
    theme::AppColors colors;
    Timestamp now;
};

// A fact of a generic item, with the kind that picks its icon.
struct EntityFact {
    models::ChatResultCard kind;
    QString text;
    friend bool operator==(const EntityFact &, const EntityFact &) = default;
};

// A result item of any other kind, as the result list reads it.
struct ChatEntityRef {
    QString kind;
    QString title;
    std::optional<QString> id;
    std::optional<QString> subtitle;
    std::optional<QString> colorText;
    QList<EntityFact> facts;
    friend bool operator==(const ChatEntityRef &, const ChatEntityRef &) = default;
};

// `registryKind` is the entity type of the result's registry entry (may be empty: the item's own
// "entity_type" then). None when the item has no title: such an item gets no row. Only strings
// count as texts here, trimmed and not empty.
[[nodiscard]] std::optional<ChatEntityRef> chatEntityRefOf(const Json &item, const QString &registryKind);

// A value that is text in the strict sense of the result readers: a string whose trimmed form is
// not empty, and then that trimmed form.
[[nodiscard]] std::optional<QString> textValueOf(const Json *value);

// A key as words: split at "_", empty parts dropped, "avg", "pct" and "num" spelled out, a
// leading "is" dropped when more follows, the first letter upper-cased ("is_overdue" reads
// "Overdue"; a key of no parts stays as it is).
[[nodiscard]] QString humanizeKey(const QString &key);

// "13%" for 0.125: the fraction as a whole percent, halves away from zero.
[[nodiscard]] QString progressPercentText(double fraction);

// The priority pill: "HIGH", "MED", "LOW", or an empty label for none, in the priority's colour
// or the second muted colour.
[[nodiscard]] PriorityBadge priorityBadgeOf(models::TaskPriority priority, const theme::AppColors &colors);

[[nodiscard]] EntityCard taskEntityCard(const models::Task &task, const CardContext &context);
[[nodiscard]] EntityCard noteEntityCard(const models::Note &note, const CardContext &context);
[[nodiscard]] EntityCard personEntityCard(const Json &item, const CardContext &context);
[[nodiscard]] EntityCard projectEntityCard(const Json &item, const CardContext &context);
[[nodiscard]] EntityCard areaEntityCard(const Json &item, const CardContext &context);
[[nodiscard]] EntityCard eventEntityCard(const Json &item, const CardContext &context);
[[nodiscard]] EntityCard goalEntityCard(const Json &item, const CardContext &context);
[[nodiscard]] EntityCard genericEntityCard(const ChatEntityRef &ref, const CardContext &context);

// Initials of a name for the avatar: "?" without a part, the first character (a whole grapheme,
// accents and all) of one part, else of the first two; upper case.
[[nodiscard]] QString cardInitials(const QString &name);

} // namespace cards
