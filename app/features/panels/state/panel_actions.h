#pragma once
// The operations other screens call on the panels: open a task or a note in the detail panel,
// and the gate every entry point of the assistant panel goes through.

#include "app/features/panels/state/panel_units.h"

namespace panels {

// Shows the panel (which may push the assistant panel out), then puts the item into it.
void openTaskInDetailPanel(toolkit::state::Container &container, const QString &taskId);
void openNoteInDetailPanel(toolkit::state::Container &container, const QString &noteId);
// Shows the detail side panel with today's daily note.
void openDailyNoteInDetailPanel(toolkit::state::Container &container);

inline const QString kAssistantOffMessage = QStringLiteral("The AI assistant is off. Turn it on in Settings.");

// The coordinator while the assistant is switched on; otherwise none, after telling the user.
[[nodiscard]] PanelLayoutCoordinator *assistantPanelGate(toolkit::state::Container &container);
// Through the gate: opens the assistant panel when closed, else closes it.
void toggleAssistantPanel(toolkit::state::Container &container);

} // namespace panels
