// The assistant's conversations over HTTP: sessions and messages, each user's own; a message
// stored and answered as an event stream; the table through the server with the effects its
// tools leave (a created task is a task); the three permission levels, a remembered answer and
// the approval time-out; a reply that fails ends with an error event; a reply that pauses at its
// round limit and "/continue"; a hang-up that keeps what was sent; the refusals (400, 404, both
// 409s, 503 with the stand-in off) and the test route that scripts the next reply.
#include "tests/server/chat_stream_client.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QUuid>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace server_tests::chat {
namespace {

using testing_support::TestServer;

// Plain lower-case ids with hyphens and no braces. They serve both as the ids that new tasks are
// sent with and as well-formed ids that match no session.
std::string newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// The server's today for a user in its default zone.
QDate today()
{
    return QDateTime::currentDateTimeUtc().date();
}

// The day as YYYY-MM-DD, the same form as the first ten characters of a task's due_date, so the
// two can be compared as strings.
std::string todayIso()
{
    return today().toString(Qt::ISODate).toStdString();
}

// Joins the pieces of a streamed reply back into its full text. The pieces bring their own spaces,
// so nothing is put between them, and a stream without pieces gives an empty string.
std::string textOf(const std::vector<Json> &events)
{
    std::string text;
    // The is_object() test must come first, because value() throws on anything that is not an
    // object.
    for (const Json &event : events)
        if (event.is_object() && event.value("type", std::string()) == "content_delta")
            text += event.value("content", std::string());
    return text;
}

// The tools a reply started, in order.
std::vector<std::string> startedTools(const std::vector<Json> &events)
{
    // Only start events count here. A call that waited for an approval and was refused is missing
    // from this list, although it still has a result event.
    std::vector<std::string> tools;
    for (const Json &event : events)
        if (event.is_object() && event.value("type", std::string()) == "tool_call_start")
            tools.push_back(event.value("name", std::string()));
    return tools;
}

// Copies the matching events in the order they came. An empty result means that no such event was
// sent, which several tests check for.
std::vector<Json> ofType(const std::vector<Json> &events, const std::string &type)
{
    std::vector<Json> found;
    for (const Json &event : events)
        if (event.is_object() && event.value("type", std::string()) == type)
            found.push_back(event);
    return found;
}

// The helpers speak as Ann unless they are handed another account. Tests pass Bob to check what
// someone who does not own the session is refused.
class ChatRoutesTest : public SignedInServerTest {
protected:
    ChatRoutesTest() : SignedInServerTest(true) {}

    TestServer::Options serverOptions() const override
    {
        // Adds to the base's options instead of starting afresh. The derived fixtures do the same
        // with this class's options, so their servers keep the test routes along with their own
        // settings.
        TestServer::Options options = SignedInServerTest::serverOptions();
        options.environment.insert("VARNOSET_SERVER_TEST_ROUTES", "1");
        return options;
    }

