#pragma once
// The panels feature's one entry: the assistant panel's toggle behind the navigation's
// destinations. What the shell builds of the panels: the detail panel frame round the page, the
// assistant dock, its toggle and the chat of the assistant sheet, and the width report; the
// stored panel widths (the graph's side panel reads graphPanelWidthProvider from here).

#include "app/features/panels/state/panel_units.h"

#include <functional>

class QWidget;

namespace entities {
struct EntityNavigator;
}
namespace models {
struct PanelLayout;
}
namespace toolkit::state {
class Container;
class Watch;
}

namespace panels {

class AssistantDock;
class AssistantToggleButton;
class DetailPanelFrame;

// Called once at start-up; calling it again changes nothing.
void registerModule();

// Tasks and notes open beside the page while the detail panel fits there (a task on its page
// through `navigator.push` otherwise); closing the assistant closes its panel.
void addPanelNavigation(toolkit::state::Container &container, entities::EntityNavigator &navigator);

void openAssistantPanel(toolkit::state::Container &container);
void closeAssistantPanel(toolkit::state::Container &container);
void onPanelLayout(toolkit::state::Watch &watch, std::function<void(const models::PanelLayout &)> changed);

[[nodiscard]] DetailPanelFrame *makeDetailPanelFrame(toolkit::state::Container &container, QWidget *page);
[[nodiscard]] AssistantDock *makeAssistantDock(toolkit::state::Container &container, QWidget *parent);
[[nodiscard]] AssistantToggleButton *makeAssistantToggle(toolkit::state::Container &container,
                                                         QWidget *parent);
[[nodiscard]] QWidget *widgetOf(DetailPanelFrame *frame);
[[nodiscard]] QWidget *widgetOf(AssistantDock *dock);
[[nodiscard]] QWidget *widgetOf(AssistantToggleButton *toggle);

// The chat's place until the chat is built, as in the side panel; `close` closes the assistant.
[[nodiscard]] QWidget *makeAssistantSheetChat(toolkit::state::Container &container,
                                              std::function<void()> close);
// Back to the conversation from its history.
void hideChatHistory(QWidget *chat);

// The panel layout follows `view`'s width, once per frame.
void reportWindowWidth(toolkit::state::Container &container, QWidget *view);

} // namespace panels

// ---- what the features above may use of this one -------------------------------------
#include "app/features/panels/state/detail_panel_content.h"
#include "app/features/panels/state/panel_actions.h"
#include "app/features/panels/state/panel_units.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/panels/ui/detail_content_view.h"
#include "app/features/panels/ui/open_note.h"
#endif
