#pragma once
// The time grid of one to fourteen days: a painted header row with the all-day row under it, and
// the hour area, one scroll area whose viewport paints the hour labels and every day column
// (hour lines, the hovered half hour, event blocks, task blocks, pills and the now line). Items
// are laid out once per column when its items or width change; painting walks only the items
// that meet the exposed rectangle.

#include "app/components/theme/state/palette.h"
#include "app/features/calendar/state/timeline_items.h"
#include "toolkit/time/clock.h"

#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

namespace calendar {

using TasksByDayMap = std::map<LocalDate, QList<models::Task>>;
using EventsByDayMap = std::map<LocalDate, QList<models::GoogleCalendarEvent>>;

struct TimeGridActions {
    std::function<void(const LocalDate &)> showDay;
    std::function<void(const toolkit::time::LocalDateTime &)> emptySlot;
    std::function<void(const models::Task &)> openTask;
    // The event and where its menu goes, in global coordinates.
    std::function<void(const models::GoogleCalendarEvent &, const QPoint &)> eventMenu;
};

// Measures shared by the header, the all-day row and the hour area.
struct TimeGridMetrics {
    static constexpr int kGutter = 48;
    int days = 1;
    int hourHeight = 60;
    bool compact = false;
    int width = 0;
    [[nodiscard]] qreal columnWidth() const { return days > 0 ? qreal(width - kGutter) / days : 0; }
    [[nodiscard]] qreal columnLeft(int index) const { return kGutter + index * columnWidth(); }
    // The column under x, or -1 in the gutter or past the last column.
    [[nodiscard]] int columnAt(qreal x) const;
};

class TimeGridHeader;
class TimeGridHours;

class TimeGridView final : public QWidget {
public:
    TimeGridView(LocalDate start, int days, TimeGridActions actions, QWidget *parent = nullptr);
    ~TimeGridView() override;

    // Another period of the same view: the scroll position stays.
    void setStart(LocalDate start);
    void setData(TasksByDayMap tasks, QList<models::GoogleCalendarEvent> events);

    [[nodiscard]] LocalDate start() const { return m_start; }
    [[nodiscard]] const TimeGridMetrics &metrics() const { return m_metrics; }
    [[nodiscard]] TimeGridHeader *header() const { return m_header; }
    [[nodiscard]] TimeGridHours *hours() const { return m_hours; }
    [[nodiscard]] bool allDayRowShown() const;
    // A row under the day header (the sync banner).
    void setBanner(QWidget *banner);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class TimeGridHeader;
    friend class TimeGridHours;
    void relayout();

    LocalDate m_start;
    TimeGridMetrics m_metrics;
    TimeGridActions m_actions;
    TasksByDayMap m_tasks;
    QList<models::GoogleCalendarEvent> m_events;
    TimeGridHeader *m_header;
    TimeGridHours *m_hours;
    bool m_scrolled = false;
};

class TimeGridHeader final : public QWidget {
public:
    explicit TimeGridHeader(TimeGridView *grid);
    [[nodiscard]] QSize sizeHint() const override;
    void rebuild();
    [[nodiscard]] int allDayHeight() const;
    // What a screen reader reads of the day cells: the date in the locale's "MMMMEEEEd" form,
    // then ", today" for today; pressing one opens its day.
    [[nodiscard]] QString dayCellLabel(int column) const;
    [[nodiscard]] QRect dayCellRect(int column) const;
    [[nodiscard]] int dayCount() const;
    void openDay(int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Chip {
        QString title;
        QColor color;
        const models::Task *task = nullptr;
    };
    static constexpr int kDayRowHeight = 56;
    TimeGridView *m_grid;
    QList<QList<Chip>> m_chips; // per day
};

class TimeGridHours final : public QAbstractScrollArea {
public:
    explicit TimeGridHours(TimeGridView *grid);
    ~TimeGridHours() override;

    void rebuild();
    void scrollToHourAnimated(int hour);
    [[nodiscard]] int contentHeight() const { return 24 * m_grid->m_metrics.hourHeight; }
    // What a point of the viewport holds.
    [[nodiscard]] const TimelineItem *itemAt(const QPoint &viewportPoint) const;
    [[nodiscard]] std::optional<toolkit::time::LocalDateTime> slotAt(const QPoint &viewportPoint) const;
    [[nodiscard]] QRectF itemRect(int column, const TimelineItem &item) const;
    [[nodiscard]] const QList<QList<TimelineItem>> &columns() const { return m_items; }
    // The items as a screen reader walks them: day by day, each day by start time. Each is a
    // column and its index in the column.
    [[nodiscard]] QList<std::pair<int, int>> itemsInTimeOrder() const;
    // "Title, 09:00 - 10:30" for events and task blocks, the title for pills; ", completed" after
    // a completed task.
    [[nodiscard]] QString itemLabel(int column, int index) const;
    // What a click on the item does: an event's menu, or the task.
    void activateItem(int column, int index);
    // The item the keyboard is on (Tab walks them in time order; Enter or Space presses it), as
    // a place in itemsInTimeOrder(); -1 for none.
    [[nodiscard]] int focusedItem() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    // What painting an item needs that is costly to work out: taken once per rebuild.
    struct ItemLook {
        QColor color;
        qreal fullHeight = 0; // the item's whole length, not its part of this day
        QString range;
        QString elidedRange; // the range cut to elidedWidth
        qreal elidedWidth = -1;
    };
    struct PaintFonts {
        QFont label;
        QFont title;
        QFont range;
        QFontMetricsF rangeMetrics;
    };
    [[nodiscard]] PaintFonts paintFonts() const;
    void paintItem(QPainter &painter, const PaintFonts &fonts, const theme::AppColors &colors, int column, int index);
    [[nodiscard]] ItemLook lookOf(const TimelineItem &item, const theme::AppColors &colors) const;
    void armNowTimer();
    [[nodiscard]] int todayColumn() const;
    [[nodiscard]] const QTextLayout &titleLayout(const TimelineItem &item, qreal width, int lines);
    // Puts the keyboard on the item at `position` of the time order (none when out of range).
    void focusItem(int position);

    TimeGridView *m_grid;
    QList<QList<TimelineItem>> m_items;
    QList<QList<ItemLook>> m_looks;
    std::map<LocalDate, QList<models::GoogleCalendarEvent>> m_dayEvents; // the items point into it
    QString m_hovered; // item id, or "slot:<column>:<half hour>"
    QString m_focused; // "<column>:<item id>": an id stands in several columns when it crosses midnight
    struct CachedLayout {
        qreal width = 0;
        bool compact = false;
        int lines = 0;
        std::shared_ptr<QTextLayout> layout;
    };
    QHash<QString, CachedLayout> m_layouts;
    toolkit::time::Timer m_nowTimer;
    int m_nowMinutes = -1;
};

} // namespace calendar
