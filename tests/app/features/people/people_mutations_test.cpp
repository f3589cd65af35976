// The organization and person writes against a real server, a table per operation: the local
// change before the answer, the server's record after it, what stays when the offline queue takes
// the write, what a refusal puts back, the conflict with another client's newer version; then the
// lanes that send a second update after the first, the rollback that leaves another change
// alone, the whole person after a create or an update, a record the list lacks, the list refresh
// a local write overtook, and the escaped path segments.

#include "app/core/sync/collection_refresh.h"
#include "tests/app/features/people/people_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace people_test;

// Fixture for the organization tests. serverOrg asks the server by its own request, so an
// expectation can set the list's copy beside the server's record without going through the list.
class OrganizationWrites : public PeopleOnServer {
protected:
    Json serverOrg(const QString &id) { return send("GET", "/organizations/" + id); }
};

// One write of an existing organization: how to run it, the request a refusal catches, and what
// the list shows once it is applied.
struct OrganizationWrite {
    // Labels the trace, and the refusal test also compares it with "delete" to choose an extra
    // check, so a renamed entry would drop that check without failing.
    const char *name;
    const char *method;
    // Goes after "/organizations/<id>" when a refusal is set up: empty for a write on the record
    // itself, "/archive" for the archive.
    const char *suffix;
    // The id comes by value, so the coroutine keeps its own copy for as long as it is suspended.
    std::function<QCoro::Task<>(people::OrganizationMutations &, QString id)> run;
    // The listed organization after the write (none: not listed).
    std::function<void(const std::optional<Organization> &listed)> shows;
};

// The table that three tests walk through: once committed, once offline, once refused. Each entry
// must be able to run on a freshly made organization that has a domain and a colour, because the
// update's check looks for both being gone.
std::vector<OrganizationWrite> organizationCases()
{
    return {
        {"update", "PUT", "",
         [](people::OrganizationMutations &m, QString id) -> QCoro::Task<> {
             // One request with three kinds of change: a new value, a field cleared with the
             // marker, and a colour given as an empty string. The fields left unset are not part
             // of the change.
             models::UpdateOrganizationRequest request;
             request.name = QStringLiteral("Renamed");
             request.domain = models::cleared;
             request.color = QString();
             (void)co_await m.update(id, request);
         },
         [](const std::optional<Organization> &listed) {
             // A fatal assertion leaves only this lambda, not the test. It keeps the lines below
             // from reading through an empty optional.
             ASSERT_TRUE(listed);
             EXPECT_EQ(listed->name, "Renamed");
             EXPECT_EQ(listed->domain, std::nullopt);
             EXPECT_EQ(listed->color, std::nullopt) << "an empty colour shows none at once";
         }},
        {"archive", "POST", "/archive",
         [](people::OrganizationMutations &m, QString id) -> QCoro::Task<> { co_await m.archive(id); },
         [](const std::optional<Organization> &listed) {
             ASSERT_TRUE(listed);
             // Checks that a time is there, not which one, so the same check holds for the local
             // change and for the server's reply.
             EXPECT_TRUE(listed->archivedAt);
         }},
        {"delete", "DELETE", "",
         [](people::OrganizationMutations &m, QString id) -> QCoro::Task<> { co_await m.remove(id); },
         [](const std::optional<Organization> &listed) { EXPECT_FALSE(listed); }},
    };
}

// Runs each case twice past the same check: first against the local change, then against what the
// reply left in the list. The restore follows on its own, since it needs an organization that is
// already archived.
TEST_F(OrganizationWrites, EachWriteShowsAtOnceThenTheServersRecord)
{
    for (const OrganizationWrite &write : organizationCases()) {
        SCOPED_TRACE(write.name);
        // A new organization for each pass, because the pass before has renamed, archived or
        // deleted its own. The equal names do no harm: everything below goes by id.
        const Organization made = serverOrganization("Acme", Json{{"domain", "acme.example"}, {"color", "#8E6B8E"}});
        (void)reloadedOrganizations();
        // A QCoro task starts on the call and runs to its first suspension. The event loop has not
        // turned when the next line looks at the list, so what it finds there was put in before
        // any answer.
        QCoro::Task<> running = write.run(organizationWrites(), made.id);
        write.shows(listedOrganization(made.id));
        runTask(std::move(running));
        write.shows(listedOrganization(made.id));
        // After the delete the server has no record, so there is nothing to compare and the block
        // is skipped.
        if (const std::optional<Json> server = serverRecord("/organizations/" + made.id)) {
            EXPECT_EQ(*listedOrganization(made.id), models::fromJson<Organization>(*server)) << "the server's copy";
            // The create made version 1 and the one write makes it 2.
            EXPECT_EQ((*server)["version"], 2);
        }
    }
    const Organization old = serverOrganization("Old");
    (void)send("POST", "/organizations/" + old.id + "/archive");
    // Puts the archived copy, at version 2, into the list by hand. A write on a record the list
    // lacks fails with RecordNotListed, so the restore needs it there.
    organizations().insertLocal(models::fromJson<Organization>(serverOrg(old.id)));
    runTask(organizationWrites().unarchive(old.id));
    EXPECT_FALSE(listedOrganization(old.id)->archivedAt);
    // Version 1 from the create, 2 from the archive, 3 from the restore. A local change kept
    // without the reply would still read 2.
    EXPECT_EQ(listedOrganization(old.id)->version, 3) << "the restore's reply replaces the local copy";
}

