#pragma once
// The page of one date "/dates/:date": what was made or completed that day, by kind. A route
// text that is no yyyy-MM-dd date shows as the title and loads nothing. The tasks created that
// day are a multi-selection list "date_<date>" with the task bulk actions.

#include "app/features/calendar/state/date_entities.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"

#include <QSet>
#include <QWidget>

#include <chrono>

class QLabel;
class QVBoxLayout;

class QScrollArea;

namespace task_actions {
class ListSelectionKeys;
class SelectionActionBar;
}

namespace calendar {

class DateEntitiesView;

class DatePage final : public QWidget {
public:
    enum class Shown { nothing, loading, error, empty, list };

    DatePage(toolkit::state::Container &container, QString date, QWidget *parent = nullptr);
    ~DatePage() override;

    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] DateEntitiesView *list() const { return m_list; }
    [[nodiscard]] QString listKey() const { return QStringLiteral("date_") + m_date; }
    [[nodiscard]] task_actions::SelectionActionBar *selectionBar() const { return m_bar; }

private:
    void setBody(Shown shown, QWidget *body);
    [[nodiscard]] DateEntitiesView *makeList();
    void syncSelection();

    toolkit::state::Container &m_container;
    QString m_date;
    Shown m_shown = Shown::nothing;
    QLabel *m_title;
    QLabel *m_subtitle;
    QVBoxLayout *m_column;
    QWidget *m_body = nullptr;
    DateEntitiesView *m_list = nullptr;
    task_actions::SelectionActionBar *m_bar = nullptr;
    QScrollArea *m_scroll;
    task_actions::ListSelectionKeys *m_keys = nullptr;
    toolkit::state::Watch m_watch; // last
};

// The grouped rows, painted: a header per kind with its count, then one row per entity with its
// clock time. A tap opens the row's item. Rows of created tasks are selectable: in selection mode
// they show a checkbox and a tap selects instead of opening; a long press selects at any time.
class DateEntitiesView final : public QWidget {
public:
    static constexpr int kSectionHeight = 36;
    static constexpr int kRowHeight = 44;
    static constexpr std::chrono::milliseconds kLongPress{500};

    DateEntitiesView(std::function<void(const DateEntity &)> open, QWidget *parent = nullptr);
    void setEntities(const QList<DateEntity> &entities);
    // The tap of a task row in selection mode, and the long press of one at any time.
    void setSelect(std::function<void(const QString &taskId)> select) { m_select = std::move(select); }
    void setSelection(bool selecting, QSet<QString> selected);
    [[nodiscard]] bool isSelecting() const { return m_selecting; }
    // The selectable ids ("task" rows) in the order shown.
    [[nodiscard]] QStringList taskIds() const;
    // The task row's id under the point; empty elsewhere.
    [[nodiscard]] QString taskIdAt(const QPoint &point) const;
    [[nodiscard]] const QList<DateEntityGroup> &groups() const { return m_groups; }
    // The entity of a row, counting rows over every section.
    [[nodiscard]] std::optional<QRectF> rowRect(int row) const;
    void openRow(int row);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] const DateEntity *entityAt(const QPointF &point) const;
    void activate(const DateEntity &entity);

    std::function<void(const DateEntity &)> m_open;
    std::function<void(const QString &)> m_select;
    QList<DateEntityGroup> m_groups;
    bool m_selecting = false;
    QSet<QString> m_selected;
    QPoint m_pressAt;
    bool m_longPressed = false;
    toolkit::time::Timer m_hold;
};

} // namespace calendar
