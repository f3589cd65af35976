#pragma once
// What a capture bar keeps when it closes without adding, keyed by where it was opened
// (area, project and section ids joined by "|"), in memory only.

#include "app/components/overlay/state/draft_map_notifier.h"
#include "app/features/quick_add/core/capture_rules.h"
#include "app/models/enums/quick_add_item_type.h"
#include "app/components/mention_text/state/mention_markup.h"
#include "app/models/task_changes.h"

namespace quick_add {

using models::QuickAddItemType;

struct ComposerDraft {
    QuickAddItemType itemType = QuickAddItemType::task;
    QString title;
    QString description;
    QList<mention_text::MentionSpan> titleMentions;
    QList<mention_text::MentionSpan> descriptionMentions;
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    std::optional<QString> sectionId;
    QuickAddDateSlot dateSlot;
    std::optional<qint64> durationMinutes;
    QList<qint64> reminderOffsets;
    std::optional<SetRecurrenceRequest> recurrence;
    TaskPriority priority = TaskPriority::none;
    std::optional<LocalDate> deadline;
    std::optional<QString> goalId;
    QList<QString> tagIds;
    TokenTypeSet dismissedTokenTypes;
    bool recurrenceFromParse = false;
    bool priorityFromParse = false;
    bool deadlineFromParse = false;

    friend bool operator==(const ComposerDraft &, const ComposerDraft &) = default;
};

class ComposerDrafts final : public overlay::DraftMapNotifier<ComposerDraft> {};

// Declared without a printed name; reset with the other user data at sign-in and sign-out.
extern const toolkit::state::NotifierUnit<ComposerDrafts> composerDraftStore;

} // namespace quick_add