// The same table with the connection gone. The write ends without an error for its caller, the
// list keeps the change, and replaying the queue must not disturb it.
TEST_F(OrganizationWrites, AWriteTheOfflineQueueTookKeepsItsLocalChange)
{
    for (const OrganizationWrite &write : organizationCases()) {
        SCOPED_TRACE(write.name);
        const Organization made = serverOrganization("Acme", Json{{"domain", "acme.example"}, {"color", "#8E6B8E"}});
        (void)reloadedOrganizations();
        // Only after the list has loaded: the organization has to be made and listed while the
        // server can still be reached.
        goOffline();
        runTask(write.run(organizationWrites(), made.id));
        write.shows(listedOrganization(made.id));
        // Exactly one operation for one write. The count also relies on the pass before having
        // emptied the queue.
        ASSERT_EQ(m_queue->operations().size(), 1);
        goOnline();
        replayQueue();
        EXPECT_EQ(m_queue->operations().size(), 0);
        write.shows(listedOrganization(made.id));
    }
}

// The refused request is caught by method and path, so the table's method and suffix must match
// what the write really sends; otherwise no 422 would come back.
TEST_F(OrganizationWrites, ARefusalPutsTheListBackAndReachesTheCaller)
{
    for (const OrganizationWrite &write : organizationCases()) {
        SCOPED_TRACE(write.name);
        const Organization made = serverOrganization("Acme", Json{{"domain", "acme.example"}, {"color", "#8E6B8E"}});
        (void)serverOrganization("Newer");
        // A copy of the list from before the write. The list grows by two organizations with each
        // pass, as a refused write removes nothing on the server.
        const QList<Organization> before = reloadedOrganizations();
        refuseNext(write.method, "/organizations/" + made.id + write.suffix);
        const std::exception_ptr failure = failureOf(write.run(organizationWrites(), made.id));
        EXPECT_EQ(statusOf(failure), 422);
        // Compares the whole record, so a field left over from the local change would show up
        // here.
        EXPECT_EQ(listedOrganization(made.id), byId(before, made.id));
        // A refused delete has to insert the record again, and it goes in at the front, wherever
        // it stood before. That is why the record is compared with the earlier list and not the
        // whole order.
        if (std::string(write.name) == "delete")
            EXPECT_EQ(organizations().current().front().id, made.id) << "back at the head of the list";
        // Still the version the create gave it: the refused write changed nothing on the server.
        EXPECT_EQ(serverOrg(made.id)["version"], 1);
    }
}

TEST_F(OrganizationWrites, AnotherClientsNewerVersionIsAConflictThatShowsTheServersCopy)
{
    // The list is read before the other client's PUT, so it holds version 1 while the server has
    // moved on to 2. The update below therefore starts from an outdated version and gets 409.
    const Organization made = serverOrganization("Acme");
    (void)organizationList();
    (void)send("PUT", "/organizations/" + made.id, Json{{"name", "Theirs"}});
    models::UpdateOrganizationRequest request;
    request.name = QStringLiteral("Mine");
    const std::exception_ptr failure = failureOf(organizationWrites().update(made.id, request));
    EXPECT_EQ(statusOf(failure), 409);
    // No reload comes in between: the failed update itself has to bring the server's copy into the
    // list, not just take back "Mine".
    EXPECT_EQ(listedOrganization(made.id)->name, "Theirs");
    EXPECT_EQ(listedOrganization(made.id)->version, 2);
}

