#pragma once
// The board layout of the day views: a row of day columns (and, in Today, the Overdue column
// first) that scrolls sideways, each column a painted list of board cards under its header.
// Tasks dropped on a day column move to that day, as the drop coordinator decides; the overdue
// column takes no drops.

#include "app/components/paging/state/column_width.h"
#include "app/features/task_lists/state/view_content.h"
#include "app/models/enums/day_accent.h"

#include <QScrollArea>

namespace toolkit::state {
class Container;
}

namespace task_lists {

class TaskListView;
enum class TaskViewKind;

struct BoardColumnInfo {
    QString key;
    QString label;
    std::optional<LocalDate> day; // none: the overdue column
    QList<models::Task> tasks;
    models::DayAccent accent = models::DayAccent::plain;
    friend bool operator==(const BoardColumnInfo &, const BoardColumnInfo &) = default;
};

[[nodiscard]] models::DayAccent dayAccentOf(const LocalDate &day, const LocalDate &today);

// The columns of a view's board from its units (sorted unless manual, filtered).
[[nodiscard]] QList<BoardColumnInfo> boardColumnsFor(TaskViewKind kind, toolkit::state::Container &container,
                                                     const ListChoices &choices);
[[nodiscard]] paging::BoardColumnFit boardFitOf(TaskViewKind kind);

class DayBoard final : public QScrollArea {
    Q_OBJECT
public:
    explicit DayBoard(toolkit::state::Container &container, QWidget *parent = nullptr);

    // Every column takes the width of the boards' shared rule for the fit.
    void setColumns(QList<BoardColumnInfo> columns,
                    paging::BoardColumnFit fit = paging::BoardColumnFit::comfortable);
    [[nodiscard]] const QList<BoardColumnInfo> &columns() const { return m_columns; }
    [[nodiscard]] QWidget *columnWidget(int index) const;
    [[nodiscard]] TaskListView *columnList(int index) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void applyWidths();

    toolkit::state::Container &m_container;
    QList<BoardColumnInfo> m_columns;
    paging::BoardColumnFit m_fit = paging::BoardColumnFit::comfortable;
    QList<QWidget *> m_columnWidgets;
    QWidget *m_row = nullptr;
};

} // namespace task_lists
