/*
 * Each write here runs as an optimistic edit. A method takes a lifetime guard, waits for its turn
 * in the lane of the record's id, and only then reads the listed record, so it starts from what
 * the write before it left. It then fills an OptimisticEdit with callbacks that change the list,
 * call the repository, take in the reply or roll back, and hands it to runOptimisticEdit. Archive
 * and delete share one template each for both kinds of record. Creates and updates are written
 * out, because people need a second fetch to learn their organization's name.
 */
#include "app/features/people/state/people_mutations.h"

#include "app/core/edits/optimistic_edit.h"
#include "app/features/people/state/people_repository.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QUuid>

namespace people {

namespace ts = toolkit::state;
using models::CreateOrganizationRequest;
using models::CreatePersonRequest;
using models::Organization;
using models::Person;
using models::PersonWithOrg;
using models::UpdateOrganizationRequest;
using models::UpdatePersonRequest;
using edits::OptimisticEdit;
using edits::WriteLanes;
using ts::Nothing;

namespace {

toolkit::time::Timestamp now()
{
    // Time comes from the toolkit's clock rather than straight from the system, so every local
    // timestamp in these writes has one source.
    return toolkit::time::clock().now();
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Gives a copy of the first record with this id, or an empty optional. The copy stays valid when
// the list changes later.
template<typename T>
std::optional<T> listed(const QList<T> &list, const QString &id)
{
    for (const T &item : list)
        if (item.id == id)
            return item;
    return std::nullopt;
}

// For writes that need an existing record. The exception leaves before an edit is built, so there
// is nothing to roll back.
template<typename T>
T found(const QList<T> &list, const QString &id)
{
    std::optional<T> record = listed(list, id);
    if (!record)
        throw RecordNotListed();
    // The optional is a local copy, so moving out of it leaves the list untouched.
    return std::move(*record);
}

// OptimisticEdit is built around a reply value, and a delete has none. This gives its task an
// empty reply, while an exception from the write still passes through the co_await. The task is
// taken by value so that this coroutine owns it while suspended.
QCoro::Task<Nothing> sent(QCoro::Task<> write)
{
    co_await std::move(write);
    co_return Nothing{};
}

// The rollbacks: each puts the list back only while it still shows what this write made, so a
// failing write never undoes another one's change made meanwhile.
template<typename Notifier, typename T>
void restoreIfStill(Notifier &list, const T &shown, const T &before)
{
    // A record that has gone gives an empty optional, which never equals a value, so a rollback
    // does not bring back a record removed meanwhile.
    if (listed(list.current(), shown.id) == shown)
        list.replaceLocal(before);
}

template<typename Notifier, typename T>
void removeIfStill(Notifier &list, const T &shown)
{
    // The whole record is compared, not just the id: once another write or a reload has put a
    // different copy under this id, that copy stays.
    if (listed(list.current(), shown.id) == shown)
        list.removeLocal(shown.id);
}

template<typename Notifier, typename T>
void reinsertIfGone(Notifier &list, const T &before)
{
    // A record listed again under the same id in the meantime wins over the old copy, which also
    // keeps the id from appearing twice.
    if (!listed(list.current(), before.id))
        list.insertLocal(before);
}

// A listed person as a write's reply reads it.
Person writtenPerson(const PersonWithOrg &person)
{
    // Copies field by field and leaves out organizationName, which Person does not carry. A field
    // added to both models must be added here and in listedPerson, or it is silently lost on the
    // way.
    Person out;
    out.id = person.id;
    out.name = person.name;
    out.email = person.email;
    out.phone = person.phone;
    out.avatarUrl = person.avatarUrl;
    out.organizationId = person.organizationId;
    out.role = person.role;
    out.notes = person.notes;
    out.createdAt = person.createdAt;
    out.updatedAt = person.updatedAt;
    out.archivedAt = person.archivedAt;
    out.version = person.version;
    return out;
}

// The colour and icon of an update: an empty text takes them away.
std::optional<QString> appearance(const std::optional<QString> &sent, const std::optional<QString> &held)
{
    // Three cases: with "red" held, no value sent keeps "red", an empty text gives none, and
    // "blue" gives "blue".
    if (!sent)
        return held;
    return sent->isEmpty() ? std::nullopt : sent;
}

// The archive or restore of a listed record: the local copy at once, then the reply as the list
// holds it, which carries the version the next edit must send.
template<typename Listed, typename Reply, typename ListOf>
QCoro::Task<> runArchive(toolkit::async::Lifetime::Guard guard, WriteLanes &lanes, ListOf listOf, QString id,
                         bool archived, std::function<QCoro::Task<Reply>()> call,
                         std::function<Listed(const Reply &, const Listed &before)> listedOf)
{
    // The turn is a local of this coroutine, so it is held until the edit has ended, its commit or
    // undo included. A second write on the same id waits here until then.
    QCoro::Task<WriteLanes::Turn> entering = lanes.enter(id);
    const WriteLanes::Turn turn = co_await std::move(entering);
    // The owner may have gone during the wait, and listOf reaches the list through it, so the
    // guard is tested before the first use.
    if (!guard)
        throw RecordNotListed();
    // Must come after the turn: read earlier, this copy would miss the changes and the version
    // brought by the write ahead in the lane.
    const Listed before = found(listOf().current(), id);
    Listed local = before;
    local.updatedAt = now();
    // An archive stamps both times with the same instant, and a restore clears archivedAt.
    local.archivedAt = archived ? std::optional(local.updatedAt) : std::nullopt;
    OptimisticEdit<Reply> edit;
    // The callbacks hold their own copies of the records and ask listOf for the notifier at each
    // use, because they run after this point and partly after the reply.
    edit.apply = [listOf, local] { listOf().replaceLocal(local); };
    edit.call = std::move(call);
    // The earlier copy goes along because a reply can lack something the list shows, such as a
    // person's organization name.
    edit.commit = [listOf, listedOf, before](Reply server) -> QCoro::Task<> {
        listOf().replaceLocal(listedOf(server, before));
        co_return;
    };
    // Nothing to do when the reply could not be read: apply has already put the local copy in the
    // list, and it stays.
    edit.keepUnread = [] {};
    edit.undo = [listOf, local, before] { restoreIfStill(listOf(), local, before); };
    // The result is dropped because archive has no value to return. Exceptions still reach the
    // caller through the co_await.
    QCoro::Task<std::optional<Reply>> running = edits::runOptimisticEdit<Reply>(guard, std::move(edit));
    (void)co_await std::move(running);
}

// The delete of a listed record: out of the list at once; a failure puts it back at the head.
template<typename Listed, typename ListOf>
QCoro::Task<> runDelete(toolkit::async::Lifetime::Guard guard, WriteLanes &lanes, ListOf listOf, QString id,
                        std::function<QCoro::Task<>()> call)
{
    QCoro::Task<WriteLanes::Turn> entering = lanes.enter(id);
    const WriteLanes::Turn turn = co_await std::move(entering);
    if (!guard)
        throw RecordNotListed();
    // The full record is kept, not only its id, since undo has to insert it again.
    const Listed before = found(listOf().current(), id);
    OptimisticEdit<Nothing> edit;
    edit.apply = [listOf, id] { listOf().removeLocal(id); };
    edit.call = [call] { return sent(call()); };
    // Apply has already taken the record out, so success leaves nothing to change.
    edit.commit = [](Nothing) -> QCoro::Task<> { co_return; };
    edit.keepUnread = [] {};
    // No local copy is listed to compare with here, so the rollback goes by absence instead.
    edit.undo = [listOf, before] { reinsertIfGone(listOf(), before); };
    QCoro::Task<std::optional<Nothing>> running = edits::runOptimisticEdit<Nothing>(guard, std::move(edit));
    (void)co_await std::move(running);
}

} // namespace

// The reverse of writtenPerson. The name is a separate argument because a write's reply has only
// the organization's id, so each caller must decide which name still fits.
PersonWithOrg listedPerson(const Person &person, std::optional<QString> organizationName)
{
    PersonWithOrg out;
    out.id = person.id;
    out.name = person.name;
    out.email = person.email;
    out.phone = person.phone;
    out.avatarUrl = person.avatarUrl;
    out.organizationId = person.organizationId;
    out.organizationName = std::move(organizationName);
    out.role = person.role;
    out.notes = person.notes;
    out.createdAt = person.createdAt;
    out.updatedAt = person.updatedAt;
    out.archivedAt = person.archivedAt;
    out.version = person.version;
    return out;
}

// ---- organizations -------------------------------------------------------------------------

storage::OrganizationsNotifier &OrganizationMutations::list() const
{
    return ref().notifier(storage::organizationsProvider);
}

std::shared_ptr<OrganizationRepository> OrganizationMutations::repository() const
{
    return ref().read(organizationRepositoryProvider);
}

QCoro::Task<Organization> OrganizationMutations::create(CreateOrganizationRequest request)
{
    // Taken before the first co_await, while this object is certainly there. After a wait it can
    // be tested without touching any member.
    const auto guard = lifetime();
    // The id is settled before sending and put into both the local copy and the request, so the
    // reply can take the local copy's place instead of standing beside it.
    const QString id = request.id.value_or(newId());
    request.id = id;
    Organization local;
    local.id = id;
    local.name = request.name;
    local.domain = request.domain;
    local.logoUrl = request.logoUrl;
    local.color = request.color;
    local.icon = request.icon;
    local.notes = request.notes;
    local.parentOrganizationId = request.parentOrganizationId;
    local.createdAt = now();
    local.updatedAt = local.createdAt;
    // A new record has a lane too: an update made on it straight away waits until this create has
    // ended and then reads the version it brought.
    QCoro::Task<WriteLanes::Turn> entering = m_lanes.enter(id);
    const WriteLanes::Turn turn = co_await std::move(entering);
    if (!guard)
        co_return local;
    // Read after the guard, since it goes through ref(). The call below holds the shared pointer,
    // which keeps this repository alive for as long as the request needs it.
    auto repo = repository();
    OptimisticEdit<Organization> edit;
    edit.apply = [this, local] { list().insertLocal(local); };
    edit.call = [repo, request] { return repo->createOrganization(request); };
    edit.commit = [this](Organization server) -> QCoro::Task<> {
        list().insertLocal(std::move(server)); // in place of the local copy, at the head
        co_return;
    };
    edit.keepUnread = [] {};
    // Before the create there was no record, so its rollback is a removal, and only of this very
    // copy.
    edit.undo = [this, local] { removeIfStill(list(), local); };
    QCoro::Task<std::optional<Organization>> running = edits::runOptimisticEdit<Organization>(guard, std::move(edit));
    const std::optional<Organization> created = co_await std::move(running);
    // An empty result means the local change was kept without a server record, so the caller gets
    // the local copy with the same id.
    co_return created.value_or(local);
}

QCoro::Task<Organization> OrganizationMutations::update(QString id, UpdateOrganizationRequest request)
{
    const auto guard = lifetime();
    QCoro::Task<WriteLanes::Turn> entering = m_lanes.enter(id);
    const WriteLanes::Turn turn = co_await std::move(entering);
    if (!guard)
        throw RecordNotListed();
    // Serves three ends: the base of the local copy, the version to send, and the state that undo
    // restores.
    const Organization before = found(list().current(), id);
    // The parent stays as it was: the server's reply brings the new one.
    Organization local = before;
    if (request.name)
        local.name = *request.name;
    local.domain = request.domain.appliedTo(local.domain);
    local.notes = request.notes.appliedTo(local.notes);
    local.color = appearance(request.color, local.color);
    local.icon = appearance(request.icon, local.icon);
    local.updatedAt = now();
    // A version given by the caller wins. Otherwise, with version 4 listed, 4 is sent; if the
    // write ahead in the lane brought 5, this one reads and sends 5. It must be set before
    // edit.call copies the request.
    if (!request.expectedVersion)
        request.expectedVersion = before.version;
    auto repo = repository();
    OptimisticEdit<Organization> edit;
    edit.apply = [this, local] { list().replaceLocal(local); };
    edit.call = [repo, id, request] { return repo->updateOrganization(id, request); };
    edit.commit = [this](Organization server) -> QCoro::Task<> {
        list().replaceLocal(server);
        co_return;
    };
    edit.keepUnread = [] {};
    edit.undo = [this, local, before] { restoreIfStill(list(), local, before); };
    // These two serve a conflict: the current record is fetched and then listed in place of the
    // local copy, so the next edit starts from the server's version.
    edit.refetch = [repo, id] { return repo->getOrganization(id); };
    edit.showCurrent = [this](Organization current) { list().replaceLocal(current); };
    QCoro::Task<std::optional<Organization>> running = edits::runOptimisticEdit<Organization>(guard, std::move(edit));
    const std::optional<Organization> updated = co_await std::move(running);
    co_return updated.value_or(local);
}

QCoro::Task<> OrganizationMutations::archive(QString id)
{
    return setArchived(std::move(id), true);
}

QCoro::Task<> OrganizationMutations::unarchive(QString id)
{
    return setArchived(std::move(id), false);
}

QCoro::Task<> OrganizationMutations::setArchived(QString id, bool archived)
{
    auto repo = repository();
    std::function<QCoro::Task<Organization>()> call = [repo, id, archived] {
        return archived ? repo->archiveOrganization(id) : repo->unarchiveOrganization(id);
    };
    // The lambda names its reference return type because a plain one would deduce a value instead
    // of the notifier itself. The reply is already in the form the list holds, so it is taken as
    // it is.
    return runArchive<Organization, Organization>(
        lifetime(), m_lanes, [this]() -> storage::OrganizationsNotifier & { return list(); }, id, archived,
        std::move(call), [](const Organization &server, const Organization &) { return server; });
}

QCoro::Task<> OrganizationMutations::remove(QString id)
{
    auto repo = repository();
    return runDelete<Organization>(lifetime(), m_lanes,
                                   [this]() -> storage::OrganizationsNotifier & { return list(); }, id,
                                   [repo, id] { return repo->deleteOrganization(id); });
}

// ---- people --------------------------------------------------------------------------------

storage::PeopleNotifier &PersonMutations::list() const
{
    return ref().notifier(storage::peopleProvider);
}

std::shared_ptr<PersonRepository> PersonMutations::repository() const
{
    return ref().read(personRepositoryProvider);
}

std::optional<QString> PersonMutations::organizationName(const std::optional<QString> &organizationId) const
{
    // The organizations list is consulted only if the container already has it, so writing a
    // person does not depend on that list being in use. The person then simply has no name to show
    // yet.
    if (!organizationId || !ref().container().exists(storage::organizationsProvider))
        return std::nullopt;
    const std::optional<Organization> organization =
        listed(ref().notifier(storage::organizationsProvider).current(), *organizationId);
    return organization ? std::optional(organization->name) : std::nullopt;
}

QCoro::Task<Person> PersonMutations::create(CreatePersonRequest request)
{
    const auto guard = lifetime();
    const QString id = request.id.value_or(newId());
    request.id = id;
    PersonWithOrg local;
    local.id = id;
    local.name = request.name;
    local.email = request.email;
    local.phone = request.phone;
    local.avatarUrl = request.avatarUrl;
    local.organizationId = request.organizationId;
    local.role = request.role;
    local.notes = request.notes;
    local.createdAt = now();
    local.updatedAt = local.createdAt;
    const Person made = writtenPerson(local); // what the caller gets while the server has not answered
    QCoro::Task<WriteLanes::Turn> entering = m_lanes.enter(id);
    const WriteLanes::Turn turn = co_await std::move(entering);
    if (!guard)
        co_return made;
    // Listed under its organization at once, as the server will list it.
    local.organizationName = organizationName(local.organizationId);
    auto repo = repository();
    OptimisticEdit<Person> edit;
    edit.apply = [this, local] { list().insertLocal(local); };
    edit.call = [repo, request] { return repo->createPerson(request); };
    // The whole person takes the local copy's place, so the list never goes without it.
    edit.commit = [this, guard, repo, local](Person server) -> QCoro::Task<> {
        // The coroutine reads guard, repo and local from the lambda's closure even after the wait,
        // so the edit that owns the closure has to outlive the commit.
        PersonWithOrg whole;
        try {
            QCoro::Task<PersonWithOrg> fetching = repo->getPerson(server.id);
            whole = co_await std::move(fetching);
        } catch (...) {
            // The server has already taken the create, so a failed follow-up fetch is only logged.
            // Let out of the commit, it would look like a failed create.
            appLog(QStringLiteral("[PersonMutations] Full person fetch after create failed: ")
                   + toolkit::async::describeException(std::current_exception()));
            // The local name fits only if the server kept the organization. Asked for A and
            // answered with B, the person is listed without a name rather than under A's.
            whole = listedPerson(server, server.organizationId == local.organizationId
                                             ? local.organizationName
                                             : std::nullopt);
        }
        // The fetch was another wait, so the guard is tested again before the list is touched.
        if (!guard)
            co_return;
        // The list can change during the fetch. If the local copy has left it, a replace would
        // have nothing to act on, so the person is inserted.
        if (listed(list().current(), whole.id))
            list().replaceLocal(whole);
        else
            list().insertLocal(whole);
    };
    edit.keepUnread = [] {};
    edit.undo = [this, local] { removeIfStill(list(), local); };
    QCoro::Task<std::optional<Person>> running = edits::runOptimisticEdit<Person>(guard, std::move(edit));
    const std::optional<Person> created = co_await std::move(running);
    co_return created.value_or(made);
}

QCoro::Task<std::optional<Person>> PersonMutations::update(QString id, UpdatePersonRequest request)
{
    const auto guard = lifetime();
    QCoro::Task<WriteLanes::Turn> entering = m_lanes.enter(id);
    const WriteLanes::Turn turn = co_await std::move(entering);
    if (!guard)
        throw RecordNotListed();
    const PersonWithOrg before = found(list().current(), id);
    // After a change of organization the copy still shows the old organization's name until
    // the server's answer.
    PersonWithOrg local = before;
    if (request.name)
        local.name = *request.name;
    local.email = request.email.appliedTo(local.email);
    local.phone = request.phone.appliedTo(local.phone);
    local.organizationId = request.organizationId.appliedTo(local.organizationId);
    local.role = request.role.appliedTo(local.role);
    local.notes = request.notes.appliedTo(local.notes);
    local.updatedAt = now();
    // As with organizations, the listed version fills the gap, and a version the caller chose is
    // left alone.
    if (!request.expectedVersion)
        request.expectedVersion = before.version;
    auto repo = repository();
    OptimisticEdit<Person> edit;
    edit.apply = [this, local] { list().replaceLocal(local); };
    edit.call = [repo, id, request] { return repo->updatePerson(id, request); };
    edit.commit = [this, guard, repo, id, before](Person server) -> QCoro::Task<> {
        std::optional<PersonWithOrg> whole;
        try {
            // The fetch runs inside the commit, so the lane stays taken until the list holds the
            // new version. The next update cannot read the old one in between.
            QCoro::Task<PersonWithOrg> fetching = repo->getPerson(id);
            whole = co_await std::move(fetching);
        } catch (...) {
            appLog(QStringLiteral("[PersonMutations] Full person fetch after update failed: ")
                   + toolkit::async::describeException(std::current_exception()));
        }
        if (!guard)
            co_return;
        // Without the whole person the reply still gives the version the next edit must send.
        if (!whole)
            whole = listedPerson(server, server.organizationId == before.organizationId
                                             ? before.organizationName
                                             : organizationName(server.organizationId));
        // With the organization unchanged, the earlier name is reused, even if the organizations
        // list is absent. After a move from A to B, B's name is looked up and may be none.
        list().replaceLocal(*whole);
    };
    edit.keepUnread = [] {};
    edit.undo = [this, local, before] { restoreIfStill(list(), local, before); };
    // The server's current person as the list holds it, organization's name included.
    auto current = std::make_shared<std::optional<PersonWithOrg>>();
    // The edit passes on a Person, which has no room for the organization's name, so the whole
    // record travels to showCurrent through the shared pointer.
    edit.refetch = [repo, id, current]() -> QCoro::Task<Person> {
        QCoro::Task<PersonWithOrg> fetching = repo->getPerson(id);
        *current = co_await std::move(fetching);
        co_return writtenPerson(**current);
    };
    // Relies on refetch having finished first, because the pointer holds an empty optional until
    // then. The argument is ignored as the poorer form of the same person.
    edit.showCurrent = [this, current](Person) { list().replaceLocal(**current); };
    QCoro::Task<std::optional<Person>> running = edits::runOptimisticEdit<Person>(guard, std::move(edit));
    co_return co_await std::move(running);
}

QCoro::Task<> PersonMutations::archive(QString id)
{
    return setArchived(std::move(id), true);
}

QCoro::Task<> PersonMutations::unarchive(QString id)
{
    return setArchived(std::move(id), false);
}

// The organization stays as it was: the person keeps its name.
QCoro::Task<> PersonMutations::setArchived(QString id, bool archived)
{
    auto repo = repository();
    std::function<QCoro::Task<Person>()> call = [repo, id, archived] {
        return archived ? repo->archivePerson(id) : repo->unarchivePerson(id);
    };
    // Listed and reply types differ here, so the reply is widened with the name from the copy read
    // before the write.
    return runArchive<PersonWithOrg, Person>(
        lifetime(), m_lanes, [this]() -> storage::PeopleNotifier & { return list(); }, id, archived, std::move(call),
        [](const Person &server, const PersonWithOrg &before) { return listedPerson(server, before.organizationName); });
}

QCoro::Task<> PersonMutations::remove(QString id)
{
    auto repo = repository();
    return runDelete<PersonWithOrg>(lifetime(), m_lanes, [this]() -> storage::PeopleNotifier & { return list(); }, id,
                                    [repo, id] { return repo->deletePerson(id); });
}

// The lanes are a member of the notifier, so writes are ordered only within one instance. Both
// notifiers are therefore kept, while the repositories they read use Life::Dropped.
const ts::NotifierUnit<OrganizationMutations> organizationMutationsProvider{
    QStringLiteral("organizationMutationsProvider"), ts::Life::Kept};
const ts::NotifierUnit<PersonMutations> personMutationsProvider{QStringLiteral("personMutationsProvider"),
                                                                ts::Life::Kept};

} // namespace people
