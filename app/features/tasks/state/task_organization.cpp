/*
 * Moves tasks between projects, areas, sections and the inbox, and reorders them after a drag,
 * showing the result before the server answers. Drops enter through applyTaskDrop, which picks a
 * route; reorders and project moves end in applyMoves, while area and section changes end in
 * updatePlace. Both build the expected task records first, then hand apply, call, commit and undo
 * steps to an optimistic edit working on the shared active task list. A reorder the server
 * accepted is also written into the entity cache. Versions matter throughout: a second write on
 * the same task must start from the record the first one produced, or its expected version is
 * stale.
 */
#include "app/features/tasks/state/task_organization.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/repositories/task_repository.h"
#include "app/core/storage/list_units.h"
#include "app/features/tasks/state/project_counts.h"
#include "app/features/tasks/state/task_list_units.h"
#include "app/features/tasks/state/task_mutations.h"
#include "app/models/task_changes.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/clock.h"
#include "toolkit/time/today.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tasks {

using models::DropTarget;
using models::UpdateTaskRequest;
using repositories::taskRepositoryProvider;
using toolkit::json::Json;
using toolkit::state::Life;

namespace {

// No placement and the inbox both come out as none. A caller that must tell "only reorder" from
// "move to the inbox" has to test the placement itself as well, as sendReorder and applyMoves do.
std::optional<QString> projectOf(const Placement &placement)
{
    if (!placement || placement->isEmpty())
        return std::nullopt;
    return placement;
}

// The day as stored: UTC midnight from the server, local midnight when made on this device.
LocalDate storedDay(const Timestamp &t)
{
    return LocalDate::of(t);
}

std::string text(const QString &value)
{
    return value.toStdString();
}

// A missing or non-string id gives an empty text instead of an exception, so one malformed cached
// row does not stop the whole mirror.
QString idOf(const Json &record)
{
    const auto id = record.find("id");
    if (id == record.end() || !id->is_string())
        return {};
    return QString::fromStdString(id->get<std::string>());
}

// A missing key, a null, a text or a floating-point number such as 3.0 all give the fallback; just
// a JSON integer is taken.
qint64 integerOr(const Json &record, const char *key, qint64 fallback)
{
    const auto value = record.find(key);
    return value != record.end() && value->is_number_integer() ? value->get<qint64>() : fallback;
}

// The reorder as the server applied it, written into the cached task list, so that a restart
// shows the new order before the next read.
QCoro::Task<> mirrorReorderInCache(std::shared_ptr<storage::EntityCache> cache,
                                   session::SessionScope scope, QStringList ids,
                                   Placement placement)
{
    const QString kind = QStringLiteral("task");
    QCoro::Task<QList<Json>> reading = cache->readList(kind);
    const QList<Json> rows = co_await std::move(reading);
    QHash<QString, Json> byId;
    for (const Json &row : rows)
        if (row.is_object())
            byId.insert(idOf(row), row);
    // Ids without a cached row are skipped, and the rest keep the order of the request, which is
    // the new order of the list.
    QStringList found;
    for (const QString &id : ids)
        if (byId.contains(id))
            found.push_back(id);
    QList<qint64> cachedOrders;
    for (const QString &id : found)
        cachedOrders.push_back(integerOr(byId[id], "sort_order", 0));
    // The sorted values are handed out by position, not back to their old owners: for ids b, a
    // with cached orders 2000 and 1000, b gets 1000 and a gets 2000.
    const QList<qint64> increasing = makeIncreasing(cachedOrders);
    Json changed = Json::object();
    for (qsizetype i = 0; i < found.size(); ++i) {
        Json record = byId[found[i]];
        // With a placement the number comes from the position in the full id list, not among the
        // cached rows. For ids a, b, c with b not cached, c still gets 2000, the same value
        // applyMoves shows in the active list.
        record["sort_order"] = placement ? qint64(ids.indexOf(found[i])) * 1000 : increasing[i];
        applyPlacementToJson(record, false, placement);
        // Counts the server's own version step; a record without a version is taken as 1 and
        // becomes 2.
        record["version"] = integerOr(record, "version", 1) + 1;
        changed[text(found[i])] = record;
    }
    if (placement) {
        // A move also takes along the direct children of the moved tasks, so their cached rows
        // need the new project too. A plain reorder leaves children alone.
        const QSet<QString> moved(ids.begin(), ids.end());
        for (const Json &row : rows) {
            const auto parent = row.is_object() ? row.find("parent_id") : row.end();
            if (parent == row.end() || !parent->is_string()
                || !moved.contains(QString::fromStdString(parent->get<std::string>())))
                continue;
            const std::string id = text(idOf(row));
            // A child that was itself in the request already has a changed copy with its new sort
            // order. Continuing from that copy keeps the order and raises the version a second
            // time, for example 4 to 5 above and 5 to 6 here; starting from the cached row would
            // lose the first change.
            Json record = changed.contains(id) ? changed[id] : row;
            applyPlacementToJson(record, false, placement);
            record["version"] = integerOr(record, "version", 1) + 1;
            changed[id] = record;
        }
    }
    if (changed.empty())
        co_return;
    QCoro::Task<> patching = cache->patchEntry(scope, kind, changed);
    co_await std::move(patching);
}

// Sends the reorder and then mirrors it in the cache. A server failure leaves by exception before
// the cache is touched, so the cache does not show an order the server refused.
QCoro::Task<bool> sendReorder(std::shared_ptr<repositories::TaskRepository> repo,
                              std::shared_ptr<storage::EntityCache> cache, QStringList ids,
                              Placement placement)
{
    // Two levels with different meanings: an empty outer value asks for no move at all, while a
    // filled outer value holding none asks for a move to the inbox.
    std::optional<std::optional<QString>> moveTo;
    if (placement)
        moveTo = projectOf(placement);
    // Read before the first suspension, so the cache patch names the scope the reorder was started
    // in, even if the current scope changes while the server call runs.
    const std::optional<session::SessionScope> scope =
        cache ? std::optional(cache->currentScope()) : std::nullopt;
    QCoro::Task<> sending = repo->reorderTasks(ids, moveTo);
    co_await std::move(sending);
    if (!cache)
        co_return true;
    try {
        QCoro::Task<> mirroring = mirrorReorderInCache(cache, *scope, ids, placement);
        co_await std::move(mirroring);
    } catch (...) {
        // The server has already applied the reorder at this point. Letting the exception out
        // would report a successful call as failed, so the stale cache is accepted and logged.
        appLog(QStringLiteral("[TaskOrganization] Cache mirror of a reorder failed (ignored): ")
               + toolkit::async::describeException(std::current_exception()));
    }
    co_return true;
}

} // namespace

