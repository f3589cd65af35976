#pragma once

#include "toolkit/time/local_date.h"

namespace toolkit::time {

// Today's date by the system's local clock.
[[nodiscard]] LocalDate todayLocalDate();

// Today's date, computed again only when more than half a second has passed since the last
// computation, so that every row a screen draws may ask for it.
[[nodiscard]] LocalDate cachedToday();

} // namespace toolkit::time