    // Opens a session with an explicit null title, so that it stays unnamed until its first
    // message gives it a name.
    std::string newSession(const Account *as = nullptr)
    {
        const Reply reply = callAs(as ? *as : m_ann, "POST", "/chat/sessions", Json{{"title", nullptr}});
        // An EXPECT and not an ASSERT, since gtest's ASSERT macros return without a value and do
        // not compile in a function that returns one.
        EXPECT_EQ(reply.status, 201) << reply.body;
        return reply.body["session"].value("id", std::string());
    }
    // Sends a message and returns once the whole reply has ended. A message whose tool asks for
    // approval therefore needs sayLive(), unless the approval is meant to time out, because this
    // thread could not send the answer meanwhile.
    StreamReply say(const std::string &session, const std::string &content, Json extra = Json::object(),
                    httplib::Headers headers = {}, const Account *as = nullptr)
    {
        // The extra fields are merged over the body, so an extra with a "content" key would
        // replace the content argument.
        Json body{{"content", content}};
        body.update(extra);
        return postStream(*m_client, "/chat/sessions/" + session + "/messages", body.dump(),
                          (as ? *as : m_ann).auth(std::move(headers)));
    }
    // Sends an empty body: continuing takes its work from the session's last reply and adds no
    // user message.
    StreamReply continueIn(const std::string &session)
    {
        return postStream(*m_client, "/chat/sessions/" + session + "/continue", "", m_ann.auth());
    }
    // Opens the reply on a connection of its own, to the server's port, so that the test can keep
    // using the shared client for answers, reads and deletes while the reply is still running. The
    // caller then waits for an event, lets the reply finish or hangs up.
    std::unique_ptr<LiveStream> sayLive(const std::string &session, const std::string &content)
    {
        return std::make_unique<LiveStream>(server().port(), "/chat/sessions/" + session + "/messages",
                                            Json{{"content", content}}.dump(), m_ann.auth());
    }
    // The call id goes into the path exactly as given, which lets a test send one with an encoded
    // slash.
    Reply answer(const std::string &session, const std::string &callId, Json body, const Account *as = nullptr)
    {
        return callAs(as ? *as : m_ann, "POST", "/chat/sessions/" + session + "/tool-approvals/" + callId, body);
    }
    // Reads what is stored, from the user and the assistant alike and oldest first, always as Ann.
    // Tests count the entries to prove that a refused message left nothing behind.
    Json messages(const std::string &session)
    {
        const Reply reply = callAs(m_ann, "GET", "/chat/sessions/" + session + "/messages");
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.body["messages"];
    }
    // Returns void so that ASSERT can be used. A failure leaves only this helper, and the calling
    // test goes on with the old permission.
    void setPermission(const char *tool, const char *level)
    {
        ASSERT_EQ(callAs(m_ann, "PUT", std::string("/users/me/action-permissions/") + tool,
                         Json{{"permission", level}})
                      .status,
                  200);
    }
    // Without this a write waits for an answer: a user who has set nothing is asked before
    // create_task runs. A test that sends writes through say() would then hang on the first one
    // until the approval time ran out.
    void allowWrites()
    {
        for (const char *tool : {"create_task", "update_task", "complete_task", "delete_task", "create_note"})
            setPermission(tool, "always_allow");
    }
    // Creates a task under an id chosen here and returns that same id, so later reads rely on the
    // server keeping it. A due day becomes midnight UTC, for example "2020-01-03" turns into
    // "2020-01-03T00:00:00.000Z". Without one the due_date key is left out altogether.
    std::string makeTask(const std::string &title, std::optional<std::string> dueDay = std::nullopt)
    {
        Json body{{"id", newId()}, {"title", title}};
        if (dueDay)
            body["due_date"] = *dueDay + "T00:00:00.000Z";
        const Reply reply = callAs(m_ann, "POST", "/tasks", body);
        EXPECT_EQ(reply.status, 201) << reply.body;
        return body["id"].get<std::string>();
    }
    Json activeTasks() { return callAs(m_ann, "GET", "/tasks").body["tasks"]; }
    // Finds a task by its exact title, capitals included, and returns a copy of the first match.
    // Completed and deleted tasks are not in the list, so nullopt can mean done or deleted as well
    // as never created.
    std::optional<Json> activeTaskTitled(const std::string &title)
    {
        for (const Json &task : activeTasks())
            if (task.value("title", std::string()) == title)
                return task;
        return std::nullopt;
    }
};

TEST_F(ChatRoutesTest, SessionsAreEachUsersOwnTheNewestFirst)
{
    // The whole body is compared, so a user without sessions must get an empty array and not a
    // null or a missing key.
    EXPECT_EQ(callAs(m_ann, "GET", "/chat/sessions").body, Json::parse(R"({"sessions": []})"));
    const std::string first = newSession();
    const Reply named = callAs(m_ann, "POST", "/chat/sessions", Json{{"title", "  Trip   plans "}});
    ASSERT_EQ(named.status, 201);
    const Json session = named.body["session"];
    // The blanks at both ends are dropped and each run of blanks inside becomes one space.
    EXPECT_EQ(session["title"], "Trip plans");
    EXPECT_EQ(session["user_id"], m_ann.id);
    for (const char *key : {"id", "user_id", "title", "created_at", "updated_at"})
        EXPECT_TRUE(session.contains(key)) << key;
    const Json listed = callAs(m_ann, "GET", "/chat/sessions").body["sessions"];
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0]["id"], session["id"]) << "the newest first";
    EXPECT_EQ(listed[1]["id"], first);
    EXPECT_TRUE(listed[1]["title"].is_null());

    EXPECT_EQ(callAs(m_bob, "GET", "/chat/sessions").body["sessions"], Json::array());
    // Someone else's session, an unknown id and a malformed id all answer 404, so the status does
    // not tell Bob that Ann's session exists.
    const std::string mine = "/chat/sessions/" + first;
    EXPECT_EQ(callAs(m_bob, "GET", mine + "/messages").status, 404);
    EXPECT_EQ(say(first, "hello", Json::object(), {}, &m_bob).status, 404);
    EXPECT_EQ(callAs(m_bob, "DELETE", mine).status, 404);
    EXPECT_EQ(callAs(m_ann, "GET", "/chat/sessions/" + newId() + "/messages").status, 404);
    EXPECT_EQ(callAs(m_ann, "GET", "/chat/sessions/not-an-id/messages").status, 404);

    EXPECT_EQ(messages(first), Json::array());
    EXPECT_EQ(callAs(m_ann, "DELETE", mine).status, 204);
    // Deleting is not repeatable: the second call finds nothing and says so with 404 instead of
    // another 204.
    EXPECT_EQ(callAs(m_ann, "DELETE", mine).status, 404);
    EXPECT_EQ(callAs(m_ann, "GET", "/chat/sessions").body["sessions"].size(), 1);
}