QList<qint64> makeIncreasing(QList<qint64> orders)
{
    std::sort(orders.begin(), orders.end());
    // Compares with the already corrected neighbour, so a raise carries on through the values
    // after it: 1, 1, 2 becomes 1, 2, 3. The smallest value stays as it was, and gaps that are
    // wide enough are kept.
    for (qsizetype i = 1; i < orders.size(); ++i)
        if (orders[i] <= orders[i - 1])
            orders[i] = orders[i - 1] + 1;
    return orders;
}

// When spreading, just the number of values counts: 7, 7, 9 gives 0, 1000, 2000. The gaps leave
// room for makeIncreasing to raise a value without touching its neighbours.
QList<qint64> spreadSortOrders(const QList<qint64> &orders, bool spread)
{
    if (!spread)
        return makeIncreasing(orders);
    QList<qint64> result;
    result.reserve(orders.size());
    for (qsizetype i = 0; i < orders.size(); ++i)
        result.push_back(qint64(i) * 1000);
    return result;
}

QList<Task> targetListOrder(const QList<Task> &moved, const std::optional<QString> &projectId,
                            const QList<Task> &active)
{
    QSet<QString> movedIds;
    for (const Task &t : moved)
        movedIds.insert(t.id);
    QList<Task> rest;
    for (const Task &t : active) {
        // Moved tasks are left out here because they are appended below; one that already lives in
        // the target would otherwise appear twice and be numbered twice.
        if (t.completedAt || movedIds.contains(t.id))
            continue;
        // The inbox means neither a project nor an area, so a task that sits directly in an area
        // does not count as an inbox task.
        const bool inTarget = projectId ? t.projectId == projectId : !t.areaId && !t.projectId;
        if (inTarget)
            rest.push_back(t);
    }
    const auto bySortOrder = [](const Task &a, const Task &b) { return a.sortOrder < b.sortOrder; };
    // The stable sort keeps tasks with equal sort orders in the sequence they came in, so ties do
    // not shuffle.
    std::stable_sort(rest.begin(), rest.end(), bySortOrder);
    QList<Task> movedSorted = moved;
    std::stable_sort(movedSorted.begin(), movedSorted.end(), bySortOrder);
    // The moved tasks follow whatever their own sort order says: with 0 and 1000 in the target, a
    // moved task at 500 still ends up third, and applyMoves then numbers it 2000.
    rest.append(movedSorted);
    return rest;
}

