#pragma once
// The tags feature's one entry: the "tags" change key, the silent refresh of the tag list, and
// the list in the user-data reset; and the tags row for other features' item pages.

#include "app/models/enums/taggable_entity_type.h"

#include <QMargins>
#include <QString>

class QWidget;

namespace toolkit::state {
class Container;
}

namespace tags {

// Called once at start-up, before sync starts; calling it again changes nothing.
void registerModule();

// An item page's tags row: "Add tags" or the item's tags as chips; a click opens the item's tags
// popover under it. `outerSpacing` is the room kept around the row.
[[nodiscard]] QWidget *makeItemTagsRow(toolkit::state::Container &container, models::TaggableEntityType kind,
                                       const QString &itemId, QMargins outerSpacing = {}, QWidget *parent = nullptr);

} // namespace tags
