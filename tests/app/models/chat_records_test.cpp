/*
 * Tests the chat records, the events of a streamed answer and the stored action permissions. Saved
 * sessions and messages are read from JSON and written back, and the tool calls of a message are
 * turned into display states. A streamed event is one record over several kinds, picked by its
 * "type" text, and a parameterized table covers reading, equality, hash and printing for them. The
 * tests also fix where errors stop: a bad message is dropped from its conversation, while a bad
 * event or permission raises an error or fails its whole list.
 */
#include "app/models/action_permission.h"
#include "app/models/chat.h"
#include "app/models/record_text.h"

#include "toolkit/log/log.h"

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

using namespace models;
using record_checks::expectRoundTrip;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::keysOf;

namespace {


// All five keys are filled. The test below removes or spoils them one at a time in copies, so this
// text has to stay readable as it is.
const char *kChatSession = R"({"id": "s1", "user_id": "u1", "title": "Trip plans",
  "created_at": "2025-03-01T10:00:00.000Z", "updated_at": "2025-03-01T10:05:00.000Z"})";

// Call ids deliberately out of alphabetical order: the order of the calls must survive.
const char *kAssistantMessage = R"({"id": "m2", "session_id": "s1", "user_id": "u1",
  "role": "assistant", "content": "Done.", "tool_calls": {
    "call_z": {"name": "create_task", "result": {"id": "t1", "title": "Book hotel"}, "error": null},
    "call_a": {"name": "search", "result": null, "error": "timeout"}},
  "tool_call_id": null, "created_at": "2025-03-01T10:01:00.000Z"})";

TEST(ChatSessionRecord, ReadsAndWritesItsFiveKeys)
{
    const Json server = Json::parse(kChatSession);
    const ChatSession s = expectRoundTrip<ChatSession>(server);
    EXPECT_EQ(s.title, QStringLiteral("Trip plans"));

    // The title is the one key a session can do without. It reads as no value, and writing puts
    // the key back as null.
    Json untitled = server;
    untitled.erase("title");
    const ChatSession u = readBoth<ChatSession>(untitled);
    EXPECT_EQ(u.title, std::nullopt);
    // Checks that the key exists before looking at its value, so that a key left out is not
    // mistaken for one written as null.
    ASSERT_TRUE(toJson(u).contains("title"));
    EXPECT_TRUE(toJson(u)["title"].is_null());

    // Four keys times two bad values, null and a number, give eight reads. A fresh copy is made
    // for each so that it has exactly one fault.
    for (const char *key : {"id", "user_id", "created_at", "updated_at"}) {
        for (const Json &bad : {Json(nullptr), Json(1)}) {
            Json object = server;
            object[key] = bad;
            EXPECT_FALSE(tryReadBoth<ChatSession>(object)) << key;
        }
    }
    EXPECT_EQ(toString(s), QStringLiteral("ChatSession(id: s1, userId: u1, title: Trip plans, "
                                          "createdAt: 2025-03-01 10:00:00.000Z, "
                                          "updatedAt: 2025-03-01 10:05:00.000Z)"));
}

TEST(ChatMessageRecord, ReadsTheServerFormAndWritesItBackKeyForKey)
{
    const ChatMessage m = expectRoundTrip<ChatMessage>(Json::parse(kAssistantMessage));
    EXPECT_EQ(m.role, ChatRole::assistant);
    // An ASSERT, because the following lines dereference the optional.
    ASSERT_TRUE(m.toolCalls);
    EXPECT_EQ(m.toolCalls->size(), 2);
    // Calls are shown in the order they were made, so the map must keep the order received. One
    // that sorts its keys would put call_a first and fail here.
    EXPECT_EQ(keysOf(toJson(m)["tool_calls"]), (std::vector<std::string>{"call_z", "call_a"}));
}

