/*
 * Keeps the loaded task lists and merges local edits with fetches still on their way.
 * TasksNotifier counts its local edits, and fetchFresh() drops a list that such an edit overtook.
 * CompletedTasksNotifier pages into m_loaded and publishes copies of it; a load from the start
 * renews m_pages, so pages of older loads are dropped. Open batches hold back publishing in both,
 * and in RecentlyCompletedIds, until endBatch(). The units at the end look a task up in both lists
 * and fetch a body the list lacks. After a co_await, a lifetime guard is checked before members
 * are touched.
 */
#include "app/features/tasks/state/task_list_units.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/core/repositories/task_repository.h"
#include "toolkit/async/detached.h"

#include "app/core/api/api_error.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/services/timezone_service.h"
#include "app/core/api/not_found.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <algorithm>

namespace tasks {

using repositories::taskRepositoryProvider;
using toolkit::state::AsyncValue;
using toolkit::state::Life;
using toolkit::state::Ref;

namespace {

QString describe(const std::exception_ptr &error)
{
    return toolkit::async::describeException(error);
}

LocalDate userDayOf(const Timestamp &t)
{
    return LocalDate::of(services::toLocalTime(t));
}

} // namespace

std::optional<Task> firstWithId(const QList<Task> &list, const QString &id)
{
    for (const Task &t : list)
        if (t.id == id)
            return t;
    return std::nullopt;
}

QList<Task> tasksOf(const AsyncValue<QList<Task>> &value)
{
    return value.hasValue() ? value.value() : QList<Task>();
}

// ---- active list ---------------------------------------------------------------------------

QCoro::Task<QList<Task>> TasksNotifier::build()
{
    auto repository = ref().watch(taskRepositoryProvider);
    auto source = repository->activeTasks();
    const auto guard = lifetime();
    // The list this build took carries no news later on and must not undo a local change.
    storage::TakenList<Task> taken;
    std::function<void(QList<Task>)> onFresh = [this, guard, taken](QList<Task> list) {
        if (!guard)
            return;
        if (taken.isTaken(list))
            m_lastRefreshMicros = toolkit::time::clock().monotonicMicros(); // still a refresh
        else
            replaceIfChanged(std::move(list));
    };
    QCoro::Task<QList<Task>> loading = storage::cachedFetch<Task>(source, onFresh).toTask();
    QList<Task> loaded = co_await std::move(loading);
    taken.take(loaded);
    co_return loaded;
}

QList<Task> TasksNotifier::current() const
{
    if (m_batch)
        return *m_batch;
    return tasksOf(state());
}

template<typename F>
void TasksNotifier::edit(F change)
{
    // Counted before the change, and inside a batch too, so a fetch in flight is known to be
    // overtaken even while the edit is still unpublished.
    countLocalWrite();
    if (m_batchDepth > 0) {
        // The copy is made at the first change, so a batch that changes nothing leaves m_batch
        // empty and endBatch() publishes nothing.
        if (!m_batch)
            m_batch = tasksOf(state());
        change(*m_batch); // one copy for the whole batch, at its first change
        return;
    }
    QList<Task> list = current();
    change(list);
    setData(std::move(list));
}

void TasksNotifier::beginBatch()
{
    ++m_batchDepth;
}

void TasksNotifier::endBatch()
{
    // Only the outermost close goes on: with two open batches the first call lowers the depth from
    // 2 to 1 and returns. A call without an open batch does nothing, so the depth cannot go below
    // 0.
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    std::optional<QList<Task>> changed = std::exchange(m_batch, std::nullopt);
    if (changed)
        setData(std::move(*changed));
}

void TasksNotifier::replaceIfChanged(QList<Task> list)
{
    // Stamped before the comparison, because an unchanged list is also an answer from which
    // refresh() counts its interval.
    m_lastRefreshMicros = toolkit::time::clock().monotonicMicros();
    const AsyncValue<QList<Task>> now = state();
    if (now.isData() && now.value() == list)
        return;
    setData(std::move(list));
}

QCoro::Task<bool> TasksNotifier::fetchFresh()
{
    auto source = ref().read(taskRepositoryProvider)->activeTasks();
    const auto guard = lifetime();
    // A task restored, added or removed here while the list was on its way: the list may not
    // have it yet, so it does not replace the newer one (the next refresh asks again).
    QCoro::Task<FreshList> fetching = fetchAfterLocalWrites(std::move(source), 1);
    FreshList fresh = co_await std::move(fetching);
    // All three cases give false without stamping the refresh time, so a dropped list does not
    // hold off the next refresh(). The guard is tested before replaceIfChanged() touches this
    // object.
    if (!fresh.list || !guard || fresh.overtaken)
        co_return false;
    replaceIfChanged(std::move(*fresh.list));
    co_return true;
}

QCoro::Task<> TasksNotifier::refresh()
{
    if (m_refreshing)
        co_return;
    const std::int64_t now = toolkit::time::clock().monotonicMicros();
    const std::int64_t interval =
        std::chrono::duration_cast<std::chrono::microseconds>(kActiveRefreshInterval).count();
    // Without a stamp the first call goes through. With a stamp at 100,000,000 µs, a call at
    // 129,999,999 returns and one at 130,000,000 fetches.
    if (m_lastRefreshMicros && now - *m_lastRefreshMicros < interval)
        co_return;
    m_refreshing = true;
    const auto guard = lifetime();
    try {
        QCoro::Task<bool> fetching = fetchFresh();
        (void)co_await std::move(fetching);
    } catch (...) {
        appLog(QStringLiteral("[TasksNotifier] Refresh failed: ") + describe(std::current_exception()));
    }
    if (guard)
        m_refreshing = false;
}

// Shares m_refreshing with refresh(), so neither starts while the other runs. False also covers a
// list that was dropped because a local edit overtook it.
QCoro::Task<bool> TasksNotifier::refreshSilently()
{
    if (m_refreshing)
        co_return false;
    m_refreshing = true;
    const auto guard = lifetime();
    bool refreshed = false;
    try {
        QCoro::Task<bool> fetching = fetchFresh();
        refreshed = co_await std::move(fetching);
    } catch (...) {
        appLog(QStringLiteral("[TasksNotifier] Silent refresh failed: ")
               + describe(std::current_exception()));
    }
    if (guard)
        m_refreshing = false;
    co_return refreshed;
}

void TasksNotifier::append(Task task)
{
    // Moving the task out is right because edit() runs the change exactly once, on the batch or on
    // the copy. The id is not looked up here; upsert() does that.
    edit([&](QList<Task> &list) { list.append(std::move(task)); });
}

void TasksNotifier::upsert(Task task)
{
    edit([&](QList<Task> &list) {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const Task &t) { return t.id == task.id; });
        if (it != list.end())
            *it = std::move(task);
        else
            list.append(std::move(task));
    });
}

