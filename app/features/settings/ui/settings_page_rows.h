#pragma once
// The rows the settings feature puts on its page itself: the theme, the daily-note switch, the
// device's time zone, and the Rise and Looking Back switches.

#include <QList>

class QWidget;

namespace toolkit::state {
class Container;
}

namespace settings {

[[nodiscard]] QList<QWidget *> themeRows(toolkit::state::Container &container);
[[nodiscard]] QList<QWidget *> dailyNoteRows(toolkit::state::Container &container);
[[nodiscard]] QList<QWidget *> timezoneRows(toolkit::state::Container &container);
[[nodiscard]] QList<QWidget *> riseRows(toolkit::state::Container &container);
[[nodiscard]] QList<QWidget *> lookingBackRows(toolkit::state::Container &container);

} // namespace settings
