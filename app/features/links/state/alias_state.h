#pragma once
// The other names of a person or an organization: the record, the server's calls, the per-item
// list and the writes. Writes need the server's answer, so none is left to the offline queue:
// offline they fail at once.

#include "app/core/api/http_client.h"
#include "app/features/links/state/link_units.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

namespace links {

struct EntityAlias {
    QString id;
    QString alias;
    QString source; // "derived": found by the server in the user's notes, not removable
    [[nodiscard]] bool isDerived() const { return source == QLatin1String("derived"); }
    friend bool operator==(const EntityAlias &, const EntityAlias &) = default;
};

// Every key ("id", "entity_type", "entity_id", "alias", "source") must be text.
[[nodiscard]] EntityAlias entityAliasFromJson(const toolkit::json::Json &object);

class AliasRepository final {
public:
    explicit AliasRepository(std::shared_ptr<api::HttpClient> client) : m_client(std::move(client)) {}

    QCoro::Task<QList<EntityAlias>> getAliases(QString type, QString id) const;
    QCoro::Task<EntityAlias> add(QString type, QString id, QString alias) const;
    QCoro::Task<> remove(QString type, QString id, QString aliasId) const;

private:
    std::shared_ptr<api::HttpClient> m_client;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<AliasRepository>> aliasRepositoryProvider;
extern const toolkit::state::AsyncFamily<QList<EntityAlias>, ItemPair> entityAliasesProvider;

// Manual aliases first, then derived ones, each group in list order.
[[nodiscard]] QList<EntityAlias> aliasesForChips(const QList<EntityAlias> &aliases);
// Whether the text, ignoring case, is one of the aliases already (derived ones count too).
[[nodiscard]] bool aliasListed(const QList<EntityAlias> &aliases, const QString &text);

struct AliasMutationsState {
    friend bool operator==(const AliasMutationsState &, const AliasMutationsState &) = default;
};

// Each write reloads the item's list once the server has answered; a failed one does not.
class AliasMutations final : public toolkit::state::Notifier<AliasMutationsState> {
public:
    [[nodiscard]] QCoro::Task<> add(QString type, QString id, QString alias);
    [[nodiscard]] QCoro::Task<> remove(QString type, QString id, QString aliasId);

protected:
    AliasMutationsState build() override { return {}; }
};

extern const toolkit::state::NotifierUnit<AliasMutations> aliasMutationsProvider;

} // namespace links