// An unknown id leaves the list's contents alone, but the call still counts as a local write and
// publishes. The task is copied rather than moved because the loop goes on after a match.
void TasksNotifier::replaceTask(Task task)
{
    edit([&](QList<Task> &list) {
        for (Task &t : list)
            if (t.id == task.id)
                t = task;
    });
}

void TasksNotifier::remove(const QString &id)
{
    edit([&](QList<Task> &list) { list.removeIf([&](const Task &t) { return t.id == id; }); });
}

void TasksNotifier::replaceAll(QList<Task> list)
{
    countLocalWrite();
    if (m_batchDepth > 0) {
        // Replaces what the batch has collected so far; later edits in the batch work on this
        // list.
        m_batch = std::move(list);
        return;
    }
    setData(std::move(list));
}

// The notifiers are held by plain pointers, so they must outlive the batch. A completed list first
// created while the batch is open stays outside it: m_completed remains null and the destructor
// skips it.
TaskListBatch::TaskListBatch(toolkit::state::Container &container)
    : m_active(&container.notifier(tasksProvider)),
      m_recent(&container.notifier(recentlyCompletedIdsProvider))
{
    m_active->beginBatch();
    // The completed list is not loaded for a batch.
    if (container.exists(completedTasksProvider)) {
        m_completed = &container.notifier(completedTasksProvider);
        m_completed->beginBatch();
    }
    m_recent->beginBatch();
}

