#include "app/features/notes/notes_module.h"

#include "app/core/sync/collection_refresh.h"
#include "app/features/notes/state/daily_note.h"
#include "app/core/session/user_data_units.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/notes/state/scratch_pad.h"
#include "app/features/notes/ui/daily_note_view.h"
#include "app/features/settings/state/settings_units.h"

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

} // namespace

void registerModule()
{
    registerDailyNoteView();
    core::sync::addChangeKind(QStringLiteral("notes"), {kNotes});
    core::sync::addCollectionRefresh({kNotes, refreshNotes}, QStringLiteral("notes.list"));
    session::registerUserDataUnit(3, notesProvider);
    session::registerUserDataUnit(3, scratchPadProvider);
    // The switch is the settings feature's; this one sits above auth, the settings one below.
    session::registerUserDataUnit(47, settings::dailyNoteEnabledProvider);
    session::registerUserDataUnit(47, settings::riseEnabledProvider);
}

} // namespace notes
