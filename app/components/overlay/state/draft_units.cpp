#include "app/components/overlay/state/draft_units.h"

namespace overlay {

namespace ts = toolkit::state;

// Declared without a name, as the catalogue has them.
const ts::NotifierUnit<GoalEditorDrafts> goalEditorDraftsProvider(std::nullopt, ts::Life::Kept);
const ts::NotifierUnit<HabitEditorDrafts> habitEditorDraftsProvider(std::nullopt, ts::Life::Kept);

} // namespace overlay