TaskListBatch::~TaskListBatch()
{
    m_active->endBatch();
    if (m_completed)
        m_completed->endBatch();
    m_recent->endBatch();
}

// ---- completed list ------------------------------------------------------------------------

QCoro::Task<QList<Task>> CompletedTasksNotifier::build()
{
    (void)ref().watch(taskRepositoryProvider);
    m_loaded.clear();
    m_total = 0;
    m_hasMore = true;
    m_nextPageStart.reset();
    QCoro::Task<QList<Task>> loading = loadUntilEnough(true);
    co_return co_await std::move(loading);
}

qsizetype CompletedTasksNotifier::completeDayCount() const
{
    return models::shownCompletedTasks(m_loaded, m_hasMore, &userDayOf).size();
}

// Members change only after the answer has come. A failed request throws before that, so the
// loaded tasks and the page start stay as they were and the same page can be asked for again.
QCoro::Task<QList<Task>> CompletedTasksNotifier::loadPage(bool fromStart)
{
    auto repository = ref().read(taskRepositoryProvider);
    const auto guard = lifetime();
    const auto current = m_pages.guard();
    // Without a page to go on from, the list starts over.
    const bool over = fromStart || !m_nextPageStart;
    QCoro::Task<repositories::CompletedTasksPage> fetching = repository->getCompletedTasks(
        m_completedBefore, 0, over ? std::nullopt : m_nextPageStart);
    repositories::CompletedTasksPage page = co_await std::move(fetching);
    if (!guard)
        co_return page.tasks;
    // A newer load from the start owns m_loaded now, so this page is dropped and the caller gets
    // the list as it stands.
    if (!current) {
        QList<Task> kept = m_loaded;
        co_return kept;
    }
    m_total = page.total;
    m_hasMore = page.hasMore;
    if (over) {
        m_loaded.clear();
        m_nextPageStart.reset();
    }
    // The start of the next page comes from the server's page, not from m_loaded, whose ends
    // insert() and remove() can change. An empty page leaves the earlier start in place, unless
    // the list starts over.
    if (!page.tasks.isEmpty() && page.tasks.last().completedAt)
        m_nextPageStart = repositories::CompletedPageStart{*page.tasks.last().completedAt,
                                                           page.tasks.last().id};
    m_loaded.append(page.tasks);
    QList<Task> copy = m_loaded;
    co_return copy;
}

QCoro::Task<QList<Task>> CompletedTasksNotifier::loadUntilEnough(bool fromStart)
{
    const auto guard = lifetime();
    // Must come before the guard below is taken: renewing ends the guards of earlier loads, and
    // this load needs one that is still good.
    if (fromStart)
        m_pages.renew();
    const auto current = m_pages.guard();
    // A load from the start needs one task of a whole day; later loads must pass the present
    // count. Say page one holds 50 tasks of 3 May and more follow: that day may go on, so the
    // count is 0 and paging continues. If page two brings 30 more of 3 May and 20 of 2 May, the
    // count is 80 and the loop ends.
    const qsizetype wanted = fromStart ? 0 : completeDayCount();
    QList<Task> loadedNow;
    // The limit can end the loop before another whole day is in. m_hasMore then stays true, and
    // the next loadMore() goes on from the last page.
    for (int page = 0; page < kMaxPagesPerLoad; ++page) {
        QCoro::Task<QList<Task>> loading = loadPage(fromStart && page == 0);
        loadedNow = co_await std::move(loading);
        if (!guard)
            co_return loadedNow;
        // Overtaken by a load from the start, which pages on by itself.
        if (!current)
            break;
        if (!m_hasMore || completeDayCount() > wanted)
            break;
    }
    QList<Task> copy = m_loaded;
    co_return copy;
}