TEST_F(ChatRoutesTest, AMessageIsStoredThenAnsweredAsEvents)
{
    const std::string session = newSession();
    const StreamReply reply = say(session, "  Hello there, what can you do for me today?  ");
    ASSERT_EQ(reply.status, 200) << reply.raw;
    const std::vector<std::string> types = typesOf(reply.events);
    // The shortest full reply has four events: session_info, message_saved, at least one
    // content_delta and message_complete.
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(types.front(), "session_info");
    EXPECT_EQ(reply.events.front()["session_id"], session);
    EXPECT_EQ(types[1], "message_saved");
    EXPECT_EQ(types.back(), "message_complete");
    // Checks everything between the first two events and the last. The bound is written as i + 1 <
    // size so that nothing is subtracted from an unsigned size.
    for (std::size_t i = 2; i + 1 < types.size(); ++i)
        EXPECT_EQ(types[i], "content_delta");
    // One word a piece.
    for (const Json &delta : ofType(reply.events, "content_delta")) {
        const std::string piece = delta["content"].get<std::string>();
        // The search starts at the second character, so a piece may begin with a space: " task"
        // passes and "a task" does not.
        EXPECT_EQ(piece.find(' ', 1), std::string::npos) << piece;
    }
    const std::string text = textOf(reply.events);
    EXPECT_NE(text.find("Create a task to call Ada tomorrow"), std::string::npos) << text;

    const Json stored = messages(session);
    ASSERT_EQ(stored.size(), 2);
    // The message_saved event carries the id of the stored user message, and message_complete the
    // id of the stored reply. A client can match what it shows with what a later read returns.
    EXPECT_EQ(stored[0]["id"], reply.events[1]["id"]);
    EXPECT_EQ(stored[0]["role"], "user");
    EXPECT_EQ(stored[0]["content"], "Hello there, what can you do for me today?") << "trimmed";
    EXPECT_EQ(stored[0]["session_id"], session);
    EXPECT_EQ(stored[0]["user_id"], m_ann.id);
    EXPECT_TRUE(stored[0]["tool_calls"].is_null());
    EXPECT_EQ(stored[1]["id"], reply.events.back()["id"]);
    EXPECT_EQ(stored[1]["role"], "assistant");
    EXPECT_EQ(stored[1]["content"], text);
    const Json listed = callAs(m_ann, "GET", "/chat/sessions").body["sessions"];
    EXPECT_EQ(listed[0]["title"], "Hello there, what can you do") << "the first six words";

    (void)say(session, "Another question entirely");
    EXPECT_EQ(callAs(m_ann, "GET", "/chat/sessions").body["sessions"][0]["title"], "Hello there, what can you do")
        << "only the first message names it";
    const std::string other = newSession();
    (void)say(other, "Supercalifragilisticexpialidocious antidisestablishmentarianism floccinaucinihilipilification");
    // The three words come to 93 characters with their spaces and are fewer than six, so the word
    // limit alone would keep them all. This shows that a title is also cut by length.
    EXPECT_LE(callAs(m_ann, "GET", "/chat/sessions").body["sessions"][0]["title"].get<std::string>().size(), 48u);
}

