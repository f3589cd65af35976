// Organizations and people over HTTP: the record shapes and lists, creates under the client's id
// (replay, revival, another user's id, Idempotency-Key), sparse updates with their clears and
// version check, the refusals, the parent walk, archive and unarchive, the soft delete that
// every reader honours, the change feed and the search index.
#include "tests/server/account_client.h"

#include <QDateTime>
#include <QUuid>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace server_tests::people {
namespace {

std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// The order matters too: keysOf yields a vector and vectors compare element by element, so a key
// that moved fails the test just as a missing or extra one does.
const std::vector<std::string> organizationKeys = {
    "id",    "name",  "domain",         "logo_url", "color",  "icon",       "notes", "parent_organization_id",
    "created_at", "updated_at", "archived_at", "version"};
// This is the shape a write answers. Reads add organization_name, which the shape test inserts
// into a copy of this list.
const std::vector<std::string> personKeys = {"id",    "name",       "email",      "phone",       "avatar_url",
                                             "organization_id", "role", "notes", "created_at", "updated_at",
                                             "archived_at", "version"};

// The keys come in the object's own iteration order, which is what lets the shape checks cover
// order as well as presence.
std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// The result has one entry for each item in list order. An object without an id gives an empty
// string, so it shows up in a comparison instead of vanishing from it.
std::vector<std::string> idsOf(const Json &list)
{
    std::vector<std::string> ids;
    for (const Json &item : list)
        ids.push_back(item.value("id", std::string()));
    return ids;
}

bool holds(const Json &list, const std::string &id)
{
    const std::vector<std::string> ids = idsOf(list);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The eight keys a client's create sends, every one each time.
Json organizationBody(const std::string &id, const std::string &name, Json extra = Json::object())
{
    // Values in extra replace the defaults and keys not listed here are added: a domain of
    // "acme.example" takes the place of that null, while the other seven keys stay as they are.
    Json body{{"id", id},          {"name", name},  {"domain", nullptr}, {"logo_url", nullptr}, {"color", nullptr},
              {"icon", nullptr},   {"notes", nullptr}, {"parent_organization_id", nullptr}};
    body.update(extra);
    return body;
}

Json personBody(const std::string &id, const std::string &name, Json extra = Json::object())
{
    // An organization_id in extra replaces the null here, which is how the tests create a person
    // who already belongs to an organization.
    Json body{{"id", id},   {"name", name},           {"email", nullptr}, {"phone", nullptr}, {"avatar_url", nullptr},
              {"organization_id", nullptr}, {"role", nullptr}, {"notes", nullptr}};
    body.update(extra);
    return body;
}

// Requests go out as m_ann unless a test names another account. m_bob is there to own records that
// m_ann must not reach. The helpers below all go through call, so a test sees only what the HTTP
// API answers.
class PeopleRoutesTest : public SignedInServerTest {
protected:
    PeopleRoutesTest() : SignedInServerTest(true) {}

    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               const Account *as = nullptr, httplib::Headers headers = {})
    {
        return callAs(as ? *as : m_ann, method, path, body, std::move(headers));
    }
    std::string organization(const std::string &name, Json extra = Json::object(), const Account *as = nullptr)
    {
        // The id is chosen here and returned without reading the reply. The status is checked with
        // EXPECT because the ASSERT macros need a function returning void, so after a failed
        // create the test goes on with an id that names nothing.
        const std::string id = uuid();
        const Reply made = call("POST", "/organizations", organizationBody(id, name, std::move(extra)), as);
        EXPECT_EQ(made.status, 201) << made.body;
        return id;
    }
    std::string person(const std::string &name, Json extra = Json::object(), const Account *as = nullptr)
    {
        // Works as organization() does, down to returning the id even when the create was refused.
        // An account passed as the last argument becomes the owner.
        const std::string id = uuid();
        const Reply made = call("POST", "/people", personBody(id, name, std::move(extra)), as);
        EXPECT_EQ(made.status, 201) << made.body;
        return id;
    }
    // Archived records are included by default here, the reverse of the route's own default. Pass
    // an empty string to get the list as the route gives it with no query.
    Json organizations(const char *query = "?include_archived=true")
    {
        return call("GET", std::string("/organizations") + query).body["organizations"];
    }
    Json people(const char *query = "?include_archived=true")
    {
        return call("GET", std::string("/people") + query).body["people"];
    }
    // Neither this nor personNamed looks at the status. They suit records known to be readable; a
    // test that expects a 404 uses call and checks the status itself.
    Json org(const std::string &id) { return call("GET", "/organizations/" + id).body; }
    Json personNamed(const std::string &id) { return call("GET", "/people/" + id).body; }
    // Take the cursor before the writes under test: changesSince then reports what came after it
    // and leaves out the setup.
    std::string cursor() { return call("GET", "/sync/changes?since=0").body["next_cursor"]; }
    // The key picks one kind of record, "organizations" or "people". The value returned holds that
    // kind's ids under "upserts" and "deletes".
    Json changesSince(const std::string &from, const char *key)
    {
        return call("GET", "/sync/changes?since=" + from).body["changes"][key];
    }
    Json search(const std::string &path)
    {
        return call("GET", path).body["results"];
    }
};

TEST_F(PeopleRoutesTest, RecordsHaveTheirShapesAndListsSkipArchivedOnesUnlessAsked)
{
    const std::string acme = organization("Acme", Json{{"domain", "acme.example"}, {"color", "#8E6B8E"},
                                                       {"icon", "61195"}, {"notes", "Supplier"}});
    const Reply created = call("POST", "/organizations", organizationBody(uuid(), "  Beta  "));
    ASSERT_EQ(created.status, 201);
    EXPECT_EQ(keysOf(created.body), organizationKeys);
    EXPECT_EQ(created.body["name"], "Beta") << "trimmed";
    EXPECT_EQ(created.body["version"], 1);
    EXPECT_TRUE(created.body["archived_at"].is_null());

    const Reply ann = call("POST", "/people", personBody(uuid(), "Ann", Json{{"organization_id", acme},
                                                                             {"email", "ann@acme.example"}}));
    ASSERT_EQ(ann.status, 201) << ann.body;
    EXPECT_EQ(keysOf(ann.body), personKeys) << "a write answers the person without the organization's name";
    const std::string annId = ann.body["id"];
    std::vector<std::string> listed = personKeys;
    // Index 6 lies just after organization_id and before role: id, name, email, phone, avatar_url
    // and organization_id fill 0 to 5.
    listed.insert(listed.begin() + 6, "organization_name");
    EXPECT_EQ(keysOf(personNamed(annId)), listed);
    EXPECT_EQ(personNamed(annId)["organization_name"], "Acme");

    const Json stored = org(acme);
    EXPECT_EQ(stored["domain"], "acme.example");
    EXPECT_EQ(stored["color"], "#8E6B8E");
    EXPECT_EQ(stored["icon"], "61195");

    ASSERT_EQ(call("POST", "/organizations/" + acme + "/archive").status, 200);
    ASSERT_EQ(call("POST", "/people/" + annId + "/archive").status, 200);
    // Acme is archived by now, so only Beta is left in the plain list. Comparing whole id lists
    // also catches an unexpected extra record.
    EXPECT_EQ(idsOf(organizations("")), std::vector<std::string>{created.body["id"]});
    EXPECT_EQ(organizations("?include_archived=true").size(), 2u);
    // With the only person archived the answer must be an empty array, not null or a missing key.
    EXPECT_EQ(people(""), Json::array());
    ASSERT_EQ(people().size(), 1u);
    EXPECT_EQ(people()[0]["organization_name"], "Acme") << "an archived organization still names its people";
}

TEST_F(PeopleRoutesTest, EveryWriteBumpsTheVersionStampsItAndShowsInTheChangeFeed)
{
    const std::string acme = organization("Acme");
    const std::string bo = person("Bo");
    // Both creates lie before this cursor, so what the feed shows below comes from the six steps
    // alone.
    const std::string from = cursor();
    const std::string before = org(acme)["updated_at"];
    struct Step {
        std::string method;
        std::string path;
        Json body;
        const char *key;
        std::string id;
    };
    // The order counts. Each record is changed, archived and then unarchived, so every step alters
    // something, and the expected versions follow from the position in the table.
    const Step steps[] = {
        {"PUT", "/organizations/" + acme, Json{{"name", "Acme Labs"}}, "organizations", acme},
        {"POST", "/organizations/" + acme + "/archive", nullptr, "organizations", acme},
        {"POST", "/organizations/" + acme + "/unarchive", nullptr, "organizations", acme},
        {"PUT", "/people/" + bo, Json{{"role", "CTO"}}, "people", bo},
        {"POST", "/people/" + bo + "/archive", nullptr, "people", bo},
        {"POST", "/people/" + bo + "/unarchive", nullptr, "people", bo},
    };
    std::int64_t orgVersion = 1;
    std::int64_t personVersion = 1;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.method + " " + step.path);
        const Reply reply = call(step.method, step.path, step.body);
        ASSERT_EQ(reply.status, 200) << reply.body;
        // A reference, so that the increment below lands in the counter of the record the step
        // wrote. The organization is expected to answer 2, 3 and 4, and then the person 2, 3 and 4
        // on a count of its own.
        std::int64_t &version = std::string(step.key) == "people" ? personVersion : orgVersion;
        EXPECT_EQ(reply.body["version"], ++version);
    }
    EXPECT_NE(org(acme)["updated_at"], before);
    // Three writes to the same record make a single entry: the feed names the records that
    // changed, not each change.
    EXPECT_EQ(changesSince(from, "organizations")["upserts"], Json::array({acme}));
    EXPECT_EQ(changesSince(from, "people")["upserts"], Json::array({bo}));

    // A new cursor puts the earlier upserts behind it, so the delete is looked for among later
    // changes only.
    const std::string next = cursor();
    ASSERT_EQ(call("DELETE", "/people/" + bo).status, 204);
    EXPECT_EQ(changesSince(next, "people")["deletes"], Json::array({bo}));
}

