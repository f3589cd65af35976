#pragma once
// The deadline reminders' time as an option chip that is never selected: an alarm icon and the
// time in the platform's 12- or 24-hour form, read as "Deadline reminder time, 9:00 AM". A tap
// opens the time dial at it; a confirmed time (the same one too) gives the selection feedback and
// goes to the change action; cancelling changes nothing.

#include "app/components/controls/ui/choice_chip.h"
#include "toolkit/async/lifetime.h"

#include <functional>

namespace reminders {

class ReminderTimeChip final : public controls::ChoiceChip {
    Q_OBJECT
public:
    struct Time {
        int hour = 9;
        int minute = 0;
    };

    ReminderTimeChip(std::function<void(Time)> changed, QWidget *parent = nullptr);

    void showTime(Time time, bool enabled);
    [[nodiscard]] Time time() const { return m_time; }
    // What a tap does while enabled.
    void pick();

private:
    std::function<void(Time)> m_changed;
    Time m_time;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace reminders
