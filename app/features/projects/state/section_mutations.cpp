/*
 * Changes sections in the shared list of storage::sectionsProvider without waiting for the
 * server's answer. Creating, updating, reordering and deleting each take a lifetime guard, build
 * an OptimisticEdit from four steps (apply locally, call the repository, commit the answer, undo)
 * and hand both to runOptimisticEdit. The steps read the list again when they run instead of
 * writing back an old copy, so changes made to other sections in the meantime survive. Collapsing
 * goes through updateSection, and withSectionOrder serves both the new order and its undo.
 */
#include "app/features/projects/state/section_mutations.h"

#include "app/core/api/api_error.h"
#include "app/core/edits/list_edits.h"
#include "app/core/edits/optimistic_edit.h"
#include "app/core/storage/list_units.h"
#include "app/features/projects/state/list_reloads.h"
#include "toolkit/time/clock.h"

#include <algorithm>

namespace projects {

namespace {

using models::Section;
using toolkit::state::Nothing;

// Gives a write without a result the value type that OptimisticEdit<Nothing> expects from its
// call. The task is taken by value so that it lives in this coroutine's frame until the write has
// ended; an exception from it passes through to the awaiting edit.
QCoro::Task<Nothing> sentSectionWrite(QCoro::Task<> write)
{
    co_await std::move(write);
    co_return Nothing{};
}

toolkit::time::Timestamp sectionNow()
{
    return toolkit::time::clock().now();
}

} // namespace

// Rewrites sort orders only; the sections keep their places in the list. With ids [b, x, a], where
// the project has no x, b gets 0 and a gets 2000: an unknown id still uses up its position. A
// section of another project is skipped even when its id is named, and for a repeated id the first
// position counts.
QList<Section> withSectionOrder(QList<Section> sections, const QString &projectId,
                                const QStringList &orderedIds)
{
    for (Section &section : sections) {
        if (section.projectId != projectId)
            continue;
        const qsizetype position = orderedIds.indexOf(section.id);
        if (position >= 0)
            section.sortOrder = qint64(position) * 1000;
    }
    return sections;
}

std::shared_ptr<repositories::SectionRepository> SectionMutations::repository() const
{
    return ref().read(repositories::sectionRepositoryProvider);
}

QCoro::Task<Section> SectionMutations::createSection(models::CreateSectionRequest request)
{
    const auto guard = lifetime();
    // The id is fixed before anything is sent and goes into both the local row and the request, so
    // that commit and undo can find the row again by it.
    const QString id = request.id.value_or(newClientId());
    request.id = id;
    Section local;
    local.id = id;
    local.projectId = request.projectId;
    local.name = request.name;
    // Sorts the new section after those numbered by withSectionOrder, as long as the project has
    // at most 1000 of them: position 999 gives 999000.
    local.sortOrder = 999999;
    local.createdAt = sectionNow();
    local.updatedAt = local.createdAt;
    const NotifierOf sections(ref(), storage::sectionsProvider);
    auto repo = repository();
    edits::OptimisticEdit<Section> edit;
    edit.apply = [sections, local] { sections().setList(edits::appended(sections().current(), local)); };
    edit.call = [repo, request] { return repo->createSection(request); };
    // The local row goes out before the server's copy comes in. Appending alone would show the
    // section twice.
    edit.commit = [sections, id](Section server) -> QCoro::Task<> {
        sections().setList(edits::appended(edits::removedById(sections().current(), id), server));
        co_return;
    };
    edit.undo = [sections, id] { sections().setList(edits::removedById(sections().current(), id)); };
    QCoro::Task<std::optional<Section>> running =
        edits::runOptimisticEdit<Section>(guard, std::move(edit));
    const std::optional<Section> created = co_await std::move(running);
    co_return created.value_or(local);
}

QCoro::Task<std::optional<Section>>
SectionMutations::updateSection(QString id, models::UpdateSectionRequest request)
{
    const auto guard = lifetime();
    const NotifierOf sections(ref(), storage::sectionsProvider);
    auto repo = repository();
    // The row as it was is what undo puts back. Without one there is nothing to change locally, so
    // the write is sent directly, outside the optimistic edit.
    const std::optional<Section> before = edits::findById(sections().current(), id);
    if (!before) {
        // A write the queue took still goes out: a success, not a failure to retry.
        try {
            QCoro::Task<Section> updating = repo->updateSection(id, request);
            const Section direct = co_await std::move(updating);
            co_return direct;
        } catch (...) {
            // Only the error that says the write was queued ends as an empty result; any other
            // goes on to the caller.
            if (!api::isOfflineQueuedError(std::current_exception()))
                throw;
        }
        co_return std::nullopt;
    }
    Section local = *before;
    if (request.name)
        local.name = *request.name;
    if (request.isCollapsed)
        local.isCollapsed = *request.isCollapsed;
    local.updatedAt = sectionNow();
    auto replace = [sections](const Section &section) {
        sections().setList(edits::replacedById(sections().current(), section));
    };
    edits::OptimisticEdit<Section> edit;
    edit.apply = [replace, local] { replace(local); };
    edit.call = [repo, id, request] { return repo->updateSection(id, request); };
    edit.commit = [replace](Section server) -> QCoro::Task<> {
        replace(server);
        co_return;
    };
    // Takes the change back only while the row still equals what this edit wrote. If a rename to B
    // fails after a later one has already set C, the row no longer matches and C stays.
    edit.undo = [sections, replace, local, before] {
        if (edits::findById(sections().current(), local.id) == local)
            replace(*before);
    };
    QCoro::Task<std::optional<Section>> running =
        edits::runOptimisticEdit<Section>(guard, std::move(edit));
    const std::optional<Section> updated = co_await std::move(running);
    if (updated)
        co_return updated;
    co_return local;
}

// Sends the opposite of the state the list holds now. An id that is not in the list ends here,
// without a write.
QCoro::Task<> SectionMutations::toggleSectionCollapsed(QString id)
{
    const auto guard = lifetime();
    const std::optional<Section> section =
        edits::findById(ref().notifier(storage::sectionsProvider).current(), id);
    if (!section)
        co_return;
    models::UpdateSectionRequest request;
    request.isCollapsed = !section->isCollapsed;
    QCoro::Task<std::optional<Section>> updating = updateSection(id, request);
    (void)co_await std::move(updating);
}

QCoro::Task<> SectionMutations::reorderSections(QString projectId, QStringList orderedIds)
{
    const auto guard = lifetime();
    const NotifierOf sections(ref(), storage::sectionsProvider);
    auto repo = repository();
    QList<Section> ofProject;
    for (const Section &section : sections().current())
        if (section.projectId == projectId)
            ofProject.append(section);
    // The order on screen comes from sortOrder, not from the place in the list. The stable sort
    // keeps sections with equal sort orders in list order, so undo does not shuffle them.
    std::stable_sort(ofProject.begin(), ofProject.end(),
                     [](const Section &a, const Section &b) { return a.sortOrder < b.sortOrder; });
    QStringList previous;
    for (const Section &section : ofProject)
        previous.append(section.id);
    edits::OptimisticEdit<Nothing> edit;
    edit.apply = [sections, projectId, orderedIds] {
        sections().setList(withSectionOrder(sections().current(), projectId, orderedIds));
    };
    edit.call = [repo, projectId, orderedIds] {
        return sentSectionWrite(repo->reorderSections(projectId, orderedIds));
    };
    edit.commit = [](Nothing) -> QCoro::Task<> { co_return; };
    // Renumbers from the remembered ids, not from the remembered numbers: orders 5 and 7 come back
    // as 0 and 1000. A section added since is not among these ids and keeps its own number.
    edit.undo = [sections, projectId, previous] {
        sections().setList(withSectionOrder(sections().current(), projectId, previous));
    };
    QCoro::Task<std::optional<Nothing>> running =
        edits::runOptimisticEdit<Nothing>(guard, std::move(edit));
    (void)co_await std::move(running);
}

QCoro::Task<> SectionMutations::deleteSection(QString id)
{
    const auto guard = lifetime();
    const NotifierOf sections(ref(), storage::sectionsProvider);
    auto repo = repository();
    // Row and position are taken from the same list before the removal, so that undo can put the
    // section back where it was. For an id that is not in the list the delete is still sent, and
    // undo does nothing.
    const QList<Section> held = sections().current();
    const std::optional<Section> saved = edits::findById(held, id);
    const qsizetype savedAt = edits::indexById(held, id);
    edits::OptimisticEdit<Nothing> edit;
    edit.apply = [sections, id] { sections().setList(edits::removedById(sections().current(), id)); };
    edit.call = [repo, id] { return sentSectionWrite(repo->deleteSection(id)); };
    edit.commit = [](Nothing) -> QCoro::Task<> { co_return; };
    edit.undo = [sections, saved, savedAt] {
        if (saved)
            sections().setList(edits::restored(sections().current(), *saved, savedAt));
    };
    QCoro::Task<std::optional<Nothing>> running =
        edits::runOptimisticEdit<Nothing>(guard, std::move(edit));
    (void)co_await std::move(running);
}

const toolkit::state::NotifierUnit<SectionMutations> sectionMutationsProvider(
    QStringLiteral("sectionMutationsProvider"), toolkit::state::Life::Kept);

} // namespace projects
