/*
 * Reads and writes knowledge over HTTP and holds the results in units that the screens watch.
 * KnowledgeRepository makes one request per method and decodes the reply; the notifiers reach it
 * through their fetch methods and share refresh and refreshSilently from KnowledgeNotifier.
 * KnowledgeMutations sends a change and then edits the held lists or reloads them; only
 * deleteEntity edits the list ahead of the answer. A unit can end during a co_await, so the code
 * takes its lifetime guard beforehand and tests it before touching state again.
 */
#include "app/features/knowledge/state/knowledge_state.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/edits/optimistic_edit.h"
#include "app/core/repositories/client_call.h"
#include "app/core/repositories/write_call.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <algorithm>

namespace knowledge {

namespace ts = toolkit::state;

namespace {

using toolkit::json::Json;
using toolkit::json::JsonText;

QCoro::Task<JsonText> read(std::shared_ptr<api::HttpClient> client, QString path)
{
    return repositories::sendRequest(std::move(client), QStringLiteral("GET"), std::move(path), std::nullopt, {});
}

// Takes its arguments by value and moves them into the request, so nothing refers to the caller's
// variables while the reply is awaited.
QCoro::Task<JsonText> write(std::shared_ptr<api::HttpClient> client, QString method, QString path,
                            std::optional<Json> body = std::nullopt)
{
    return repositories::sendWrite(std::move(client), {std::move(method), std::move(path), std::move(body), true});
}

// The id goes through api::pathSegment, while rest is appended as it stands and must bring its own
// slash: "a1" with "/pin" gives "/knowledge/entities/a1/pin".
QString entityPath(const QString &id, const char *rest = "")
{
    return QStringLiteral("/knowledge/entities/") + api::pathSegment(id) + QLatin1String(rest);
}

void logLine(const QString &line)
{
    appLog(line);
}

} // namespace

QCoro::Task<QList<KnowledgeEntity>> KnowledgeRepository::getEntities() const
{
    // The task is held in a local, so it lives in the coroutine's frame until the reply is in. The
    // other methods do the same.
    QCoro::Task<JsonText> reading = read(m_client, QStringLiteral("/knowledge/entities"));
    const JsonText reply = co_await std::move(reading);
    co_return models::knowledgeEntitiesFromReply(reply.tree());
}

QCoro::Task<models::ProfileSummaryResponse> KnowledgeRepository::getProfileSummary() const
{
    QCoro::Task<JsonText> reading = read(m_client, QStringLiteral("/knowledge/profile/summary"));
    const JsonText reply = co_await std::move(reading);
    co_return api::decodeReply<models::ProfileSummaryResponse>(reply);
}

QCoro::Task<QList<KnowledgePatch>> KnowledgeRepository::getPatches() const
{
    QCoro::Task<JsonText> reading = read(m_client, QStringLiteral("/knowledge/patches"));
    const JsonText reply = co_await std::move(reading);
    co_return api::decodeReplyList<KnowledgePatch>(reply, QStringLiteral("KnowledgeRepository.getPatches"));
}

QCoro::Task<models::PatchStatsResponse> KnowledgeRepository::getPatchStats() const
{
    QCoro::Task<JsonText> reading = read(m_client, QStringLiteral("/knowledge/patches/stats"));
    const JsonText reply = co_await std::move(reading);
    co_return api::decodeReply<models::PatchStatsResponse>(reply);
}

QCoro::Task<std::optional<KnowledgeEntity>> KnowledgeRepository::reviewPatch(QString patchId,
                                                                           ReviewAction action) const
{
    QCoro::Task<JsonText> sending =
        write(m_client, QStringLiteral("POST"), QStringLiteral("/knowledge/patches/") + api::pathSegment(patchId),
              Json{{"action", action == ReviewAction::approve ? "approve" : "reject"}});
    const JsonText reply = co_await std::move(sending);
    // A JSON null is a valid answer that carries no entry. The caller then has to tell from the
    // patch itself what changed.
    if (reply.tree().is_null())
        co_return std::nullopt;
    co_return api::decodeReply<KnowledgeEntity>(reply);
}

QCoro::Task<KnowledgeEntity> KnowledgeRepository::pinEntity(QString id) const
{
    QCoro::Task<JsonText> sending = write(m_client, QStringLiteral("POST"), entityPath(id, "/pin"));
    const JsonText reply = co_await std::move(sending);
    co_return api::decodeReply<KnowledgeEntity>(reply);
}

// Uses the same path as pinEntity with DELETE in place of POST. Both answer the updated entry.
QCoro::Task<KnowledgeEntity> KnowledgeRepository::unpinEntity(QString id) const
{
    QCoro::Task<JsonText> sending = write(m_client, QStringLiteral("DELETE"), entityPath(id, "/pin"));
    const JsonText reply = co_await std::move(sending);
    co_return api::decodeReply<KnowledgeEntity>(reply);
}

QCoro::Task<> KnowledgeRepository::deleteEntity(QString id) const
{
    QCoro::Task<JsonText> sending = write(m_client, QStringLiteral("DELETE"), entityPath(id));
    // The reply is dropped; a failed request shows itself as an exception.
    co_await std::move(sending);
}

// Hands back the reply undecoded, so that KnowledgeMutations::clearAll can reload the lists before
// it judges the count.
QCoro::Task<Json> KnowledgeRepository::clearAll() const
{
    QCoro::Task<JsonText> sending = write(m_client, QStringLiteral("DELETE"), QStringLiteral("/knowledge/entities/all"));
    const JsonText reply = co_await std::move(sending);
    co_return reply.tree();
}

// Throws when the reply isn't an object, lacks the field, or holds something like 3.0 or "3". A
// count of 0 is accepted.
qint64 deletedCountOf(const Json &reply)
{
    const Json *count = reply.is_object() ? toolkit::json::member(reply, "deleted_count") : nullptr;
    if (!count || !count->is_number_integer())
        throw models::RecordReadError(QStringLiteral("clear all: deleted_count must be a whole number"));
    return count->get<qint64>();
}

// Watches the client, so a new client leads to a new repository. The notifiers read this unit at
// each fetch and thus pick up the new one, while a request under way keeps the repository it began
// with through its shared pointer.
const ts::ComputedUnit<std::shared_ptr<KnowledgeRepository>> knowledgeRepositoryProvider{
    QStringLiteral("knowledgeRepositoryProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return std::make_shared<KnowledgeRepository>(ref.watch(api::apiClientProvider)); }};

// Returns a copy, which the list methods edit and hand back through setList. With no value held it
// is an empty T.
template<typename T, typename Base>
T KnowledgeNotifier<T, Base>::current() const
{
    const auto now = this->state();
    const T *held = now.valueOrNull();
    return held ? *held : T{};
}

// Puts the outcome into the state and throws nothing from the fetch, so a caller that awaits it
// goes on after a failed read and finds the error in the unit.
template<typename T, typename Base>
QCoro::Task<> KnowledgeNotifier<T, Base>::refresh()
{
    const auto guard = this->lifetime();
    if (!guard)
        co_return;
    // The previous value stays attached to the loading state, so a screen can go on showing it
    // during the reload.
    this->setState(ts::AsyncValue<T>::loading().withPrevious(this->state()));
    try {
        // fetch takes the repository by reference; this shared pointer keeps it alive through the
        // wait.
        const std::shared_ptr<KnowledgeRepository> repository = this->ref().read(knowledgeRepositoryProvider);
        QCoro::Task<T> fetching = fetch(*repository);
        T value = co_await std::move(fetching);
        // If the unit ended during the wait, the fetched value is dropped.
        if (guard)
            this->setData(std::move(value));
    } catch (...) {
        if (guard)
            this->setState(ts::AsyncValue<T>::error(ts::AsyncError::of(std::current_exception())));
    }
}

// Shows neither loading nor an error: on failure the present state stays, a line is logged and the
// result is false. True means that the read went through, even when it changed nothing.
template<typename T, typename Base>
QCoro::Task<bool> KnowledgeNotifier<T, Base>::refreshSilently()
{
    const auto guard = this->lifetime();
    if (!guard)
        co_return false;
    try {
        const std::shared_ptr<KnowledgeRepository> repository = this->ref().read(knowledgeRepositoryProvider);
        std::optional<T> value;
        // Chosen at compile time by the base class. A plain ts::AsyncNotifier fetches directly,
        // while the list units go through fetchAfterLocalWrites, because edits made here could
        // cross with the listing.
        if constexpr (std::is_same_v<Base, ts::AsyncNotifier<T>>) {
            QCoro::Task<T> fetching = fetch(*repository);
            value = co_await std::move(fetching);
        } else {
            QCoro::Task<typename Base::FreshList> fetching =
                this->fetchAfterLocalWrites([this, repository]() -> QCoro::Task<std::optional<T>> {
                    QCoro::Task<T> listing = fetch(*repository);
                    co_return co_await std::move(listing);
                });
            typename Base::FreshList fresh = co_await std::move(fetching);
            // An overtaken listing is left unused, so it doesn't replace newer local edits. The
            // result is still true.
            if (!fresh.overtaken)
                value = std::move(fresh.list);
        }
        if (!guard)
            co_return false;
        const ts::AsyncValue<T> now = this->state();
        // An equal value isn't set again, which spares the watchers a change that is none. A unit
        // that holds no data, for example after an error, takes the value in any case.
        if (value && (!now.isData() || !(now.value() == *value)))
            this->setData(std::move(*value));
        co_return true;
    } catch (...) {
        logLine(QStringLiteral("[") + tag() + QStringLiteral("] Silent refresh failed: ")
                + toolkit::async::describeException(std::current_exception()));
    }
    co_return false;
}

// The template's methods are defined in this file alone, so other files link against these
// instantiations. A notifier with another value type or base needs its own line here.
template class KnowledgeNotifier<QList<KnowledgePatch>, edits::ListNotifier<KnowledgePatch>>;
template class KnowledgeNotifier<QList<KnowledgeEntity>, edits::ListNotifier<KnowledgeEntity>>;
template class KnowledgeNotifier<models::ProfileSummaryResponse>;

QCoro::Task<QList<KnowledgePatch>> PendingPatchesNotifier::fetch(const KnowledgeRepository &repository)
{
    return repository.getPatches();
}

// An unknown id removes nothing, and the list is then set with the same content.
void PendingPatchesNotifier::removePatch(const QString &id)
{
    QList<KnowledgePatch> list = current();
    list.removeIf([&id](const KnowledgePatch &patch) { return patch.id == id; });
    setList(std::move(list));
}

QCoro::Task<QList<KnowledgeEntity>> KnowledgeEntitiesNotifier::fetch(const KnowledgeRepository &repository)
{
    return repository.getEntities();
}

// The entry keeps its position. If no entry has this id, nothing is added, so callers that may
// hold a new entry must check first.
void KnowledgeEntitiesNotifier::replaceEntity(const KnowledgeEntity &entity)
{
    QList<KnowledgeEntity> list = current();
    for (KnowledgeEntity &held : list)
        if (held.id == entity.id)
            held = entity;
    setList(std::move(list));
}

void KnowledgeEntitiesNotifier::removeEntity(const QString &id)
{
    QList<KnowledgeEntity> list = current();
    list.removeIf([&id](const KnowledgeEntity &entity) { return entity.id == id; });
    setList(std::move(list));
}

// Appends at the end without looking for the same id. reviewPatch makes that check before it
// calls.
void KnowledgeEntitiesNotifier::addEntity(const KnowledgeEntity &entity)
{
    QList<KnowledgeEntity> list = current();
    list.append(entity);
    setList(std::move(list));
}

QCoro::Task<models::ProfileSummaryResponse> ProfileSummaryNotifier::fetch(const KnowledgeRepository &repository)
{
    return repository.getProfileSummary();
}

const ts::AsyncNotifierUnit<PendingPatchesNotifier> pendingPatchesProvider{QStringLiteral("pendingPatchesProvider"),
                                                                           ts::Life::Kept};
const ts::AsyncNotifierUnit<KnowledgeEntitiesNotifier> knowledgeEntitiesProvider{
    QStringLiteral("knowledgeEntitiesProvider"), ts::Life::Kept};
const ts::AsyncNotifierUnit<ProfileSummaryNotifier> profileSummaryProvider{QStringLiteral("profileSummaryProvider"),
                                                                           ts::Life::Kept};
// Has no notifier and no edits of its own; it is brought up to date by invalidating it. With
// ts::neverRetry a failed read isn't repeated by itself.
const ts::AsyncUnit<models::PatchStatsResponse> patchStatsProvider(
    QStringLiteral("patchStatsProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return ref.watch(knowledgeRepositoryProvider)->getPatchStats(); }, ts::neverRetry);

// Changes the lists only after the server has answered, so a failed review leaves them as they
// were and is thrown on after a log line. The result is the entry the server returned, or none if
// it sent none or this unit had already ended.
QCoro::Task<std::optional<KnowledgeEntity>> KnowledgeMutations::reviewPatch(QString patchId, ReviewAction action)
{
    const auto guard = lifetime();
    if (!guard)
        co_return std::nullopt;
    const auto repository = ref().read(knowledgeRepositoryProvider);
    // What the patch changes, read before the review takes it off the list.
    std::optional<KnowledgePatch> reviewed;
    // The patch is copied out, as the held list can change during the request. If the pending
    // patches haven't loaded, reviewed stays empty.
    if (const QList<KnowledgePatch> *pending = ref().read(pendingPatchesProvider).valueOrNull())
        for (const KnowledgePatch &patch : *pending)
            if (patch.id == patchId)
                reviewed = patch;
    std::optional<KnowledgeEntity> entity;
    try {
        QCoro::Task<std::optional<KnowledgeEntity>> reviewing = repository->reviewPatch(patchId, action);
        entity = co_await std::move(reviewing);
    } catch (...) {
        logLine(QStringLiteral("[KnowledgeMutations] Failed to review patch: ")
                + toolkit::async::describeException(std::current_exception()));
        throw;
    }
    // The server has done the review, but this unit is gone: the answer goes back and no list is
    // touched.
    if (!guard)
        co_return entity;
    // Approved or rejected, the patch is no longer pending. A rejection ends right after this,
    // since it changes no entry.
    ref().notifier(pendingPatchesProvider).removePatch(patchId);
    if (action != ReviewAction::approve)
        co_return entity;
    KnowledgeEntitiesNotifier &entries = ref().notifier(knowledgeEntitiesProvider);
    if (entity) {
        // An approved update answers the entry it changed: it takes that entry's place.
        const QList<KnowledgeEntity> held = entries.currentEntities();
        // Decides between the two calls below: replaceEntity would ignore an entry that isn't
        // listed, and addEntity would list a known one twice.
        const bool listed = std::any_of(held.begin(), held.end(),
                                        [&](const KnowledgeEntity &e) { return e.id == entity->id; });
        if (listed)
            entries.replaceEntity(*entity);
        else
            entries.addEntity(*entity);
    } else if (reviewed && reviewed->operation.compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0
               && reviewed->entityId) {
        // An approved delete that answered without an entry. The id comes from the patch copied
        // before the request, because the reply doesn't name it.
        entries.removeEntity(*reviewed->entityId);
    }
    co_return entity;
}

// The isPinned of the entry passed in decides the direction, not the one in the held list. The
// list changes only once the server has answered with the updated entry.
QCoro::Task<KnowledgeEntity> KnowledgeMutations::togglePin(KnowledgeEntity entity)
{
    const auto guard = lifetime();
    const auto repository = ref().read(knowledgeRepositoryProvider);
    KnowledgeEntity updated;
    try {
        QCoro::Task<KnowledgeEntity> toggling =
            entity.isPinned ? repository->unpinEntity(entity.id) : repository->pinEntity(entity.id);
        updated = co_await std::move(toggling);
    } catch (...) {
        logLine(QStringLiteral("[KnowledgeMutations] Failed to toggle pin: ")
                + toolkit::async::describeException(std::current_exception()));
        throw;
    }
    if (!guard)
        co_return updated;
    ref().notifier(knowledgeEntitiesProvider).replaceEntity(updated);
    // The summary is read again after the pin has changed. refresh keeps a failure in the
    // summary's own state, so it doesn't turn a successful pin into an exception here.
    QCoro::Task<> reloading = ref().notifier(profileSummaryProvider).refresh();
    co_await std::move(reloading);
    co_return updated;
}

// Takes the entry off the list through an optimistic edit and leaves the order of its steps to
// runOptimisticEdit, which also gets the guard.
QCoro::Task<> KnowledgeMutations::deleteEntity(QString id)
{
    const auto guard = lifetime();
    if (!guard)
        co_return;
    const auto repository = ref().read(knowledgeRepositoryProvider);
    KnowledgeEntitiesNotifier &entries = ref().notifier(knowledgeEntitiesProvider);
    edits::OptimisticEdit<ts::Nothing> edit;
    edit.apply = [&entries, id] { entries.removeEntity(id); };
    // Holds the repository and the id by value, so the request doesn't depend on this function's
    // locals.
    edit.call = [repository, id]() -> QCoro::Task<ts::Nothing> {
        QCoro::Task<> deleting = repository->deleteEntity(id);
        co_await std::move(deleting);
        co_return ts::Nothing{};
    };
    // Success needs no further step, as apply has already removed the entry and the answer carries
    // no data.
    edit.commit = [](ts::Nothing) -> QCoro::Task<> { co_return; };
    // Refused: the server's list comes back, and the failure reaches the caller meanwhile.
    edit.undo = [] {};
    edit.afterUndo = [this]() -> QCoro::Task<> {
        toolkit::async::runDetached(ref().notifier(knowledgeEntitiesProvider).refresh(),
                                    QStringLiteral("[KnowledgeMutations] Reload after a refused delete"));
        co_return;
    };
    QCoro::Task<std::optional<ts::Nothing>> running = edits::runOptimisticEdit<ts::Nothing>(guard, std::move(edit));
    (void)co_await std::move(running);
}

// Works in a fixed order: the request, three reloads, then the count. If the request itself fails,
// the exception leaves before any reload and the lists stay as they are.
QCoro::Task<qint64> KnowledgeMutations::clearAll()
{
    const auto guard = lifetime();
    const auto repository = ref().read(knowledgeRepositoryProvider);
    Json reply;
    try {
        QCoro::Task<Json> clearing = repository->clearAll();
        reply = co_await std::move(clearing);
    } catch (...) {
        logLine(QStringLiteral("[KnowledgeMutations] Failed to clear knowledge: ")
                + toolkit::async::describeException(std::current_exception()));
        throw;
    }
    // The server has cleared: whatever its reply says, the lists show its state again.
    if (guard) {
        // The three reloads run one after another. Each wait may outlast this unit, so the guard
        // is tested anew before the next one.
        QCoro::Task<> entries = ref().notifier(knowledgeEntitiesProvider).refresh();
        co_await std::move(entries);
    }
    if (guard) {
        QCoro::Task<> patches = ref().notifier(pendingPatchesProvider).refresh();
        co_await std::move(patches);
    }
    if (guard) {
        QCoro::Task<> summary = ref().notifier(profileSummaryProvider).refresh();
        co_await std::move(summary);
    }
    try {
        // Read last, so a reply without a whole deleted_count is logged and thrown only when the
        // lists have already been reloaded. A reply of {"deleted_count": 3} returns 3.
        co_return deletedCountOf(reply);
    } catch (...) {
        logLine(QStringLiteral("[KnowledgeMutations] Failed to clear knowledge: ")
                + toolkit::async::describeException(std::current_exception()));
        throw;
    }
}

const ts::NotifierUnit<KnowledgeMutations> knowledgeMutationsProvider{QStringLiteral("knowledgeMutationsProvider"),
                                                                      ts::Life::Kept};

} // namespace knowledge
