#pragma once
// A goal page's "TASKS": nothing while the linked tasks load; the error view with its retry when
// they cannot be read ("Couldn't load tasks"); the empty text when none count; else how many are
// done on a bar and the rows of the tasks in the reply's order. A reload keeps what shows.

#include "app/models/goal_tasks.h"
#include "toolkit/state/state.h"

#include <QWidget>

#include <functional>

namespace goals {

class GoalCountBar;
class GoalItemRows;

class GoalTasksSection final : public QWidget {
public:
    GoalTasksSection(std::function<void(const QString &taskId)> onOpen, std::function<void()> onRetry,
                     QWidget *parent = nullptr);

    void setState(const toolkit::state::AsyncValue<models::GoalTasksResponse> &value);
    [[nodiscard]] GoalItemRows *rows() const { return m_rows; }
    [[nodiscard]] QWidget *errorView() const { return m_error; }

private:
    std::function<void()> m_onRetry;
    QWidget *m_empty;
    QWidget *m_error = nullptr;
    GoalCountBar *m_summary;
    GoalItemRows *m_rows;
    QWidget *m_card;
};

} // namespace goals