TEST(ChatMessageRecord, ToolMessageKeepsItsRoleAndCallId)
{
    // The tool_calls key is left out on purpose, while the empty content is present. Missing calls
    // are allowed, but content is required, and an empty text meets that requirement.
    const ChatMessage m = readBoth<ChatMessage>(Json::parse(
        R"({"id": "m3", "session_id": "s1", "user_id": "u1", "role": "tool", "content": "",
            "tool_call_id": "call_z", "created_at": "2025-03-01T10:02:00Z"})"));
    EXPECT_EQ(m.role, ChatRole::tool);
    EXPECT_EQ(m.toolCallId, QStringLiteral("call_z"));
    EXPECT_EQ(m.content, QString()) << "an empty text is a text";
    EXPECT_EQ(m.toolCalls, std::nullopt);
    const Json written = toJson(m);
    EXPECT_EQ(written["role"], "tool");
    EXPECT_TRUE(written["tool_calls"].is_null());
    // Seven keys came in and eight go out, as the missing tool_calls is written as null.
    EXPECT_EQ(written.size(), 8u);
}

TEST(ChatMessageRecord, BadValuesFailTheMessage)
{
    QString error;
    Json object = Json::parse(kAssistantMessage);
    // Roles form a closed set, unlike the tab and view mode names of a project. An unknown one has
    // no fallback, and the error names both the value and the choices.
    object["role"] = "moderator";
    EXPECT_FALSE(tryReadBoth<ChatMessage>(object, &error));
    EXPECT_EQ(error, QStringLiteral("`moderator` is not one of the supported values: user, "
                                    "assistant, system, tool"));
    // Goes on with the same object, now without a role. The message must differ from the one
    // above, so a missing value can be told from an unsupported one.
    object.erase("role");
    EXPECT_FALSE(tryReadBoth<ChatMessage>(object, &error));
    EXPECT_EQ(error,
              QStringLiteral("A value must be provided. Supported values: user, assistant, system, tool"));

    // A list of pairs and not a map, because tool_calls appears twice: once as an array and once
    // as the text "{}", which looks like an object but is not parsed as one.
    const std::vector<std::pair<const char *, Json>> bad = {
        {"id", nullptr},        {"session_id", 3},           {"user_id", nullptr},
        {"content", nullptr},   {"created_at", "yesterday"}, {"tool_calls", Json::array()},
        {"tool_calls", "{}"},   {"tool_call_id", 12},        {"role", 1}};
    for (const auto &[key, value] : bad) {
        // Starts again from the good text so that a fault from the previous round can't cause this
        // failure.
        Json broken = Json::parse(kAssistantMessage);
        broken[key] = value;
        EXPECT_FALSE(tryReadBoth<ChatMessage>(broken)) << key << " = " << value.dump();
    }
}

TEST(ChatMessageRecord, ToolCallsCompareDeeplyWhateverTheirOrder)
{
    const ChatMessage a = readBoth<ChatMessage>(Json::parse(kAssistantMessage));
    Json reordered = Json::parse(kAssistantMessage);
    // Rebuilds the calls with call_a first. The content is the same and just the order differs
    // from the original.
    Json calls = Json::object();
    calls["call_a"] = reordered["tool_calls"]["call_a"];
    calls["call_z"] = reordered["tool_calls"]["call_z"];
    reordered["tool_calls"] = calls;
    const ChatMessage b = readBoth<ChatMessage>(reordered);
    // Order is kept for writing but does not count for equality. The hash has to follow the same
    // rule, because equal records must have equal hashes.
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashRecord(a), hashRecord(b));

    Json changed = Json::parse(kAssistantMessage);
    // Changes one text three levels below tool_calls, which both comparison and hash must reach.
    changed["tool_calls"]["call_z"]["result"]["title"] = "Book flight";
    const ChatMessage c = readBoth<ChatMessage>(changed);
    EXPECT_NE(a, c);
    EXPECT_NE(hashRecord(a), hashRecord(c));

    // Two copies that differ in one point: no calls at all against a map with no entries. The
    // optional must not be flattened to empty when comparing.
    ChatMessage none = a;
    none.toolCalls = std::nullopt;
    ChatMessage empty = a;
    empty.toolCalls = JsonObject();
    EXPECT_NE(none, empty) << "an empty map is not none";
}

