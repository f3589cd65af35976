#pragma once
// What a search hit chosen in the editor's mention popup becomes: the mention the editor puts in
// place of the typed at sign and query.

#include "app/models/enums/mention_trigger_type.h"

#include <QString>

#include <optional>

namespace editor_overlays {

struct MentionPick {
    QString id;
    QString type;
    QString name; // the plain display text, mention links as their text
    models::MentionTriggerType triggerType = models::MentionTriggerType::at;

    friend bool operator==(const MentionPick &, const MentionPick &) = default;
};

// Named by the hit's title, or by its name when it has none.
[[nodiscard]] MentionPick mentionPickOf(const QString &id, const QString &type, const std::optional<QString> &title,
                                        const QString &name);

} // namespace editor_overlays