// Works on the record in place. Without a placement the project and area keys stay untouched, and
// the section goes only if clearSection asks for it.
void applyPlacementToJson(Json &record, bool clearSection, const Placement &placement)
{
    if (placement) {
        const Json project = placement->isEmpty() ? Json(nullptr) : Json(text(*placement));
        const auto current = record.find("project_id");
        // Read before project_id is overwritten below, since the section decision needs the old
        // project. A missing key counts as null, so a record without a project that goes to the
        // inbox is not seen as changing project.
        const Json before = current == record.end() ? Json(nullptr) : *current;
        // A section belongs to one project, so it is dropped when the project changes and kept
        // when it does not: from p1 to p1 keeps the section, from p1 to the inbox clears it.
        if (before != project)
            record["section_id"] = nullptr;
        record["area_id"] = nullptr;
        record["project_id"] = project;
    }
    if (clearSection)
        record["section_id"] = nullptr;
}

std::optional<QList<Task>> moveTaskToIndex(const Task &task, qsizetype index,
                                           const QList<Task> &list)
{
    qsizetype from = -1;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].id == task.id) {
            from = i;
            break;
        }
    if (from < 0)
        return std::nullopt;
    // The index names a gap in the list while the task is still in it; taking the task out shifts
    // later gaps down by one. In a, b, c, moving a to 2 becomes 1 and gives b, a, c, while moving
    // a to 1 becomes 0, its own place, and gives none.
    if (from < index)
        --index;
    if (index == from)
        return std::nullopt;
    QList<Task> result = list;
    const Task moving = result.takeAt(from);
    // The list is one shorter here, and the clamp puts an index beyond either end at that end; an
    // insert outside the list would be invalid.
    result.insert(std::clamp<qsizetype>(index, 0, result.size()), moving);
    return result;
}

Timestamp dueDateOnDay(const Task &task, const LocalDate &day)
{
    if (task.hasDueTime && task.dueDate) {
        // Converted to local time before the hour and minute are taken, so a task due at 14:30 on
        // the user's clock stays at 14:30 on the new day. Seconds are not carried over.
        const Timestamp::Fields time = task.dueDate->toLocal().fields();
        return Timestamp::local(day.year(), day.month(), day.day(), time.hour, time.minute);
    }
    return Timestamp::local(day.year(), day.month(), day.day());
}

UpdateTaskRequest dueOnDayRequest(const Task &task, const LocalDate &day)
{
    UpdateTaskRequest request;
    request.dueDate = dueDateOnDay(task, day);
    request.hasDueTime = task.hasDueTime;
    return request;
}

