#pragma once
// The "Tags" pick surface of one item: the tag picker over the item's tags, each reported list
// saved as the item's tags (assignTagsToEntity). Completes when the surface closes; saves still
// running then complete on their own.

#include "app/models/enums/taggable_entity_type.h"
#include "toolkit/state/container.h"

#include <QCoroTask>
#include <QRectF>
#include <QStringList>

#include <optional>

class QWidget;

namespace tags {

QCoro::Task<> showTagsPopover(QWidget *context, toolkit::state::Container &container, QString itemId,
                              models::TaggableEntityType itemType, QStringList currentTagIds,
                              std::optional<QRectF> anchor = std::nullopt);

} // namespace tags
