#pragma once
// The reminders of a habit's page: one chip per time (the platform's short clock time, with a
// close button "Remove 7:05 AM reminder") and "Add reminder", which opens the time dial at 9:00.
// While the list first loads a placeholder; after a failed load only the button.

#include "app/features/habits/ui/habit_reminder_actions.h"
#include "toolkit/state/state.h"

#include <QWidget>

class QPushButton;

namespace structure {
class FlowLayout;
}

namespace habits {

class HabitReminderChip final : public QWidget {
public:
    HabitReminderChip(QString timeText, std::function<void()> remove, QWidget *parent = nullptr);

    [[nodiscard]] const QString &timeText() const { return m_time; }
    [[nodiscard]] QWidget *removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_time;
    QWidget *m_remove;
};

class HabitRemindersSection final : public QWidget {
public:
    enum class Shown { loading, error, chips };
    HabitRemindersSection(toolkit::state::Container &container, QString habitId, PickReminderTime pick = {},
                          QWidget *parent = nullptr);

    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] QList<HabitReminderChip *> chips() const;
    [[nodiscard]] QPushButton *addButton() const { return m_add; }

private:
    void fill();

    toolkit::state::Container &m_container;
    QString m_habitId;
    PickReminderTime m_pick;
    Shown m_shown = Shown::loading;
    QWidget *m_chips = nullptr;
    QWidget *m_placeholder;
    QPushButton *m_add;
    structure::FlowLayout *m_flow;
    toolkit::state::Watch m_watch; // last
};

} // namespace habits