TEST_F(PeopleRoutesTest, AnUpdateChangesOnlyTheKeysItHoldsAndNullClears)
{
    const std::string acme = organization("Acme");
    const std::string parent = organization("Group");
    const std::string full = organization("Full", Json{{"domain", "full.example"}, {"notes", "n"},
                                                       {"color", "#112233"}, {"icon", "1"},
                                                       {"parent_organization_id", parent}});
    EXPECT_EQ(org(full)["parent_organization_id"], parent);
    // A clear flag of false does nothing, and keys left out of the body keep their values, so both
    // the domain and the parent must survive this rename.
    Reply reply = call("PUT", "/organizations/" + full, Json{{"name", "Fuller"}, {"clear_parent_organization", false}});
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.body["domain"], "full.example");
    EXPECT_EQ(reply.body["parent_organization_id"], parent);
    // An empty string clears the colour just as null does, and it reads back as null, not as "".
    reply = call("PUT", "/organizations/" + full, Json{{"domain", nullptr}, {"notes", nullptr}, {"color", ""},
                                                       {"icon", nullptr}});
    ASSERT_EQ(reply.status, 200) << reply.body;
    for (const char *key : {"domain", "notes", "color", "icon"})
        EXPECT_TRUE(reply.body[key].is_null()) << key;
    EXPECT_EQ(reply.body["name"], "Fuller");
    // The flag removes the parent with no parent_organization_id in the body. In the next call the
    // flag is false and stands beside an id, and the id is what takes effect.
    reply = call("PUT", "/organizations/" + full, Json{{"clear_parent_organization", true}});
    EXPECT_TRUE(reply.body["parent_organization_id"].is_null());
    reply = call("PUT", "/organizations/" + full, Json{{"parent_organization_id", acme}, {"clear_parent_organization", false}});
    EXPECT_EQ(reply.body["parent_organization_id"], acme);

    const std::string ann = person("Ann", Json{{"email", "a@x.example"}, {"phone", "1"}, {"role", "r"},
                                              {"notes", "n"}, {"organization_id", acme}});
    reply = call("PUT", "/people/" + ann, Json::object());
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body["email"], "a@x.example") << "an empty body keeps everything";
    // For a person a null organization_id is enough to undo the link, with no separate clear flag.
    // The name is not in the body and must stay.
    reply = call("PUT", "/people/" + ann, Json{{"email", nullptr}, {"phone", nullptr}, {"role", nullptr},
                                               {"notes", nullptr}, {"organization_id", nullptr}});
    ASSERT_EQ(reply.status, 200) << reply.body;
    for (const char *key : {"email", "phone", "role", "notes", "organization_id"})
        EXPECT_TRUE(reply.body[key].is_null()) << key;
    EXPECT_EQ(reply.body["name"], "Ann");
    // A write's reply has no organization_name, so the check that the link is back reads the
    // person again.
    reply = call("PUT", "/people/" + ann, Json{{"organization_id", acme}});
    EXPECT_EQ(personNamed(ann)["organization_name"], "Acme");
}

