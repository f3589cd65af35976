#pragma once
// The eight content builders of entity cards: task and note cards from their records; person,
// project, area, event and goal cards from the item's JSON map as the assistant's tool returned
// it; the generic card from an entity reference. No input makes a builder fail: absent, empty or
// unreadable fields fall back to the texts and colours of each kind.

#include "app/components/cards/state/entity_card.h"
#include "app/components/theme/state/palette.h"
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
enum class FactKind { relation, links, usage, archived };
struct EntityFact {
    FactKind kind;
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

// `registryKind` is the item kind of the result's registry entry (may be empty).
[[nodiscard]] ChatEntityRef chatEntityRefOf(const Json &item, const QString &registryKind);

[[nodiscard]] EntityCard taskEntityCard(const models::Task &task, const CardContext &context);
[[nodiscard]] EntityCard noteEntityCard(const models::Note &note, const CardContext &context);
[[nodiscard]] EntityCard personEntityCard(const Json &item, const CardContext &context);
[[nodiscard]] EntityCard projectEntityCard(const Json &item, const CardContext &context);
[[nodiscard]] EntityCard areaEntityCard(const Json &item, const CardContext &context);
[[nodiscard]] EntityCard eventEntityCard(const Json &item, const CardContext &context);
[[nodiscard]] EntityCard goalEntityCard(const Json &item, const CardContext &context);
[[nodiscard]] EntityCard genericEntityCard(const ChatEntityRef &ref, const CardContext &context);

// Initials of a name for the avatar: "?" without a part, one letter for one part, else the
// first letters of the first two; upper case.
[[nodiscard]] QString cardInitials(const QString &name);

} // namespace cards
