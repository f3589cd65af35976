#pragma once
// "Next occurrences" of a recurring event, on a surface for reading: its title, then the series'
// next six occurrences over the coming 365 days, each an icon and its date and time; a
// placeholder while they load and the failure's own text, never a banner.

#include "app/features/calendar/state/calendar_events.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QWidget>

class QVBoxLayout;

namespace theme {
class TextLabel;
}

namespace calendar {

class NextOccurrencesList final : public QWidget {
public:
    NextOccurrencesList(toolkit::state::Container &container, models::GoogleCalendarEvent event,
                        QWidget *parent = nullptr);
    ~NextOccurrencesList() override;

    // The lines shown under the title: the occurrences, or the one text standing for them.
    [[nodiscard]] QStringList shownLines() const;
    [[nodiscard]] bool isLoading() const { return m_loading; }

private:
    void show(const toolkit::state::AsyncValue<QList<models::GoogleCalendarEvent>> &value);
    void clearBody();

    models::GoogleCalendarEvent m_event;
    QVBoxLayout *m_body = nullptr;
    QStringList m_lines;
    bool m_loading = true;
    toolkit::state::Watch m_watch; // last
};

// Opens the surface over `context`; completes when it closes.
QCoro::Task<> showNextOccurrences(QWidget *context, toolkit::state::Container &container,
                                  models::GoogleCalendarEvent event);

} // namespace calendar
