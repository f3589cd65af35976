/*
 * Sends an import plan to the server and keeps count of what becomes of its items. run fetches the
 * known outside ids, then for each kind builds a Phase without the known items and awaits
 * sendPhase before going on to the next kind. sendPhase cuts the phase into chunks, sends each
 * through withRateLimitWait, checks the reply with replyMismatch and books the results in the Run
 * these coroutines share. An error is either a stop, which throwIfStop throws to end the run, or a
 * failure noted against items while the run goes on. At the end run marks or wraps exceptions by
 * whether anything was sent.
 */
#include "app/features/data_import/state/import_engine.h"

#include "app/core/api/api_error.h"
#include "app/core/api/get_coalescing.h"
#include "app/core/api/retry_interceptor.h"
#include "app/core/repositories/project_repository.h"
#include "app/core/sync/connectivity_service.h"
#include "toolkit/async/stack_trace.h"

namespace data_import {

using models::ImportEntityType;

namespace {

constexpr int kMostRetries = 3;

// The bookkeeping of one run.
struct Run {
    Run(const QString &userId, QString key, int count, ImportEngine::OnProgress progress)
        : runKey(std::move(key)), total(count), onProgress(std::move(progress)), ids(userId)
    {
        // Starting from zero puts all six kinds in the result, even those for which nothing was
        // created.
        for (const char *kind : {"area", "project", "section", "tag", "note", "task"})
            created.insert(QString::fromLatin1(kind), 0);
    }

    QString runKey;
    int total;
    ImportEngine::OnProgress onProgress;
    ImportKnownIds known;
    ImportIds ids;
    QMap<QString, int> created;
    int skipped = 0;
    QList<ImportFailure> failures;
    int processed = 0;
    int lastReported = 0;
    // Whether the server answered anything that may have made records.
    bool sent = false;

    void report(const QString &entity, bool waiting)
    {
        // Noted even when there is no callback, so reportIfMoved compares with the same number
        // either way.
        lastReported = processed;
        if (onProgress)
            onProgress(ImportProgress{entity, processed, total, waiting});
    }
    // Keeps a kind with nothing to send or skip from causing a repeated report.
    void reportIfMoved(const QString &entity)
    {
        if (processed != lastReported)
            report(entity, false);
    }
};

// Throws the stop an error of a batch or board switch is, if it is one.
void throwIfStop(const api::ApiRequestError &error)
{
    // A 401 means the session is over only if the refresh failed for good. A refresh that failed
    // for a passing reason counts as being offline, so the user is not told to sign in again.
    if (error.statusCode() == 401) {
        if (!error.authRefreshTransient())
            throw ImportSessionEnded();
        throw ImportOfflineStop(QStringLiteral("the session could not be refreshed: ") + error.message());
    }
    // A queued batch brings no results to count, so it ends the run like a lost connection. Errors
    // that match none of these tests make the function return, and the caller records them as
    // failures.
    if (api::isOfflineQueuedError(error))
        throw ImportOfflineStop(QStringLiteral("a batch was queued for background sync instead of being sent"));
    if (error.isNetworkError())
        throw ImportOfflineStop(QStringLiteral("a batch never reached the server: ") + error.message());
    if (error.isServiceUnavailable())
        throw ImportOfflineStop(QStringLiteral("the API circuit breaker is open: ") + error.message());
}

// A call tried again after each 429, at most three times, with the pause shown meanwhile.
template<typename T>
QCoro::Task<T> withRateLimitWait(std::shared_ptr<Run> run, QString entity, ImportEngine::Delay delay,
                                 std::function<QCoro::Task<T>()> call)
{
    // Attempts run from 0 to 3, so there are up to four calls with three pauses between them; a
    // 429 on attempt 3 is rethrown. Other errors are rethrown at once.
    for (int attempt = 0;; ++attempt) {
        // Carried out of the handler because C++ does not allow co_await inside a catch block.
        std::chrono::milliseconds wait{0};
        try {
            co_return co_await call();
        } catch (const api::ApiRequestError &error) {
            if (error.statusCode() != 429 || attempt >= kMostRetries)
                throw;
            wait = error.retryAfter() ? std::chrono::milliseconds(*error.retryAfter()) : std::chrono::seconds(1);
        }
        // Uses report and not reportIfMoved: the processed count stands still here and only the
        // waiting flag changes.
        run->report(entity, true);
        co_await delay(wait);
        run->report(entity, false);
    }
}

// Why no result of a reply can be trusted to its item, if so.
std::optional<QString> replyMismatch(const QList<BatchItem> &items, const QList<ImportItemResult> &results)
{
    const QString tail = QStringLiteral(", so no outcome could be attributed to this item; it may or may not have been imported");
    // Results are matched to items by position, so with 199 results for 200 items none can be
    // placed and the whole chunk is given up.
    if (results.size() != items.size())
        return QStringLiteral("the server answered with %1 results for %2 items").arg(results.size()).arg(items.size()) + tail;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString &received = results[i].externalId;
        // An empty id in a result is accepted on its position alone; only a different id counts as
        // a mismatch.
        if (!received.isEmpty() && received != items[i].externalId)
            return QStringLiteral("the server answered out of order, result %1 named \"%2\" where \"%3\" was sent")
                       .arg(i + 1)
                       .arg(received, items[i].externalId)
                   + tail;
    }
    return std::nullopt;
}

} // namespace

