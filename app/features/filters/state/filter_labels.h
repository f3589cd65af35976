#pragma once
// The words a saved filter's conditions are shown with: the chips of the editor and the one-line
// summary under a filter's name.

#include "app/models/pinned_filter.h"

#include <QString>

namespace filters {

// The item types the editor offers, and the two a stored filter may still name.
inline const QString kTaskType = QStringLiteral("task");
inline const QString kNoteType = QStringLiteral("note");

[[nodiscard]] QString presetLabel(models::DueDatePreset preset);
[[nodiscard]] QString statusLabel(models::CompletionStatus status);
// "Tasks", "Notes", "People", "Organizations"; an unknown wire value reads as a task.
[[nodiscard]] QString entityTypeLabel(const QString &wire);

// The parts in their order joined with ", ": item types, areas, projects, tags, priorities,
// the preset, a custom range, a status other than active, the quoted text; "No filters" for none.
[[nodiscard]] QString describeFilterCriteria(const models::FilterCriteria &criteria);

// Which lists a filter's page shows: each when the item types are empty or name it.
[[nodiscard]] bool showsTasks(const models::FilterCriteria &criteria);
[[nodiscard]] bool showsNotes(const models::FilterCriteria &criteria);
// "filter_" and the id: the list's view choices, selection and drops.
[[nodiscard]] QString filterListKey(const QString &filterId);
// The summary; when it says no more than the name (case and surrounding spaces aside), the count
// with its noun, or "Nothing matches".
[[nodiscard]] QString filterSubtitle(const models::PinnedFilter &filter, int count);

} // namespace filters
