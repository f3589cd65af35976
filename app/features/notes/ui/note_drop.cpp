/*
 * Turns a resolved drop into note mutations. A reorder computes the section's new order and may
 * switch the list's stored sort to manual. Any other action is narrowed in two steps, from action
 * to target and from target to a place a note can have, and ends without a mutation if either step
 * yields nothing. The work runs inside the snackbar guard, and the haptic follows once the guarded
 * task has completed.
 */
#include "app/features/notes/ui/note_drop.h"

#include "app/components/feedback/ui/error_snackbar.h"
#include "app/components/interaction/state/haptics.h"
#include "app/features/notes/state/note_filter.h"
#include "app/features/notes/state/note_mutations.h"
#include "app/features/organize/organize_module.h"
#include "app/features/task_views/task_views_module.h"
#include "toolkit/async/detached.h"

namespace notes {

using organize::DropAction;
using organize::DropTarget;

namespace {

// The place a move names; none for a date or a document block.
struct NotePlace {
    // placeOf() fills one of the three: a project, an area or the Inbox flag. For the Inbox both
    // ids stay empty.
    std::optional<QString> projectId;
    std::optional<QString> areaId;
    bool inbox = false;
};

// Tries the target's alternatives in turn. An empty result means the target has no meaning for a
// note, and the caller then leaves the note where it is.
std::optional<NotePlace> placeOf(const DropTarget &target)
{
    if (const auto *project = std::get_if<DropTarget::Project>(&target.place))
        return NotePlace{project->projectId, std::nullopt, false};
    // A section's project: notes have no sections.
    if (const auto *section = std::get_if<DropTarget::Section>(&target.place))
        return NotePlace{section->projectId, std::nullopt, false};
    if (const auto *area = std::get_if<DropTarget::Area>(&target.place))
        return NotePlace{std::nullopt, area->areaId, false};
    if (std::get_if<DropTarget::Inbox>(&target.place))
        return NotePlace{std::nullopt, std::nullopt, true};
    return std::nullopt;
}

// Both kinds of move carry a target and are treated alike from here on. Other actions give none.
std::optional<DropTarget> targetOf(const DropAction &action)
{
    if (const auto *move = action.as<DropAction::Move>())
        return move->target;
    if (const auto *move = action.as<DropAction::MoveInto>())
        return move->target;
    return std::nullopt;
}

} // namespace

QCoro::Task<> applyNoteDrop(QWidget *context, toolkit::state::Container &container, DropAction action,
                            models::Note note, std::optional<QString> listKey, QList<models::Note> section)
{
    // The lambda captures by value, so it takes a pointer to avoid copying the container. The
    // container and the context widget must outlive the awaited task.
    toolkit::state::Container *held = &container;
    QCoro::Task<> guarded = feedback::ErrorSnackbar::guard(
        context, container, [held, action, note, listKey, section]() -> QCoro::Task<> {
            NoteMutations &mutations = held->notifier(noteMutationsProvider);
            if (const auto *reorder = action.as<DropAction::Reorder>()) {
                // No order means there is nothing to store, so the sort is left alone as well.
                const std::optional<QList<models::Note>> order = organize::moveNoteToIndex(note, reorder->index, section);
                if (!order)
                    co_return;
                // The manual order shows at once; the sort is stored beside the reorder.
                if (listKey) {
                    const auto sorts = held->read(task_views::noteSortsProvider);
                    const auto it = sorts.find(*listKey);
                    // The sort is written only when the list has a stored one other than manual; a
                    // list without an entry keeps having none. The write is detached, so the
                    // reorder does not wait for it.
                    if (it != sorts.end() && it->second != models::NoteSortOption::manual)
                        toolkit::async::runDetached(
                            setNoteSort(*held, *listKey, models::NoteSortOption::manual),
                            QStringLiteral("[NoteDrop] sort"));
                }
                QCoro::Task<> reordering = mutations.reorderNotes(*order);
                co_await std::move(reordering);
                co_return;
            }
            // Reached only when the action is not a reorder.
            const std::optional<DropTarget> target = targetOf(action);
            const std::optional<NotePlace> place = target ? placeOf(*target) : std::nullopt;
            if (!place)
                co_return;
            if (place->areaId) {
                QCoro::Task<> moving = mutations.moveToArea(note, *place->areaId);
                co_await std::move(moving);
            } else {
                // The Inbox comes this way too: its project id is empty, so the note is moved to
                // no project.
                QCoro::Task<> moving = mutations.moveToProject(note, place->projectId);
                co_await std::move(moving);
            }
        });
    co_await std::move(guarded);
    interaction::haptics::impact(interaction::haptics::Feedback::mediumImpact);
}

} // namespace notes
