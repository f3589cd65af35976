#pragma once
// Today's "Habits": the header with the count and the Today view's collapse, then the due
// habits as painted compact rows. A tap that completes a habit keeps it while its row bursts,
// waits 320 ms and folds away over 180 ms; if the habit is still expected once the check-in
// ends (a refusal put it back) the row opens again. The folds live in their unit, so a section
// built again mid-fold carries on. A skippable habit skips by a long press or by pulling its row
// to the right with a finger or a pen.

#include "app/features/habits/state/today_habit_folds.h"
#include "app/features/habits/ui/habits_screen.h"

#include <QPointer>

class QVariantAnimation;

namespace structure {
class SectionHeader;
}

namespace habits {

class TodayHabitsSection final : public QWidget {
public:
    TodayHabitsSection(toolkit::state::Container &container, bool collapsed, std::function<void()> toggle,
                       QWidget *parent = nullptr);
    ~TodayHabitsSection() override;

    [[nodiscard]] structure::SectionHeader *header() const { return m_header; }
    [[nodiscard]] HabitListView *list() const { return m_list; }
    [[nodiscard]] QStringList shownTitles() const;
    [[nodiscard]] bool isCollapsing(const QString &id) const;

    // The ring's tap on a Today row.
    void ringTapped(const Habit &habit);
    // "Skip", pulled out of a skippable habit's row.
    [[nodiscard]] std::optional<swipe::RowSwipeAction> skipAction(const Habit &habit);

private:
    void setDue(const QList<Habit> &due);
    void showFolds(const QHash<QString, TodayHabitFold> &folds);
    void fitHeight();

    toolkit::state::Container &m_container;
    structure::SectionHeader *m_header;
    HabitListView *m_list = nullptr;
    QHash<QString, TodayHabitFold> m_folds;
    // The fold each running animation plays.
    QHash<QString, std::pair<TodayHabitFold, QPointer<QVariantAnimation>>> m_playing;
    toolkit::state::Watch m_watch; // last
};

} // namespace habits
