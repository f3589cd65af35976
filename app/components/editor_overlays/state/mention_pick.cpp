/*
 * Builds a mention from a search hit's fields; a title that is present but empty still wins over
 * the name.
 */
#include "app/components/editor_overlays/state/mention_pick.h"

#include "app/core/services/mention_text.h"

namespace editor_overlays {

MentionPick mentionPickOf(const QString &id, const QString &type, const std::optional<QString> &title,
                          const QString &name)
{
    return {id, type, services::mentionPlainText(title.value_or(name)), models::MentionTriggerType::at};
}

} // namespace editor_overlays
