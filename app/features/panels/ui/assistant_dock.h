#pragma once
// The host of the assistant side panel at the right end of the window row. Nothing (a box of
// no size) while the assistant does not fit the window; the chat view is dropped then and a new
// one shows the held conversation once it fits again. Closed, the panel keeps its chat view.
// Escape inside leaves the list of earlier conversations first and closes the panel only from
// the conversation.

#include "app/features/panels/ui/resizable_side_panel.h"
#include "toolkit/state/state.h"

#include <QPointer>
#include <QWidget>

namespace structure {
class EscapeToClose;
}

namespace panels {

class AssistantChatPlaceholder;
class AssistantContentHost;

class AssistantDock final : public QWidget {
public:
    explicit AssistantDock(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~AssistantDock() override;

    [[nodiscard]] bool showsHistory() const;
    [[nodiscard]] ResizableSidePanel *panel() const { return m_panel; }
    // The content; null while the assistant does not fit (or before the panel first had room).
    [[nodiscard]] AssistantContentHost *host() const;
    // The placeholder content (none once the assistant set its own).
    [[nodiscard]] AssistantChatPlaceholder *chatView() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

private:
    void apply();
    void close();
    void toggleHistory();
    void setShowHistory(bool show);

    toolkit::state::Container &m_container;
    bool m_showHistory = false;
    QPointer<structure::EscapeToClose> m_escape;
    QPointer<ResizableSidePanel> m_panel;
    toolkit::state::Watch m_watch; // last: stops first
};

} // namespace panels
