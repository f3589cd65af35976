#include "app/features/notes/notes_module.h"

#include "app/core/sync/collection_refresh.h"
#include "app/features/notes/state/daily_note.h"
#include "app/features/auth/state/user_data_reset.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/notes/ui/daily_note_view.h"
#include "app/features/notes/ui/daily_note_views.h"
#include "app/features/notes/ui/journal_screen.h"
#include "app/features/notes/ui/notes_screen.h"
#include "toolkit/log/log.h"
#include "toolkit/router/route_registry.h"

namespace notes {

namespace {

using core::sync::ContainerAccess;
using core::sync::RefreshCollection;

const RefreshCollection kNotes{QStringLiteral("notes")};

// Reading the notifier creates the unit when it is not alive yet.
QCoro::Task<bool> refreshNotes(ContainerAccess access)
{
    toolkit::state::Container *container = access ? access() : nullptr;
    if (!container)
        co_return false;
    QCoro::Task<bool> refreshing = container->notifier(notesProvider).refreshSilently();
    const bool refreshed = co_await std::move(refreshing);
    // Today's note follows a change made elsewhere, while the unit is in use.
    if (refreshed && (container = access()) && container->exists(dailyNoteProvider)) {
        QCoro::Task<> following = container->notifier(dailyNoteProvider).refresh();
        co_await std::move(following);
    }
    co_return refreshed;
}

// A page of this feature on the window's container.
template<typename Screen>
toolkit::router::Route screenRoute(const QString &pattern)
{
    return toolkit::router::Route::page(
        toolkit::router::RoutePattern(pattern), toolkit::router::PageKind::instant,
        [pattern](const toolkit::router::RouteState &) -> QWidget * {
            toolkit::state::Container *container = toolkit::router::pageContainer();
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
    toolkit::router::addRoute(screenRoute<NotesScreen>(QStringLiteral("/notes")));
    toolkit::router::addRoute(screenRoute<JournalScreen>(QStringLiteral("/journal")));
    registerDailyNoteCard();
    registerDailyNoteView();
    core::sync::addChangeKind(QStringLiteral("notes"), {kNotes});
    core::sync::addCollectionRefresh({kNotes, refreshNotes}, QStringLiteral("notes.list"));
    auth::registerUserDataUnit(3, notesProvider);
}

} // namespace notes