int ImportRunResult::createdTotal() const
{
    // Counts new records only; skipped and failed items are not part of the sum.
    int sum = 0;
    for (int count : createdCounts)
        sum += count;
    return sum;
}

// The base class is initialised first, so why is read there before it is moved into detail.
ImportOfflineStop::ImportOfflineStop(std::optional<QString> why)
    : std::runtime_error(why ? why->toStdString() : std::string("offline")), detail(std::move(why))
{
}

// An empty delay or run key function is replaced by the real sleep or a fresh idempotency key, so
// run can call both without a test.
ImportEngine::ImportEngine(std::shared_ptr<ImportApi> api, std::shared_ptr<repositories::ProjectRepository> projects,
                           std::shared_ptr<core::sync::ConnectivityService> connectivity, Delay delay,
                           std::function<QString()> newRunKey)
    : m_api(std::move(api)), m_projects(std::move(projects)), m_connectivity(std::move(connectivity)),
      m_delay(delay ? std::move(delay) : Delay([](std::chrono::milliseconds wait) { return api::sleepFor(wait); })),
      m_newRunKey(newRunKey ? std::move(newRunKey) : std::function<QString()>(api::newIdempotencyKey))
{
}

namespace {

struct Phase {
    ImportEntityType type;
    QList<BatchItem> items;
    // The projects to show as boards once made, by outside id.
    QSet<QString> boards;
};

// A coroutine keeps its parameters in its frame, so they are taken by value or shared pointer to
// stay valid across every await.
QCoro::Task<> sendPhase(std::shared_ptr<Run> run, Phase phase, std::shared_ptr<ImportApi> importApi,
                        std::shared_ptr<repositories::ProjectRepository> projects, ImportEngine::Delay delay)
{
    const QString entity = importEntityName(phase.type);
    // Shows the items phaseOf has just counted as skipped, which moved the processed count without
    // a report.
    run->reportIfMoved(entity);
    // With 450 items the chunks start at 0, 200 and 400 and hold 200, 200 and 50, as mid stops at
    // the end of the list. An empty phase sends nothing.
    for (qsizetype start = 0; start < phase.items.size(); start += kImportChunkSize) {
        const QList<BatchItem> chunk = phase.items.mid(start, kImportChunkSize);
        QStringList externalIds;
        for (const BatchItem &item : chunk)
            externalIds.append(item.externalId);
        // Made once per chunk, outside the retried call, so each attempt after a 429 carries the
        // same key.
        const QString key = importBatchIdempotencyKey(run->runKey, phase.type, externalIds);
        std::optional<QList<ImportItemResult>> results;
        std::optional<QString> chunkFailure;
        try {
            results = co_await withRateLimitWait<QList<ImportItemResult>>(
                run, entity, delay, [importApi, type = phase.type, chunk, key] {
                    return importApi->createBatch(type, chunk, key);
                });
            // Set before the reply is checked: even results that cannot be matched to items may
            // stand for records already made.
            run->sent = true;
        } catch (const api::ApiRequestError &error) {
            throwIfStop(error);
            chunkFailure = error.message();
        }
        if (results)
            chunkFailure = replyMismatch(chunk, *results);
        // The chunk fails as a whole with one message per item, yet counts as processed so the
        // progress can still reach the total. The next chunk is sent all the same.
        if (chunkFailure) {
            for (qsizetype i = 0; i < chunk.size(); ++i)
                run->failures.append(ImportFailure{entity, *chunkFailure});
            run->processed += int(chunk.size());
            run->reportIfMoved(entity);
            continue;
        }
        if (phase.type == ImportEntityType::project) {
            for (qsizetype i = 0; i < chunk.size(); ++i) {
                // Projects the server skipped are left alone, so a view the user has since changed
                // is not set back. Indexing results by i relies on replyMismatch having found
                // equal sizes.
                if ((*results)[i].outcome != models::ImportItemOutcome::created || !phase.boards.contains(chunk[i].externalId))
                    continue;
                const QString projectId = run->ids.idOf(ImportEntityType::project, chunk[i].externalId);
                try {
                    co_await withRateLimitWait<models::Project>(run, entity, delay, [projects, projectId] {
                        models::UpdateProjectRequest request;
                        request.viewMode = QStringLiteral("board");
                        request.expectedVersion = 1;
                        return projects->updateProject(projectId, std::move(request), true);
                    });
                } catch (const api::ApiRequestError &error) {
                    throwIfStop(error);
                    // The project exists, so it still counts as created below: one project can add
                    // both a created count and a failure, but only one to processed.
                    run->failures.append(ImportFailure{
                        entity, QStringLiteral("created, but the board view-mode update failed: ") + error.message()});
                }
            }
        }
        for (const ImportItemResult &result : *results) {
            switch (result.outcome) {
            case models::ImportItemOutcome::created: ++run->created[entity]; break;
            case models::ImportItemOutcome::skipped: ++run->skipped; break;
            case models::ImportItemOutcome::failed:
                run->failures.append(ImportFailure{
                    entity, result.message.value_or(QStringLiteral("the server rejected this item without saying why"))});
                break;
            }
            // Every outcome moves the count, so 200 results with 150 created, 40 skipped and 10
            // failed add 200.
            ++run->processed;
        }
        run->reportIfMoved(entity);
    }
}

// The items of a kind not yet known to the server; the known ones count as skipped.
template<typename Item, typename Make>
Phase phaseOf(Run &run, ImportEntityType type, const QList<Item> &planned, Make make)
{
    Phase phase{type, {}, {}};
    const QSet<QString> &known = run.known.of(type);
    for (const Item &item : planned) {
        if (known.contains(item.externalId)) {
            ++run.skipped;
            ++run.processed;
            continue;
        }
        phase.items.append(make(item));
    }
    return phase;
}

} // namespace