TEST_F(ChatRoutesTest, TheTableThroughTheServerLeavesRealItems)
{
    allowWrites();
    const std::string session = newSession();
    // Buy milk has no due day and Water the plants is due today, so only the second belongs in
    // today's schedule before the rows below begin to change things.
    makeTask("Buy milk");
    makeTask("Water the plants", todayIso());
    const Reply note = callAs(m_ann, "POST", "/notes",
                              Json{{"title", "Trip to Lisbon"},
                                   {"content", "We fly on Monday. The hotel is near the river. Lisbon trams are old. "
                                               "We want to see the river and the trams of Lisbon."}});
    ASSERT_EQ(note.status, 201);

    // The tools must match exactly and in order, and an empty list means that none may start. The
    // text only has to occur somewhere in the reply.
    struct Row {
        const char *message;
        std::vector<std::string> tools;
        const char *text; // the words, or a part of them
    };
    // The rows run in one session and build on each other, so their order matters. Call Ada is
    // created, moved to today, then listed in the schedule because of that move, and deleted last.
    // The stats row counts one completed task, Buy milk, and three created ones: the two made
    // above and Call Ada.
    const Row rows[] = {
        {"Create a task to call Ada tomorrow", {"create_task"}, "I created the task \u201cCall Ada\u201d, due tomorrow."},
        {"note: remember the passports", {"create_note"}, "I created the note \u201cRemember the passports\u201d."},
        {"complete buy milk", {"complete_task"}, "I marked \u201cBuy milk\u201d as done."},
        {"move call ada to today", {"update_task"}, "I moved \u201cCall Ada\u201d to today."},
        {"What's my schedule today?", {"get_tasks"}, "Here's your day, most important first:\n1. Water the plants\n2. Call Ada"},
        {"Summarise the note trip to lisbon", {"get_note_detail"}, "\u201cTrip to Lisbon\u201d in short:\n"},
        {"search for lisbon", {"search_entities"}, "for \u201clisbon\u201d."},
        {"show my stats", {"get_productivity_stats"}, "In the last 7 days you completed 1 task and created 3"},
        {"list projects", {"get_projects"}, "You have no projects yet."},
        {"complete bread", {}, "I couldn't find a task called \u201cbread\u201d."},
        {"what's the weather in Lisbon", {"get_weather"}, "I couldn't get the weather: Weather is not available on this server."},
        {"delete task call ada", {"delete_task"}, "I deleted \u201cCall Ada\u201d."},
    };
    for (const Row &row : rows) {
        const StreamReply reply = say(session, row.message);
        ASSERT_EQ(reply.status, 200) << row.message;
        EXPECT_EQ(startedTools(reply.events), row.tools) << row.message;
        const std::string text = textOf(reply.events);
        EXPECT_NE(text.find(row.text), std::string::npos) << row.message << ": " << text;
        // Holds for the failing rows too. A title that is not found or a tool that returns an
        // error is explained in the text, and the reply still completes normally.
        EXPECT_EQ(typesOf(reply.events).back(), "message_complete") << row.message;
        // Checked inside the loop, while the task still has its first due day. Later rows move it
        // and then delete it.
        if (std::string(row.message) == "Create a task to call Ada tomorrow") {
            const std::optional<Json> made = activeTaskTitled("Call Ada");
            ASSERT_TRUE(made) << "the created task is in GET /tasks";
            EXPECT_EQ((*made)["due_date"].get<std::string>().substr(0, 10),
                      today().addDays(1).toString(Qt::ISODate).toStdString());
            const Json versions = callAs(m_ann, "GET", "/tasks/" + (*made)["id"].get<std::string>() + "/versions").body;
            // The task's history records that the assistant made the change and not the user
            // directly.
            EXPECT_EQ(versions["versions"][0]["change_source"], "ai");
            const Json result = ofType(reply.events, "tool_call_result").front()["result"];
            EXPECT_EQ(result["success"], true);
            EXPECT_EQ(result["result_type"], "task_created");
            EXPECT_EQ(result["task"], callAs(m_ann, "GET", "/tasks/" + (*made)["id"].get<std::string>()).body)
                << "the payload as GET has it";
        }
        // The row's own text covers only the opening words, so this makes sure that the summary
        // really draws on the note's content.
        if (std::string(row.message) == "Summarise the note trip to lisbon")
            EXPECT_NE(text.find("Lisbon trams are old."), std::string::npos) << text;
        if (std::string(row.message).rfind("what's the weather", 0) == 0)
            EXPECT_EQ(ofType(reply.events, "tool_call_result").front()["error"],
                      "Weather is not available on this server.");
    }
    EXPECT_FALSE(activeTaskTitled("Buy milk")) << "completed";
    EXPECT_FALSE(activeTaskTitled("Call Ada")) << "deleted";
    // The stored reply keeps its calls in order, with their results.
    const Json stored = messages(session);
    // Index 1 is the reply to the first row, as index 0 is the user's message. The calls are
    // stored as an object and not an array, hence begin().value() to reach the only entry whatever
    // its key is.
    const Json &created = stored[1]["tool_calls"];
    ASSERT_TRUE(created.is_object());
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created.begin().value()["name"], "create_task");
    EXPECT_EQ(created.begin().value()["result"]["result_type"], "task_created");
    EXPECT_TRUE(created.begin().value()["error"].is_null());
    // The stats count what the user asked.
    EXPECT_EQ(callAs(m_ann, "GET", "/analytics/stats").body["engagement"]["ai_messages_sent"], 12);
}

TEST_F(ChatRoutesTest, ConnectionsComeFromTheGraphsEdges)
{
    const std::string session = newSession();
    // The task is the source of the link and the note its target. The two questions below start
    // from opposite ends of that one link.
    const std::string plan = makeTask("Plan the offsite");
    const Reply note = callAs(m_ann, "POST", "/notes", Json{{"title", "Venue ideas"}, {"content", "Lisbon or Porto."}});
    ASSERT_EQ(note.status, 201);
    ASSERT_EQ(callAs(m_ann, "POST", "/links",
                     Json{{"source_type", "task"}, {"source_id", plan}, {"target_type", "note"},
                          {"target_id", note.body["id"]}, {"link_type", "related"}, {"relation_type", nullptr}})
                  .status,
              201);
    const StreamReply connected = say(session, "How is plan the offsite connected?");
    EXPECT_EQ(startedTools(connected.events), std::vector<std::string>{"explore_connections"});
    const Json result = ofType(connected.events, "tool_call_result").front()["result"];
    EXPECT_EQ(result["result_type"], "connections");
    ASSERT_EQ(result["connections"].size(), 1) << result.dump();
    EXPECT_EQ(result["connections"][0]["title"], "Venue ideas");
    EXPECT_EQ(result["connections"][0]["entity_type"], "note");
    EXPECT_EQ(textOf(connected.events), "\u201cPlan the offsite\u201d is connected to 1 item.");

    // Asked from the target's end, where the linked task must come first. More results are allowed
    // after it, hence the "at least one" check.
    const StreamReply related = say(session, "what is related to venue ideas");
    EXPECT_EQ(startedTools(related.events), std::vector<std::string>{"find_related_entities"});
    const Json found = ofType(related.events, "tool_call_result").front()["result"];
    EXPECT_EQ(found["result_type"], "related_entities");
    ASSERT_GE(found["related"].size(), 1u) << found.dump();
    EXPECT_EQ(found["related"][0]["title"], "Plan the offsite");
    EXPECT_EQ(textOf(say(session, "how is write a novel connected").events),
              "I couldn't find anything called \u201cwrite a novel\u201d.");
}