// Follows the id a create chooses for itself through a commit, an offline replay and a refusal, on
// one list that grows as it goes.
TEST_F(OrganizationWrites, ACreateKeepsItsIdThroughEveryOutcome)
{
    (void)organizationList();
    models::CreateOrganizationRequest request;
    request.name = QStringLiteral("Acme");
    request.color = QStringLiteral("#8E6B8E");
    QCoro::Task<Organization> creating = organizationWrites().create(request);
    ASSERT_EQ(organizations().current().size(), 1) << "shown before the server answers";
    const QString localId = organizations().current()[0].id;
    // The id is a random (version 4) UUID, already there before the server has answered.
    EXPECT_EQ(QUuid::fromString(localId).version(), QUuid::Random);
    const Organization made = runTask(std::move(creating));
    EXPECT_EQ(made.id, localId);
    // One entry, not two: the reply takes the place of the local copy because both carry the same
    // id.
    EXPECT_EQ(idsOf(organizations().current()), QStringList{made.id});
    EXPECT_EQ(organizations().current()[0], models::fromJson<Organization>(serverOrg(made.id)));

    goOffline();
    request.name = QStringLiteral("Offline");
    const Organization local = runTask(organizationWrites().create(request));
    // What the caller gets back offline is the very record the list shows, at its front.
    EXPECT_EQ(organizations().current().front(), local);
    ASSERT_EQ(m_queue->operations().size(), 1);
    // The queued create carries the id. Without it the replay would make a record under another
    // id, and the listed one would match nothing on the server.
    EXPECT_EQ(m_queue->operations()[0].data["id"], text(local.id));
    goOnline();
    replayQueue();
    EXPECT_EQ(serverOrg(local.id)["name"], "Offline");

    refuseNext("POST", QStringLiteral("/organizations"));
    request.name = QStringLiteral("Refused");
    EXPECT_EQ(statusOf(failureOf(organizationWrites().create(request))), 422);
    // The refused organization is gone and the two earlier ones keep their order, the newest
    // first.
    EXPECT_EQ(idsOf(organizations().current()), (QStringList{local.id, made.id}));
}

// The second update starts while the first is still out. Sent with the version the list held at
// the start, it would meet a conflict, so it has to go out with the version the first one's reply
// brings.
TEST_F(OrganizationWrites, TwoUpdatesStartedTogetherBothLand)
{
    const Organization made = serverOrganization("Acme");
    (void)organizationList();
    models::UpdateOrganizationRequest first;
    first.name = QStringLiteral("First");
    models::UpdateOrganizationRequest second;
    second.notes = QStringLiteral("Second");
    QCoro::Task<Organization> one = organizationWrites().update(made.id, first);
    QCoro::Task<Organization> two = organizationWrites().update(made.id, second);
    (void)runTask(std::move(one));
    const Organization last = runTask(std::move(two));
    // The second request never mentions the name, so finding "First" here shows that its result
    // builds on the first update.
    EXPECT_EQ(last.name, "First");
    EXPECT_EQ(last.notes, QStringLiteral("Second"));
    // Version 1 from the create and one more for each of the two updates.
    EXPECT_EQ(serverOrg(made.id)["version"], 3);

    // An archive's reply carries the version: an edit right after it meets no conflict.
    runTask(organizationWrites().archive(made.id));
    models::UpdateOrganizationRequest after;
    after.name = QStringLiteral("After the archive");
    // The archive made version 4, so an update that meets no conflict ends at 5.
    EXPECT_EQ(runTask(organizationWrites().update(made.id, after)).version, 5);
}

// A refusal may only take back its own change. Here another copy replaces the local change while
// the write is out, and that copy has to survive the rollback.
TEST_F(OrganizationWrites, ARollbackLeavesAChangeMadeMeanwhileAlone)
{
    const Organization made = serverOrganization("Acme");
    (void)organizationList();
    refuseNext("PUT", "/organizations/" + made.id);
    models::UpdateOrganizationRequest request;
    request.name = QStringLiteral("Refused");
    QCoro::Task<Organization> updating = organizationWrites().update(made.id, request);
    // Version 7 is far from the 1 the write began with, so the record is plainly not the one the
    // update left in the list.
    Organization refreshed = made; // a newer copy the list took while the write was out
    refreshed.name = QStringLiteral("From a refresh");
    refreshed.version = 7;
    // The task is suspended and the event loop has not run since, so this surely lands between the
    // local change and the refusal.
    organizations().replaceLocal(refreshed);
    EXPECT_EQ(statusOf(failureOf(std::move(updating))), 422);
    EXPECT_EQ(*listedOrganization(made.id), refreshed);
}

