/*
 * Shows a time on a chip and runs the time dial as a coroutine when it is tapped. A picked time
 * goes to the owner's callback and is not stored here; the chip changes when the owner calls
 * showTime.
 */
#include "app/features/reminders/ui/reminder_time_chip.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/schedule/ui/time_dial.h"
#include "app/core/services/timezone_service.h"
#include "toolkit/async/detached.h"

namespace reminders {

namespace {

constexpr char32_t kAlarmGlyph = 0xEE66; // alarm

} // namespace

ReminderTimeChip::ReminderTimeChip(std::function<void(Time)> changed, QWidget *parent)
    : ChoiceChip(QString(), false, {}, parent), m_changed(std::move(changed))
{
    setObjectName(QStringLiteral("deadlineTimeChip"));
    setOptionMetrics(true);
    setIcons(kAlarmGlyph);
    setOnTap([this] { pick(); });
    showTime(m_time, true);
}

void ReminderTimeChip::showTime(Time time, bool enabled)
{
    m_time = time;
    const QString text = services::formatTimeOfDay(time.hour, time.minute);
    setText(text);
    setLabel(QStringLiteral("Deadline reminder time, ") + text);
    setEnabled(enabled);
}

void ReminderTimeChip::pick()
{
    // Needed because pick is public and can be called without a tap.
    if (!isEnabled())
        return;
    // The chip and guard are parameters, not captures: the lambda is a temporary that is gone
    // after this statement, while parameters live in the coroutine's frame.
    toolkit::async::runDetached(
        [](ReminderTimeChip *self, toolkit::async::Lifetime::Guard alive) -> QCoro::Task<> {
            auto picking = schedule::pickTime(self, schedule::TimeOfDay{self->m_time.hour, self->m_time.minute});
            const std::optional<schedule::TimeOfDay> picked = co_await std::move(picking);
            // The chip may be destroyed while the dial is open, so the guard comes before any use
            // of self.
            if (!alive || !picked)
                co_return;
            interaction::haptics::selectionClick();
            if (self->m_changed)
                self->m_changed(Time{picked->hour, picked->minute});
        }(this, m_lifetime.guard()),
        QStringLiteral("[DeadlineReminderSettings] time"));
}

} // namespace reminders
