#pragma once
// The editors' unsaved drafts, each a map from the edited item's key to its draft, living only
// as long as the program runs. Declared together until the goal and habit features exist to
// hold their own (the quick add and the saved filters keep their own).

#include "app/components/overlay/state/draft_map_notifier.h"
#include "app/models/view_state_values.h"

namespace overlay {

class GoalEditorDrafts final : public DraftMapNotifier<models::FormDraftSnapshot> {};
class HabitEditorDrafts final : public DraftMapNotifier<models::HabitDraft> {};

// Keyed by the goal's id, "new" for a new goal.
extern const toolkit::state::NotifierUnit<GoalEditorDrafts> goalEditorDraftsProvider;
// Keyed by the habit's id, "new" for a new habit.
extern const toolkit::state::NotifierUnit<HabitEditorDrafts> habitEditorDraftsProvider;

} // namespace overlay
