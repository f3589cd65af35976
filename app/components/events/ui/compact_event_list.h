#pragma once
// The events of one day under its heading in the Next 7 Days view: one tile per event that is
// not dismissed for the day, in agenda order; nothing at all when none is left.

#include "app/components/events/ui/compact_event_tile.h"

#include <QHash>
#include <QSet>
#include <QWidget>

namespace events {

class CompactEventList final : public QWidget {
public:
    struct Inputs {
        QList<GoogleCalendarEvent> events;
        QSet<QString> dismissed;
        QHash<QString, QString> noteByEvent; // event id -> meeting-note id
        CompactEventActions actions;
    };

    explicit CompactEventList(QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] QList<CompactEventTile *> tiles() const;

private:
    void rebuild();

    Inputs m_inputs;
    QList<CompactEventTile *> m_tiles;
};

} // namespace events