TEST_F(ChatRoutesTest, AWriteAsksUnlessAllowedAndARefusalRunsNothing)
{
    const std::string session = newSession();
    // Ask: the reply waits for the answer; a remembered yes becomes the permission.
    {
        // The reply stays open during this whole block, since the answers below have to arrive
        // while it waits.
        const auto live = sayLive(session, "create a task to pack bags tomorrow");
        const std::optional<Json> ask = live->waitFor("tool_approval_required");
        ASSERT_TRUE(ask);
        EXPECT_EQ((*ask)["name"], "create_task");
        // The joined pieces read {"title": "Pack bags", "due_date": "YYYY-MM-DD"} with tomorrow's
        // date. The comparison is exact: "tomorrow" is already resolved to a plain day, and no
        // other argument may be present.
        EXPECT_EQ((*ask)["arguments"], Json::parse(R"({"title": "Pack bags", "due_date": ")"
                                                   + today().addDays(1).toString(Qt::ISODate).toStdString()
                                                   + R"("})"));
        EXPECT_FALSE(activeTaskTitled("Pack bags")) << "nothing runs before the answer";
        const std::string callId = (*ask)["id"].get<std::string>();
        EXPECT_EQ(answer(session, callId, Json{{"approved", true}}, &m_bob).status, 404) << "only the caller's";
        // Malformed answers must not use up the question. After these two 400s the same call still
        // accepts a proper answer with 204.
        EXPECT_EQ(answer(session, callId, Json{{"approved", "yes"}}).status, 400);
        EXPECT_EQ(answer(session, callId, Json{{"approved", true}, {"remember", "sometimes"}}).status, 400);
        EXPECT_EQ(answer(session, callId, Json{{"approved", true}, {"remember", "always_allow"}}).status, 204);
        EXPECT_EQ(answer(session, callId, Json{{"approved", true}}).status, 404) << "answered already";
        const StreamReply reply = live->finish();
        EXPECT_EQ(startedTools(reply.events), std::vector<std::string>{"create_task"});
        EXPECT_TRUE(activeTaskTitled("Pack bags"));
    }
    // The whole list is compared, so the remembered answer sets this one tool's permission and
    // touches no other.
    EXPECT_EQ(callAs(m_ann, "GET", "/users/me/action-permissions").body,
              Json::parse(R"([{"action_type": "create_task", "permission": "always_allow"}])"));
    // Always allow: no question.
    const StreamReply allowed = say(session, "add task book taxi");
    EXPECT_TRUE(ofType(allowed.events, "tool_approval_required").empty());
    EXPECT_TRUE(activeTaskTitled("Book taxi"));
    // Always deny: started and refused, nothing made.
    setPermission("create_task", "always_deny");
    // Here say() is enough: a denied tool does not wait for anyone, so the reply ends by itself.
    const StreamReply denied = say(session, "add task buy sunscreen");
    EXPECT_EQ(startedTools(denied.events), std::vector<std::string>{"create_task"});
    EXPECT_EQ(ofType(denied.events, "tool_call_result").front()["error"], "permission_denied");
    EXPECT_EQ(textOf(denied.events), "Okay, I didn't create \u201cBuy sunscreen\u201d.");
    EXPECT_FALSE(activeTaskTitled("Buy sunscreen"));
    // Ask, and no: the result comes without a start.
    setPermission("create_task", "ask");
    const auto live = sayLive(session, "add task buy hats");
    const std::optional<Json> ask = live->waitFor("tool_approval_required");
    ASSERT_TRUE(ask);
    ASSERT_EQ(answer(session, (*ask)["id"].get<std::string>(), Json{{"approved", false}}).status, 204);
    const StreamReply refused = live->finish();
    EXPECT_TRUE(startedTools(refused.events).empty());
    EXPECT_EQ(ofType(refused.events, "tool_call_result").front()["error"], "permission_denied");
    EXPECT_FALSE(activeTaskTitled("Buy hats"));
    // An id that belongs to no waiting call, and below it one with an encoded slash, are both
    // simply not found.
    EXPECT_EQ(answer(session, "call_0123456789abcdef", Json{{"approved", true}}).status, 404);
    EXPECT_EQ(answer(session, "call%2F..", Json{{"approved", true}}).status, 404);
}