TEST_F(PeopleRoutesTest, BadValuesAreRefused)
{
    const std::string acme = organization("Acme");
    // This organization exists but belongs to m_bob, so the cases using it show that another
    // user's id is refused with the same 422 as an id that was never used.
    const std::string bobs = organization("Bob's", Json::object(), &m_bob);
    const std::string ann = person("Ann");
    struct Case {
        const char *name;
        std::string method;
        std::string path;
        Json body;
        int status;
    };
    // The statuses split by kind of fault. A value wrong in itself, such as a blank name or "acme"
    // as an id, gives 400. A well-formed id that names no organization of the caller's gives 422.
    // The name of 201 characters is refused for its length.
    const Case cases[] = {
        {"blank organization name", "POST", "/organizations", organizationBody(uuid(), "   "), 400},
        {"missing name", "POST", "/people", Json{{"id", uuid()}}, 400},
        {"long name", "POST", "/organizations", organizationBody(uuid(), std::string(201, 'x')), 400},
        {"blank person name", "PUT", "/people/" + ann, Json{{"name", " "}}, 400},
        {"null name", "PUT", "/organizations/" + acme, Json{{"name", nullptr}}, 400},
        {"bad colour", "POST", "/organizations", organizationBody(uuid(), "C", Json{{"color", "red"}}), 400},
        {"bad icon", "PUT", "/organizations/" + acme, Json{{"icon", "x1"}}, 400},
        {"another user's organization", "POST", "/people", personBody(uuid(), "P", Json{{"organization_id", bobs}}), 422},
        {"no such organization", "PUT", "/people/" + ann, Json{{"organization_id", uuid()}}, 422},
        {"another user's parent", "PUT", "/organizations/" + acme, Json{{"parent_organization_id", bobs}}, 422},
        {"not a uuid", "PUT", "/people/" + ann, Json{{"organization_id", "acme"}}, 400},
    };
    for (const Case &c : cases) {
        const Reply reply = call(c.method, c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.body;
        EXPECT_TRUE(reply.body.contains("message")) << c.name;
    }
    // The wording is compared whole, so a change to this message on the server has to be made here
    // too.
    EXPECT_EQ(call("PUT", "/people/" + ann, Json{{"organization_id", uuid()}}).body,
              message("organization_id does not name an organization."));
    // Three of the refused updates were aimed at this organization: the null name, the bad icon
    // and the other user's parent. Its version is still the 1 it got when created.
    EXPECT_EQ(org(acme)["version"], 1) << "a refused write changes nothing";
    // The refused creates left no record behind, and m_bob's organization is not in this list.
    EXPECT_EQ(organizations().size(), 1u);
}

TEST_F(PeopleRoutesTest, AParentInsideTheOrganizationsOwnSubtreeIsRefusedArchivedOnesIncluded)
{
    const std::string top = organization("Top");
    // The parents form a chain, Top above Middle above Bottom, with Other standing apart from it.
    const std::string middle = organization("Middle", Json{{"parent_organization_id", top}});
    const std::string bottom = organization("Bottom", Json{{"parent_organization_id", middle}});
    const std::string other = organization("Other");
    // Middle is the only link between Top and Bottom. If archived organizations were passed over
    // when parents are followed, Bottom would no longer seem to lie below Top and a loop could be
    // stored.
    ASSERT_EQ(call("POST", "/organizations/" + middle + "/archive").status, 200);
    // The three candidates are the organization itself, its grandchild and its archived child. All
    // must get the same refusal.
    for (const std::string &inside : {top, bottom, middle}) {
        const Reply refused = call("PUT", "/organizations/" + top, Json{{"parent_organization_id", inside}});
        EXPECT_EQ(refused.status, 422) << refused.body;
        EXPECT_EQ(refused.body, message("That organization is inside this one."));
    }
    // Bottom now has only Other above it. Top can therefore go below Bottom without a loop, which
    // gives Other, Bottom, Top, Middle from the highest down.
    EXPECT_EQ(call("PUT", "/organizations/" + bottom, Json{{"parent_organization_id", other}}).status, 200);
    EXPECT_EQ(call("PUT", "/organizations/" + top, Json{{"parent_organization_id", bottom}}).status, 200)
        << "no longer below it";
}

TEST_F(PeopleRoutesTest, AStaleVersionIsAConflictThatAnswersTheCurrentRecord)
{
    const std::string acme = organization("Acme");
    const std::string ann = person("Ann");
    ASSERT_EQ(call("PUT", "/organizations/" + acme, Json{{"name", "Acme 2"}, {"expected_version", 1}}).status, 200);
    // The first update moved the record from version 1 to 2, so a second one that still expects 1
    // must be refused. The reply carries the stored record under "organization", giving the client
    // what it needs to try again.
    const Reply stale = call("PUT", "/organizations/" + acme, Json{{"name", "Acme 3"}, {"expected_version", 1}});
    EXPECT_EQ(stale.status, 409);
    EXPECT_EQ(stale.body["organization"]["name"], "Acme 2");
    EXPECT_EQ(org(acme)["name"], "Acme 2");
    ASSERT_EQ(call("POST", "/people/" + ann + "/archive").status, 200);
    // The person was created at version 1 and the archive made it 2. The same update goes through
    // below once it expects 2, though the person is still archived.
    const Reply afterArchive = call("PUT", "/people/" + ann, Json{{"role", "CTO"}, {"expected_version", 1}});
    EXPECT_EQ(afterArchive.status, 409) << "archiving is a write of its own";
    EXPECT_EQ(afterArchive.body["person"]["version"], 2);
    EXPECT_EQ(call("PUT", "/people/" + ann, Json{{"role", "CTO"}, {"expected_version", 2}}).status, 200);
}

TEST_F(PeopleRoutesTest, AnotherUsersRecordsAreNotFoundAndTheirIdsAreTaken)
{
    const std::string bobsOrg = organization("Bob's", Json::object(), &m_bob);
    const std::string bobsPerson = person("Carol", Json::object(), &m_bob);
    // Every call on another user's record answers 404, as it would for an id that names nothing,
    // and none of them gives away the owner's data.
    for (const std::string &path : {"/organizations/" + bobsOrg, "/people/" + bobsPerson}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(call("GET", path).status, 404);
        EXPECT_EQ(call("PUT", path, Json{{"name", "Mine"}}).status, 404);
        EXPECT_EQ(call("POST", path + "/archive").status, 404);
        EXPECT_EQ(call("POST", path + "/unarchive").status, 404);
        EXPECT_EQ(call("DELETE", path).status, 404);
    }
    // Ids are shared by all users. A create under an id that someone else holds is neither a
    // replay nor a takeover: it answers 409 and the owner's record stays as it was.
    EXPECT_EQ(call("POST", "/organizations", organizationBody(bobsOrg, "Mine")).status, 409);
    EXPECT_EQ(call("POST", "/people", personBody(bobsPerson, "Mine")).status, 409);
    // A malformed id in the path is simply not found, unlike a malformed id in a body, which
    // BadValuesAreRefused expects to give 400.
    EXPECT_EQ(call("GET", "/organizations/not-an-id").status, 404);
    // Read back as the owner, to show that neither the update nor the create tried above changed
    // the name.
    EXPECT_EQ(call("GET", "/organizations/" + bobsOrg, nullptr, &m_bob).body["name"], "Bob's");
}

TEST_F(PeopleRoutesTest, ACreateAgainIsAReplayAndARepeatedKeyAnswersTheFirstReply)
{
    const std::string id = uuid();
    const Reply first = call("POST", "/people", personBody(id, "Ann"));
    ASSERT_EQ(first.status, 201);
    // The id alone decides that this is a replay. The different name is ignored, and the status is
    // 200 instead of 201 because nothing was created.
    const Reply again = call("POST", "/people", personBody(id, "Another name"));
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, first.body) << "the stored person, unchanged";

    const httplib::Headers key = {{"Idempotency-Key", "0123456789abcdef0123456789abcdef"}};
    const std::string acme = organization("Acme");
    // No expected_version is sent, so the repeated key is all that can stop the second request
    // from being applied again.
    const Reply once = call("PUT", "/organizations/" + acme, Json{{"name", "Once"}}, nullptr, key);
    ASSERT_EQ(once.status, 200);
    const Reply replayed = call("PUT", "/organizations/" + acme, Json{{"name", "Once"}}, nullptr, key);
    EXPECT_EQ(replayed.status, 200);
    EXPECT_EQ(replayed.body, once.body);
    // The create gave version 1 and the first update 2. Had the repeat been carried out as well,
    // this would be 3.
    EXPECT_EQ(org(acme)["version"], 2) << "written once";
}

