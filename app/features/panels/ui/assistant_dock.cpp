/*
 * Builds, feeds and drops the resizable assistant panel as the panel layout changes. A layout
 * notification runs apply(), which drops the panel when the assistant does not fit, passes new
 * inputs to an existing panel, or builds one inside an EscapeToClose wrapper. m_showHistory
 * carries the history switch across the time without content; while content exists, showsHistory()
 * asks it instead, because the content can switch by itself.
 */
#include "app/features/panels/ui/assistant_dock.h"

#include "app/components/structure/ui/escape_to_close.h"
#include "app/features/assistant/assistant_module.h"
#include "app/features/panels/state/panel_units.h"
#include "app/features/panels/ui/assistant_chat_placeholder.h"
#include "app/features/panels/ui/assistant_content_host.h"
#include "app/features/panels/ui/resizable_side_panel.h"

#include <QHBoxLayout>

namespace panels {

AssistantDock::AssistantDock(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("assistantDock"));
    // As wide as the panel, but it never holds the window wider: a narrowed window may squeeze
    // it for the one frame before the layout hears of the new width and takes it away.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_watch.on(panelLayoutCoordinatorProvider, [this](const PanelLayout &) { apply(); });
}

AssistantDock::~AssistantDock()
{
    m_watch.clear();
}

AssistantContentHost *AssistantDock::host() const
{
    return m_panel ? dynamic_cast<AssistantContentHost *>(m_panel->content()) : nullptr;
}

AssistantChatPlaceholder *AssistantDock::chatView() const
{
    AssistantContentHost *held = host();
    return held ? dynamic_cast<AssistantChatPlaceholder *>(held->content()) : nullptr;
}

bool AssistantDock::showsHistory() const
{
    // The placeholder's toggleHistory action changes its view without telling the dock, so
    // m_showHistory may lag behind and counts only while there is no host.
    AssistantContentHost *held = host();
    return held ? held->showsHistory() : m_showHistory;
}

QSize AssistantDock::sizeHint() const
{
    return m_escape ? m_escape->sizeHint() : QSize(0, 0);
}

QSize AssistantDock::minimumSizeHint() const
{
    // QWidget would otherwise answer with the layout's minimum, and the panel would keep the
    // window from narrowing.
    return {0, 0};
}

void AssistantDock::apply()
{
    const PanelLayout panels = m_container.read(panelLayoutCoordinatorProvider);
    if (!panels.assistantFits) {
        // Read before the delete, which takes the content with it; the next content built starts
        // from this value.
        m_showHistory = showsHistory();
        delete m_escape.data();
        updateGeometry();
        return;
    }
    ResizableSidePanel::Inputs inputs;
    inputs.width = panels.assistantWidth;
    inputs.visible = panels.assistantShown;
    inputs.label = QStringLiteral("Resize chat panel");
    toolkit::state::Container *container = &m_container;
    const double maxWidth = panels.assistantMaxWidth;
    // The maximum is captured by value, but apply() hands over a new function each time, so a drag
    // is passed on with the latest one.
    inputs.onWidthChanged = [container, maxWidth](double proposed) {
        container->notifier(aiChatWidthProvider).setWidth(proposed, maxWidth);
    };
    if (m_panel) {
        // An existing panel only gets new inputs, so its chat view survives closing and resizing.
        m_panel->setInputs(std::move(inputs));
        return;
    }
    m_panel = new ResizableSidePanel(std::move(inputs), [this]() -> QWidget * {
        auto *chat = new AssistantContentHost(m_container, AssistantContentInputs{true, [this] { close(); }});
        chat->setShowHistory(m_showHistory);
        return chat;
    });
    m_panel->setObjectName(QStringLiteral("assistantPanel"));
    m_escape = new structure::EscapeToClose(
        [this] {
            if (showsHistory())
                toggleHistory();
            else
                close();
        },
        m_panel, this);
    m_escape->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    layout()->addWidget(m_escape);
    updateGeometry();
}

void AssistantDock::close()
{
    // The content outlives closing, so the list is left first; otherwise the panel would open on
    // it next time.
    setShowHistory(false);
    (void)m_container.read(panelLayoutCoordinatorProvider);
    m_container.notifier(panelLayoutCoordinatorProvider).closeAssistant();
}

void AssistantDock::toggleHistory()
{
    setShowHistory(!showsHistory());
}

void AssistantDock::setShowHistory(bool show)
{
    m_showHistory = show;
    if (AssistantContentHost *held = host())
        held->setShowHistory(show);
}

} // namespace panels
