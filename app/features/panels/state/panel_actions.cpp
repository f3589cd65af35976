/*
 * Opens items in the detail panel and guards the way to the assistant panel. Each open function
 * first asks the coordinator for the panel, which may close the assistant, then sets the content;
 * request and content live in separate units, so both steps are needed. The toggle acts only on
 * the coordinator the gate hands out.
 */
#include "app/features/panels/state/panel_actions.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/features/assistant/assistant_module.h"
#include "app/features/panels/state/detail_panel_content.h"

namespace panels {

namespace ts = toolkit::state;

void openTaskInDetailPanel(ts::Container &container, const QString &taskId)
{
    showDetailPanel(container);
    container.notifier(detailPanelContentProvider).showTask(taskId);
}

void openNoteInDetailPanel(ts::Container &container, const QString &noteId)
{
    showDetailPanel(container);
    container.notifier(detailPanelContentProvider).showNote(noteId);
}

void openDailyNoteInDetailPanel(ts::Container &container)
{
    showDetailPanel(container);
    container.notifier(detailPanelContentProvider).clear();
}

PanelLayoutCoordinator *assistantPanelGate(ts::Container &container)
{
    if (container.read(assistant::aiEnabledProvider)) {
        (void)container.read(panelLayoutCoordinatorProvider);
        // The read above makes sure a layout has been computed before the pointer goes out. It
        // points at the container's own notifier, so the caller must not delete it.
        return &container.notifier(panelLayoutCoordinatorProvider);
    }
    feedback::showToast(container, kAssistantOffMessage, feedback::ToastTone::info);
    return nullptr;
}

void toggleAssistantPanel(ts::Container &container)
{
    if (PanelLayoutCoordinator *coordinator = assistantPanelGate(container))
        coordinator->toggleAssistant();
}

} // namespace panels
