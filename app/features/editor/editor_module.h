#pragma once
// The editor's one entry; it registers nothing yet: the detail screens build the editors.

namespace editor {

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace editor

// ---- what the features above may use of this one -------------------------------------
#include "app/features/editor/state/document/document.h"
#include "app/features/editor/state/document/node_builders.h"
#include "app/features/editor/state/document/stored_content.h"
#include "app/features/editor/state/editor_autosaver.h"
#include "app/features/editor/state/editor_draft_store.h"
#include "app/features/editor/state/unified_editor_controller.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/diff_block_view.h"
#include "app/features/editor/ui/editor_images.h"
#include "app/features/editor/ui/mention_search_call.h"
#include "app/features/editor/ui/mention_trigger.h"
#include "app/features/editor/ui/note_editor_view.h"
#include "app/features/editor/ui/save_status_label.h"
#endif
