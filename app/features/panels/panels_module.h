#pragma once
// The panels feature's one entry: the assistant panel's toggle behind the navigation's
// destinations. What the shell builds of the panels: the detail panel frame round the page, the
// assistant dock, its toggle and the chat of the assistant sheet, and the width report; the
// stored panel widths (the graph's side panel reads graphPanelWidthProvider from here).

#include "app/features/panels/state/panel_units.h"

#include <functional>

class QString;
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

// What the assistant panel's content is given: in the side panel (docked) or in the sheet.
struct AssistantContentInputs {
    bool docked = true;
    std::function<void()> close; // closes the assistant
    // Opens a route over the current screen, and the route shown now.
    std::function<void(const QString &route)> openRoute;
    std::function<QString()> routeLocation;
};
// The content made, with its history switch (the history belongs to each presentation).
struct AssistantContent {
    QWidget *widget = nullptr;
    std::function<bool()> showsHistory;
    std::function<void(bool show)> setShowHistory;
};
using AssistantContentBuilder =
    std::function<AssistantContent(toolkit::state::Container &, AssistantContentInputs)>;
// The shell sets the assistant's content once at start-up; until then the panel shows a
// placeholder.
void setAssistantContentBuilder(AssistantContentBuilder builder);

// The chat of the sheet; `close` closes the assistant.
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