std::optional<QString> deadlineNotice(const Task &task, const std::optional<LocalDate> &newDay,
                                      const LocalDate &today)
{
    if (!task.deadline)
        return std::nullopt;
    const LocalDate deadline = storedDay(*task.deadline);
    // A day on or before the deadline needs no notice: with a deadline on the 10th, the 10th is
    // silent and the 11th is not. Without a new day the check is skipped and the deadline alone
    // decides.
    if (newDay && !(*newDay > deadline))
        return std::nullopt;
    if (deadline < today)
        return QStringLiteral("Its deadline has passed, so it stays in Overdue.");
    const QString label = dates::relativeDayLabel(deadline, today);
    const std::int64_t ahead = today.daysUntil(deadline);
    // Passed deadlines have returned above, so up to 1 means today or tomorrow, whose label reads
    // on in lower case within the sentence; later days get "on" before the label.
    const QString dayText = ahead <= 1 ? label.toLower() : QStringLiteral("on ") + label;
    return QStringLiteral("Still due by its deadline ") + dayText + QStringLiteral(".");
}

void showDeadlineNotice(feedback::ToastNotifier &toasts, const Task &task,
                        const std::optional<LocalDate> &newDay)
{
    if (const std::optional<QString> notice =
            deadlineNotice(task, newDay, toolkit::time::cachedToday()))
        toasts.show(*notice, feedback::ToastTone::info);
}

TasksNotifier &TaskOrganization::active() const
{
    return ref().notifier(tasksProvider);
}

std::shared_ptr<repositories::TaskRepository> TaskOrganization::repository() const
{
    return ref().read(taskRepositoryProvider);
}

QCoro::Task<> TaskOrganization::moveTasksToProject(QList<Task> tasks,
                                                   std::optional<QString> projectId)
{
    if (tasks.isEmpty())
        co_return;
    // The list holds the whole target, not just the moved tasks, so that all of its open tasks are
    // renumbered together and the moved ones get places after them.
    const QList<Task> ordered = targetListOrder(tasks, projectId, active().current());
    // None must become the empty text here: passed on as no placement it would only reorder and
    // leave the tasks in their old project.
    QCoro::Task<> moving = applyMoves(ordered, projectId ? *projectId : QString());
    co_await std::move(moving);
}

// The order of the list is the wanted order; sort orders are assigned by position. The expected
// records are computed once up front and shared by the apply and undo steps, which lets undo
// recognise its own changes.
QCoro::Task<> TaskOrganization::applyMoves(QList<Task> ordered, Placement placement)
{
    auto repo = repository();
    std::shared_ptr<storage::EntityCache> cache = ref().read(storage::entityCacheProvider);
    // Taken before anything is applied: it supplies the children to carry along and the values
    // undo restores.
    const QList<Task> snapshot = active().current();
    QSet<QString> movedIds;
    QStringList ids;
    QList<qint64> orders;
    for (const Task &t : ordered) {
        movedIds.insert(t.id);
        ids.push_back(t.id);
        orders.push_back(t.sortOrder);
    }
    const std::optional<QString> target = projectOf(placement);
    // Without a placement the existing values are reused in sorted form: a list b (2000), a (1000)
    // gets b 1000 and a 2000, so the tasks keep roughly their place among tasks outside the list.
    const QList<qint64> newOrders = spreadSortOrders(orders, placement.has_value());

    QList<Task> records;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        Task record = ordered[i];
        record.sortOrder = newOrders[i];
        record.version = ordered[i].version + 1;
        if (placement) {
            // Has to run before the project is overwritten on the next step, otherwise the two
            // would match and a section of the old project would remain.
            if (record.projectId != target)
                record.sectionId.reset();
            record.projectId = target;
            record.areaId.reset();
            // The server raises a moved child once more when it carries it along with its parent.
            if (record.parentId && movedIds.contains(*record.parentId))
                ++record.version;
        }
        records.push_back(record);
    }
    if (placement)
        for (const Task &t : snapshot) {
            // Skips tasks that are in the list themselves, as those were handled above. What
            // remains are direct children of moved tasks; they change place and version but keep
            // their sort order.
            if (movedIds.contains(t.id) || !t.parentId || !movedIds.contains(*t.parentId))
                continue;
            Task child = t;
            if (child.projectId != target)
                child.sectionId.reset();
            child.projectId = target;
            child.areaId.reset();
            ++child.version;
            records.push_back(child);
        }

    // Looks at the tasks as they were before the move. Moving a task to the project it is already
    // in renumbers the list but changes no project count.
    const bool changesProjects =
        placement && std::any_of(ordered.cbegin(), ordered.cend(), [&target](const Task &t) { return t.projectId != target; });
    edits::OptimisticEdit<bool> edit;
    edit.apply = [this, records] {
        for (const Task &record : records)
            active().replaceTask(record);
    };
    edit.call = [repo, cache, ids, placement] { return sendReorder(repo, cache, ids, placement); };
    edit.commit = [this, changesProjects](bool) -> QCoro::Task<> {
        if (changesProjects)
            refreshProjectCounts(ref().container());
        co_return;
    };
    // Only this move is undone: a task that another write changed meanwhile keeps that change.
    edit.undo = [this, records, snapshot] {
        const QList<Task> shown = active().current();
        for (const Task &record : records) {
            const std::optional<Task> now = firstWithId(shown, record.id);
            const std::optional<Task> before = firstWithId(snapshot, record.id);
            // Compares the whole task, not just the id. A task that has left the active list, or
            // was not in it before the move, is passed over.
            if (now && before && *now == record)
                active().replaceTask(*before);
        }
    };
    QCoro::Task<std::optional<bool>> running = edits::runOptimisticEdit<bool>(lifetime(), std::move(edit));
    (void)co_await std::move(running);
}