QCoro::Task<ImportRunResult> ImportEngine::run(ImportPlan plan, OnProgress onProgress, QString userId) const
{
    // A missing connectivity service is treated as offline. Thrown before the try block, this stop
    // keeps partway false.
    if (!m_connectivity || !m_connectivity->isOnline())
        throw ImportOfflineStop();
    // Shared, because the coroutines and the retry helper all write to the same counts.
    const auto run = std::make_shared<Run>(userId, m_newRunKey(), plan.itemCount, std::move(onProgress));
    // Copies for the frame: the engine may be replaced while the run goes on.
    const std::shared_ptr<ImportApi> importApi = m_api;
    const std::shared_ptr<repositories::ProjectRepository> projects = m_projects;
    const Delay delay = m_delay;
    try {
        run->known = co_await importApi->fetchExternalIds();
        // The references the lambdas below take to r and plan stay valid because both live in this
        // coroutine's frame or are owned by it, and phaseOf calls the lambdas before it returns.
        Run &r = *run;
        Phase areas = phaseOf(r, ImportEntityType::area, plan.areas, [&](const ImportAreaItem &a) { return areaBatchItem(a, r.ids); });
        co_await sendPhase(run, std::move(areas), importApi, projects, delay);
        Phase lists = phaseOf(r, ImportEntityType::project, plan.projects,
                              [&](const ImportProjectItem &p) { return projectBatchItem(p, r.ids); });
        // Boards of known projects are entered too, without effect: sendPhase looks up only the
        // items it sends.
        for (const ImportProjectItem &project : plan.projects)
            if (project.isBoard)
                lists.boards.insert(project.externalId);
        co_await sendPhase(run, std::move(lists), importApi, projects, delay);
        Phase sections = phaseOf(r, ImportEntityType::section, plan.sections,
                                 [&](const ImportSectionItem &s) { return sectionBatchItem(s, r.ids); });
        co_await sendPhase(run, std::move(sections), importApi, projects, delay);
        Phase notes = phaseOf(r, ImportEntityType::note, plan.notes, [&](const ImportNoteItem &n) { return noteBatchItem(n, r.ids); });
        co_await sendPhase(run, std::move(notes), importApi, projects, delay);
        // A known task stays unsent, its new checklist items still go.
        Phase tasks{ImportEntityType::task, {}, {}};
        const QSet<QString> &knownTasks = r.known.of(ImportEntityType::task);
        // One task can yield several items, its checklist entries among them, and each is tested
        // by its own id. That is why phaseOf, which decides once per planned item, is not used
        // here.
        for (const ImportTaskItem &task : plan.tasks)
            for (BatchItem &item : taskBatchItems(task, r.ids)) {
                if (knownTasks.contains(item.externalId)) {
                    ++r.skipped;
                    ++r.processed;
                } else {
                    tasks.items.append(std::move(item));
                }
            }
        co_await sendPhase(run, std::move(tasks), importApi, projects, delay);
    } catch (ImportOfflineStop &stop) {
        // Caught by non-const reference and rethrown with a bare throw, so the flag is set on the
        // very exception the caller receives.
        stop.partway = run->sent;
        throw;
    } catch (const ImportSessionEnded &) {
        // Passed on unwrapped even after something was sent; without this handler the one below
        // would turn it into ImportStoppedPartway.
        throw;
    } catch (...) {
        // Before anything was sent the original exception goes on unchanged, which lets the caller
        // say that the import never started.
        if (run->sent)
            throw ImportStoppedPartway(toolkit::async::describeException(std::current_exception()));
        throw;
    }
    co_return ImportRunResult{run->created, run->skipped, run->failures};
}

} // namespace data_import
