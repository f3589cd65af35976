/*
 * Turns each milestone that appears in the unit into a delayed haptic, sound and toast. Every new
 * milestone gets a timer of its own in m_waits, so several can wait at once, and a timer's
 * callback removes its own entry as its final act. The widget has no size and takes no mouse
 * input.
 */
#include "app/features/habits/ui/streak_milestone_notice.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/interaction/state/haptics.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/habits/state/habit_mutations.h"
#include "app/features/habits/state/habit_page_rules.h"

namespace habits {

StreakMilestoneNotice::StreakMilestoneNotice(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("streakMilestoneNotice"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(0, 0);
    m_watch.onChange(habitStreakMilestoneProvider, [this](const std::optional<HabitStreakMilestone> *,
                                                         const std::optional<HabitStreakMilestone> &milestone) {
        // Emptying the unit at the end of a wait is a change too; it stops here and starts no
        // wait.
        if (!milestone)
            return;
        // Each wait shows the milestone it began with.
        auto wait = m_waits.emplace(m_waits.end());
        // A std::list keeps this iterator valid while other waits are added or erased, so the
        // callback can hold its own position.
        wait->start(kDelay, [this, reached = *milestone, wait, guard = m_lifetime.guard()] {
            if (!guard)
                return;
            interaction::haptics::impact();
            // Without an audio service the sound is left out and the toast still appears.
            if (desktop::AudioService *audio = desktop::AudioService::current())
                audio->playStreakMilestone();
            feedback::showToast(m_container, streakMilestoneText(reached.milestone, reached.periodWord, reached.title));
            m_container.notifier(habitStreakMilestoneProvider).set(std::nullopt);
            // Last: this callback belongs to the timer it ends.
            m_waits.erase(wait);
        });
    });
}

StreakMilestoneNotice::~StreakMilestoneNotice()
{
    // Ended while the members still exist, so that a late callback finds its guard false and
    // touches none of them.
    m_lifetime.end();
}

} // namespace habits
