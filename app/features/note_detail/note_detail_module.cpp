/*
 * Sets up the feature by registering its page route, then its detail panel, then its daily note
 * view.
 */
#include "app/features/note_detail/note_detail_module.h"

#include "app/features/note_detail/ui/daily_note_view.h"
#include "app/features/note_detail/ui/note_detail_panel.h"
#include "app/features/note_detail/ui/note_detail_screen.h"

namespace note_detail {

void registerModule()
{
    registerNoteDetailRoute();
    registerNoteDetailPanel();
    registerDailyNoteView();
}

} // namespace note_detail