TEST_F(PeopleRoutesTest, ADeletedPersonIsInNoReader)
{
    const std::string acme = organization("Acme");
    const std::string ann = person("Annabel", Json{{"organization_id", acme}});
    // From here the person is hung on everything that could still show her after the delete: a
    // tag, a favourite, today's date and the search index.
    const Reply tag = call("POST", "/tags", Json{{"id", uuid()}, {"name", "vip"}});
    ASSERT_EQ(tag.status, 201) << tag.body;
    const std::string tagId = tag.body["id"];
    ASSERT_EQ(call("PUT", "/tags/person/" + ann, Json{{"tag_ids", Json::array({tagId})}}).status, 204);
    ASSERT_EQ(call("POST", "/favorites", Json{{"entity_id", ann}, {"entity_type", "person"}}).status, 201);
    const std::string today = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    // Asks the server anew on each call, so the same check serves before and after the delete. The
    // date is in UTC and is the day the person was created.
    const auto dayHolds = [&](const std::string &id) {
        const Json day = call("GET", "/dates/" + today + "/entities").body;
        for (const Json &entity : day["entities"])
            if (entity["entity_id"] == id)
                return true;
        return false;
    };
    // She must be found before the delete, or her absence afterwards would prove nothing.
    ASSERT_TRUE(dayHolds(ann));
    ASSERT_EQ(search("/search?q=Annabel").size(), 1u);
    EXPECT_EQ(search("/search?q=Annabel")[0]["subtitle"], "Acme");

    ASSERT_EQ(call("DELETE", "/people/" + ann).status, 204);
    EXPECT_EQ(call("GET", "/people/" + ann).status, 404);
    EXPECT_FALSE(holds(people(), ann));
    // She was the only favourite, so the whole list must come back empty, though the favourite
    // itself was never removed by a request.
    EXPECT_EQ(call("GET", "/favorites").body, Json::array());
    EXPECT_EQ(search("/search?q=Annabel"), Json::array());
    EXPECT_EQ(search("/search/mentions?q=Annabel"), Json::array());
    EXPECT_FALSE(dayHolds(ann));
    // The tag is not deleted and can still be asked for; only the person is gone from its contents
    // and from the associations.
    EXPECT_EQ(call("GET", "/search/tag-contents/" + tagId).body["people"], Json::array());
    EXPECT_EQ(call("GET", "/tags/associations").body["associations"], Json::array());
    // To later requests a deleted person does not exist. An update cannot bring her back, a second
    // delete answers 404 where the first gave 204, and her aliases cannot be read either.
    EXPECT_EQ(call("PUT", "/people/" + ann, Json{{"name", "Back"}}).status, 404);
    EXPECT_EQ(call("DELETE", "/people/" + ann).status, 404);
    EXPECT_EQ(call("GET", "/aliases/person/" + ann).status, 404);
}

