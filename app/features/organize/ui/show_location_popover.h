#pragma once
// The "Location" pick surface, 400 × 280: the location search picker for an item's area and
// project. Completes with the chosen destination, or none when it was dismissed.

#include "app/models/view_state_values.h"
#include "toolkit/state/container.h"

#include <QCoroTask>
#include <QRectF>

#include <optional>

class QWidget;

namespace organize {

QCoro::Task<std::optional<models::MoveDestination>>
showLocationPopover(QWidget *context, toolkit::state::Container &container,
                    std::optional<QRectF> anchor, std::optional<QString> currentAreaId,
                    std::optional<QString> currentProjectId);

} // namespace organize