// The record exists on the server and is missing only from the local list. The error therefore
// comes from the list check and is not a 404.
TEST_F(OrganizationWrites, AWriteOnAnOrganizationTheListLacksFailsAtOnceAndSendsNothing)
{
    const Organization made = serverOrganization("Unlisted");
    (void)organizationList();
    organizations().removeLocal(made.id);
    const QList<Organization> before = organizations().current();
    // These coroutines reach the test's variables through their closures, so the closures must
    // outlive the tasks. Kept in this array, they do.
    const std::function<QCoro::Task<>()> writes[] = {
        [&]() -> QCoro::Task<> { (void)co_await organizationWrites().update(made.id, {}); },
        [&]() -> QCoro::Task<> { co_await organizationWrites().archive(made.id); },
        [&]() -> QCoro::Task<> { co_await organizationWrites().unarchive(made.id); },
        [&]() -> QCoro::Task<> { co_await organizationWrites().remove(made.id); },
    };
    for (const auto &write : writes) {
        const std::exception_ptr failure = failureOf(write());
        // Fatal, because rethrowing an empty exception_ptr on the next line would be undefined.
        ASSERT_TRUE(failure);
        EXPECT_THROW(std::rethrow_exception(failure), people::RecordNotListed);
        EXPECT_EQ(organizations().current(), before);
    }
    // Version 1 shows that none of the four writes reached the record.
    EXPECT_EQ(serverOrg(made.id)["version"], 1);
}

TEST_F(OrganizationWrites, IdsFromElsewhereStayOnePathSegment)
{
    // Goes straight to the repository: the mutations would turn these ids away as not listed
    // before a path was built.
    const auto repository = window().read(people::organizationRepositoryProvider);
    // Left unescaped, the first would step up to "/organizations/b", the second would turn into a
    // query on "x", and the third would be cut off as a fragment.
    for (const QString &id : {QStringLiteral("a/../b"), QStringLiteral("x?include_archived=true"), QStringLiteral("#x")}) {
        const std::exception_ptr failure = failureOf(repository->getOrganization(id));
        EXPECT_EQ(statusOf(failure), 404) << id.toStdString();
    }
    // A dot segment cannot be escaped at all: it is no id, and nothing is sent.
    EXPECT_THROW(std::rethrow_exception(failureOf(repository->getOrganization(QStringLiteral("..")))),
                 std::invalid_argument);
}

// Fixture for the person tests. The single-person request answers with the organization's name
// too, so its reply can be read as the PersonWithOrg the list holds.
class PersonWrites : public PeopleOnServer {
protected:
    Json serverPersonCopy(const QString &id) { return send("GET", "/people/" + id); }
};

// The create's result is a Person without its organization's name, while the list holds a
// PersonWithOrg. So the list has to end up with the person as the server gives it in full.
TEST_F(PersonWrites, ACreateListsTheWholePersonInPlaceOfItsLocalCopy)
{
    const Organization acme = serverOrganization("Acme");
    (void)organizationList();
    (void)peopleList();
    models::CreatePersonRequest request;
    request.name = QStringLiteral("Ann");
    request.organizationId = acme.id;
    QCoro::Task<Person> creating = personWrites().create(request);
    ASSERT_EQ(people().current().size(), 1);
    EXPECT_EQ(people().current()[0].organizationName, QStringLiteral("Acme")) << "under its organization at once";
    // Notes the list's length at each change the listener hears of, with -1 for a state without a
    // value. A 0 would mean the local copy was taken out before the server's was put in.
    QStringList seen;
    auto watching = window().listen(storage::peopleProvider, [&](const auto *, const auto &now) {
        seen << QString::number(now.valueOrNull() ? now.valueOrNull()->size() : -1);
    });
    const Person made = runTask(std::move(creating));
    EXPECT_FALSE(seen.contains("0")) << "the list never goes without the new person";
    ASSERT_EQ(people().current().size(), 1);
    EXPECT_EQ(people().current()[0], models::fromJson<PersonWithOrg>(serverPersonCopy(made.id)));

    // When the whole person cannot be fetched, the reply stands in.
    refuseNext("GET", "/people/");
    // Drops any id left in the request, so that the second person does not go out under the first
    // one's.
    request.id.reset();
    request.name = QStringLiteral("Bo");
    // The refusal above names only "/people/", since the new id is not known until the create has
    // run.
    const Person bo = runTask(personWrites().create(request));
    EXPECT_EQ(listedPerson(bo.id)->version, 1);
    EXPECT_EQ(listedPerson(bo.id)->organizationId, acme.id);
}

