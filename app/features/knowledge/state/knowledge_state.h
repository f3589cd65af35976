#pragma once
// The knowledge base as the client holds it: the server's calls, the entries, the changes
// waiting for review, the profile summary, the pending count, and the writes that review, pin,
// delete and clear. Every write needs the server's answer, so none is left to the offline queue:
// offline it fails at once.

#include "app/core/api/http_client.h"
#include "app/core/edits/list_notifier.h"
#include "app/models/knowledge.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

namespace knowledge {

using models::KnowledgeEntity;
using models::KnowledgePatch;

enum class ReviewAction { approve, reject };

class KnowledgeRepository final {
public:
    explicit KnowledgeRepository(std::shared_ptr<api::HttpClient> client) : m_client(std::move(client)) {}

    QCoro::Task<QList<KnowledgeEntity>> getEntities() const;
    QCoro::Task<models::ProfileSummaryResponse> getProfileSummary() const;
    QCoro::Task<QList<KnowledgePatch>> getPatches() const;
    QCoro::Task<models::PatchStatsResponse> getPatchStats() const;
    // None when the reply has no body (JSON null).
    QCoro::Task<std::optional<KnowledgeEntity>> reviewPatch(QString patchId, ReviewAction action) const;
    QCoro::Task<KnowledgeEntity> pinEntity(QString id) const;
    QCoro::Task<KnowledgeEntity> unpinEntity(QString id) const;
    QCoro::Task<> deleteEntity(QString id) const;
    // The reply as it came; its "deleted_count" is read by the caller.
    QCoro::Task<toolkit::json::Json> clearAll() const;

private:
    std::shared_ptr<api::HttpClient> m_client;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<KnowledgeRepository>> knowledgeRepositoryProvider;

// The "deleted_count" of a clear-all reply; RecordReadError when it is not a whole number.
[[nodiscard]] qint64 deletedCountOf(const toolkit::json::Json &reply);

// A unit loaded from the repository: refresh shows the loading state and then the new value or
// the error (never throws); a silent refresh keeps the value when nothing changed and only logs a
// failure. A list counts its local writes (edits::ListNotifier), so that a silent refresh sent
// before one never puts the list without it back.
template<typename T, typename Base = toolkit::state::AsyncNotifier<T>>
class KnowledgeNotifier : public Base {
public:
    QCoro::Task<> refresh();
    QCoro::Task<bool> refreshSilently();

protected:
    QCoro::Task<T> build() override { return fetch(*this->ref().watch(knowledgeRepositoryProvider)); }
    [[nodiscard]] virtual QCoro::Task<T> fetch(const KnowledgeRepository &repository) = 0;
    [[nodiscard]] virtual QString tag() const = 0;
    // The value now, or an empty one while none is held.
    [[nodiscard]] T current() const;
};
template<typename E>
using KnowledgeListNotifier = KnowledgeNotifier<QList<E>, edits::ListNotifier<E>>;

class PendingPatchesNotifier final : public KnowledgeListNotifier<KnowledgePatch> {
public:
    void removePatch(const QString &id);

protected:
    QCoro::Task<QList<KnowledgePatch>> fetch(const KnowledgeRepository &repository) override;
    QString tag() const override { return QStringLiteral("PendingPatchesNotifier"); }
};

class KnowledgeEntitiesNotifier final : public KnowledgeListNotifier<KnowledgeEntity> {
public:
    void replaceEntity(const KnowledgeEntity &entity);
    void removeEntity(const QString &id);
    void addEntity(const KnowledgeEntity &entity);
    [[nodiscard]] QList<KnowledgeEntity> currentEntities() const { return current(); }

protected:
    QCoro::Task<QList<KnowledgeEntity>> fetch(const KnowledgeRepository &repository) override;
    QString tag() const override { return QStringLiteral("KnowledgeEntitiesNotifier"); }
};

class ProfileSummaryNotifier final : public KnowledgeNotifier<models::ProfileSummaryResponse> {
protected:
    QCoro::Task<models::ProfileSummaryResponse> fetch(const KnowledgeRepository &repository) override;
    QString tag() const override { return QStringLiteral("ProfileSummaryNotifier"); }
};

extern const toolkit::state::AsyncNotifierUnit<PendingPatchesNotifier> pendingPatchesProvider;
extern const toolkit::state::AsyncNotifierUnit<KnowledgeEntitiesNotifier> knowledgeEntitiesProvider;
extern const toolkit::state::AsyncNotifierUnit<ProfileSummaryNotifier> profileSummaryProvider;
// GET "/knowledge/patches/stats"; released when nothing watches it, fetched anew when watched
// again.
extern const toolkit::state::AsyncUnit<models::PatchStatsResponse> patchStatsProvider;

struct KnowledgeMutationsState {
    friend bool operator==(const KnowledgeMutationsState &, const KnowledgeMutationsState &) = default;
};

class KnowledgeMutations final : public toolkit::state::Notifier<KnowledgeMutationsState> {
public:
    // The patch leaves the pending list. An approval's returned entry takes the place of the
    // listed one of its id, or joins the list; an approved delete takes its entry off.
    [[nodiscard]] QCoro::Task<std::optional<KnowledgeEntity>> reviewPatch(QString patchId, ReviewAction action);
    // The server's entry replaces the listed one, then the summary reloads.
    [[nodiscard]] QCoro::Task<KnowledgeEntity> togglePin(KnowledgeEntity entity);
    // Gone from the list at once; a refused delete reloads the list and throws on.
    [[nodiscard]] QCoro::Task<> deleteEntity(QString id);
    // Once the server has answered, the entries, the pending changes and the summary reload,
    // also when the count cannot be read (that then throws).
    [[nodiscard]] QCoro::Task<qint64> clearAll();

protected:
    KnowledgeMutationsState build() override { return {}; }
};

extern const toolkit::state::NotifierUnit<KnowledgeMutations> knowledgeMutationsProvider;

} // namespace knowledge
