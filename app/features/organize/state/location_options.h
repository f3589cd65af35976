#pragma once
// The rows of the location search picker: the move destinations for the query, each with its
// kind and whether it is where the item is now.

#include "app/features/organize/state/move_destinations.h"

namespace organize {

enum class LocationKind { inbox, area, project };

struct LocationOption {
    DestinationOption option;
    LocationKind kind = LocationKind::inbox;
    bool isCurrent = false;

    friend bool operator==(const LocationOption &, const LocationOption &) = default;
};

} // namespace organize

Q_DECLARE_TYPEINFO(organize::LocationOption, Q_RELOCATABLE_TYPE);

namespace organize {

// A project row is current when its project is the current one, whatever area is given with
// it (its row carries no area); an area row when no project is current and it is the current
// area; the Inbox when neither is given.
[[nodiscard]] bool isCurrentLocation(const models::MoveDestination &destination,
                                     const std::optional<QString> &currentAreaId,
                                     const std::optional<QString> &currentProjectId);

[[nodiscard]] QList<LocationOption> buildLocationOptions(const QList<models::AreaWithProjects> &areas,
                                                         const QString &query,
                                                         const std::optional<QString> &currentAreaId,
                                                         const std::optional<QString> &currentProjectId);

// The row the first build highlights: the current one, else the first.
[[nodiscard]] int initialLocationHighlight(const QList<LocationOption> &options);

[[nodiscard]] QStringList labelsOf(const QList<LocationOption> &options);

} // namespace organize