TEST_F(PersonWrites, AnOfflineCreateGivesBackThePersonItListsAndQueuesOneCreate)
{
    (void)peopleList();
    goOffline();
    models::CreatePersonRequest request;
    request.name = QStringLiteral("Offline");
    request.email = QStringLiteral("off@example.org");
    const Person made = runTask(personWrites().create(request));
    EXPECT_EQ(made.name, "Offline");
    EXPECT_EQ(listedPerson(made.id)->email, QStringLiteral("off@example.org"));
    ASSERT_EQ(m_queue->operations().size(), 1);
    goOnline();
    replayQueue();
    // Exactly one person: the replay must not add a second beside the one listed offline.
    EXPECT_EQ(send("GET", "/people")["people"].size(), 1u);
    EXPECT_EQ(serverPersonCopy(made.id)["email"], "off@example.org");
}

// Three writes by three outcomes, nine runs in all, and then a move between organizations. The
// organization list is loaded first, since the people refer to both organizations.
TEST_F(PersonWrites, EachWriteOfAPersonByOutcome)
{
    const Organization acme = serverOrganization("Acme");
    const Organization beta = serverOrganization("Beta");
    (void)organizationList();
    struct Write {
        const char *name;
        const char *method;
        const char *suffix;
        std::function<QCoro::Task<>(people::PersonMutations &, QString id)> run;
        std::function<void(const std::optional<PersonWithOrg> &)> shows;
    };
    // The two update lambdas hold beta by value. The coroutine reads it from its closure, so the
    // array has to stay alive until the last run is over.
    const Write writes[] = {
        {"update", "PUT", "",
         [beta](people::PersonMutations &m, QString id) -> QCoro::Task<> {
             models::UpdatePersonRequest request;
             request.email = models::cleared;
             request.role = QStringLiteral("CTO");
             request.organizationId = beta.id;
             (void)co_await m.update(id, request);
         },
         [beta](const std::optional<PersonWithOrg> &p) {
             ASSERT_TRUE(p);
             EXPECT_EQ(p->email, std::nullopt);
             EXPECT_EQ(p->role, QStringLiteral("CTO"));
             EXPECT_EQ(p->organizationId, beta.id);
         }},
        {"archive", "POST", "/archive",
         [](people::PersonMutations &m, QString id) -> QCoro::Task<> { co_await m.archive(id); },
         [](const std::optional<PersonWithOrg> &p) {
             ASSERT_TRUE(p);
             EXPECT_TRUE(p->archivedAt);
             EXPECT_TRUE(p->organizationName) << "archiving keeps the organization's name";
         }},
        {"delete", "DELETE", "",
         [](people::PersonMutations &m, QString id) -> QCoro::Task<> { co_await m.remove(id); },
         [](const std::optional<PersonWithOrg> &p) { EXPECT_FALSE(p); }},
    };
    for (const Write &write : writes) {
        for (const char *outcome : {"committed", "offline", "refused"}) {
            SCOPED_TRACE(std::string(write.name) + " " + outcome);
            // Each run gets its own person at version 1, with an email for the update to clear and
            // an organization whose name the archive must keep.
            const Person made = serverPerson("Ann", Json{{"email", "ann@acme.example"}, {"organization_id", text(acme.id)}});
            const QList<PersonWithOrg> before = reloadedPeople();
            const std::string kind = outcome;
            if (kind == "offline")
                goOffline();
            if (kind == "refused")
                refuseNext(write.method, "/people/" + made.id + write.suffix);
            const std::exception_ptr failure = failureOf(write.run(personWrites(), made.id));
            // Back online whatever the outcome, before the branches below talk to the server and
            // before the next run makes its person.
            goOnline();
            if (kind == "refused") {
                EXPECT_EQ(statusOf(failure), 422);
                EXPECT_EQ(listedPerson(made.id), byId(before, made.id));
                continue;
            }
            // Holds for the offline run too: a write the queue took is no failure to its caller.
            EXPECT_FALSE(failure);
            write.shows(listedPerson(made.id));
            if (kind == "offline") {
                EXPECT_EQ(m_queue->operations().size(), 1);
                // Empties the queue, so that the next offline run again counts one operation.
                replayQueue();
            } else if (const std::optional<Json> server = serverRecord("/people/" + made.id)) {
                EXPECT_EQ(*listedPerson(made.id), models::fromJson<PersonWithOrg>(*server)) << "the whole person";
            }
        }
    }
    // After the update the list reads the new organization's name from the server.
    const Person moved = serverPerson("Mover", Json{{"organization_id", text(acme.id)}});
    (void)peopleList();
    people().insertLocal(models::fromJson<PersonWithOrg>(serverPersonCopy(moved.id)));
    models::UpdatePersonRequest move;
    move.organizationId = beta.id;
    QCoro::Task<std::optional<Person>> moving = personWrites().update(moved.id, move);
    // The local change leaves the name alone, although Beta is in the loaded organization list.
    // The name changes only with the server's copy.
    EXPECT_EQ(listedPerson(moved.id)->organizationName, QStringLiteral("Acme")) << "the old name until the answer";
    (void)runTask(std::move(moving));
    EXPECT_EQ(listedPerson(moved.id)->organizationName, QStringLiteral("Beta"));
    models::UpdatePersonRequest leave;
    // The marker sends an explicit null; leaving the field unset would mean no change at all.
    leave.organizationId = models::cleared;
    (void)runTask(personWrites().update(moved.id, leave));
    EXPECT_EQ(listedPerson(moved.id)->organizationId, std::nullopt);
    EXPECT_TRUE(serverPersonCopy(moved.id)["organization_id"].is_null()) << "\"No organization\" leaves it";
}

