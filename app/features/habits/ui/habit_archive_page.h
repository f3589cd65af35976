#pragma once
// "/settings/archived-habits": the archived habits, newest archive first, as painted rows with
// their icon, title and schedule, each restored or, after "Delete habit?", deleted for good.

#include "app/models/habit.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QListView>
#include <QWidget>

class QStackedWidget;

namespace habits {

class HabitRowsModel;

class HabitArchivePage final : public QWidget {
public:
    enum class Part { none, restore, remove };

    explicit HabitArchivePage(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~HabitArchivePage() override;

    [[nodiscard]] QListView *list() const { return m_list; }
    [[nodiscard]] QStringList shownTitles() const;
    [[nodiscard]] QRect partRect(int row, Part part) const;

    void restore(int row);
    // Asks "Delete habit?" first.
    void remove(int row);

private:
    toolkit::state::Container &m_container;
    QStackedWidget *m_stack;
    QWidget *m_empty;
    QListView *m_list;
    HabitRowsModel *m_model;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace habits
