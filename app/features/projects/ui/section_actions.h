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

} // namespace projects
