/*
 * Turns calls on organizations and people into HTTP requests, reads the JSON replies into models,
 * and keeps the entity cache in step. Writes that answer with a record go through recordWrite and
 * deletes through deleteWrite; both touch the cache only after the server has answered. The
 * session scope is taken before a request is sent and handed to the cache afterwards, so an entry
 * is tied to the session that asked for it. The two providers at the end build the repositories
 * from the shared client and cache.
 */
#include "app/features/people/state/people_repository.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/repositories/client_call.h"
#include "app/core/repositories/write_call.h"
#include "app/core/storage/list_units.h"
#include "toolkit/async/stack_trace.h"

namespace people {

namespace {

using models::Organization;
using models::Person;
using repositories::WriteCall;
using toolkit::json::JsonText;

// The kind and the id together name a cache entry. Writes and deletes must use the same kind, or a
// delete would leave the cached record behind.
const QString kOrganizationKind = QStringLiteral("organization");
const QString kPersonKind = QStringLiteral("person");

// Ids may come from links and replies: each is one escaped path segment.
QString organizationPath(const QString &id, const char *rest = "")
{
    // Only the id is escaped. The rest is appended as it stands, so it must be a fixed literal: id
    // 42 with "/archive" gives /organizations/42/archive.
    return QStringLiteral("/organizations/") + api::pathSegment(id) + QLatin1String(rest);
}

QString personPath(const QString &id, const char *rest = "")
{
    return QStringLiteral("/people/") + api::pathSegment(id) + QLatin1String(rest);
}

// Whichever reader turns it down, a reply that cannot be read is the unreadable-reply error.
template<typename R>
R readReply(const JsonText &reply, const QString &context)
{
    // An ApiRequestError already says what went wrong and passes unchanged, so its handler has to
    // stand before the general one. Anything else is wrapped, with the context and the exception's
    // text in the message.
    try {
        return api::decodeReply<R>(reply, context);
    } catch (const api::ApiRequestError &) {
        throw;
    } catch (...) {
        throw api::ApiRequestError::unreadable(context + QStringLiteral(": ")
                                               + toolkit::async::describeException(std::current_exception()));
    }
}

// A write answered with a record, read first and then cached under its id.
template<typename R>
QCoro::Task<R> recordWrite(std::shared_ptr<api::HttpClient> client, std::shared_ptr<storage::EntityCache> cache,
                           QString kind, WriteCall call, QString context)
{
    // Must be taken before the first wait, because the session can change while the request is
    // under way.
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(cache);
    QCoro::Task<JsonText> sending = repositories::sendWrite(std::move(client), std::move(call));
    const JsonText reply = co_await std::move(sending);
    // Reading comes before caching, so a reply that does not fit the model throws here and never
    // gets into the cache.
    R record = readReply<R>(reply, context);
    bool cached = false;
    try {
        // The reply's own JSON is stored, not the model turned back into JSON, so fields the model
        // does not read are kept. The id comes from the reply, which also works for a create.
        QCoro::Task<> caching = repositories::cacheUpsert(cache, scope, kind, record.id, reply.tree());
        co_await std::move(caching);
        cached = true;
    } catch (...) {
    }
    // The server has taken the write: a cache that fails now must not read as a refusal.
    if (!cached)
        throw api::ApiRequestError::unreadable(context + QStringLiteral(": the reply was not kept"));
    // Reached only when both steps went well. In the failing case the unreadable-reply error makes
    // the optimistic edit keep its local change instead of rolling back a write the server has
    // accepted.
    co_return record;
}

QCoro::Task<> deleteWrite(std::shared_ptr<api::HttpClient> client, std::shared_ptr<storage::EntityCache> cache,
                          QString kind, QString id, QString path, QString context)
{
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(cache);
    // The reply's content is not used. If the request fails, the co_await throws and the cached
    // record stays where it is.
    QCoro::Task<JsonText> sending =
        repositories::sendWrite(std::move(client), WriteCall{QStringLiteral("DELETE"), std::move(path)});
    (void)co_await std::move(sending);
    bool removed = false;
    try {
        QCoro::Task<> removing = repositories::cacheRemove(cache, scope, kind, id);
        co_await std::move(removing);
        removed = true;
    } catch (...) {
    }
    // Same rule as in recordWrite: the record is gone on the server, so trouble with the cache
    // must not bring it back into the list.
    if (!removed)
        throw api::ApiRequestError::unreadable(context + QStringLiteral(": the reply was not kept"));
}

QCoro::Task<JsonText> readOne(std::shared_ptr<api::HttpClient> client, QString path)
{
    // Returns the task directly without being a coroutine itself. Decoding and caching are left to
    // the callers, which treat the reply differently.
    return repositories::sendRequest(std::move(client), QStringLiteral("GET"), std::move(path), std::nullopt, {});
}

} // namespace

QCoro::Task<Organization> OrganizationRepository::getOrganization(QString id) const
{
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(m_cache);
    QCoro::Task<JsonText> reading = readOne(m_client, organizationPath(id));
    const JsonText reply = co_await std::move(reading);
    Organization organization = readReply<Organization>(reply, QStringLiteral("OrganizationRepository.getOrganization"));
    // Cached under the id that was asked for. An exception from the cache goes to the caller as it
    // is, unlike in recordWrite: a read has changed nothing on the server that would have to be
    // protected.
    QCoro::Task<> caching = repositories::cacheUpsert(m_cache, scope, kOrganizationKind, id, reply.tree());
    co_await std::move(caching);
    co_return organization;
}

QCoro::Task<Organization> OrganizationRepository::createOrganization(models::CreateOrganizationRequest request) const
{
    // This method is not a coroutine. The body is made from the request before it returns, and
    // recordWrite takes its arguments by value, so nothing in the running task refers to these
    // parameters.
    return recordWrite<Organization>(
        m_client, m_cache, kOrganizationKind,
        WriteCall{QStringLiteral("POST"), QStringLiteral("/organizations"), models::toJson(request)},
        QStringLiteral("OrganizationRepository.createOrganization"));
}

QCoro::Task<Organization> OrganizationRepository::updateOrganization(QString id,
                                                                     models::UpdateOrganizationRequest request) const
{
    // The id goes only into the path here. The version to check against travels as part of the
    // request that the mutation filled in.
    return recordWrite<Organization>(m_client, m_cache, kOrganizationKind,
                                     WriteCall{QStringLiteral("PUT"), organizationPath(id), models::toJson(request)},
                                     QStringLiteral("OrganizationRepository.updateOrganization"));
}

QCoro::Task<Organization> OrganizationRepository::archiveOrganization(QString id) const
{
    // The path alone says what to do, so the call carries no body. The reply is the full record
    // with its new version.
    return recordWrite<Organization>(m_client, m_cache, kOrganizationKind,
                                     WriteCall{QStringLiteral("POST"), organizationPath(id, "/archive")},
                                     QStringLiteral("OrganizationRepository.archiveOrganization"));
}

QCoro::Task<Organization> OrganizationRepository::unarchiveOrganization(QString id) const
{
    return recordWrite<Organization>(m_client, m_cache, kOrganizationKind,
                                     WriteCall{QStringLiteral("POST"), organizationPath(id, "/unarchive")},
                                     QStringLiteral("OrganizationRepository.unarchiveOrganization"));
}

QCoro::Task<> OrganizationRepository::deleteOrganization(QString id) const
{
    // Built in its own statement because the id is moved in the call below. The order in which
    // arguments are evaluated is not fixed, so the path could otherwise be made from an emptied
    // id.
    QString path = organizationPath(id);
    return deleteWrite(m_client, m_cache, kOrganizationKind, std::move(id), std::move(path),
                       QStringLiteral("OrganizationRepository.deleteOrganization"));
}

QCoro::Task<models::PersonWithOrg> PersonRepository::getPerson(QString id) const
{
    QCoro::Task<JsonText> reading = readOne(m_client, personPath(id));
    const JsonText reply = co_await std::move(reading);
    // Returns the richer form with the organization's name, which replies to writes lack. Nothing
    // is cached here, so the call needs no session scope.
    co_return readReply<models::PersonWithOrg>(reply, QStringLiteral("PersonRepository.getPerson"));
}

QCoro::Task<Person> PersonRepository::createPerson(models::CreatePersonRequest request) const
{
    // The reply is read as a plain Person. The mutation calls getPerson afterwards to get the form
    // the list shows.
    return recordWrite<Person>(m_client, m_cache, kPersonKind,
                               WriteCall{QStringLiteral("POST"), QStringLiteral("/people"), models::toJson(request)},
                               QStringLiteral("PersonRepository.createPerson"));
}

QCoro::Task<Person> PersonRepository::updatePerson(QString id, models::UpdatePersonRequest request) const
{
    return recordWrite<Person>(m_client, m_cache, kPersonKind,
                               WriteCall{QStringLiteral("PUT"), personPath(id), models::toJson(request)},
                               QStringLiteral("PersonRepository.updatePerson"));
}

QCoro::Task<Person> PersonRepository::archivePerson(QString id) const
{
    return recordWrite<Person>(m_client, m_cache, kPersonKind,
                               WriteCall{QStringLiteral("POST"), personPath(id, "/archive")},
                               QStringLiteral("PersonRepository.archivePerson"));
}

QCoro::Task<Person> PersonRepository::unarchivePerson(QString id) const
{
    return recordWrite<Person>(m_client, m_cache, kPersonKind,
                               WriteCall{QStringLiteral("POST"), personPath(id, "/unarchive")},
                               QStringLiteral("PersonRepository.unarchivePerson"));
}

QCoro::Task<> PersonRepository::deletePerson(QString id) const
{
    QString path = personPath(id);
    return deleteWrite(m_client, m_cache, kPersonKind, std::move(id), std::move(path),
                       QStringLiteral("PersonRepository.deletePerson"));
}

const toolkit::state::ComputedUnit<std::shared_ptr<OrganizationRepository>> organizationRepositoryProvider{
    QStringLiteral("people.organizationRepositoryProvider"), toolkit::state::Life::Dropped,
    [](toolkit::state::Ref ref) {
        // Both parts are watched, so a new client or cache leads to a new repository. A write
        // already running holds the old one through its shared pointer and finishes with it.
        return std::make_shared<OrganizationRepository>(ref.watch(api::apiClientProvider),
                                                        ref.watch(storage::entityCacheProvider));
    }};

const toolkit::state::ComputedUnit<std::shared_ptr<PersonRepository>> personRepositoryProvider{
    QStringLiteral("people.personRepositoryProvider"), toolkit::state::Life::Dropped,
    [](toolkit::state::Ref ref) {
        return std::make_shared<PersonRepository>(ref.watch(api::apiClientProvider),
                                                  ref.watch(storage::entityCacheProvider));
    }};

} // namespace people
