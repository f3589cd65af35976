#pragma once
// A goal page's "TASKS": nothing while the linked tasks load; "Couldn't load tasks" with Retry
// when they cannot be read; the empty text when none count; else how many are done on a bar and
// the shared task rows in the reply's order. A reload keeps what shows.

#include "app/features/task_lists/task_lists_module.h"
#include "app/models/goal_tasks.h"
#include "toolkit/state/state.h"

#include <QWidget>

#include <functional>

namespace goals {

class GoalCountBar;

class GoalTasksSection final : public QWidget {
public:
    GoalTasksSection(toolkit::state::Container &container, QString goalId, std::function<void()> onRetry,
                     QWidget *parent = nullptr);

    void setState(const toolkit::state::AsyncValue<models::GoalTasksResponse> &value);
    [[nodiscard]] QWidget *rows() const { return m_rows.widget; }
    [[nodiscard]] QStringList shownTaskIds() const { return m_rows.shownIds(); }
    [[nodiscard]] QWidget *errorView() const { return m_error; }
    [[nodiscard]] GoalCountBar *summary() const { return m_summary; }

private:
    QString m_goalId;
    std::function<void()> m_onRetry;
    QWidget *m_empty;
    QWidget *m_error;
    GoalCountBar *m_summary;
    task_lists::EmbeddedTaskRows m_rows;
};

} // namespace goals