TEST_F(PeopleRoutesTest, TheClientsIdBringsADeletedRecordBackWithWhatPointedAtIt)
{
    const std::string acme = organization("Acme", Json{{"domain", "acme.example"}});
    const std::string ann = person("Ann", Json{{"organization_id", acme}});
    // The person is archived before the organization goes, and her organization_name is still
    // expected to follow both the delete and the revival.
    ASSERT_EQ(call("POST", "/people/" + ann + "/archive").status, 200);
    ASSERT_EQ(call("POST", "/favorites", Json{{"entity_id", acme}, {"entity_type", "organization"}}).status, 201);
    ASSERT_EQ(call("POST", "/aliases/organization/" + acme, Json{{"alias", "ACME Corp"}}).status, 201);
    const std::string task = uuid();
    ASSERT_EQ(call("POST", "/tasks", Json{{"id", task}, {"title", "Call them"}}).status, 201);
    // The link runs from the task to the organization, so it can be read from the task's side
    // while its target is deleted.
    ASSERT_EQ(call("POST", "/links", Json{{"source_type", "task"}, {"source_id", task},
                                          {"target_type", "organization"}, {"target_id", acme}})
                  .status,
              201);

    ASSERT_EQ(call("DELETE", "/organizations/" + acme).status, 204);
    EXPECT_TRUE(personNamed(ann)["organization_name"].is_null()) << "a deleted organization names nobody";
    // The id stays on the person and only the name is withheld. That stored id is what lets the
    // name return after the revival without any write to the person.
    EXPECT_EQ(personNamed(ann)["organization_id"], acme);
    EXPECT_EQ(call("GET", "/favorites").body, Json::array());
    EXPECT_EQ(call("GET", "/links/entity/task/" + task).body["links"], Json::array());
    EXPECT_EQ(search("/search?q=acme"), Json::array());

    // The undo of the delete: the same create again, with fields of its own that the revival ignores.
    const Reply back = call("POST", "/organizations", organizationBody(acme, "Acme", Json{{"domain", "other.example"}}));
    // The status is 200, as for a replay, because the id was already known. The domain that comes
    // back is the stored one.
    ASSERT_EQ(back.status, 200) << back.body;
    EXPECT_EQ(back.body["domain"], "acme.example");
    EXPECT_EQ(back.body["version"], 3) << "create, delete, revival";
    EXPECT_EQ(personNamed(ann)["organization_name"], "Acme");
    // The favourite, the alias and the link are not created again below. They were hidden while
    // their organization was deleted and must reappear with it.
    ASSERT_EQ(call("GET", "/favorites").body.size(), 1u);
    EXPECT_EQ(call("GET", "/favorites").body[0]["entity_id"], acme);
    ASSERT_EQ(call("GET", "/aliases/organization/" + acme).body.size(), 1u);
    ASSERT_EQ(call("GET", "/links/entity/task/" + task).body["links"].size(), 1u);
    // The alias is searched in full, with its space written as %20, to show that the search index
    // took the aliases back along with the record.
    const Json found = search("/search/mentions?q=ACME%20Corp");
    ASSERT_EQ(found.size(), 1u) << found;
    EXPECT_EQ(found[0]["matched_alias"], "ACME Corp");
    EXPECT_EQ(found[0]["subtitle"], "acme.example");
}

