#pragma once
// The date dialog: one month at a time in the theme's date-picker look, limited to a range of
// days, on the dialog card over the scrim. A click on the barrier, Escape or "Cancel" dismiss
// it; "OK", Enter or a double click on a day pick.

#include "toolkit/time/local_date.h"

#include <QCoroTask>

#include <optional>

class QWidget;

namespace overlay {
class Surface;
}

namespace schedule {

using toolkit::time::LocalDate;

// Opens the dialog over the window of `context`; null without one. The surface closes with the
// picked day as a QDate. `initial` is held inside the range.
overlay::Surface *openDatePicker(QWidget *context, const LocalDate &first, const LocalDate &initial,
                                 const LocalDate &last);

// The picked day, or none when the dialog was dismissed (or there is no window); never fails.
QCoro::Task<std::optional<LocalDate>> pickDate(QWidget *context, LocalDate first, LocalDate initial,
                                               LocalDate last);

} // namespace schedule