TEST(ToolCallStates, SavedCallsBecomeCompleteStatesInCallOrder)
{
    Json object = Json::parse(kAssistantMessage);
    // The worst stored call that still has to produce a state: no name, no error and a result that
    // is not an object. It is added last and so must come out as the third state.
    object["tool_calls"]["call_m"] = Json::parse(R"({"result": "not an object"})");
    const QList<ToolCallState> states = toolCallStatesOf(readBoth<ChatMessage>(object));
    ASSERT_EQ(states.size(), 3);
    // The keys of the expected result are in the opposite order to the stored ones, which equality
    // ignores.
    ToolCallState created{QStringLiteral("call_z"), QStringLiteral("create_task"), true,
                          JsonObject(Json::parse(R"({"title": "Book hotel", "id": "t1"})")),
                          std::nullopt};
    EXPECT_EQ(states[0], created);
    // A call that ended with an error is complete as well. Completeness says that a saved call is
    // over, not that it succeeded.
    EXPECT_EQ(states[1], (ToolCallState{QStringLiteral("call_a"), QStringLiteral("search"), true,
                                        std::nullopt, QStringLiteral("timeout")}));
    // The missing name becomes "unknown" and the unusable result is dropped, so one odd call does
    // not cost the message its other states.
    EXPECT_EQ(states[2], (ToolCallState{QStringLiteral("call_m"), QStringLiteral("unknown"), true,
                                        std::nullopt, std::nullopt}));
    // A message without tool_calls gives an empty list and not an error, so callers need no check
    // of their own.
    EXPECT_TRUE(toolCallStatesOf(readBoth<ChatMessage>(Json::parse(
                    R"({"id": "m", "session_id": "s", "user_id": "u", "role": "user",
                        "content": "hi", "created_at": "2025-03-01T10:00:00Z"})")))
                    .isEmpty());
    EXPECT_EQ(toString(states[1]), QStringLiteral("ToolCallState(id: call_a, name: search, "
                                                  "isComplete: true, result: null, error: timeout)"));
}

TEST(ChatMessagesReply, OneBadMessageIsDroppedAndTheConversationLoads)
{
    // The good message stands on both sides of the bad one. That shows that reading goes on after
    // the failure and that the order of the remaining messages is kept.
    const Json good = Json::parse(kAssistantMessage);
    Json bad = good;
    bad["id"] = "m-bad";
    bad["role"] = "narrator";
    Json third = good;
    third["id"] = "m4";

    // Has to exist before the call, since the skip line is logged while the reply is being read.
    toolkit::log::Capture log;
    const QList<ChatMessage> messages =
        chatMessagesFromReply(Json{{"messages", Json::array({good, bad, third})}});
    // Stops here on a wrong count, because the next lines index both elements.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].id, QStringLiteral("m2"));
    EXPECT_EQ(messages[1].id, QStringLiteral("m4"));
    EXPECT_TRUE(log.contains(QStringLiteral(
        "[ChatRepository.getMessages] Skipping undecodable row: `narrator` is not one of")))
        << log.lines().join(QLatin1Char('\n')).toStdString();

    // The reply may be an object with a "messages" list or the list itself. An empty list is a
    // valid conversation without messages.
    EXPECT_EQ(chatMessagesFromReply(Json::array({good})).size(), 1) << "a bare array";
    EXPECT_TRUE(chatMessagesFromReply(Json::array()).isEmpty());
    // Leniency ends at the shape of the reply. A missing, null or non-list "messages" throws, so a
    // broken reply is not shown as an empty conversation. Json("[]") is a JSON text and not an
    // array, so it throws as well.
    for (const Json &reply : {Json::parse(R"({"sessions": []})"), Json::parse(R"({"messages": null})"),
                              Json::parse(R"({"messages": {}})"), Json("[]"), Json(nullptr)}) {
        EXPECT_THROW(chatMessagesFromReply(reply), RecordReadError) << reply.dump();
    }
}

// One row of the parameterized test: the text to read, the event it must equal and the exact
// printed form. The name also becomes part of the test's name.
struct EventCase {
    const char *name;
    const char *json;
    ChatStreamEvent expected;
    const char *printed;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const EventCase &c, std::ostream *os)
{
    *os << c.name;
}

// Has no body because the tests need no setup; it exists to give TEST_P its parameter type.
class ChatStreamEventRead : public ::testing::TestWithParam<EventCase> {};

// The text of an event read as each kind through both text readers: the same record or error.
template<std::size_t I = 0>
void expectKindsReadAlike(const Json &json)
{
    // Ends the recursion after the last kind. It must be if constexpr, since asking for a variant
    // alternative beyond the end would not compile. New kinds added to the variant are covered
    // without a change here.
    if constexpr (I < std::variant_size_v<ChatStreamEvent::Kind>) {
        (void)tryReadBoth<std::variant_alternative_t<I, ChatStreamEvent::Kind>>(json);
        // Goes on with the next kind. The results are ignored, because a text made for one kind
        // may fail as another; what matters is that tryReadBoth finds its readers in agreement.
        expectKindsReadAlike<I + 1>(json);
    }
}

TEST_P(ChatStreamEventRead, PicksTheKindByTypeAndPrintsIt)
{
    // Reads through fromJson, which picks the kind from "type". The call after it skips that
    // choice and tries the same object as each kind directly.
    const ChatStreamEvent event = ChatStreamEvent::fromJson(Json::parse(GetParam().json));
    expectKindsReadAlike(Json::parse(GetParam().json));
    EXPECT_EQ(event, GetParam().expected);
    // The expected event may have its argument keys in another order, as in the
    // toolApprovalRequired row, and must still have the same hash.
    EXPECT_EQ(hashRecord(event), hashRecord(GetParam().expected));
    EXPECT_EQ(toString(event), QString::fromUtf8(GetParam().printed));
}

using E = ChatStreamEvent;

// The rows also fix the loose spots of reading. A count of 5.0 reads as 5, a missing or null count
// as 0, and a missing confidence as 0.0. A whole confidence of 1 still prints as 1.0. Arguments
// print in the order received. The lambda at the end names the tests, so the row names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ChatStreamEventRead,
    ::testing::Values(
        EventCase{"messageSaved", R"({"type": "message_saved", "id": "m1"})",
                  E{E::MessageSaved{QStringLiteral("m1")}}, "ChatStreamEvent.messageSaved(id: m1)"},
        EventCase{"toolCallStart", R"({"type": "tool_call_start", "id": "c1", "name": "search"})",
                  E{E::ToolCallStart{QStringLiteral("c1"), QStringLiteral("search")}},
                  "ChatStreamEvent.toolCallStart(id: c1, name: search)"},
        EventCase{"toolApprovalRequired",
                  R"({"type": "tool_approval_required", "id": "c2", "name": "delete_task",
                      "arguments": {"task_id": "t1", "hard": false}})",
                  E{E::ToolApprovalRequired{QStringLiteral("c2"), QStringLiteral("delete_task"),
                                            JsonObject(Json::parse(
                                                R"({"hard": false, "task_id": "t1"})"))}},
                  "ChatStreamEvent.toolApprovalRequired(id: c2, name: delete_task, "
                  "arguments: {task_id: t1, hard: false})"},
        EventCase{"toolApprovalWithoutArguments",
                  R"({"type": "tool_approval_required", "id": "c2", "name": "x", "arguments": null})",
                  E{E::ToolApprovalRequired{QStringLiteral("c2"), QStringLiteral("x"), std::nullopt}},
                  "ChatStreamEvent.toolApprovalRequired(id: c2, name: x, arguments: null)"},
        EventCase{"toolCallResult",
                  R"({"type": "tool_call_result", "id": "c1", "result": {"count": 2}})",
                  E{E::ToolCallResult{QStringLiteral("c1"), JsonObject(Json::parse(R"({"count": 2})")),
                                      std::nullopt}},
                  "ChatStreamEvent.toolCallResult(id: c1, result: {count: 2}, error: null)"},
        EventCase{"toolCallError",
                  R"({"type": "tool_call_result", "id": "c1", "result": null, "error": "denied"})",
                  E{E::ToolCallResult{QStringLiteral("c1"), std::nullopt, QStringLiteral("denied")}},
                  "ChatStreamEvent.toolCallResult(id: c1, result: null, error: denied)"},
        EventCase{"toolLimitReached",
                  R"({"type": "tool_limit_reached", "rounds_used": 5, "max_rounds": 5.0})",
                  E{E::ToolLimitReached{5, 5}},
                  "ChatStreamEvent.toolLimitReached(roundsUsed: 5, maxRounds: 5)"},
        EventCase{"toolLimitWithoutCounts", R"({"type": "tool_limit_reached", "max_rounds": null})",
                  E{E::ToolLimitReached{0, 0}},
                  "ChatStreamEvent.toolLimitReached(roundsUsed: 0, maxRounds: 0)"},
        EventCase{"contentDelta", R"({"type": "content_delta", "content": "Hel"})",
                  E{E::ContentDelta{QStringLiteral("Hel")}},
                  "ChatStreamEvent.contentDelta(content: Hel)"},
        EventCase{"messageComplete", R"({"type": "message_complete", "id": "m9"})",
                  E{E::MessageComplete{QStringLiteral("m9")}},
                  "ChatStreamEvent.messageComplete(id: m9)"},
        EventCase{"error", R"({"type": "error", "message": "Rate limited"})",
                  E{E::Error{QStringLiteral("Rate limited")}},
                  "ChatStreamEvent.error(message: Rate limited)"},
        EventCase{"sessionInfo", R"({"type": "session_info", "session_id": "s7"})",
                  E{E::SessionInfo{QStringLiteral("s7")}},
                  "ChatStreamEvent.sessionInfo(sessionId: s7)"},
        EventCase{"personaDetected",
                  R"({"type": "persona_detected", "name": "Coach", "slug": "coach", "confidence": 0.5})",
                  E{E::PersonaDetected{QStringLiteral("Coach"), QStringLiteral("coach"), 0.5}},
                  "ChatStreamEvent.personaDetected(name: Coach, slug: coach, confidence: 0.5)"},
        EventCase{"personaWholeConfidencePrintsAsReal",
                  R"({"type": "persona_detected", "name": "C", "slug": "c", "confidence": 1})",
                  E{E::PersonaDetected{QStringLiteral("C"), QStringLiteral("c"), 1.0}},
                  "ChatStreamEvent.personaDetected(name: C, slug: c, confidence: 1.0)"},
        EventCase{"personaWithoutConfidence",
                  R"({"type": "persona_detected", "name": "C", "slug": "c"})",
                  E{E::PersonaDetected{QStringLiteral("C"), QStringLiteral("c"), 0.0}},
                  "ChatStreamEvent.personaDetected(name: C, slug: c, confidence: 0.0)"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ChatStreamEvent, ReadFailures)
{
    // Returns the error message of a failed read, or a marker when the text was read after all.
    // Just RecordReadError is caught, so another type of exception would escape and fail the test.
    const auto errorOf = [](const char *text) {
        // Comparing the kinds makes sense for objects alone, so a text such as ["message_saved"]
        // skips this step and goes straight to fromJson.
        if (const auto json = toolkit::json::tryParse(std::string_view(text)); json && json->is_object())
            expectKindsReadAlike(*json);
        try {
            (void)ChatStreamEvent::fromJson(Json::parse(text));
        } catch (const RecordReadError &e) {
            return e.message();
        }
        // The angle brackets keep this marker apart from the messages expected below.
        return QStringLiteral("<read>");
    };
    EXPECT_EQ(errorOf(R"({"type": "typing_indicator", "id": "x"})"),
              QStringLiteral("Unknown event type: typing_indicator"));
    EXPECT_EQ(errorOf(R"({"type": "Message_Saved", "id": "x"})"),
              QStringLiteral("Unknown event type: Message_Saved"))
        << "types compare exactly";
    // The rows cover a missing, null or mistyped type, a value that is not an object, and required
    // fields that are absent or wrong. Defaults do not hide wrong types: rounds_used may be
    // missing, but the text "5" fails.
    for (const char *text :
         {R"({"id": "x"})", R"({"type": null, "id": "x"})", R"({"type": 3, "id": "x"})",
          R"(["message_saved"])", R"({"type": "message_saved"})",
          R"({"type": "message_saved", "id": 4})", R"({"type": "tool_call_start", "id": "c"})",
          R"({"type": "tool_call_result", "id": "c", "result": [1]})",
          R"({"type": "tool_call_result", "id": "c", "error": {}})",
          R"({"type": "tool_approval_required", "id": "c", "name": "n", "arguments": "a=1"})",
          R"({"type": "tool_limit_reached", "rounds_used": "5"})",
          R"({"type": "persona_detected", "name": "C", "slug": "c", "confidence": "high"})",
          R"({"type": "content_delta", "content": null})"}) {
        // Checks just that the read failed and shows the text that did not. The wording of these
        // errors is left open, unlike the two messages above.
        EXPECT_NE(errorOf(text), QStringLiteral("<read>")) << text;
    }
}

