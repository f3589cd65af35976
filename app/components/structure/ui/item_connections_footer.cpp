/*
 * Holds at most one panel in a layout and hides itself whenever there is none, so the page's
 * layout gives it no room.
 */
#include "app/components/structure/ui/item_connections_footer.h"

#include <QVBoxLayout>

namespace structure {

ItemConnectionsFooter::ItemConnectionsFooter(QString kind, QString id, QWidget *parent)
    : QWidget(parent), m_kind(std::move(kind)), m_id(std::move(id))
{
    setObjectName(QStringLiteral("itemConnectionsFooter"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    hide();
}

void ItemConnectionsFooter::setPanel(QWidget *panel)
{
    delete m_panel;
    m_panel = panel;
    if (m_panel) {
        // The 24 px above the panel are added with the first one.
        m_layout->setContentsMargins(0, 24, 0, 0);
        m_layout->addWidget(m_panel);
    }
    setVisible(m_panel != nullptr);
}

} // namespace structure