TEST_F(ChatRoutesTest, FiveOverdueTasksPauseAfterTheReadAndTwoMovesAndContinueMovesThree)
{
    setPermission("update_task", "always_allow");
    std::vector<std::string> ids;
    // Due days run from 2020-01-01 to 2020-01-05. Their order tells which tasks are moved first,
    // and the "0" put before the number suits single digits only.
    for (int day = 1; day <= 5; ++day)
        ids.push_back(makeTask("Overdue " + std::to_string(day), "2020-01-0" + std::to_string(day)));
    const std::string session = newSession();
    const StreamReply first = say(session, "Reschedule my overdue tasks");
    // Each call takes one round. The read uses the first and two moves use the other two, so the
    // limit of three leaves three of the five tasks untouched.
    EXPECT_EQ(startedTools(first.events), (std::vector<std::string>{"get_tasks", "update_task", "update_task"}));
    const std::vector<Json> limit = ofType(first.events, "tool_limit_reached");
    ASSERT_EQ(limit.size(), 1);
    EXPECT_EQ(limit.front()["rounds_used"], 3);
    EXPECT_EQ(limit.front()["max_rounds"], 3);
    // A pause is a normal end: the limit event comes earlier in the stream and the reply still
    // closes with message_complete.
    EXPECT_EQ(typesOf(first.events).back(), "message_complete");
    EXPECT_EQ(textOf(first.events), "I moved 2 of your 5 overdue tasks to today so far.");
    // Reads the day back through the API, so the checks rest on the stored task and not on what
    // the reply claims.
    const auto dueDay = [&](const std::string &id) {
        return callAs(m_ann, "GET", "/tasks/" + id).body["due_date"].get<std::string>().substr(0, 10);
    };
    EXPECT_EQ(dueDay(ids[0]), todayIso()) << "the oldest first";
    EXPECT_EQ(dueDay(ids[1]), todayIso());
    EXPECT_EQ(dueDay(ids[2]), "2020-01-03");

    const StreamReply rest = continueIn(session);
    ASSERT_EQ(rest.status, 200);
    EXPECT_EQ(typesOf(rest.events).front(), "session_info");
    // The work resumes without reading the tasks again. The three moves use all three rounds, but
    // with nothing left to do no limit event follows.
    EXPECT_EQ(startedTools(rest.events), (std::vector<std::string>{"update_task", "update_task", "update_task"}));
    EXPECT_TRUE(ofType(rest.events, "tool_limit_reached").empty());
    EXPECT_EQ(textOf(rest.events), "I moved the other 3 tasks to today.");
    for (const std::string &id : ids)
        EXPECT_EQ(dueDay(id), todayIso());
    // With nothing pending the request still opens a stream, and the refusal arrives as an error
    // event instead of a status code.
    const StreamReply again = continueIn(session);
    EXPECT_EQ(typesOf(again.events), (std::vector<std::string>{"session_info", "error"}));
    EXPECT_EQ(again.events.back()["message"], "There is nothing to continue.");
    // The last, fruitless continue has stored nothing, and neither continue adds a user message.
    EXPECT_EQ(messages(session).size(), 3) << "the message and the two parts of the reply";
}

