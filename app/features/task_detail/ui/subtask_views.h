#pragma once
// Subtasks in the task's detail: the progress bar (its fill eases to a new fraction, and it
// pulses once when the last open subtask is completed), the rows (the task lists' own painted
// rows: open ones reorderable from two on, completed ones folded under "N completed"), the add
// field that keeps the focus for the next subtask, the panel's block and the page's section.

#include "app/components/theme/state/text_style.h"
#include "app/core/repositories/task_repository.h"
#include "app/models/task.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QLineEdit>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace task_lists {
class TaskListView;
}
namespace theme {
class TextLabel;
}
namespace interaction {
class Pressable;
}
namespace add_buttons {
class InlineAddRow;
}

namespace task_detail {

using models::Task;

class SubtaskProgressBar final : public QWidget {
public:
    explicit SubtaskProgressBar(QWidget *parent = nullptr);
    ~SubtaskProgressBar() override;

    void setFraction(double fraction);
    [[nodiscard]] double fraction() const { return m_target; }
    [[nodiscard]] double shownFraction() const { return m_shown; }
    // 1.0 to 1.05 in the first 40 % of 450 ms, back to 1.0 after; none with animations off.
    void pulse();
    [[nodiscard]] int pulses() const { return m_pulses; }
    [[nodiscard]] double scale() const { return m_scale; }

    QSize sizeHint() const override { return {120, 9}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_target = 0;
    double m_shown = 0;
    double m_from = 0;
    double m_scale = 1;
    int m_pulses = 0;
    QVariantAnimation *m_fill = nullptr;
    QVariantAnimation *m_pulse = nullptr;
};

// The rows of a task's subtasks in one painted list that is as tall as its rows.
class SubtaskRows final : public QWidget {
public:
    SubtaskRows(toolkit::state::Container &container, QString listKey, QWidget *parent = nullptr);
    // What a tap on a row opens (the panel shows the subtask in place, the page its page).
    void setOnOpen(std::function<void(const Task &)> open);

    void setTasks(const QList<Task> &open, const QList<Task> &completed);
    [[nodiscard]] task_lists::TaskListView *list() const { return m_list; }
    [[nodiscard]] bool completedExpanded() const { return m_expanded; }
    void toggleCompleted();
    // Whether the open rows can be dragged (two or more).
    [[nodiscard]] bool isReorderable() const;
    // Moves the open subtask at `from` to the slot `to` of the shown list.
    void reorder(int from, int to);

private:
    void rebuild();

    toolkit::state::Container &m_container;
    QString m_listKey;
    std::function<void(const Task &)> m_open;
    QList<Task> m_openTasks;
    QList<Task> m_completed;
    bool m_expanded = false;
    task_lists::TaskListView *m_list = nullptr;
};

// "Add subtask": a row that opens a field; Enter creates the subtask and keeps the field for
// the next one. The panel's form shows a failure's notice; both put the text back then.
class AddSubtaskField final : public QWidget {
public:
    enum class Form { panel, section };
    AddSubtaskField(toolkit::state::Container &container, Form form, QWidget *parent = nullptr);

    void setParentTask(const Task &parent) { m_parent = parent; }
    void open();
    void close();
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] QLineEdit *field() const;
    [[nodiscard]] interaction::Pressable *opener() const;
    void submit();

private:
    toolkit::state::Container &m_container;
    Form m_form;
    Task m_parent;
    add_buttons::InlineAddRow *m_row = nullptr;
    toolkit::async::Lifetime m_lifetime;
};

// The header of both blocks: "SUBTASKS 1/3" (or "Subtasks 1/3") and the bar, its text
// `leadingInset` in from the block's edge.
class SubtaskHeader final : public QWidget {
public:
    SubtaskHeader(const QString &label, const theme::TextStyle &style, int leadingInset, QWidget *parent = nullptr);
    void setProgress(const repositories::ProjectProgress &progress);
    [[nodiscard]] QString text() const;
    [[nodiscard]] SubtaskProgressBar *bar() const { return m_bar; }

private:
    QString m_label;
    theme::TextLabel *m_title = nullptr;
    QWidget *m_done = nullptr; // the check shown once every subtask is done
    SubtaskProgressBar *m_bar = nullptr;
};

// The panel's block: nothing for a completed task without subtasks; else a divider, the header
// with the bar (or "SUBTASKS" alone), the rows and, for an open task, the add field.
class PanelSubtasksBlock final : public QWidget {
public:
    PanelSubtasksBlock(toolkit::state::Container &container, QString taskId, QWidget *parent = nullptr);
    void setTask(const Task &task);
    [[nodiscard]] SubtaskHeader *header() const { return m_header; }
    [[nodiscard]] SubtaskRows *rows() const { return m_rows; }
    [[nodiscard]] AddSubtaskField *addField() const { return m_add; }

private:
    void refresh();

    toolkit::state::Container &m_container;
    QString m_taskId;
    std::optional<Task> m_task;
    bool m_has = false;
    QList<Task> m_open;
    QList<Task> m_done;
    repositories::ProjectProgress m_progress;
    SubtaskHeader *m_header = nullptr;
    SubtaskRows *m_rows = nullptr;
    AddSubtaskField *m_add = nullptr;
    toolkit::state::Watch m_watch; // last
};

// The page's section: "Subtasks" with the counts and the bar that pulses when all are done, the
// rows and the add control.
class SubtaskSection final : public QWidget {
public:
    SubtaskSection(toolkit::state::Container &container, Task task, QWidget *parent = nullptr);
    void setTask(const Task &task);
    [[nodiscard]] SubtaskHeader *header() const { return m_header; }
    [[nodiscard]] SubtaskRows *rows() const { return m_rows; }
    [[nodiscard]] AddSubtaskField *addField() const { return m_add; }

private:
    void progressChanged(const repositories::ProjectProgress *previous, const repositories::ProjectProgress &next);

    toolkit::state::Container &m_container;
    Task m_task;
    QList<Task> m_open;
    QList<Task> m_done;
    SubtaskHeader *m_header = nullptr;
    SubtaskRows *m_rows = nullptr;
    AddSubtaskField *m_add = nullptr;
    toolkit::state::Watch m_watch; // last
};

} // namespace task_detail
