/*
 * Registers the "/notes" and "/journal" routes, whose screens are built on the container that
 * pageContainer() gives when the page is opened, and then sets the builder for the Today view's
 * note card.
 */
#include "app/features/note_screens/note_screens_module.h"

#include "app/features/note_screens/ui/daily_note_views.h"
#include "app/features/note_screens/ui/journal_screen.h"
#include "app/features/note_screens/ui/notes_screen.h"
#include "toolkit/log/log.h"
#include "toolkit/router/route_registry.h"

namespace note_screens {

namespace {

// A page of this feature on the window's container.
template<typename Screen>
toolkit::router::Route screenRoute(const QString &pattern)
{
    return toolkit::router::Route::page(
        toolkit::router::RoutePattern(pattern), toolkit::router::PageKind::instant,
        [pattern](const toolkit::router::RouteState &) -> QWidget * {
            toolkit::state::Container *container = toolkit::router::pageContainer();
            // The screens take the container by reference, so a null one cannot be passed on: the
            // route logs its pattern and still returns a widget, an empty one.
            if (!container) {
                appLog(QStringLiteral("[Router] ") + pattern + QStringLiteral(" built without a container"));
                return new QWidget;
            }
            return new Screen(*container);
        });
}

} // namespace

void registerModule()
{
    toolkit::router::addRoute(screenRoute<notes::NotesScreen>(QStringLiteral("/notes")));
    toolkit::router::addRoute(screenRoute<notes::JournalScreen>(QStringLiteral("/journal")));
    notes::registerDailyNoteCard();
}

} // namespace note_screens
