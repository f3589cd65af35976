#pragma once
// How long ago a version (or a sync) was written, in the short words of the version history:
// "just now", "5m ago", "3h ago", "2d ago", else the date.

#include "toolkit/time/timestamp.h"

#include <QString>

namespace services {

// Month and day ("Mar 5"), with the year when it is not the current one ("Mar 5, 2024"), in
// the user's zone.
[[nodiscard]] QString formattedDateLabel(const toolkit::time::Timestamp &time,
                                         const toolkit::time::Timestamp &now);

// Under 60 s "just now"; under 60 min the whole minutes and "m ago"; on today's date the whole
// hours and "h ago"; 1 to 6 calendar days back the days and "d ago" (a day back counts although
// fewer than 24 hours passed); otherwise formattedDateLabel. Days are read in the user's zone.
[[nodiscard]] QString versionRelativeTimeLabel(const toolkit::time::Timestamp &time,
                                               const toolkit::time::Timestamp &now);
// The same at the clock's current time.
[[nodiscard]] QString versionRelativeTimeLabel(const toolkit::time::Timestamp &time);

} // namespace services
