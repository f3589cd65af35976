/*
 * Loads, adds and removes the aliases of one item over HTTP and keeps the loaded list in step with
 * the writes. The list unit is keyed by type and id and fetches through the repository.
 * AliasMutations sends a write through the same repository, waits for the answer and then
 * invalidates the list of that pair. Replies that are read are checked strictly, and a malformed
 * one leaves the coroutine as a RecordReadError.
 */
#include "app/features/links/state/alias_state.h"

#include "app/core/api/api_client_units.h"
#include "app/core/repositories/client_call.h"
#include "app/core/repositories/write_call.h"

namespace links {

namespace ts = toolkit::state;

namespace {

using toolkit::json::Json;

// Type and id are escaped one by one, before the joining slashes go in. For example "person" and
// "p1" give /aliases/person/p1.
QString aliasesPath(const QString &type, const QString &id)
{
    return QStringLiteral("/aliases/") + api::pathSegment(type) + QLatin1Char('/') + api::pathSegment(id);
}

// A missing key and a value of another type fail alike, with the key named in the error. An empty
// text passes.
QString textAt(const Json &object, const char *key)
{
    const Json *value = toolkit::json::member(object, key);
    if (!value || !value->is_string())
        throw models::RecordReadError(QStringLiteral("EntityAlias: ") + QLatin1String(key) + QStringLiteral(" must be text"));
    return toolkit::json::toQString(value->get_ref<const std::string &>());
}

} // namespace

// The entity type and id are read just to insist that they are there as text; their values are
// dropped, since EntityAlias has no place for them.
EntityAlias entityAliasFromJson(const Json &object)
{
    if (!object.is_object())
        throw models::RecordReadError(QStringLiteral("EntityAlias: expected an object"));
    (void)textAt(object, "entity_type");
    (void)textAt(object, "entity_id");
    return EntityAlias{textAt(object, "id"), textAt(object, "alias"), textAt(object, "source")};
}

// One malformed element fails the whole load, and an empty array gives an empty list. The
// arguments are taken by value so that the coroutine owns them while it is suspended.
QCoro::Task<QList<EntityAlias>> AliasRepository::getAliases(QString type, QString id) const
{
    QCoro::Task<toolkit::json::JsonText> sending = repositories::sendRequest(
        m_client, QStringLiteral("GET"), aliasesPath(type, id), std::nullopt, {});
    const toolkit::json::JsonText reply = co_await std::move(sending);
    // A reference into the reply, which therefore has to stay alive until the loop is done.
    const Json &list = reply.tree();
    if (!list.is_array())
        throw models::RecordReadError(QStringLiteral("EntityAlias list: expected a list"));
    QList<EntityAlias> aliases;
    for (const Json &element : list)
        aliases.append(entityAliasFromJson(element));
    co_return aliases;
}

QCoro::Task<EntityAlias> AliasRepository::add(QString type, QString id, QString alias) const
{
    QCoro::Task<toolkit::json::JsonText> sending = repositories::sendWrite(
        m_client, {QStringLiteral("POST"), aliasesPath(type, id), Json{{"alias", alias.toStdString()}}, true});
    const toolkit::json::JsonText reply = co_await std::move(sending);
    co_return entityAliasFromJson(reply.tree());
}

QCoro::Task<> AliasRepository::remove(QString type, QString id, QString aliasId) const
{
    QCoro::Task<toolkit::json::JsonText> sending = repositories::sendWrite(
        m_client, {QStringLiteral("DELETE"), aliasesPath(type, id) + QLatin1Char('/') + api::pathSegment(aliasId),
                   std::nullopt, true});
    co_await std::move(sending);
}

const ts::ComputedUnit<std::shared_ptr<AliasRepository>> aliasRepositoryProvider{
    QStringLiteral("aliasRepositoryProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return std::make_shared<AliasRepository>(ref.watch(api::apiClientProvider)); }};

const ts::AsyncFamily<QList<EntityAlias>, ItemPair> entityAliasesProvider{
    QStringLiteral("entityAliasesProvider"), [](ts::Ref ref, const ItemPair &item) {
        return ref.watch(aliasRepositoryProvider)->getAliases(std::get<0>(item), std::get<1>(item));
    }};

// Two passes keep each group in its incoming order: derived A, manual B, derived C, manual D comes
// out as B, D, A, C.
QList<EntityAlias> aliasesForChips(const QList<EntityAlias> &aliases)
{
    QList<EntityAlias> out;
    for (const EntityAlias &alias : aliases)
        if (!alias.isDerived())
            out.append(alias);
    for (const EntityAlias &alias : aliases)
        if (alias.isDerived())
            out.append(alias);
    return out;
}

// Compares whole texts without trimming: "Bob" matches "bob", but "Bob " with a trailing space
// does not.
bool aliasListed(const QList<EntityAlias> &aliases, const QString &text)
{
    for (const EntityAlias &alias : aliases)
        if (alias.alias.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QCoro::Task<> AliasMutations::add(QString type, QString id, QString alias)
{
    // Taken before the request and tested again after it, because the notifier may be gone by the
    // time the answer arrives; ref() is then left alone.
    const auto guard = lifetime();
    if (!guard)
        co_return;
    // The local shared pointer keeps the repository alive for the length of the request.
    const auto repository = ref().read(aliasRepositoryProvider);
    QCoro::Task<EntityAlias> adding = repository->add(type, id, alias);
    // A failed write throws here, so the invalidation below is skipped and the loaded list stays
    // as it is.
    co_await std::move(adding);
    if (guard)
        ref().invalidate(entityAliasesProvider(ItemPair{type, id}));
}

// Follows the same order as add. The alias id goes into the request alone; the reload concerns the
// item's whole list, so the key is again the type and id.
QCoro::Task<> AliasMutations::remove(QString type, QString id, QString aliasId)
{
    const auto guard = lifetime();
    if (!guard)
        co_return;
    const auto repository = ref().read(aliasRepositoryProvider);
    QCoro::Task<> removing = repository->remove(type, id, aliasId);
    co_await std::move(removing);
    if (guard)
        ref().invalidate(entityAliasesProvider(ItemPair{type, id}));
}

const ts::NotifierUnit<AliasMutations> aliasMutationsProvider{QStringLiteral("aliasMutationsProvider"),
                                                              ts::Life::Kept};

} // namespace links
