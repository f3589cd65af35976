#pragma once
// The "Check-ins" section of a habit's page: a collapsible heading with the number of records
// loaded, then the first twelve of them (the server sends the newest first) and "Showing the
// last 12" when there are more. Each line can take its check-in back.

#include "app/models/habit.h"
#include "toolkit/state/state.h"

#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace structure {
class SectionHeader;
}

namespace habits {

using models::Habit;

class HabitCheckinLine final : public QWidget {
public:
    struct Inputs {
        QString text;
        QString detail;
        bool skipped = false;
        QColor color;
        std::function<void()> undo;
    };
    explicit HabitCheckinLine(Inputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }
    [[nodiscard]] QWidget *undoButton() const { return m_undo; }

private:
    Inputs m_inputs;
    QWidget *m_undo;
};

class HabitCheckinsList final : public QWidget {
public:
    enum class Shown { collapsed, loading, error, empty, lines };
    HabitCheckinsList(toolkit::state::Container &container, Habit habit, QWidget *parent = nullptr);

    void setHabit(const Habit &habit);
    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    void toggle();
    [[nodiscard]] structure::SectionHeader *header() const { return m_header; }
    [[nodiscard]] QList<HabitCheckinLine *> lines() const;
    // "Showing the last 12", when shown.
    [[nodiscard]] bool showsMoreNote() const;

private:
    void fill();

    toolkit::state::Container &m_container;
    Habit m_habit;
    bool m_expanded = true;
    Shown m_shown = Shown::loading;
    structure::SectionHeader *m_header;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_layout;
    toolkit::state::Watch m_watch; // last
};

} // namespace habits
