#pragma once
// Today's "Habits": the header with the count and the Today view's collapse, then the due
// habits as painted compact rows. A tap that completes a habit keeps it while its row bursts,
// waits 320 ms and folds away over 180 ms; if the habit is still expected once the check-in
// ends (a refusal put it back) the row opens again. A long press skips a skippable habit.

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
    [[nodiscard]] bool isCollapsing(const QString &id) const { return m_collapsing.contains(id); }

    // The ring's tap on a Today row.
    void ringTapped(const Habit &habit);

private:
    void setDue(const QList<Habit> &due);
    void fold(const QString &id, bool away);
    void fitHeight();

    toolkit::state::Container &m_container;
    structure::SectionHeader *m_header;
    HabitListView *m_list = nullptr;
    QSet<QString> m_collapsing;
    QHash<QString, QPointer<QVariantAnimation>> m_folds;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace habits
