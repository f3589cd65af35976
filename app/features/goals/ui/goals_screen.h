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

class QStackedWidget;
class QToolButton;

namespace goals {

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

class GoalRowDelegate final : public QStyledItemDelegate {
public:
    explicit GoalRowDelegate(std::function<void(int row, GoalRowPart part)> onPart, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    [[nodiscard]] static int rowHeight(const GoalListRow &row);
    [[nodiscard]] static QRect partRect(const GoalListRow &row, const QRect &rect, GoalRowPart part);
    [[nodiscard]] static GoalRowPart partAt(const GoalListRow &row, const QRect &rect, QPoint at);

private:
    std::function<void(int, GoalRowPart)> m_onPart;
};

class GoalsScreen final : public QWidget {
public:
    explicit GoalsScreen(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~GoalsScreen() override;

    enum class Shown { loading, error, empty, list };
    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] QListView *list() const { return m_list; }
    [[nodiscard]] GoalRowsModel *model() const { return m_model; }
    [[nodiscard]] QToolButton *completedToggle() const { return m_completedToggle; }
    [[nodiscard]] QWidget *sortMenu() const { return m_sort; }

    void pressPart(int row, GoalRowPart part);
    void openRow(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void setShowCompleted(bool on);

    toolkit::state::Container &m_container;
    QStackedWidget *m_stack;
    QWidget *m_loadingPage;
    QWidget *m_errorSlot;
    QWidget *m_emptyPage;
    QWidget *m_listPage;
    QListView *m_list;
    GoalRowsModel *m_model;
    QToolButton *m_completedToggle;
    QWidget *m_sort;
    toolkit::state::AsyncValue<QList<models::Goal>> m_state;
    QList<models::Goal> m_topLevel;
    QList<models::Goal> m_completed;
    models::GoalSortOption m_sortOption = models::GoalSortOption::manual;
    bool m_showCompleted = false;
    QSet<QString> m_expanded;
    Shown m_shown = Shown::loading;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace goals
