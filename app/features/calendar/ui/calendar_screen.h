#pragma once
// The calendar page "/calendar": the header with the period, Today and Previous / Next; the View
// row with its day-count stepper; and the body of the mode: the time grid, the month with the
// day's agenda, or the year. A new mode or day count makes a new body; another period keeps it.

#include "app/features/calendar/state/calendar_view_state.h"
#include "app/features/calendar/state/year_heatmap.h"
#include "toolkit/state/state.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QLabel;
class QMouseEvent;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

namespace lifecycle {
class LeavingPicture;
}

namespace controls {
class SegmentedControl;
}

namespace calendar {

class CalendarShortcutScope;
class DayAgenda;
class GoogleSyncBanner;
class MonthView;
class TaskTimelineAdapter;
class TimeGridView;
class YearHeatmapView;

class CalendarScreen final : public QWidget {
public:
    enum class Shown { loading, error, body };

    explicit CalendarScreen(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~CalendarScreen() override;

    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] QString periodLabel() const;
    [[nodiscard]] QPushButton *todayPill() const { return m_today; }
    [[nodiscard]] controls::SegmentedControl *viewSelector() const { return m_views; }
    [[nodiscard]] QWidget *dayStepper() const { return m_stepper; }
    [[nodiscard]] QPushButton *fewerDays() const { return m_fewer; }
    [[nodiscard]] QPushButton *moreDays() const { return m_more; }
    [[nodiscard]] CalendarShortcutScope *shortcutScope() const { return m_scope; }
    [[nodiscard]] TimeGridView *timeGrid() const { return m_grid; }
    [[nodiscard]] MonthView *monthView() const { return m_month; }
    [[nodiscard]] DayAgenda *agenda() const { return m_agenda; }
    [[nodiscard]] GoogleSyncBanner *agendaBanner() const { return m_agendaBanner; }
    [[nodiscard]] TaskTimelineAdapter *timeline() const { return m_timeline; }
    [[nodiscard]] YearHeatmapView *yearView() const { return m_year; }
    // The year's placeholder or its failure view; none once its figures are in.
    [[nodiscard]] QWidget *yearStatus() const { return m_yearStatus; }
    [[nodiscard]] QString bodyKey() const { return m_bodyKey; }
    // The old body's picture is still fading out over the new one.
    [[nodiscard]] bool isFading() const;

protected:
    // The keys that bubble up from the header run the calendar's shortcuts too, and a click on
    // its empty space gives the keys back to the body.
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void show(const CalendarViewState &state);
    void rebuildBody(const CalendarViewState &state);
    void watchBodyData(const CalendarViewState &state);
    void setShown(Shown shown, const std::exception_ptr &error = {});
    void fadeFrom(QPixmap picture, const QRect &at);
    void showYear(int year, const toolkit::state::AsyncValue<YearHeatmapData> &value);

    toolkit::state::Container &m_container;
    Shown m_shown = Shown::loading;
    QLabel *m_label = nullptr;
    QPushButton *m_today = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    controls::SegmentedControl *m_views = nullptr;
    QWidget *m_stepper = nullptr;
    QLabel *m_stepperCount = nullptr;
    QPushButton *m_fewer = nullptr;
    QPushButton *m_more = nullptr;
    CalendarShortcutScope *m_scope = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_status = nullptr;
    TimeGridView *m_grid = nullptr;
    TaskTimelineAdapter *m_timeline = nullptr;
    MonthView *m_month = nullptr;
    DayAgenda *m_agenda = nullptr;
    GoogleSyncBanner *m_agendaBanner = nullptr;
    YearHeatmapView *m_year = nullptr;
    QScrollArea *m_yearScroll = nullptr;
    QPointer<QWidget> m_yearStatus; // the year's placeholder or failure while it has no figures
    QString m_bodyKey;
    QVariantAnimation *m_fade = nullptr;
    QPointer<lifecycle::LeavingPicture> m_leaving;
    std::optional<CalendarViewState> m_dataFor;
    toolkit::state::Watch m_dataWatch;
    toolkit::state::Watch m_watch; // last
};

} // namespace calendar
