#pragma once
// What each statistics range sends and is called.

#include "app/models/enums/stats_range.h"

#include <QString>

#include <array>

namespace stats {

inline constexpr std::array kStatsRanges = {models::StatsRange::week, models::StatsRange::month,
                                            models::StatsRange::year, models::StatsRange::all};

[[nodiscard]] QString queryValue(models::StatsRange range);
// 7, 30, 365 and 1826: "all" reads five years and a day of history.
[[nodiscard]] int historyDays(models::StatsRange range);
// "Past 7 days" … "Past 5 years".
[[nodiscard]] QString longLabel(models::StatsRange range);
// "7 days" … "5 years".
[[nodiscard]] QString shortLabel(models::StatsRange range);
// "in the past 7 days" … "in the past 5 years".
[[nodiscard]] QString rangePhrase(models::StatsRange range);

} // namespace stats
