#pragma once
// One habit's page: the header with its tile, title and schedule, "Edit habit" and "More habit
// actions", then in one scroll view today's check-in panel, the streak tiles, "Activity" with
// the week strip (none for a quit habit) and the heatmap, "Reminders", the check-ins and last the
// item's connections.

#include "app/models/habit.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QWidget>

class QToolButton;
class QScrollArea;

namespace structure {
class ItemConnectionsFooter;
class PageHeader;
}

namespace habits {

using models::Habit;
class HabitCheckinPanel;
class HabitCheckinsList;
class HabitHistorySection;
class HabitRemindersSection;
class HabitStreakStats;
class HabitWeekStripPanel;

class HabitDetailPage final : public QWidget {
public:
    HabitDetailPage(toolkit::state::Container &container, Habit habit, QWidget *parent = nullptr);
    ~HabitDetailPage() override;

    void setHabit(const Habit &habit);
    [[nodiscard]] const Habit &habit() const { return m_habit; }

    [[nodiscard]] structure::PageHeader *header() const { return m_header; }
    [[nodiscard]] QToolButton *editButton() const { return m_edit; }
    [[nodiscard]] QToolButton *moreButton() const { return m_more; }
    [[nodiscard]] HabitCheckinPanel *panel() const { return m_panel; }
    [[nodiscard]] HabitStreakStats *stats() const { return m_stats; }
    // Null for a quit habit.
    [[nodiscard]] HabitWeekStripPanel *weekStrip() const { return m_strip; }
    [[nodiscard]] HabitHistorySection *history() const { return m_history; }
    [[nodiscard]] HabitRemindersSection *reminders() const { return m_reminders; }
    [[nodiscard]] HabitCheckinsList *checkins() const { return m_checkins; }
    [[nodiscard]] structure::ItemConnectionsFooter *footer() const { return m_footer; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }

    // Back to where the page came from, else "/habits".
    void close();

private:
    void fillHeader();
    void syncStrip();

    toolkit::state::Container &m_container;
    Habit m_habit;
    structure::PageHeader *m_header = nullptr;
    QWidget *m_tile = nullptr;
    QToolButton *m_edit = nullptr;
    QToolButton *m_more = nullptr;
    QScrollArea *m_scroll = nullptr;
    HabitCheckinPanel *m_panel = nullptr;
    HabitStreakStats *m_stats = nullptr;
    HabitWeekStripPanel *m_strip = nullptr;
    QWidget *m_stripSlot = nullptr;
    HabitHistorySection *m_history = nullptr;
    HabitRemindersSection *m_reminders = nullptr;
    HabitCheckinsList *m_checkins = nullptr;
    structure::ItemConnectionsFooter *m_footer = nullptr;
    toolkit::async::Lifetime m_lifetime; // last
};

} // namespace habits
