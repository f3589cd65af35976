/*
 * Turns the shared move destinations into picker rows, marks the row that is the item's present
 * place, and picks the row to highlight first.
 */
#include "app/features/organize/state/location_options.h"

namespace organize {

bool isCurrentLocation(const models::MoveDestination &destination,
                       const std::optional<QString> &currentAreaId,
                       const std::optional<QString> &currentProjectId)
{
    if (destination.projectId)
        return currentProjectId && *destination.projectId == *currentProjectId;
    // An item in project p of area a is current on p's row alone, so a given project rules out the
    // area rows and the Inbox.
    if (currentProjectId)
        return false;
    if (destination.areaId)
        return currentAreaId && *destination.areaId == *currentAreaId;
    return !currentAreaId;
}

QList<LocationOption> buildLocationOptions(const QList<models::AreaWithProjects> &areas,
                                           const QString &query,
                                           const std::optional<QString> &currentAreaId,
                                           const std::optional<QString> &currentProjectId)
{
    QList<DestinationOption> options = buildDestinationOptions(areas, query);
    QList<LocationOption> out;
    out.reserve(options.size());
    for (DestinationOption &option : options) {
        // This refers into option, so the kind and the current flag must be worked out before
        // option is moved into the row.
        const models::MoveDestination &where = option.destination;
        const LocationKind kind = where.projectId ? LocationKind::project
                                  : where.areaId  ? LocationKind::area
                                                  : LocationKind::inbox;
        const bool current = isCurrentLocation(where, currentAreaId, currentProjectId);
        out.append({std::move(option), kind, current});
    }
    return out;
}

int initialLocationHighlight(const QList<LocationOption> &options)
{
    for (qsizetype i = 0; i < options.size(); ++i)
        if (options[i].isCurrent)
            return int(i);
    // An empty list also gives 0, so the result does not prove that a row exists.
    return 0;
}

QStringList labelsOf(const QList<LocationOption> &options)
{
    QStringList labels;
    labels.reserve(options.size());
    for (const LocationOption &option : options)
        labels.append(option.option.label);
    return labels;
}

} // namespace organize
