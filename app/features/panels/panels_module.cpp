/*
 * Joins the panels to the rest of the app: it puts the assistant toggle into navigation, fills in
 * the navigator's open and close actions, and makes the widgets the shell places. Opening and
 * closing the assistant goes through the layout coordinator, and onPanelLayout() reports its
 * changes.
 */
#include "app/features/panels/panels_module.h"

#include "app/components/entities/state/entity_navigator.h"
#include "app/features/assistant/assistant_module.h"
#include "app/features/navigation/navigation_module.h"
#include "app/features/panels/state/panel_actions.h"
#include "app/features/panels/state/panel_units.h"
#include "app/features/panels/ui/assistant_content_host.h"
#include "app/features/panels/ui/assistant_dock.h"
#include "app/features/panels/ui/assistant_toggle_button.h"
#include "app/features/panels/ui/detail_panel_frame.h"
#include "app/features/panels/ui/open_note.h"
#include "app/features/panels/ui/window_width_reporter.h"
#include "toolkit/state/watch.h"

namespace panels {

void registerModule()
{
    navigation::setAssistantPanelToggle(
        [](toolkit::state::Container &container) { toggleAssistantPanel(container); });
}

void addPanelNavigation(toolkit::state::Container &container, entities::EntityNavigator &navigator)
{
    toolkit::state::Container *state = &container;
    // `push` is copied now, so it has to be set on the navigator before this call. Whether the
    // panel fits is asked at each opening: task "42" goes to the panel or to "/tasks/42", and
    // nowhere when there is no `push` either.
    navigator.openTask = [state, push = navigator.push](const QString &taskId) {
        if (canShowDetailPanel(*state))
            openTaskInDetailPanel(*state, taskId);
        else if (push)
            push(QStringLiteral("/tasks/") + taskId);
    };
    navigator.openNote = [state](const QString &noteId) { openNote(*state, noteId); };
    navigator.closeAssistant = [state] { closeAssistantPanel(*state); };
}

void openAssistantPanel(toolkit::state::Container &container)
{
    (void)container.read(panelLayoutCoordinatorProvider);
    container.notifier(panelLayoutCoordinatorProvider).openAssistant();
}

void closeAssistantPanel(toolkit::state::Container &container)
{
    (void)container.read(panelLayoutCoordinatorProvider);
    container.notifier(panelLayoutCoordinatorProvider).closeAssistant();
}

// The callback belongs to `watch`, so what it captures has to live as long as that does.
void onPanelLayout(toolkit::state::Watch &watch, std::function<void(const models::PanelLayout &)> changed)
{
    watch.on(panelLayoutCoordinatorProvider, std::move(changed));
}

DetailPanelFrame *makeDetailPanelFrame(toolkit::state::Container &container, QWidget *page)
{
    return new DetailPanelFrame(container, page);
}

AssistantDock *makeAssistantDock(toolkit::state::Container &container, QWidget *parent)
{
    return new AssistantDock(container, parent);
}

AssistantToggleButton *makeAssistantToggle(toolkit::state::Container &container, QWidget *parent)
{
    return new AssistantToggleButton(container, parent);
}

// Callers may see these classes only as forward declarations, which do not convert to QWidget; the
// full types are known here.
QWidget *widgetOf(DetailPanelFrame *frame)
{
    return frame;
}

QWidget *widgetOf(AssistantDock *dock)
{
    return dock;
}

QWidget *widgetOf(AssistantToggleButton *toggle)
{
    return toggle;
}

QWidget *makeAssistantSheetChat(toolkit::state::Container &container, std::function<void()> close)
{
    // `false` means not docked, and the two route callbacks stay empty. No parent is given, so the
    // caller has to place or delete the widget.
    return new AssistantContentHost(container, AssistantContentInputs{false, std::move(close)});
}

void hideChatHistory(QWidget *chat)
{
    // Another kind of widget, or null, is left alone.
    if (auto *host = dynamic_cast<AssistantContentHost *>(chat))
        host->setShowHistory(false);
}

void reportWindowWidth(toolkit::state::Container &container, QWidget *view)
{
    // Nothing here remembers the reporter, so a second call for the same view makes a second one.
    new WindowWidthReporter(container, view);
}

} // namespace panels