// Gives the placed task from the edit, the local copy when the edit ends without one, or none when
// this notifier is gone by then. The local copy must already hold the wanted place, and the
// request must say the same to the server.
QCoro::Task<std::optional<Task>> TaskOrganization::updatePlace(Task before, Task local,
                                                               UpdateTaskRequest request)
{
    const auto guard = lifetime();
    auto repo = repository();
    const QString id = before.id;
    auto replace = [this](const Task &task) { active().replaceTask(task); };
    edits::OptimisticEdit<Task> edit;
    edit.apply = [replace, local] { replace(local); };
    edit.call = [repo, id, request] { return repo->updateTask(id, request); };
    edit.commit = [this, replace, before](Task server) -> QCoro::Task<> {
        // The server's copy replaces the local guess, bringing the version that the next write has
        // to send.
        replace(server);
        if (server.projectId != before.projectId)
            refreshProjectCounts(ref().container());
        co_return;
    };
    // Kept in the cache like every queued write, so that a restart before the replay shows it.
    edit.keepOffline = [repo, local] {
        toolkit::async::runDetached(repo->cacheTask(local),
                                    QStringLiteral("[TaskOrganization] Offline cache write"));
    };
    edit.refetch = [repo, id] { return repo->getTask(id); };
    edit.showCurrent = [replace](Task current) { replace(current); };
    edit.undo = [this, replace, local, before] {
        // Restores the old task only while the list still shows exactly the local copy. A task
        // missing from the list also fails this test and is not put back.
        if (firstWithId(active().current(), before.id) == local)
            replace(before);
        else
            appLog(QStringLiteral("[TaskOrganization] Rollback skipped, the task changed "
                                  "meanwhile: ")
                   + before.id);
    };
    QCoro::Task<std::optional<Task>> running = edits::runOptimisticEdit<Task>(guard, std::move(edit));
    const std::optional<Task> placed = co_await std::move(running);
    // The notifier may have gone away during the wait, so the guard is checked before an answer is
    // given.
    if (!guard)
        co_return std::nullopt;
    if (placed)
        co_return placed;
    co_return local; // queued offline
}

QCoro::Task<> TaskOrganization::moveToArea(Task task, QString areaId)
{
    Task local = task;
    local.areaId = areaId;
    local.projectId.reset();
    local.updatedAt = toolkit::time::clock().now();
    UpdateTaskRequest request;
    request.areaId = areaId;
    request.projectId = models::cleared;
    // Names the version this change is based on; a caller making several writes in a row must pass
    // the newest copy of the task.
    request.expectedVersion = task.version;
    QCoro::Task<std::optional<Task>> updating = updatePlace(task, local, request);
    co_await std::move(updating);
}

