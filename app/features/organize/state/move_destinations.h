#pragma once
// The places the "Move to" picker offers: the Inbox, each area, its projects and their
// sub-projects, filtered by the picker's query.

#include "app/models/area.h"
#include "app/models/project.h"
#include "app/models/view_state_values.h"
#include "toolkit/state/state.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace organize {

inline constexpr char32_t kInboxIcon = 61734;
inline constexpr char32_t kFolderIcon = 61585;

struct DestinationOption {
    QString label;
    models::MoveDestination destination;
    char32_t icon = kFolderIcon;
    std::optional<QColor> color;
    int depth = 0; // 0 the Inbox and areas, 1 projects, 2 sub-projects

    friend bool operator==(const DestinationOption &, const DestinationOption &) = default;
};

} // namespace organize

// Texts, an optional colour and numbers: moved as bytes when a list grows.
Q_DECLARE_TYPEINFO(organize::DestinationOption, Q_RELOCATABLE_TYPE);

namespace organize {

[[nodiscard]] QList<DestinationOption>
buildDestinationOptions(const QList<models::AreaWithProjects> &areas, const QString &query);

// The areas with their projects, system areas left out; loading and errors pass through, a
// reload or a failure after a value keeps that value (filtered) beside it.
[[nodiscard]] toolkit::state::AsyncValue<QList<models::AreaWithProjects>>
destinationAreasOf(const toolkit::state::AsyncValue<QList<models::AreaWithProjects>> &all);

extern const toolkit::state::ComputedUnit<toolkit::state::AsyncValue<QList<models::AreaWithProjects>>>
    destinationAreasProvider;

// The projects of no area and no parent, not archived; by sort order.
extern const toolkit::state::ComputedUnit<QList<models::Project>> standaloneProjectsProvider;

} // namespace organize
