/*
 * Builds the sentences and row lists of the statistics page from the loaded models, without
 * keeping state. The headline tries its rules in a fixed order and returns at the first that fits,
 * borrowing hour and weekday names from the chart rules and the period's wording from the ranges.
 * The row functions filter first and then sort a copy, leaving the input as it was.
 */
#include "app/features/stats/state/stats_text_rules.h"

#include "app/components/overlay/state/count_phrase.h"
#include "app/features/stats/state/chart_rules.h"
#include "app/features/stats/state/stats_ranges.h"

#include <algorithm>
#include <cmath>

namespace stats {

QString perDayText(double perDay)
{
    // An infinite or undefined average shows as 0.0 instead of "inf" or "nan".
    return QString::number(std::isfinite(perDay) ? perDay : 0.0, 'f', 1);
}

QString insightHeadline(const models::AnalyticsStats &stats, const models::StreaksData &streaks,
                        models::StatsRange range, const models::TimePatternsData &patterns,
                        const models::ProjectsAnalyticsData &projects)
{
    const qint64 current = streaks.dailyCompletion.current;
    const qint64 longest = streaks.dailyCompletion.longest;
    // A streak of a week or more wins over all other headlines. Equal counts as longest: 12
    // against 12 says "your longest yet", 12 against 20 names the 20.
    if (current >= 7)
        return current >= longest
                   ? QStringLiteral("You're on a %1-day streak, your longest yet.").arg(current)
                   : QStringLiteral("You're on a %1-day streak. Your longest is %2.").arg(current).arg(longest);
    const qint64 completed = stats.tasks.completed;
    const QString hour = patterns.mostProductiveHour ? formatHourOfDay(int(*patterns.mostProductiveHour))
                                                     : QStringLiteral("No data");
    const QString day = patterns.mostProductiveDay ? weekdayName(int(*patterns.mostProductiveDay)) : QString();
    // Both parts must be usable: an hour outside 0 to 23 arrives as "No data" and a day outside 0
    // to 6 as an empty string, and either one passes the choice on to the next rule.
    if (completed > 0 && hour != QLatin1String("No data") && !day.isEmpty())
        return QStringLiteral("You finish most tasks around %1 on %2s.").arg(hour, day);
    // Starting at two keeps the plural wording correct.
    if (projects.neglectedProjects.size() >= 2)
        return QStringLiteral("%1 projects have gone two weeks without activity.").arg(projects.neglectedProjects.size());
    if (completed == 0)
        return QStringLiteral("Complete a task and your patterns will show up here.");
    const QString counted = QStringLiteral("You completed ") + overlay::formatCount(completed, QStringLiteral("task"))
        + QLatin1Char(' ') + rangePhrase(range);
    const double perDay = stats.tasks.avgPerDay;
    // Written as a negated comparison so that a NaN average also ends the sentence here. With 9
    // tasks, or 30 at 0.5 a day, only the count is given.
    if (completed < 10 || !(perDay >= 1))
        return counted + QLatin1Char('.');
    return counted + QStringLiteral(", about ") + perDayText(perDay) + QStringLiteral(" a day.");
}

QString overviewLabel(const models::AnalyticsStats &stats, models::StatsRange range)
{
    // The chained calls fill %1 to %3 in order, and the last call fills %4 and %5 together, so the
    // order of the calls must follow the numbers.
    return QStringLiteral("%1 completed, %2 created, %3 active days, %4 per day, %5.")
        .arg(stats.tasks.completed)
        .arg(stats.tasks.created)
        .arg(stats.engagement.activeDays)
        .arg(perDayText(stats.tasks.avgPerDay), rangePhrase(range));
}

QString streaksLabel(const models::StreaksData &streaks)
{
    const auto days = [](qint64 n) { return QStringLiteral("%1 day%2").arg(n).arg(n == 1 ? "" : "s"); };
    return QStringLiteral("Current streak %1, longest %2, best day %3.")
        .arg(days(streaks.dailyCompletion.current), days(streaks.dailyCompletion.longest),
             overlay::pluralize(streaks.bestDayCount, QStringLiteral("task")));
}

QList<models::ProjectAnalyticsSummary> projectRows(const models::ProjectsAnalyticsData &data)
{
    QList<models::ProjectAnalyticsSummary> rows;
    // A neglected project is kept even with no tasks, and then sorts to the end.
    for (const models::ProjectAnalyticsSummary &project : data.projects)
        if (project.tasksCreated > 0 || project.tasksCompleted > 0 || project.isNeglected)
            rows.append(project);
    // Stable, so projects with equal completions keep the order they arrived in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return a.tasksCompleted > b.tasksCompleted; });
    return rows;
}

QList<models::AreaAnalyticsSummary> areaRows(const models::AreasAnalyticsData &data)
{
    QList<models::AreaAnalyticsSummary> rows;
    for (const models::AreaAnalyticsSummary &area : data.areas)
        if (area.tasksCreated >= 1 || area.tasksCompleted >= 1)
            rows.append(area);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return a.tasksCompleted > b.tasksCompleted; });
    return rows;
}

int sharePercent(qint64 part, qint64 total)
{
    if (total < 1)
        return 0;
    // 1 of 8 is 12.5 and gives 13. Each share is rounded alone, so three equal thirds show 33 each
    // and add up to 99.
    return int(std::round(100.0 * double(part) / double(total))); // std::round rounds half away from zero
}

QString averageProgressText(const QList<double> &fractions)
{
    if (fractions.isEmpty())
        return QStringLiteral("\u2014");
    double sum = 0;
    for (const double f : fractions)
        sum += f;
    // Rounds once, after averaging: 0.5, 0.25 and 1.0 give 58.33, shown as 58%.
    return QString::number(int(std::round(100.0 * sum / double(fractions.size())))) + QLatin1Char('%');
}

} // namespace stats
