#pragma once
// "/goals": the active top-level goals as rows, a row folding out its active sub-goals, then,
// with completed goals switched on, the "COMPLETED" section. One painted list over a model of
// goal and header rows: a thousand goals cost their visible rows.

#include "app/features/goals/state/goals_screen_rules.h"
#include "app/models/enums/goal_sort_option.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

#include <memory>

class QStackedWidget;
class QToolButton;

namespace controls {
class ViewModeToggle;
}
namespace dragdrop {
class DropIndicatorLine;
}
namespace structure {
class PageBodyFrame;
}

namespace goals {

class GoalCardGrid;

// What the drag layer carries while a goal row or card is dragged: the goal and where it started
// among the active goals.
struct GoalDrag {
    QString id;
    int from = 0;
    bool grid = false;
};

class GoalRowsModel final : public QAbstractListModel {
public:
    enum Role { RowRole = Qt::UserRole + 1 };
    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<GoalListRow> rows);
    [[nodiscard]] const QList<GoalListRow> &rows() const { return m_rows; }
    [[nodiscard]] const GoalListRow *rowAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<GoalListRow> m_rows;
};

// The parts of a row a press can land on.
enum class GoalRowPart { none, completion, replay, subgoals, handle };

// How a goal row or card reads to a screen reader, and the buttons Tab walks on it, in order.
[[nodiscard]] QString goalRowAccessibleName(const GoalListRow &row);
[[nodiscard]] QList<GoalRowPart> goalRowButtons(const GoalListRow &row);

class GoalRowDelegate final : public QStyledItemDelegate {
public:
    explicit GoalRowDelegate(std::function<void(int row, GoalRowPart part)> onPart, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // With a width, a title too long for one line takes a second.
    [[nodiscard]] static int rowHeight(const GoalListRow &row, int width = 0);
    [[nodiscard]] static bool titleWraps(const GoalListRow &row, const QRect &rect);
    [[nodiscard]] static QRect partRect(const GoalListRow &row, const QRect &rect, GoalRowPart part);
    [[nodiscard]] static GoalRowPart partAt(const GoalListRow &row, const QRect &rect, QPoint at);

    // The part of the current row Tab has reached; drawn with a focus outline.
    void setFocusedPart(GoalRowPart part) { m_focusedPart = part; }
    [[nodiscard]] GoalRowPart focusedPart() const { return m_focusedPart; }

private:
    [[nodiscard]] static int titleWidth(const GoalListRow &row, const QRect &rect);

    std::function<void(int, GoalRowPart)> m_onPart;
    GoalRowPart m_focusedPart = GoalRowPart::none;
};

class GoalsScreen final : public QWidget {
public:
    explicit GoalsScreen(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~GoalsScreen() override;

    enum class Shown { loading, error, empty, list, grid };
    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] QListView *list() const { return m_list; }
    [[nodiscard]] GoalRowsModel *model() const { return m_model; }
    [[nodiscard]] QToolButton *completedToggle() const { return m_completedToggle; }
    [[nodiscard]] QWidget *sortMenu() const { return m_sort; }
    [[nodiscard]] GoalCardGrid *grid() const { return m_grid; }
    [[nodiscard]] controls::ViewModeToggle *viewModeToggle() const { return m_viewMode; }
    // The pull-to-refresh frames round the list and the grid.
    [[nodiscard]] QWidget *listPage() const { return m_listPage; }
    [[nodiscard]] QWidget *gridPage() const { return m_gridPage; }

    // Row indexes of the list's model (in the grid: of its rows, which are the same but the
    // nested ones).
    void pressPart(int row, GoalRowPart part);
    void openRow(int row);
    // A goal dragged from active position `from` dropped in the gap before active position `to`
    // (the list ignores a drop on its start; the grid sends its order even then).
    void dropGoal(int from, int to, bool grid);
    // The button of the current row Tab has reached (none: the row itself).
    [[nodiscard]] GoalRowPart focusedPart() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Receiver;
    void refresh();
    void setShowCompleted(bool on);
    void setGridMode(bool grid);
    void beginDrag(int row, QPoint globalPos, bool grid);
    [[nodiscard]] int listDropSlotAt(QPoint viewportPos) const;
    void setListDropSlot(std::optional<int> slot);
    [[nodiscard]] const GoalListRow *rowOf(int row, bool grid) const;
    void setFocusedPart(GoalRowPart part);
    [[nodiscard]] bool stepFocusedPart(bool forward);
    // The current row of the list or card of the grid, whichever shows.
    [[nodiscard]] int currentRow() const;

    toolkit::state::Container &m_container;
    // Null until made: the event filter sees the children's events while the constructor runs.
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_errorSlot = nullptr;
    QWidget *m_emptyPage = nullptr;
    structure::PageBodyFrame *m_frame = nullptr;
    QWidget *m_listPage = nullptr;
    QWidget *m_gridPage = nullptr;
    QListView *m_list = nullptr;
    GoalRowsModel *m_model = nullptr;
    GoalCardGrid *m_grid = nullptr;
    controls::ViewModeToggle *m_viewMode = nullptr;
    dragdrop::DropIndicatorLine *m_listDropLine = nullptr;
    std::unique_ptr<Receiver> m_listReceiver;
    std::unique_ptr<Receiver> m_gridReceiver;
    QToolButton *m_completedToggle = nullptr;
    QWidget *m_sort = nullptr;
    toolkit::state::AsyncValue<QList<models::Goal>> m_state;
    QList<models::Goal> m_topLevel;
    QList<models::Goal> m_completed;
    models::GoalSortOption m_sortOption = models::GoalSortOption::manual;
    bool m_showCompleted = false;
    bool m_gridMode = false;
    QSet<QString> m_expanded;
    Shown m_shown = Shown::loading;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace goals