TEST_F(ChatRoutesTest, RefusesBadMessagesAndASecondReplyInTheSession)
{
    const std::string session = newSession();
    // One character over the limit. Further down exactly 20000 characters are accepted, which pins
    // the boundary from both sides.
    const std::string tooLong(20001, 'a');
    // The last two differ only in the mention: the first of them lacks display_name, and the other
    // has all three fields but gives entity_id as a number where a string is needed.
    const Json bad[] = {
        Json::object(),
        Json{{"content", 7}},
        Json{{"content", "   "}},
        Json{{"content", tooLong}},
        Json{{"content", "hi"}, {"mentions", "task"}},
        Json{{"content", "hi"}, {"mentions", Json::array({Json{{"entity_type", "task"}, {"entity_id", "1"}}})}},
        Json{{"content", "hi"}, {"mentions", Json::array({Json{{"entity_type", "task"}, {"entity_id", 1}, {"display_name", "x"}}})}},
    };
    for (const Json &body : bad) {
        // Posted directly because say() always puts in a content of its own, and the first body
        // must go without one.
        const StreamReply reply = postStream(*m_client, "/chat/sessions/" + session + "/messages", body.dump(), m_ann.auth());
        EXPECT_EQ(reply.status, 400) << body.dump().substr(0, 80);
    }
    // Twenty-one mentions are refused. Taking one away leaves twenty, and the same message is
    // accepted.
    Json many = Json::array();
    for (int i = 0; i < 21; ++i)
        many.push_back(Json{{"entity_type", "task"}, {"entity_id", std::to_string(i)}, {"display_name", "x"}});
    EXPECT_EQ(say(session, "hi", Json{{"mentions", many}}).status, 400);
    many.erase(many.begin());
    EXPECT_EQ(say(session, "hi", Json{{"mentions", many}}).status, 200) << "twenty are fine";
    EXPECT_EQ(say(session, std::string(20000, 'b')).status, 200);
    // Two messages were accepted, each with its reply, which makes four.
    EXPECT_EQ(messages(session).size(), 4) << "a refused message is not stored";

    // While a reply waits for an approval the session takes no other; another session does.
    const auto live = sayLive(session, "add task pack");
    const std::optional<Json> ask = live->waitFor("tool_approval_required");
    ASSERT_TRUE(ask);
    // The waiting reply has its own connection, so this request reaches the server at once and is
    // turned away instead of queued.
    const StreamReply busy = say(session, "hello");
    EXPECT_EQ(busy.status, 409);
    EXPECT_NE(busy.raw.find("A reply is already running in this conversation."), std::string::npos);
    EXPECT_EQ(continueIn(session).status, 409);
    EXPECT_EQ(say(newSession(), "hello").status, 200);
    // The waiting reply has to be answered and read to its end here, otherwise the session would
    // stay busy and the messages below would get 409 for the wrong reason.
    ASSERT_EQ(answer(session, (*ask)["id"].get<std::string>(), Json{{"approved", false}}).status, 204);
    (void)live->finish();

    // The key marks a message as sent once. The repeat also gets 409, so the text is checked to
    // tell this refusal from that of a busy session.
    const httplib::Headers key{{"Idempotency-Key", "send-1"}};
    EXPECT_EQ(say(session, "hello", Json::object(), key).status, 200);
    const StreamReply repeated = say(session, "hello", Json::object(), key);
    EXPECT_EQ(repeated.status, 409);
    EXPECT_NE(repeated.raw.find("This message was already sent."), std::string::npos);
    // Bob gets 404 even with a key that was already used: the session must be his before the key
    // matters.
    EXPECT_EQ(say(session, "hello", Json::object(), key, &m_bob).status, 404);
}

TEST_F(ChatRoutesTest, TheScriptRouteMakesTheNextReplyWriteExactlyItsBytes)
{
    const std::string session = newSession();
    // The frames are uneven on purpose: one ends with plain newlines, one is a comment with CRLF
    // line ends, and the last has no closing blank line. If the server parsed or tidied them, the
    // comparison of the raw bytes below would fail.
    const std::string frames[] = {"data: {\"type\":\"content_delta\",\"content\":\"A\"}\n\n",
                                  ": note\r\n\r\n", "data: {\"type\":\"message_complete\",\"id\":\"m\"}"};
    // Base64 carries the bytes through JSON unchanged, line ends included.
    Json encoded = Json::array();
    for (const std::string &frame : frames)
        encoded.push_back(QByteArray::fromStdString(frame).toBase64().toStdString());
    ASSERT_EQ(callAs(m_ann, "POST", "/_test/chat/script", Json{{"frames", encoded}, {"delay_ms", 5}}).status, 204);
    const StreamReply scripted = say(session, "anything");
    EXPECT_EQ(scripted.status, 200);
    EXPECT_EQ(scripted.raw, frames[0] + frames[1] + frames[2]);
    // Only the user's message is there: a scripted reply goes out on the stream but is not stored
    // as an answer.
    EXPECT_EQ(messages(session).size(), 1) << "the message is still stored";
    EXPECT_EQ(typesOf(say(session, "hello").events).front(), "session_info") << "only the next reply";
    // The frames must be an array, so a bare string is refused.
    EXPECT_EQ(callAs(m_ann, "POST", "/_test/chat/script", Json{{"frames", "x"}}).status, 400);
}

// A fixture for tests that depend on time: approvals run out quickly and replies come slowly.
class ChatTimingTest : public ChatRoutesTest {
protected:
    TestServer::Options serverOptions() const override
    {
        TestServer::Options options = ChatRoutesTest::serverOptions();
        // One second keeps the time-out test short. It is also how soon a test that wants to act
        // during the wait has to do so.
        options.environment.insert("VARNOSET_SERVER_APPROVAL_SECONDS", "1");
        // Spreads a reply's pieces out in time, so that a test can hang up while some are still to
        // come.
        options.environment.insert("VARNOSET_SERVER_CHAT_TOKEN_MS", "60");
        return options;
    }
};

