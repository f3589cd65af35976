// The assistant's action permissions over HTTP: a bare list sorted by action type, a PUT of a
// level (ask deletes), a DELETE that answers 204 also for nothing, the checks on the level and
// the action type (one path segment however it is encoded), each user's own, and the
// "action_permissions" changes sync reads.
#include "tests/server/account_client.h"

#include <gtest/gtest.h>

#include <string>

namespace server_tests::action_permissions {
namespace {

// Each helper sends the request as Ann unless an account is passed. The action is joined to the
// path as it stands, so a test can hand in its own percent-encoding, as in "create%5Ftask".
class ActionPermissionRoutesTest : public SignedInServerTest {
protected:
    ActionPermissionRoutesTest() : SignedInServerTest(true) {}

    Reply put(const std::string &action, const Json &body, const Account *as = nullptr)
    {
        return callAs(as ? *as : m_ann, "PUT", "/users/me/action-permissions/" + action, body);
    }
    Reply remove(const std::string &action, const Account *as = nullptr)
    {
        return callAs(as ? *as : m_ann, "DELETE", "/users/me/action-permissions/" + action);
    }
    Json list(const Account *as = nullptr)
    {
        const Reply reply = callAs(as ? *as : m_ann, "GET", "/users/me/action-permissions");
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.body;
    }
    // The status is not checked here; callers look straight into "changes" and "next_cursor". The
    // default "0" reads the feed from its beginning.
    Json changes(const std::string &since = "0")
    {
        return callAs(m_ann, "GET", "/sync/changes?since=" + since).body;
    }
};

TEST_F(ActionPermissionRoutesTest, LevelsAreKeptSortedAndAskIsNoEntry)
{
    EXPECT_EQ(list(), Json::array()) << "a bare list, empty at first";
    const Reply allowed = put("update_task", Json{{"permission", "always_allow"}});
    ASSERT_EQ(allowed.status, 200) << allowed.body;
    EXPECT_EQ(allowed.body, Json::parse(R"({"action_type": "update_task", "permission": "always_allow"})"));
    // Stored after update_task although it sorts before it, so the list that follows tells sorting
    // by action type from insertion order.
    ASSERT_EQ(put("create_task", Json{{"permission", "always_deny"}}).status, 200);
    EXPECT_EQ(list(), Json::parse(R"([{"action_type": "create_task", "permission": "always_deny"},
                                      {"action_type": "update_task", "permission": "always_allow"}])"));

    ASSERT_EQ(put("update_task", Json{{"permission", "always_deny"}}).status, 200) << "a level replaces the last";
    const Reply asked = put("update_task", Json{{"permission", "ask"}});
    ASSERT_EQ(asked.status, 200);
    EXPECT_EQ(asked.body["permission"], "ask");
    // Two entries stood before this: ask took update_task out and create_task remains.
    EXPECT_EQ(list().size(), 1) << "ask keeps no entry";

    EXPECT_EQ(remove("create_task").status, 204);
    EXPECT_EQ(remove("create_task").status, 204) << "also when there is none";
    EXPECT_EQ(list(), Json::array());
}

TEST_F(ActionPermissionRoutesTest, RefusesOtherLevelsAndActionTypes)
{
    // An unknown word, a number, a missing key and an explicit null. The action type is a valid
    // one, so the 400 comes from the level.
    for (const Json &body : {Json{{"permission", "sometimes"}}, Json{{"permission", 1}}, Json::object(),
                             Json{{"permission", nullptr}}})
        EXPECT_EQ(put("create_task", body).status, 400) << body;
    // One over the limit; the 64-character name further down is accepted, which fixes the bound
    // from both sides.
    const std::string tooLong(65, 'a');
    for (const std::string &action : {std::string("Create_Task"), std::string("create-task"), tooLong,
                                      std::string("create%20task"), std::string("task%2Fdelete")}) {
        const int status = put(action, Json{{"permission", "always_allow"}}).status;
        // Either refusal will do, so the test holds whether the path finds no route or its action
        // type is turned down.
        EXPECT_TRUE(status == 400 || status == 404) << action << ": " << status;
        // A DELETE of something absent answers 204, so another status here shows that the name is
        // checked before the lookup.
        EXPECT_NE(remove(action).status, 204) << action;
    }
    EXPECT_EQ(put(std::string(64, 'a'), Json{{"permission", "always_allow"}}).status, 200);
    EXPECT_EQ(put("create%5Ftask", Json{{"permission", "always_allow"}}).status, 200) << "an encoded _ is a _";
    // The 64-character name and create_task, stored from its encoded form. None of the refused
    // PUTs left an entry.
    EXPECT_EQ(list().size(), 2);
    // The entry exists by now, so the 404 means that a single action cannot be read, only the
    // whole list.
    EXPECT_EQ(callAs(m_ann, "GET", "/users/me/action-permissions/create_task").status, 404);
}

TEST_F(ActionPermissionRoutesTest, EachUserHasTheirOwn)
{
    ASSERT_EQ(put("delete_note", Json{{"permission", "always_deny"}}).status, 200);
    EXPECT_EQ(list(&m_bob), Json::array());
    // Bob has no such entry, and his 204 is the same answer as for any absent one; the next line
    // checks that Ann's survived.
    EXPECT_EQ(remove("delete_note", &m_bob).status, 204);
    EXPECT_EQ(list().size(), 1) << "Bob's DELETE took nothing of Ann's";
    EXPECT_EQ(send(*m_client, "GET", "/users/me/action-permissions").status, 401);
}

TEST_F(ActionPermissionRoutesTest, ChangesReachSync)
{
    ASSERT_EQ(put("save_to_memory", Json{{"permission", "always_allow"}}).status, 200);
    const Json first = changes();
    ASSERT_TRUE(first["changes"].contains("action_permissions")) << first;
    // The feed carries the action type as the record's id and not the level, so a reader has to
    // fetch the list to learn it.
    EXPECT_EQ(first["changes"]["action_permissions"]["upserts"], Json::array({"save_to_memory"}));
    const std::string cursor = first["next_cursor"].get<std::string>();

    ASSERT_EQ(put("save_to_memory", Json{{"permission", "always_allow"}}).status, 200);
    EXPECT_FALSE(changes(cursor)["changes"].contains("action_permissions")) << "the same level changes nothing";
    ASSERT_EQ(remove("save_to_memory").status, 204);
    // The cursor from before the repeated PUT still serves, since reading the feed uses nothing
    // up; the removal now shows under "deletes".
    EXPECT_EQ(changes(cursor)["changes"]["action_permissions"]["deletes"], Json::array({"save_to_memory"}));
}

} // namespace
} // namespace server_tests::action_permissions