TEST_F(PeopleRoutesTest, ARevivedOrganizationLetsGoOfAParentThatWentOrThatNowLiesBelowIt)
{
    const std::string gone = organization("Gone");
    const std::string orphan = organization("Orphan", Json{{"parent_organization_id", gone}});
    // The child is deleted while its parent still exists, so it goes with the parent's id stored.
    // The parent is deleted afterwards, and that id no longer names a live organization when the
    // child is revived.
    ASSERT_EQ(call("DELETE", "/organizations/" + orphan).status, 204);
    ASSERT_EQ(call("DELETE", "/organizations/" + gone).status, 204);
    ASSERT_EQ(call("POST", "/organizations", organizationBody(orphan, "Orphan")).status, 200);
    EXPECT_TRUE(org(orphan)["parent_organization_id"].is_null());

    // While B is deleted its parent P moves below A, which lies below B: B comes back without P.
    const std::string p = organization("P");
    // The starting chain is P above B above A.
    const std::string b = organization("B", Json{{"parent_organization_id", p}});
    const std::string a = organization("A", Json{{"parent_organization_id", b}});
    ASSERT_EQ(call("DELETE", "/organizations/" + b).status, 204);
    // This move is accepted because B is deleted, which breaks the path from A up to P. With B
    // live it would be refused, since A would lie below P.
    ASSERT_EQ(call("PUT", "/organizations/" + p, Json{{"parent_organization_id", a}}).status, 200);
    ASSERT_EQ(call("POST", "/organizations", organizationBody(b, "B")).status, 200);
    // Taking P back would close a loop: B below P, P below A, A below B. B therefore becomes the
    // top, and the two checks after this one show that the other parents were left alone.
    EXPECT_TRUE(org(b)["parent_organization_id"].is_null());
    EXPECT_EQ(org(a)["parent_organization_id"], b);
    EXPECT_EQ(org(p)["parent_organization_id"], a);
}

