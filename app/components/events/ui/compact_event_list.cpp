/*
 * Shows a day's events as a column of tiles. setInputs stores the inputs and replaces every tile,
 * with compactEvents deciding which events appear and in what order. Neighbouring rows are then
 * linked for keyboard focus, and the widget's own visibility follows whether an event is left.
 */
#include "app/components/events/ui/compact_event_list.h"

#include "app/components/interaction/ui/focusable_list_row.h"

#include <QPointer>
#include <QVBoxLayout>

namespace events {

CompactEventList::CompactEventList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("compactEventList"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stays hidden until setInputs brings an event to show.
    setVisible(false);
}

void CompactEventList::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    rebuild();
}

QList<CompactEventTile *> CompactEventList::tiles() const
{
    return m_tiles;
}

void CompactEventList::rebuild()
{
    // Later: the tile whose menu choice led here is still running.
    for (CompactEventTile *tile : std::exchange(m_tiles, {})) {
        // Hidden at once, because the deletion waits for the event loop and the old tile would
        // otherwise show beside the new ones.
        tile->hide();
        tile->deleteLater();
    }
    const QList<GoogleCalendarEvent> shown = compactEvents(m_inputs.events, m_inputs.dismissed);
    for (const GoogleCalendarEvent &event : shown) {
        auto *tile = new CompactEventTile(event, m_inputs.noteByEvent.contains(event.id),
                                          m_inputs.actions, this);
        layout()->addWidget(tile);
        m_tiles.append(tile);
    }
    // Arrow keys move the focus along the rows.
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        interaction::FocusableListRow *row = m_tiles.at(i)->row();
        // The ends stay unlinked: of three rows, row 0 leads only to 1, row 1 to 0 and 2, row 2
        // only to 1.
        if (i > 0)
            row->setOnMovePrevious([to = QPointer(m_tiles.at(i - 1)->row())] {
                if (to)
                    to->setFocus(Qt::TabFocusReason);
            });
        if (i + 1 < m_tiles.size())
            row->setOnMoveNext([to = QPointer(m_tiles.at(i + 1)->row())] {
                if (to)
                    to->setFocus(Qt::TabFocusReason);
            });
    }
    // No events left: the list takes no room at all.
    setVisible(!shown.isEmpty());
}

} // namespace events