QCoro::Task<> CompletedTasksNotifier::loadMore()
{
    // One load at a time: a second call during the wait would ask for the page after the same
    // start and append its tasks twice.
    if (!m_hasMore || m_loadingMore)
        co_return;
    m_loadingMore = true;
    const auto guard = lifetime();
    try {
        QCoro::Task<QList<Task>> loading = loadUntilEnough(false);
        QList<Task> list = co_await std::move(loading);
        if (guard)
            setData(std::move(list));
    } catch (...) {
        appLog(QStringLiteral("[CompletedTasks] Load more failed: ")
               + describe(std::current_exception()));
        if (guard) {
            // The retry captures the container rather than this, and looks the notifier up when it
            // is pressed, since the toast can outlast this notifier. The container itself must
            // still exist then.
            toolkit::state::Container *container = &ref().container();
            feedback::showErrorToast(ref().notifier(feedback::currentToastProvider),
                                     QStringLiteral("Could not load older tasks."), [container] {
                                         toolkit::async::runDetached(
                                             container->notifier(completedTasksProvider).loadMore(),
                                             QStringLiteral("[CompletedTasks] Retry"));
                                     });
        }
    }
    if (guard)
        m_loadingMore = false;
}

// Does not wait for a running loadMore(): starting over renews m_pages, which makes that load drop
// its page. True means that the load ended without an exception.
QCoro::Task<bool> CompletedTasksNotifier::refreshSilently()
{
    const auto guard = lifetime();
    try {
        QCoro::Task<QList<Task>> loading = loadUntilEnough(true);
        QList<Task> list = co_await std::move(loading);
        if (guard)
            setData(std::move(list));
        co_return true;
    } catch (...) {
        appLog(QStringLiteral("[CompletedTasks] Silent refresh failed: ")
               + describe(std::current_exception()));
    }
    co_return false;
}

// m_loaded has already been changed when this is called, so loaded() shows edits inside an open
// batch; only the published state waits for endBatch().
void CompletedTasksNotifier::publish()
{
    if (m_batchDepth > 0) {
        m_batchChanged = true;
        return;
    }
    setData(m_loaded);
}

void CompletedTasksNotifier::endBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    if (std::exchange(m_batchChanged, false))
        setData(m_loaded);
}

void CompletedTasksNotifier::insert(Task task)
{
    // The list runs from the newest completion down, so the caller must pass a task completed
    // later than those loaded. Neither the order nor a duplicate id is checked.
    m_loaded.prepend(std::move(task));
    ++m_total;
    publish();
}

void CompletedTasksNotifier::remove(const QString &id)
{
    m_loaded.removeIf([&](const Task &t) { return t.id == id; });
    // Lowered even when the id is not among the loaded tasks, and held at 0. Call this once per
    // task that leaves the completed list.
    m_total = std::max<qint64>(0, m_total - 1);
    publish();
}

void CompletedTasksNotifier::replaceTask(Task task)
{
    const auto it = std::find_if(m_loaded.begin(), m_loaded.end(),
                                 [&](const Task &t) { return t.id == task.id; });
    // A task that is not loaded changes nothing and publishes nothing. One that is found keeps its
    // position, even if its completion time differs.
    if (it == m_loaded.end())
        return;
    *it = std::move(task);
    publish();
}

QCoro::Task<> CompletedTasksNotifier::jumpToDay(LocalDate day)
{
    // The limit is the last millisecond of the day, so 3 May gives 23:59:59.999 and that whole day
    // is included. It is set before the reload because loadPage() sends it with every page, and it
    // stays until clearDay().
    m_completedBefore = services::toUserTimeZone(
        Timestamp::local(day.year(), day.month(), day.day(), 23, 59, 59, 999));
    QCoro::Task<> reloading = reload();
    co_await std::move(reloading);
}

QCoro::Task<> CompletedTasksNotifier::clearDay()
{
    if (!m_completedBefore)
        co_return;
    m_completedBefore.reset();
    QCoro::Task<> reloading = reload();
    co_await std::move(reloading);
}

QCoro::Task<> CompletedTasksNotifier::reload()
{
    m_hasMore = true;
    // The previous list is carried along in the loading state, and in the error state below, so
    // views can go on showing it. A failure ends up in the state and is not thrown to jumpToDay()
    // or clearDay().
    setState(AsyncValue<QList<Task>>::loading().withPrevious(state()));
    const auto guard = lifetime();
    std::exception_ptr failure;
    try {
        QCoro::Task<QList<Task>> loading = loadUntilEnough(true);
        QList<Task> list = co_await std::move(loading);
        if (guard)
            setData(std::move(list));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && guard)
        setState(AsyncValue<QList<Task>>::error(toolkit::state::AsyncError::of(failure))
                     .withPrevious(state()));
}

