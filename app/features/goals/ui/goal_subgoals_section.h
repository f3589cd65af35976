#pragma once
// A goal page's "SUB-GOALS": the header with "Add", then, when there are any, how many are done
// on a bar and the rows of the sub-goals in their order.

#include "app/models/goal.h"

#include <QWidget>

#include <functional>

namespace goals {

class GoalCountBar;
class GoalItemRows;

class GoalSubgoalsSection final : public QWidget {
public:
    GoalSubgoalsSection(std::function<void()> onAdd, std::function<void(const QString &goalId)> onOpen,
                        QWidget *parent = nullptr);

    void setSubgoals(const QList<models::Goal> &subgoals);
    [[nodiscard]] GoalCountBar *summary() const { return m_summary; }
    [[nodiscard]] GoalItemRows *rows() const { return m_rows; }

private:
    GoalCountBar *m_summary;
    GoalItemRows *m_rows;
    QWidget *m_card;
};

} // namespace goals
