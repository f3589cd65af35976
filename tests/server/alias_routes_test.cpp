// Aliases over HTTP: trimmed and checked, one per spelling, derived ones kept, each owner's own.
#include "tests/server/account_client.h"

#include "server/store/database.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <string>

namespace server_tests::aliases {
namespace {

// The bare 36-character form without braces, as it is used in paths, bodies and SQL text alike.
std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

class AliasRoutesTest : public SignedInServerTest {
protected:
    AliasRoutesTest() : SignedInServerTest(true) {}

    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               const Account *as = nullptr)
    {
        return callAs(as ? *as : m_ann, method, path, body);
    }
    // Opens a second connection to the running server's own database file, for rows that a test
    // wants to place without going through a route. The text is run as given, so values must
    // already be quoted.
    void sql(const std::string &text)
    {
        server::Database database(server().dataDir() + QStringLiteral("/varnoset.db"));
        database.execute(text);
    }
    // The id comes back even when the creation failed, because EXPECT records the failure and goes
    // on.
    std::string person(const Account &owner)
    {
        const std::string id = uuid();
        const Reply made = call("POST", "/people", Json{{"id", id}, {"name", "Robert"}}, &owner);
        EXPECT_EQ(made.status, 201) << made.body;
        return id;
    }
    Reply add(const std::string &path, const std::string &alias)
    {
        return call("POST", path, Json{{"alias", alias}});
    }
};

TEST_F(AliasRoutesTest, AnOwnerThatIsNoneOfTheCallersIsNotFound)
{
    EXPECT_EQ(call("GET", "/aliases/person/" + uuid()).status, 404);
    const std::string gone = person(m_ann);
    ASSERT_EQ(call("DELETE", "/people/" + gone).status, 204);
    EXPECT_EQ(call("GET", "/aliases/person/" + gone).status, 404) << "a deleted person has no aliases to show";
}

TEST_F(AliasRoutesTest, AnAliasIsTrimmedCheckedAndListedOncePerSpelling)
{
    const std::string path = "/aliases/person/" + person(m_ann);
    const Reply added = add(path, "  Bobby ");
    ASSERT_EQ(added.status, 201) << added.body;
    EXPECT_EQ(added.body["alias"], "Bobby");
    EXPECT_EQ(added.body["source"], "manual");
    EXPECT_EQ(added.body["entity_type"], "person");
    EXPECT_EQ(add(path, "bobby").status, 409) << "the same spelling ignoring case";
    EXPECT_EQ(add(path, "   ").status, 400);
    // 61 characters are refused and 60 accepted, so the limit is inclusive.
    EXPECT_EQ(add(path, std::string(61, 'x')).status, 400);
    EXPECT_EQ(add(path, std::string(60, 'x')).status, 201);
    const Json list = call("GET", path).body;
    // "Bobby" and the 60 x's; the duplicate, the blank and the overlong one added nothing.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["alias"], "Bobby");

    EXPECT_EQ(call("DELETE", path + "/" + list[0]["id"].get<std::string>()).status, 204);
    EXPECT_EQ(call("DELETE", path + "/" + list[0]["id"].get<std::string>()).status, 404);
    EXPECT_EQ(add(path, "Bobby").status, 201) << "a removed alias may come back";
}

TEST_F(AliasRoutesTest, ADerivedAliasStaysAndOthersItemsAreNotFound)
{
    const std::string mine = person(m_ann);
    const std::string bobs = person(m_bob);
    const std::string derived = uuid();
    // Written straight into the table so that the source is 'derived'; an alias added over HTTP
    // came back as "manual" in the test above.
    sql("INSERT INTO entity_aliases (user_id, id, entity_type, entity_id, alias, source, created_at) VALUES ('"
        + m_ann.id + "', '" + derived + "', 'person', '" + mine + "', 'Rob', 'derived', 0)");
    // 400 and not 404: the alias exists and is Ann's, but its source forbids removal. The list
    // read next still holds it.
    EXPECT_EQ(call("DELETE", "/aliases/person/" + mine + "/" + derived).status, 400);
    EXPECT_EQ(call("GET", "/aliases/person/" + mine).body.size(), 1u);
    EXPECT_EQ(call("GET", "/aliases/person/" + bobs).status, 404);
    EXPECT_EQ(add("/aliases/person/" + bobs, "Bob").status, 404);
    // "task" is no kind that can have aliases, hence 400. "organization" is one, but this id
    // belongs to a person, hence 404.
    EXPECT_EQ(call("GET", "/aliases/task/" + mine).status, 400);
    EXPECT_EQ(call("GET", "/aliases/organization/" + mine).status, 404);
    EXPECT_EQ(send(*m_client, "GET", "/aliases/person/" + mine).status, 401);
}

} // namespace
} // namespace server_tests::aliases
