#pragma once
// "/habits/<id>": the habit from the list, else the server's; an empty page while its delete is
// in flight, the loading placeholder, the error view with its retry, or "Habit not found"; the
// habit itself on its HabitDetailPage. The check-in panel at its top: the 112 px ring, the
// summary, "Add" or "Log", "Log amount…", "Skip today" and "Undo skip".

#include "app/features/habits/ui/habit_check_in_ring.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace motion {
class CompletionBurst;
}

namespace habits {

class HabitCheckinPanel final : public QWidget {
public:
    HabitCheckinPanel(toolkit::state::Container &container, Habit habit, QWidget *parent = nullptr);

    void setHabit(const Habit &habit);
    // Told the habit a write of this panel answered: the page the list lacks shows it.
    void setOnWritten(std::function<void(const Habit &)> onWritten) { m_onWritten = std::move(onWritten); }
    [[nodiscard]] HabitCheckInRing *ring() const { return m_ring; }
    [[nodiscard]] motion::CompletionBurst *burst() const { return m_burst; }
    [[nodiscard]] QString statusText() const;
    // The labels of the buttons and links shown, in order.
    [[nodiscard]] QStringList actionLabels() const;

private:
    void rebuildActions();
    void logAmount();
    void runWrite(QCoro::Task<std::optional<Habit>> write, QString tag);

    toolkit::state::Container &m_container;
    Habit m_habit;
    std::function<void(const Habit &)> m_onWritten;
    HabitCheckInRing *m_ring;
    motion::CompletionBurst *m_burst;
    QLabel *m_status;
    QWidget *m_actions;
    QVBoxLayout *m_actionsLayout;
    toolkit::async::Lifetime m_lifetime; // last: ends first
};

class HabitDetailPage;

class HabitRoutePage final : public QWidget {
public:
    enum class Shown { loading, error, missing, pendingDelete, habit };
    HabitRoutePage(toolkit::state::Container &container, QString id, QWidget *parent = nullptr);
    ~HabitRoutePage() override;

    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] HabitCheckinPanel *panel() const;
    [[nodiscard]] HabitDetailPage *detailPage() const { return m_habitPage; }

private:
    void refresh();
    void showHabit(const Habit &habit);
    void showWritten(const Habit &habit);

    toolkit::state::Container &m_container;
    QString m_id;
    QStackedWidget *m_stack;
    HabitDetailPage *m_habitPage = nullptr;
    QWidget *m_other = nullptr;
    Shown m_shown = Shown::loading;
    // What this page's last write answered, over the fetched copy while the list lacks the habit.
    std::optional<Habit> m_written;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace habits
