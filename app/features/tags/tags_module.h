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

// ---- what the features above may use of this one -------------------------------------
#include "app/features/tags/state/entity_tags_cache.h"
#include "app/features/tags/state/tag_mutations.h"
#include "app/features/tags/state/tag_screen_rules.h"
#include "app/features/tags/state/tag_units.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/tags/ui/show_tags_popover.h"
#include "app/features/tags/ui/tag_chips.h"
#include "app/features/tags/ui/tag_dialogs.h"
#include "app/features/tags/ui/tag_picker.h"
#include "app/features/tags/ui/tag_suggestion_list.h"
#endif
