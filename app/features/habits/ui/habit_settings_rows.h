#pragma once
// The settings rows of habits: the "Habit tracking" switch of the features group, which
// reschedules the habit reminders once the change is settled (accepted or put back).

#include <QList>

class QWidget;

namespace toolkit::state {
class Container;
}

namespace habits {

[[nodiscard]] QList<QWidget *> habitTrackingRows(toolkit::state::Container &container);

} // namespace habits