QCoro::Task<std::optional<Task>> TaskOrganization::moveToSection(Task task,
                                                                 std::optional<QString> sectionId)
{
    Task local = task;
    local.sectionId = sectionId;
    local.updatedAt = toolkit::time::clock().now();
    UpdateTaskRequest request;
    if (sectionId)
        request.sectionId = *sectionId;
    else
        request.sectionId = models::cleared;
    request.expectedVersion = task.version;
    QCoro::Task<std::optional<Task>> updating = updatePlace(task, local, request);
    std::optional<Task> result = co_await std::move(updating);
    co_return result;
}

QCoro::Task<> TaskOrganization::reorderWithinList(Task task, qsizetype index, QList<Task> list)
{
    const std::optional<QList<Task>> reordered = moveTaskToIndex(task, index, list);
    if (!reordered)
        co_return;
    // No placement is passed, so project, area and section stay as they are and just the sort
    // orders change.
    QCoro::Task<> moving = applyMoves(*reordered);
    co_await std::move(moving);
}

QCoro::Task<> TaskOrganization::moveIntoOtherProjectSection(Task task, QString projectId,
                                                            std::optional<QString> sectionId)
{
    const auto guard = lifetime();
    const QList<Task> single{task};
    QCoro::Task<> moving = moveTasksToProject(single, projectId);
    co_await std::move(moving);
    // The move already left the old project's section behind.
    if (!guard || !sectionId)
        co_return;
    // Read again after the move because the task passed in still has the old project and version:
    // at version 4 before the move, the section write has to expect 5.
    std::optional<Task> moved = firstWithId(active().current(), task.id);
    if (!moved) {
        // Not in the active list: the same estimate the move applies to listed tasks.
        moved = task;
        moved->projectId = projectId;
        moved->sectionId.reset();
        moved->areaId.reset();
        moved->version = task.version + 1;
    }
    QCoro::Task<std::optional<Task>> placing = moveToSection(*moved, sectionId);
    co_await std::move(placing);
}

QCoro::Task<> TaskOrganization::dropIntoSectionAt(Task task, qsizetype index,
                                                  QList<Task> targetList,
                                                  std::optional<QString> sectionId)
{
    const auto guard = lifetime();
    // A task already in the target list needs one reorder. Otherwise two writes follow: the
    // section first, then the order of the list with the task in it.
    if (firstWithId(targetList, task.id)) {
        QCoro::Task<> reordering = reorderWithinList(task, index, targetList);
        co_await std::move(reordering);
        co_return;
    }
    QCoro::Task<std::optional<Task>> placing = moveToSection(task, sectionId);
    const std::optional<Task> placed = co_await std::move(placing);
    if (!guard)
        co_return;
    // The reorder replaces the active task with this record, so it must be the one that came back
    // from the section change; the task passed in would bring back the old section and an old
    // version.
    Task record = task;
    if (placed)
        record = *placed;
    else
        record.sectionId = sectionId;
    QList<Task> list;
    for (const Task &t : targetList)
        if (t.id != task.id)
            list.push_back(t);
    list.insert(std::clamp<qsizetype>(index, 0, list.size()), record);
    QCoro::Task<> moving = applyMoves(list);
    co_await std::move(moving);
}

QCoro::Task<> TaskOrganization::moveTaskToTarget(Task task, DropTarget target)
{
    if (const auto *section = target.as<DropTarget::Section>()) {
        // A section write alone cannot change the project, so a section elsewhere takes the
        // two-step route, while one in the same project needs a single update.
        if (task.projectId != section->projectId) {
            const QString projectId = section->projectId;
            const std::optional<QString> sectionId = section->sectionId;
            QCoro::Task<> crossing = moveIntoOtherProjectSection(task, projectId, sectionId);
            co_await std::move(crossing);
            co_return;
        }
        const std::optional<QString> sectionId = section->sectionId;
        QCoro::Task<std::optional<Task>> placing = moveToSection(task, sectionId);
        co_await std::move(placing);
    } else if (const auto *project = target.as<DropTarget::Project>()) {
        const QList<Task> single{task};
        const std::optional<QString> projectId = project->projectId;
        QCoro::Task<> moving = moveTasksToProject(single, projectId);
        co_await std::move(moving);
    } else if (target.as<DropTarget::Inbox>()) {
        const QList<Task> single{task};
        QCoro::Task<> toInbox = moveTasksToProject(single, std::nullopt);
        co_await std::move(toInbox);
    } else if (const auto *area = target.as<DropTarget::Area>()) {
        const QString areaId = area->areaId;
        QCoro::Task<> toArea = moveToArea(task, areaId);
        co_await std::move(toArea);
    }
}

