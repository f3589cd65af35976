#pragma once
// "/goals/:id": nothing while the goal's delete runs; the loading placeholder "Goal" while the
// goal is fetched (what was shown stays while it is fetched again); the error with Try again;
// "Goal not found"; else the goal's page, handed each newer record.

#include "app/models/goal.h"
#include "toolkit/state/watch.h"

#include <QWidget>

class QVBoxLayout;

namespace goals {

class GoalDetailScreen;

enum class GoalPageShown { blank, loading, failed, missing, goal };

class GoalDetailPage final : public QWidget {
public:
    GoalDetailPage(toolkit::state::Container &container, QString goalId, QWidget *parent = nullptr);
    ~GoalDetailPage() override;

    [[nodiscard]] GoalPageShown shown() const { return m_shown; }
    // Null unless a goal is shown.
    [[nodiscard]] GoalDetailScreen *screen() const { return m_shown == GoalPageShown::goal ? m_screen : nullptr; }
    [[nodiscard]] QWidget *current() const { return m_current; }

private:
    void decide();
    void setCurrent(QWidget *widget, GoalPageShown shown);
    QWidget *withBackBar(QWidget *content);

    toolkit::state::Container &m_container;
    QString m_goalId;
    bool m_pending = false;
    toolkit::state::AsyncValue<std::optional<models::Goal>> m_value;
    GoalPageShown m_shown = GoalPageShown::blank;
    QVBoxLayout *m_stack = nullptr;
    QWidget *m_current = nullptr;
    GoalDetailScreen *m_screen = nullptr;
    toolkit::state::Watch m_watch; // last
};

// Registers "/goals/:id".
void registerGoalDetailRoute();

} // namespace goals
