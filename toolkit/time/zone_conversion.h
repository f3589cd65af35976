#pragma once
// Between instants and the wall clock of an IANA zone.

#include "toolkit/time/local_date_time.h"

#include <QTimeZone>

namespace toolkit::time {

// The UTC instant at which `zone` shows the wall clock `t` (plus `millisecond`). A reading the
// zone skips (a daylight-saving gap) is read with the offset in force before the gap, which
// lands the same distance past the gap's end; none when the reading cannot be formed at all.
[[nodiscard]] std::optional<Timestamp> instantOfWallClock(const QTimeZone &zone,
                                                          const LocalDateTime &t,
                                                          int millisecond = 0);

// The wall clock `zone` shows at an instant (to the second).
[[nodiscard]] LocalDateTime wallClockOf(const QTimeZone &zone, const Timestamp &instant);

} // namespace toolkit::time