// ---- small units ---------------------------------------------------------------------------

QSet<QString> RecentlyCompletedIds::build()
{
    // Built again (a sign-out): the pending forgets are of the marks that went with the state.
    m_groups.clear();
    return {};
}

bool RecentlyCompletedIds::markRecentlyCompleted(const QString &id)
{
    if (m_batchDepth == 0) {
        // A mark of its own is a batch of one: published at once, under a timer of its own.
        beginBatch();
        const bool marked = markRecentlyCompleted(id);
        endBatch();
        return marked;
    }
    // Starts from the published set, so an id marked earlier and not yet forgotten is refused as
    // well. A refused id is not put in m_batchIds, which keeps it out of a second group.
    if (!m_batch)
        m_batch = state();
    if (m_batch->contains(id))
        return false;
    m_batch->insert(id); // one copy of the set for the whole batch
    m_batchIds.push_back(id);
    return true;
}

void RecentlyCompletedIds::endBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    std::optional<QSet<QString>> marked = std::exchange(m_batch, std::nullopt);
    QStringList ids = std::exchange(m_batchIds, {});
    if (!marked || ids.isEmpty())
        return;
    const std::uint64_t group = m_nextGroup++;
    // A reference into a std::map stays valid when other groups are added, so held can still be
    // used after setState() below.
    Group &held = m_groups[group];
    held.ids = std::move(ids);
    setState(std::move(*marked));
    held.timer = std::make_unique<toolkit::time::Timer>();
    // Each group has its own timer, started after publishing. With A marked at 0 ms and B at 1000
    // ms, A goes at about 1500 ms and B at about 2500 ms.
    held.timer->start(kRecentlyCompletedFor, [this, guard = lifetime(), group] {
        if (guard)
            forget(group);
    });
}

void RecentlyCompletedIds::forget(std::uint64_t group)
{
    const auto it = m_groups.find(group);
    if (it == m_groups.end())
        return;
    const QStringList ids = std::move(it->second.ids);
    // This runs inside the timer's own callback. Moving the timer out keeps it alive past the
    // erase, until the shorter set has been published.
    std::unique_ptr<toolkit::time::Timer> firing = std::move(it->second.timer);
    m_groups.erase(it);
    // An id is in one group only: a marked id is not marked again until it is forgotten.
    QSet<QString> rest = state();
    for (const QString &id : ids)
        rest.remove(id);
    setState(std::move(rest));
}

// Keeps one body per task, the latest recorded. The version goes with it so that detailOf() can
// tell whether the body still fits the listed task.
void WrittenTaskBodies::recordTaskBody(const Task &task)
{
    QHash<QString, WrittenTaskBody> next = state();
    next.insert(task.id, WrittenTaskBody{task.version, task.description, task.descriptionDelta});
    setState(std::move(next));
}

// ---- units ---------------------------------------------------------------------------------