TEST_F(ChatTimingTest, AnApprovalNotGivenInTimeRunsNothing)
{
    const std::string session = newSession();
    // Nobody answers, so say() returns only when the approval time has run out and the reply has
    // finished by itself.
    const StreamReply reply = say(session, "add task call the bank");
    ASSERT_EQ(ofType(reply.events, "tool_approval_required").size(), 1);
    // A time-out has its own error and wording, apart from the permission_denied of a refusal,
    // though neither creates the task.
    EXPECT_EQ(ofType(reply.events, "tool_call_result").front()["error"], "approval_timeout");
    EXPECT_EQ(textOf(reply.events), "I didn't hear back, so I didn't create \u201cCall the bank\u201d.");
    EXPECT_FALSE(activeTaskTitled("Call the bank"));
    const std::string callId = ofType(reply.events, "tool_approval_required").front()["id"].get<std::string>();
    EXPECT_EQ(answer(session, callId, Json{{"approved", true}}).status, 404) << "nothing waits any more";
}

TEST_F(ChatTimingTest, AReplyThatCannotBeStoredEndsWithAnErrorEvent)
{
    // The conversation goes while its reply waits: the reply has nowhere to be stored.
    const std::string session = newSession();
    const auto live = sayLive(session, "add task call the bank");
    ASSERT_TRUE(live->waitFor("tool_approval_required"));
    // The delete has to arrive while the reply still waits. Had the approval time run out first,
    // the reply could have been stored as usual.
    ASSERT_EQ(callAs(m_ann, "DELETE", "/chat/sessions/" + session).status, 204);
    const StreamReply reply = live->finish();
    const std::vector<Json> errors = ofType(reply.events, "error");
    ASSERT_EQ(errors.size(), 1) << reply.raw;
    EXPECT_EQ(errors.front()["message"], "The assistant ran into a problem. Try again.");
    // A stream that has started can no longer change its status, so the failure is told by its
    // last event. Either error or message_complete ends a reply, not both.
    EXPECT_EQ(reply.events.back(), errors.front()) << "nothing after it";
    EXPECT_TRUE(ofType(reply.events, "message_complete").empty());
    EXPECT_FALSE(activeTaskTitled("Call the bank"));
}

TEST_F(ChatTimingTest, AReplyWhosePeerHungUpKeepsWhatWasSent)
{
    // The full reply to the same message, taken from another session, is the measure for the part
    // that is kept below. This relies on the same words being answered the same way.
    const std::string whole = textOf(say(newSession(), "hello").events);
    const std::string session = newSession();
    const auto live = sayLive(session, "hello");
    ASSERT_TRUE(live->waitFor("content_delta"));
    while (live->count() < 6)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    live->hangUp();
    Json stored;
    // The partial reply is stored only after the server has dealt with the hang-up, so the test
    // looks again every 50 ms, up to a hundred times or about five seconds. Two messages mean that
    // it has arrived.
    for (int i = 0; i < 100; ++i) {
        stored = messages(session);
        if (stored.size() == 2)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(stored.size(), 2) << stored.dump();
    const std::string kept = stored[1]["content"].get<std::string>();
    // A match at position 0 means that the kept text is a beginning of the whole reply, with no
    // gap or added words.
    EXPECT_EQ(whole.rfind(kept, 0), 0u) << kept;
    EXPECT_GE(kept.size(), std::string("I can create tasks").size()) << kept;
    EXPECT_LT(kept.size(), whole.size()) << "not the whole reply";
    EXPECT_TRUE(stored[1]["tool_calls"].is_null());
    // The session takes the next message once the reply has let it go.
    int status = 0;
    // The partial reply can be visible a moment before the session is free, so a 409 is expected
    // here and tried again after 50 ms, forty times at most.
    for (int i = 0; i < 40 && status != 200; ++i) {
        status = say(session, "list projects").status;
        if (status == 409)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(status, 200);
}

// The same server with the assistant switched off, to show which of the chat routes depend on it.
class ChatWithoutStandInTest : public ChatRoutesTest {
protected:
    TestServer::Options serverOptions() const override
    {
        TestServer::Options options = ChatRoutesTest::serverOptions();
        options.environment.insert("VARNOSET_SERVER_ASSISTANT_STAND_IN", "0");
        return options;
    }
};

TEST_F(ChatWithoutStandInTest, MessagesAnswer503AndSessionsStillWork)
{
    const std::string session = newSession();
    const StreamReply reply = say(session, "hello");
    EXPECT_EQ(reply.status, 503);
    EXPECT_NE(reply.raw.find("The assistant is not available on this server."), std::string::npos);
    // Continuing is refused with 503 as well, before the question arises whether there is anything
    // to continue.
    EXPECT_EQ(continueIn(session).status, 503);
    EXPECT_EQ(callAs(m_ann, "GET", "/chat/sessions").body["sessions"].size(), 1);
    // The refusal comes before storing, so the user's message is not left in the session without
    // an answer.
    EXPECT_EQ(messages(session), Json::array());
}

} // namespace
} // namespace server_tests::chat
