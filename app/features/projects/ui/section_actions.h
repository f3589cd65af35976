#pragma once
// Deleting a section from its header or column menu: a confirmation when it holds tasks, then
// "Section "…" deleted" with Undo for 6 seconds. Undo creates the section again under its id,
// puts its tasks back into it and restores the order of the project's sections.

#include "app/models/section.h"
#include "toolkit/state/container.h"

#include <QCoroTask>

#include <chrono>

class QWidget;

namespace projects {

inline constexpr std::chrono::milliseconds kSectionUndoFor{6000};

// Whether the section was deleted; a refusal shows the failure toast.
QCoro::Task<bool> confirmDeleteSection(QWidget *context, toolkit::state::Container &container,
                                       models::Section section);

// Folds or unfolds the section at once; a refusal puts it back and shows the failure toast.
void toggleSectionCollapsedWithToast(toolkit::state::Container &container, const QString &sectionId);
// Renames the section to the trimmed text; nothing when that is empty or the name it has. A
// refusal puts the old name back and shows the failure toast.
void renameSectionWithToast(toolkit::state::Container &container, const models::Section &section,
                            const QString &typed);

// Adds a section named by the trimmed text at the end of the project, without waiting for the
// server; nothing for a blank name. A failure shows the failure toast whose Retry adds it again
// (the row or dialog it was typed in has gone by then).
void createSectionWithRetry(toolkit::state::Container &container, const QString &projectId, const QString &typed);

} // namespace projects