namespace {

std::optional<Task> findIn(const AsyncValue<QList<Task>> &value, const QString &id)
{
    if (!value.hasValue())
        return std::nullopt;
    for (const Task &t : value.value())
        if (t.id == id)
            return t;
    return std::nullopt;
}

bool namesParent(const AsyncValue<QList<Task>> &value, const QString &id)
{
    if (!value.hasValue())
        return false;
    const QList<Task> &list = value.value();
    return std::any_of(list.begin(), list.end(),
                       [&](const Task &t) { return t.parentId == id; });
}

QCoro::Task<std::optional<Task>> fetchOrNone(std::shared_ptr<repositories::TaskRepository> repository,
                                             QString id)
{
    QCoro::Task<std::optional<Task>> fetching = api::fetchOrNullOnNotFound(repository->getTask(id));
    co_return co_await std::move(fetching);
}

// The arguments are taken by value because the coroutine outlives the call that starts it. A task
// in neither list is fetched whole, and there a failure other than not found reaches the caller.
QCoro::Task<std::optional<Task>> detailOf(Ref ref,
                                          std::shared_ptr<repositories::TaskRepository> repository,
                                          std::optional<Task> loaded,
                                          std::optional<WrittenTaskBody> written, QString id)
{
    const auto guard = ref.lifetime();
    if (!loaded) {
        QCoro::Task<std::optional<Task>> fetching = fetchOrNone(repository, id);
        std::optional<Task> fetched = co_await std::move(fetching);
        co_return fetched;
    }
    if (loaded->descriptionDelta)
        co_return loaded;
    // With version 7 in both places the recorded body is used without a request; if the list has
    // moved on to 8, the body is fetched again.
    if (written && written->version == loaded->version) {
        Task withBody = *loaded;
        withBody.description = written->description;
        withBody.descriptionDelta = written->descriptionDelta;
        co_return withBody;
    }
    Task hydrated = *loaded;
    try {
        QCoro::Task<Task> fetching = repository->getTask(id);
        const Task full = co_await std::move(fetching);
        // Just the body is taken over; the other fields stay as the list has them, so local edits
        // there are not undone.
        hydrated.description = full.description;
        hydrated.descriptionDelta = full.descriptionDelta;
    } catch (...) {
        appLog(QStringLiteral("[TaskDetailById] Body hydration failed for ") + id
               + QStringLiteral(": ") + describe(std::current_exception()));
        // A listed task is still worth showing without its body, so this failure is logged and not
        // thrown.
        co_return loaded;
    }
    // Recorded under the list's version, so the next build for that version finds the body and
    // needs no request.
    if (guard)
        ref.notifier(writtenTaskBodiesProvider).recordTaskBody(hydrated);
    co_return hydrated;
}

} // namespace

const toolkit::state::AsyncNotifierUnit<TasksNotifier> tasksProvider{
    QStringLiteral("tasksProvider"), Life::Kept};
const toolkit::state::AsyncNotifierUnit<CompletedTasksNotifier> completedTasksProvider{
    QStringLiteral("completedTasksProvider"), Life::Kept};

const toolkit::state::ComputedFamily<std::optional<Task>, QString> taskByIdProvider{
    QStringLiteral("taskByIdProvider"), [](Ref ref, const QString &id) -> std::optional<Task> {
        // The active list wins when both have the id. A hit returns before the completed list is
        // watched, so it is not a dependency then.
        if (auto found = findIn(ref.watch(tasksProvider), id))
            return found;
        return findIn(ref.watch(completedTasksProvider), id);
    }};

const toolkit::state::AsyncFamily<std::optional<Task>, QString> taskDetailByIdProvider{
    QStringLiteral("taskDetailByIdProvider"), [](Ref ref, const QString &id) {
        auto repository = ref.watch(taskRepositoryProvider);
        std::optional<Task> loaded = ref.watch(taskByIdProvider(id));
        // Read, not watched: detailOf() writes to this unit itself, and watching it would rebuild
        // the open details whenever some task's body is recorded.
        const auto bodies = ref.read(writtenTaskBodiesProvider);
        std::optional<WrittenTaskBody> written;
        if (const auto it = bodies.find(id); it != bodies.end())
            written = *it;
        return detailOf(ref, std::move(repository), std::move(loaded), std::move(written), id);
    }};

const toolkit::state::ComputedFamily<bool, QString> hasSubtasksProvider{
    QStringLiteral("hasSubtasksProvider"), [](Ref ref, const QString &id) {
        // Answers from the loaded lists alone, so a subtask on a completed page not yet fetched
        // does not count.
        return namesParent(ref.watch(tasksProvider), id)
            || namesParent(ref.watch(completedTasksProvider), id);
    }};

const toolkit::state::NotifierUnit<RecentlyCompletedIds> recentlyCompletedIdsProvider{
    QStringLiteral("recentlyCompletedIdsProvider"), Life::Kept};
const toolkit::state::NotifierUnit<WrittenTaskBodies> writtenTaskBodiesProvider{
    QStringLiteral("writtenTaskBodiesProvider"), Life::Kept};

} // namespace tasks