QCoro::Task<> TaskOrganization::scheduleOnDay(Task task, LocalDate day)
{
    const UpdateTaskRequest request = dueOnDayRequest(task, day);
    const QString id = task.id;
    const auto guard = lifetime();
    QCoro::Task<std::optional<Task>> updating =
        ref().notifier(taskMutationsProvider).updateTask(id, request);
    co_await std::move(updating);
    if (!guard)
        co_return;
    // Reached after the update has returned, and not if it threw. The deadline comes from the task
    // as passed in, because the request sets only the due date and its time flag.
    showDeadlineNotice(ref().notifier(feedback::currentToastProvider), task, day);
}

QCoro::Task<> TaskOrganization::applyTaskDrop(TaskDropOutcome outcome, Task task,
                                              QList<Task> targetList)
{
    if (const auto *reorder = std::get_if<TaskDropOutcome::Reorder>(&outcome.kind)) {
        const qsizetype index = reorder->index;
        QCoro::Task<> reordering = reorderWithinList(task, index, targetList);
        co_await std::move(reordering);
    } else if (const auto *atPosition =
                   std::get_if<TaskDropOutcome::MoveAtPosition>(&outcome.kind)) {
        const DropTarget target = atPosition->target;
        const qsizetype index = atPosition->index;
        const auto *section = target.as<DropTarget::Section>();
        // The index is used just for a section of the task's own project. For other targets it is
        // dropped, and a move into a project or the inbox puts the task at the end.
        if (section && task.projectId == section->projectId) {
            const std::optional<QString> sectionId = section->sectionId;
            QCoro::Task<> dropping = dropIntoSectionAt(task, index, targetList, sectionId);
            co_await std::move(dropping);
        } else {
            QCoro::Task<> placing = moveTaskToTarget(task, target);
            co_await std::move(placing);
        }
    } else if (const auto *move = std::get_if<TaskDropOutcome::Move>(&outcome.kind)) {
        const DropTarget moveTarget = move->target;
        QCoro::Task<> moving = moveTaskToTarget(task, moveTarget);
        co_await std::move(moving);
    } else if (const auto *date = std::get_if<TaskDropOutcome::DateChange>(&outcome.kind)) {
        const LocalDate day = date->day;
        QCoro::Task<> dating = scheduleOnDay(task, day);
        co_await std::move(dating);
    }
}

QCoro::Task<std::optional<std::exception_ptr>>
TaskOrganization::repairSortOrders(QList<QList<Task>> lists)
{
    const auto guard = lifetime();
    std::optional<std::exception_ptr> first;
    for (const QList<Task> &list : lists) {
        // Checked before each list, since every repair waits for the server and the notifier may
        // be gone afterwards.
        if (!guard)
            break;
        bool broken = false;
        // Equal neighbours count as broken too: 1000, 1000, 2000 is repaired to 1000, 1001, 2000.
        // A list with fewer than two tasks is left alone.
        for (qsizetype j = 1; j < list.size() && !broken; ++j)
            broken = list[j].sortOrder <= list[j - 1].sortOrder;
        if (!broken)
            continue;
        try {
            QCoro::Task<> repairing = applyMoves(list);
            co_await std::move(repairing);
        } catch (...) {
            // Keeps the earliest failure and goes on, so one refused list does not prevent the
            // repair of the others.
            if (!first)
                first = std::current_exception();
        }
    }
    co_return first;
}

const toolkit::state::NotifierUnit<TaskOrganization> taskOrganizationProvider{
    QStringLiteral("taskOrganizationProvider"), Life::Kept};

} // namespace tasks
