/*
 * Picks one of two destinations for a note: without room for the panel, id "n1" is pushed as
 * "/notes/n1", or nothing happens if there is no router.
 */
#include "app/features/panels/ui/open_note.h"

#include "app/features/navigation/navigation_module.h"
#include "app/features/panels/state/panel_actions.h"

namespace panels {

void openNote(toolkit::state::Container &container, const QString &noteId)
{
    if (!canShowDetailPanel(container)) {
        if (toolkit::router::Router *router = navigation::appRouterOf(container))
            router->push(QStringLiteral("/notes/") + noteId);
        return;
    }
    openNoteInDetailPanel(container, noteId);
}

} // namespace panels