TEST(ChatStreamEvent, KindsNeverEqualEachOther)
{
    // Both kinds carry the same id, so nothing but the kind separates them. The hash has to
    // include the kind as well as the fields.
    const ChatStreamEvent saved{E::MessageSaved{QStringLiteral("m1")}};
    const ChatStreamEvent complete{E::MessageComplete{QStringLiteral("m1")}};
    EXPECT_NE(saved, complete);
    EXPECT_NE(hashRecord(saved), hashRecord(complete));
    // Containers such as std::unordered_set use std::hash, so it is checked beside hashRecord.
    EXPECT_NE(std::hash<ChatStreamEvent>()(saved), std::hash<ChatStreamEvent>()(complete));
    EXPECT_EQ(saved, (ChatStreamEvent{E::MessageSaved{QStringLiteral("m1")}}));
    EXPECT_NE(saved, (ChatStreamEvent{E::MessageSaved{QStringLiteral("m2")}}));
}

// A level the client does not know reads as ask; anything but texts fails the read, and a list
// with one such entry fails as a whole.
TEST(ActionPermissionRecord, UnknownLevelsAskAndNonTextsFailTheList)
{
    struct Case {
        const char *json;
        std::optional<ActionPermissionLevel> level; // none: the read fails
    };
    // The unknown "sometimes" falls back to asking the user, so a new level from the server
    // neither allows nor denies by itself. A wrong type or a missing value is an error and does
    // not get that fallback.
    const Case cases[] = {
        {R"({"action_type": "create_task", "permission": "always_allow"})", ActionPermissionLevel::alwaysAllow},
        {R"({"action_type": "create_task", "permission": "always_deny"})", ActionPermissionLevel::alwaysDeny},
        {R"({"action_type": "create_task", "permission": "ask"})", ActionPermissionLevel::ask},
        {R"({"action_type": "create_task", "permission": "sometimes"})", ActionPermissionLevel::ask},
        {R"({"action_type": "create_task", "permission": 1})", std::nullopt},
        {R"({"action_type": "create_task", "permission": null})", std::nullopt},
        {R"({"action_type": "create_task"})", std::nullopt},
        {R"({"action_type": 7, "permission": "ask"})", std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<ActionPermission> read = tryReadBoth<ActionPermission>(Json::parse(c.json));
        // The two must agree on success or failure. After this check a successful read implies
        // that the row has a level, so dereferencing it below is valid.
        ASSERT_EQ(read.has_value(), c.level.has_value()) << c.json;
        if (read)
            EXPECT_EQ(read->permission, *c.level) << c.json;
    }
    // Writing goes the other way, from the enum to the server's snake_case text.
    EXPECT_EQ(toJson(ActionPermission{QStringLiteral("delete_note"), ActionPermissionLevel::alwaysDeny}),
              Json::parse(R"({"action_type": "delete_note", "permission": "always_deny"})"));
    EXPECT_EQ(decodeList<ActionPermission>(R"([{"action_type": "a", "permission": "ask"}])").size(), 1);
    // The first entry is good and the second has a boolean permission. The whole call throws and
    // does not return one entry, in contrast to the message list above, because a dropped
    // permission could go unnoticed.
    EXPECT_THROW((void)decodeList<ActionPermission>(
                     R"([{"action_type": "a", "permission": "ask"}, {"action_type": "b", "permission": false}])"),
                 RecordReadError);
}

} // namespace
