#pragma once
// "/settings/archived-goals": the archived goals, most recently archived first, as painted rows;
// a row's menu restores the goal or deletes it (with the delete question and Undo).

#include "app/models/goal.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QCoroTask>
#include <QWidget>

namespace logo {
class EmptyStateView;
}

namespace goals {

class GoalItemRows;

class ArchivedGoalsScreen final : public QWidget {
public:
    explicit ArchivedGoalsScreen(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~ArchivedGoalsScreen() override;

    [[nodiscard]] GoalItemRows *rows() const { return m_rows; }
    [[nodiscard]] QWidget *empty() const { return m_empty; }
    QCoro::Task<> restore(QString id);
    QCoro::Task<> remove(QString id);

private:
    void fill(const QList<models::Goal> &goals);
    QCoro::Task<> openRow(QString id);
    [[nodiscard]] std::optional<models::Goal> goalOf(const QString &id) const;

    toolkit::state::Container &m_container;
    QList<models::Goal> m_goals;
    QWidget *m_list = nullptr;
    GoalItemRows *m_rows = nullptr;
    QWidget *m_empty = nullptr;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

// Registers "/settings/archived-goals".
void registerArchivedGoalsRoute();

} // namespace goals