// The second half builds on the first: the conflict leaves version 2 in the list, and the two
// quick updates start from there.
TEST_F(PersonWrites, AConflictShowsTheServersPersonAndTwoQuickUpdatesBothLand)
{
    const Person made = serverPerson("Ann");
    (void)peopleList();
    (void)send("PUT", "/people/" + made.id, Json{{"role", "Theirs"}});
    models::UpdatePersonRequest mine;
    mine.role = QStringLiteral("Mine");
    EXPECT_EQ(statusOf(failureOf(personWrites().update(made.id, mine))), 409);
    EXPECT_EQ(listedPerson(made.id)->role, QStringLiteral("Theirs"));
    EXPECT_EQ(listedPerson(made.id)->version, 2);

    models::UpdatePersonRequest first;
    first.phone = QStringLiteral("1");
    models::UpdatePersonRequest second;
    second.notes = QStringLiteral("2");
    QCoro::Task<std::optional<Person>> one = personWrites().update(made.id, first);
    QCoro::Task<std::optional<Person>> two = personWrites().update(made.id, second);
    (void)runTask(std::move(one));
    (void)runTask(std::move(two));
    const Json server = serverPersonCopy(made.id);
    EXPECT_EQ(server["phone"], "1");
    EXPECT_EQ(server["notes"], "2");
    // Version 1 from the create, 2 from the other client, then 3 and 4 from the two updates. The
    // refused "Mine" counts for nothing.
    EXPECT_EQ(server["version"], 4);
}

TEST_F(PersonWrites, ARefreshSentBeforeALocalWriteNeverPutsTheOlderListBack)
{
    (void)serverPerson("Before");
    (void)peopleList();
    // Catches the list request under the label "people", by which it is waited for and released
    // below.
    hold("people", "GET", QStringLiteral("/people"));
    const core::sync::ContainerAccess access = [this] { return &window(); };
    QCoro::Task<bool> refreshing = core::sync::allSucceeded(core::sync::refreshCollection(access, core::sync::collections::people));
    // Waits until the refresh's request is really out. Without this the create could come first,
    // and the two would not overlap.
    ASSERT_TRUE(waitUntil([&] { return caught("people"); }));
    models::CreatePersonRequest request;
    request.name = QStringLiteral("Made meanwhile");
    // Runs to its end while the list request is still held, so the refresh's first answer belongs
    // to a time before this person was listed.
    const Person made = runTask(personWrites().create(request));
    release("people");
    EXPECT_TRUE(runTask(std::move(refreshing)));
    EXPECT_TRUE(listedPerson(made.id)) << "the refresh asked again";
    // "Before" and the new person: the second request brought both, and the local copy did not
    // stay behind as a duplicate.
    EXPECT_EQ(people().current().size(), 2);
}

} // namespace
