#include "app/features/notes/notes_module.h"

#include "app/core/session/user_data_units.h"
#include "app/core/sync/collection_refresh.h"
#include "app/core/sync/local_changes.h"
#include "app/features/notes/state/daily_note.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/notes/state/scratch_pad.h"
#include "app/features/settings/settings_module.h"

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
    // So does a pad held here (it is left out of the list), unless edits of its own wait.
    if ((container = access()) && container->exists(scratchPadProvider)
        && container->notifier(scratchPadProvider).hasNote()) {
        QCoro::Task<> following = container->notifier(scratchPadProvider).refresh();
        co_await std::move(following);
    }
    co_return refreshed;
}

// As the server does: the notes of a removed area lose it, those of removed projects lose the
// project.
void detachRemoved(toolkit::state::Container &container, const core::sync::LocalChange &change)
{
    if (!container.exists(notesProvider))
        return;
    auto &held = container.notifier(notesProvider);
    if (!held.state().hasValue())
        return;
    QList<models::Note> list = held.current();
    for (models::Note &note : list) {
        std::optional<QString> &place =
            change.kind == core::sync::LocalChange::Kind::areaRemoved ? note.areaId : note.projectId;
        if (place && change.ids.contains(*place))
            place.reset();
    }
    held.setList(std::move(list));
}

} // namespace

void registerModule()
{
    core::sync::addChangeKind(QStringLiteral("notes"), {kNotes});
    core::sync::addCollectionRefresh({kNotes, refreshNotes}, QStringLiteral("notes.list"));
    core::sync::addLocalChangeHook(core::sync::LocalChange::Kind::areaRemoved, detachRemoved,
                                   QStringLiteral("notes.areaRemoved"));
    core::sync::addLocalChangeHook(core::sync::LocalChange::Kind::projectsRemoved, detachRemoved,
                                   QStringLiteral("notes.projectsRemoved"));
    session::registerUserDataUnit(3, notesProvider);
    session::registerUserDataUnit(3, scratchPadProvider);
    // The switches are the settings feature's; this one sits above auth, the settings one below.
    session::registerUserDataUnit(47, settings::dailyNoteEnabledProvider);
    session::registerUserDataUnit(47, settings::riseEnabledProvider);
}

} // namespace notes
