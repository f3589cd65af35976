#pragma once
// The routed pages of the task views, on one frame: the list header with its subtitle, progress
// and actions; under it the body by the state of the task list (the loading rows, the error view
// with its retry, or the content) in the painted list (or the day board), refreshed by pulling
// and by F5. What each view shows comes from view_content.h over the units it watches; the rows'
// actions go through the list's hooks.

#include "app/features/task_lists/state/view_content.h"
#include "app/models/enums/task_view_mode.h"
#include "toolkit/state/watch.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

class QStackedLayout;

namespace task_actions {
class SelectionActionBar;
}

namespace task_lists {

class DayBoard;
class DecorIndex;
class ListPageHeader;
class TaskListView;
class ViewOptionsButton;

enum class TaskViewKind { today, inbox, tomorrow, next7days, someday, completed };

[[nodiscard]] QString listKeyOf(TaskViewKind kind);

// Which parts of Today beside its tasks are open: the events while a calendar is connected,
// the habits while tracking is on and some are due, Looking Back with a memory, and the daily
// note card while daily notes are on and the detail panel does not fit.
struct TodayGates {
    bool events = false;
    bool habits = false;
    bool lookingBack = false;
    bool dailyNote = false;
    friend bool operator==(const TodayGates &, const TodayGates &) = default;
};
[[nodiscard]] TodayGates todayGates(toolkit::state::Container &container);
// The days of the next seven with an event left after the dismissed ones.
[[nodiscard]] QSet<LocalDate> upcomingEventDays(toolkit::state::Container &container);
[[nodiscard]] QString titleOf(TaskViewKind kind);

class TaskViewScreen final : public QWidget {
    Q_OBJECT
public:
    TaskViewScreen(toolkit::state::Container &container, TaskViewKind kind, QWidget *parent = nullptr);
    ~TaskViewScreen() override;

    [[nodiscard]] TaskViewKind kind() const { return m_kind; }
    [[nodiscard]] ListPageHeader *header() const { return m_header; }
    [[nodiscard]] TaskListView *list() const { return m_list; }
    [[nodiscard]] DayBoard *board() const { return m_board; }
    // The Calendar layout's time grid; null until that layout first shows.
    [[nodiscard]] QWidget *timeline() const { return m_timeline; }
    [[nodiscard]] ViewOptionsButton *viewOptions() const { return m_viewOptions; }
    // The bar standing in for the header while the list selects; null before the first time.
    [[nodiscard]] task_actions::SelectionActionBar *selectionBar() const { return m_bar; }
    [[nodiscard]] const ViewContent &content() const { return m_content; }
    // Which body shows: "loading", "error", "list", "board" or "calendar".
    [[nodiscard]] QString bodyState() const { return m_bodyState; }
    // Runs a pending rebuild now (a rebuild waits for the end of the turn that changed a unit).
    void flushRebuild();
    // What pulling and F5 run; completes when the lists have been fetched again.
    QCoro::Task<> refresh();
    // What opening the view asks for once, after its first frame: Inbox its tasks and notes
    // silently; Today, Tomorrow, Next 7 Days and Someday the task list unless it is fresh, and
    // Today the habits too while tracking is on, unless they are fresh.
    QCoro::Task<> refreshOnOpen();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void watchUnits();
    void scheduleRebuild();
    void rebuild();
    void rebuildBody(QString state);
    void placeNotice(const ContentNotice &notice);
    void placeSlots();
    void placeTimeline(LocalDate anchor);
    void wireHooks();
    [[nodiscard]] ListChoices choices() const;
    [[nodiscard]] QList<models::Task> tasksOfList(const RowList &list) const;
    [[nodiscard]] QList<QList<models::Task>> shownLists() const;
    void updateHeader();
    void syncSelectionBar(bool selecting);

    toolkit::state::Container &m_container;
    TaskViewKind m_kind;
    QString m_listKey;
    ListPageHeader *m_header = nullptr;
    task_actions::SelectionActionBar *m_bar = nullptr;
    ViewOptionsButton *m_viewOptions = nullptr;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    QPointer<QWidget> m_error;
    QWidget *m_listPage = nullptr;
    TaskListView *m_list = nullptr;
    DayBoard *m_board = nullptr;
    QWidget *m_timeline = nullptr;
    std::pair<LocalDate, int> m_timelineRange; // its start day and day count
    ViewContent m_content;
    std::shared_ptr<DecorIndex> m_decor;
    ContentNotice m_shownNotice;
    QString m_bodyState;
    bool m_rebuildPending = false;
    bool m_building = true;
    bool m_refreshAsked = false;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace task_lists
