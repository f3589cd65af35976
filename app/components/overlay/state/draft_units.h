#pragma once
// The editors' unsaved drafts, each a map from the edited item's key to its draft, living only
// as long as the program runs. Declared together until the goal, habit, quick-add and filter
// features exist to hold their own.

#include "app/components/overlay/state/draft_map_notifier.h"
#include "app/models/view_state_values.h"

namespace overlay {

// The new-task composer's title, keyed by its area, project and section ids joined with "|".
struct TaskComposerDraft {
    QString title;
    friend bool operator==(const TaskComposerDraft &, const TaskComposerDraft &) = default;
};

class GoalEditorDrafts final : public DraftMapNotifier<models::FormDraftSnapshot> {};
class HabitEditorDrafts final : public DraftMapNotifier<models::HabitDraft> {};
class TaskComposerDrafts final : public DraftMapNotifier<TaskComposerDraft> {};
class PinnedFilterDrafts final : public DraftMapNotifier<models::PinnedFilterDraft> {};

// Keyed by the goal's id, "new" for a new goal.
extern const toolkit::state::NotifierUnit<GoalEditorDrafts> goalEditorDraftsProvider;
// Keyed by the habit's id, "new" for a new habit.
extern const toolkit::state::NotifierUnit<HabitEditorDrafts> habitEditorDraftsProvider;
extern const toolkit::state::NotifierUnit<TaskComposerDrafts> taskComposerDraftsProvider;
// Keyed by the filter's id, empty for a new filter.
extern const toolkit::state::NotifierUnit<PinnedFilterDrafts> pinnedFilterDraftsProvider;

} // namespace overlay
