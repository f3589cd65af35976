/*
 * A location string is reduced to an anchor by its first two path segments, and the anchor is then
 * copied into a composer preset. The overload that takes today depends on its arguments alone; the
 * shorter one supplies the current date.
 */
#include "app/components/add_buttons/state/route_anchor.h"

#include "toolkit/time/today.h"

#include <QUrl>

namespace add_buttons {

RouteAnchor currentRouteAnchor(const QString &location, const toolkit::time::LocalDate &today)
{
    if (location.isEmpty())
        return {};
    const QUrl url(location, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    // Empty parts are dropped, so "/projects/42/" and "/projects/42/board" both give "projects"
    // and "42" first. A query is not part of the path.
    const QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.size() < 2)
        return {};
    const QString &first = segments[0];
    const QString &second = segments[1];
    RouteAnchor anchor;
    if (first == QLatin1String("tasks")) {
        if (second == QLatin1String("today"))
            anchor.date = today;
        else if (second == QLatin1String("tomorrow") || second == QLatin1String("next7days"))
            anchor.date = today.addDays(1);
    } else if (first == QLatin1String("projects")) {
        anchor.projectId = second;
    } else if (first == QLatin1String("areas")) {
        anchor.areaId = second;
    }
    return anchor;
}

RouteAnchor currentRouteAnchor(const QString &location)
{
    return currentRouteAnchor(location, toolkit::time::todayLocalDate());
}

ComposerPreset composerPresetFor(const QString &location)
{
    const RouteAnchor anchor = currentRouteAnchor(location);
    ComposerPreset preset;
    // The anchor's date type is not QDate, so the day is rebuilt from its year, month and day.
    if (anchor.date)
        preset.initialDate = QDate(anchor.date->year(), anchor.date->month(), anchor.date->day());
    preset.projectId = anchor.projectId;
    preset.areaId = anchor.areaId;
    return preset;
}

} // namespace add_buttons