TEST_F(PeopleRoutesTest, PeopleAndOrganizationsAreFoundByNameAliasAndSubtitle)
{
    const std::string acme = organization("Acme", Json{{"domain", "acme.example"}});
    const std::string bobby = person("Robert Tables", Json{{"organization_id", acme}});
    ASSERT_EQ(call("POST", "/aliases/person/" + bobby, Json{{"alias", "Bobby"}}).status, 201);
    // The query is in lower case and the alias is not, so matching ignores case, while
    // matched_alias gives the alias as it was entered.
    const Json byAlias = search("/search/mentions?q=bobby");
    ASSERT_EQ(byAlias.size(), 1u) << byAlias;
    EXPECT_EQ(byAlias[0]["entity_type"], "person");
    EXPECT_EQ(byAlias[0]["id"], bobby);
    EXPECT_EQ(byAlias[0]["matched_alias"], "Bobby");
    EXPECT_EQ(byAlias[0]["subtitle"], "Acme");

    // Only the organization is written here. The person's search entry carries its name as the
    // subtitle, so the rename must reach that entry too.
    ASSERT_EQ(call("PUT", "/organizations/" + acme, Json{{"name", "Acme Labs"}}).status, 200);
    EXPECT_EQ(search("/search?q=robert")[0]["subtitle"], "Acme Labs") << "the people follow their organization";

    ASSERT_EQ(call("POST", "/people/" + bobby + "/archive").status, 200);
    EXPECT_EQ(search("/search?q=robert"), Json::array());
    // The archived person is left out of the plain search but not lost: the flag brings the entry
    // back, marked as archived.
    const Json archived = search("/search?q=robert&include_archived=true");
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_EQ(archived[0]["archived"], true);
}

} // namespace
} // namespace server_tests::people
