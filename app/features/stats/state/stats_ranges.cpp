/*
 * Maps each statistics range to its query word, its length in days and its wording. longLabel and
 * rangePhrase build on shortLabel, so a new wording there reaches all three.
 */
#include "app/features/stats/state/stats_ranges.h"

namespace stats {

using models::StatsRange;

QString queryValue(StatsRange range)
{
    switch (range) {
    case StatsRange::week: return QStringLiteral("week");
    case StatsRange::month: return QStringLiteral("month");
    case StatsRange::year: return QStringLiteral("year");
    // There is no default label, so a compiler that checks enum switches can flag a newly added
    // range.
    case StatsRange::all: break;
    }
    return QStringLiteral("all");
}

int historyDays(StatsRange range)
{
    switch (range) {
    case StatsRange::week: return 7;
    case StatsRange::month: return 30;
    case StatsRange::year: return 365;
    case StatsRange::all: break;
    }
    return 1826;
}

QString longLabel(StatsRange range)
{
    // The year is spelled out here because shortLabel would make it "Past 1 year".
    return QStringLiteral("Past ") + (range == StatsRange::year ? QStringLiteral("year") : shortLabel(range));
}

QString shortLabel(StatsRange range)
{
    switch (range) {
    case StatsRange::week: return QStringLiteral("7 days");
    case StatsRange::month: return QStringLiteral("30 days");
    case StatsRange::year: return QStringLiteral("1 year");
    case StatsRange::all: break;
    }
    return QStringLiteral("5 years");
}

QString rangePhrase(StatsRange range)
{
    return QStringLiteral("in the past ") + (range == StatsRange::year ? QStringLiteral("year") : shortLabel(range));
}

} // namespace stats
