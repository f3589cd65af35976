#pragma once
// The agenda under the month grid, painted: the day's header, its events, then its tasks, with
// dividers between rows; "Nothing scheduled" on a day with neither. A tap on a task opens it;
// an event row shows "Open in Google Calendar" while hovered, and a click elsewhere on it opens
// its menu at the row's centre (a secondary click: at the pointer).

#include "app/features/calendar/ui/agenda_task_rows.h"
#include "app/models/calendar.h"
#include "app/models/task.h"
#include "toolkit/time/local_date.h"

#include <QWidget>

#include <functional>

namespace calendar {

class DayAgenda final : public QWidget {
public:
    static constexpr int kHeaderHeight = 36;
    static constexpr int kRowHeight = 40;

    using EventMenu = std::function<void(const models::GoogleCalendarEvent &, const QPoint &globalAt)>;

    DayAgenda(std::function<void(const models::Task &)> openTask,
              std::function<void(const models::GoogleCalendarEvent &)> openEvent, QWidget *parent = nullptr);

    void setEventMenu(EventMenu menu) { m_eventMenu = std::move(menu); }
    // The shared task rows, placed under the events; without them the agenda paints its tasks.
    void setTaskRows(AgendaTaskRows rows);
    [[nodiscard]] QWidget *taskRows() const { return m_rows.widget; }

    void setDay(const toolkit::time::LocalDate &day);
    void setEvents(QList<models::GoogleCalendarEvent> events);
    void setTasks(QList<models::Task> tasks);
    // A banner above the rows says why events are missing; then the empty text is not shown.
    void setBannerShown(bool shown);
    // The sync banner, placed under the title while shown.
    void setBanner(QWidget *banner);

    [[nodiscard]] bool showsNothingScheduled() const;
    [[nodiscard]] int rowCount() const { return int(m_events.size() + m_tasks.size()); }
    // The rows this widget paints itself: all of them without the shared task rows.
    [[nodiscard]] int paintedRowCount() const { return m_rows.widget ? int(m_events.size()) : rowCount(); }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] int rowAt(const QPointF &point) const;
    [[nodiscard]] QRectF openLinkRect(int row) const;
    [[nodiscard]] int rowsTop() const;
    void placeBanner();
    void placeTaskRows();
    void showTaskRows();

    std::function<void(const models::Task &)> m_openTask;
    std::function<void(const models::GoogleCalendarEvent &)> m_openEvent;
    EventMenu m_eventMenu;
    AgendaTaskRows m_rows;
    toolkit::time::LocalDate m_day;
    QList<models::GoogleCalendarEvent> m_events;
    QList<models::Task> m_tasks;
    bool m_banner = false;
    QWidget *m_bannerWidget = nullptr;
    int m_hover = -1;
};

} // namespace calendar
