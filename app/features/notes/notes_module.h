#pragma once
// The notes feature's one entry: the "notes" change key, the silent refresh of the note list,
// and that list in the user-data reset.

namespace notes {

// Called once at start-up, before sync starts; calling it again changes nothing.
void registerModule();

} // namespace notes

// ---- what the features above may use of this one -------------------------------------
#include "app/features/notes/state/daily_note.h"
#include "app/features/notes/state/journal.h"
#include "app/features/notes/state/note_editing_session.h"
#include "app/features/notes/state/note_filter.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/notes/state/note_mutations.h"
#include "app/features/notes/state/save_note_destinations.h"
#include "app/features/notes/state/scratch_pad.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/notes/ui/note_drop.h"
#include "app/features/notes/ui/notes_empty_state.h"
#include "app/features/notes/ui/save_to_note_dialog.h"
#endif
