// The chat repository against a real server: the reply stream's framing and events through the
// script route (two events in a chunk, one over three chunks splitting a character, a last
// block without a blank line, comments, "data:" with and without a space, two data lines,
// unknown and non-object blocks logged without their data, CRLF), a failing status as one error
// event, a cancel as none, the offline send that ends at once, the lazy POST with its headers,
// and the session and message calls with their cache.
#include "tests/app/features/assistant/chat_test_support.h"

#include "toolkit/log/log.h"

namespace {

using namespace chat_test;
using assistant::ChatRepository;

// Each test drives a ChatRepository taken from the window against a real server and judges the
// ChatStreamEvents or exceptions that come out. Stream tests first tell the server what to answer,
// through script() or refuse(), then read the reply to its end with eventsOf(), or with
// batchesOf() where the grouping matters. Because script() sets the next reply, it has to run
// before the send it is meant for. The other tests compare what the client returns with what the
// server itself holds, read past the client.
class ChatRepositoryOnServer : public ChatOnServer {};

TEST_F(ChatRepositoryOnServer, TheStreamReadsEventsWhereverItsBytesAreCut)
{
    const char *cafe = "data: {\"type\":\"content_delta\",\"content\":\"caf\xc3\xa9 \xe2\x98\x95\"}\n\n";
    const QByteArray whole(cafe);
    // The cup is three bytes long. The case below cuts at cup + 1, so the second chunk ends with
    // its first byte and the third starts with the other two; decoding each chunk by itself would
    // spoil the character.
    const qsizetype cup = whole.indexOf("\xe2\x98\x95");
    struct Case {
        const char *name;
        QList<QByteArray> frames;
        QList<ChatStreamEvent> events;
        // Counts the reads that gave events, not the chunks sent. A chunk that completes no event
        // adds no batch, and a block ended only by the close of the stream comes in a batch of its
        // own: "A" with its blank line, then "B" without one, makes 2.
        qsizetype batches;
    };
    // The two data lines are joined by a line break, which JSON allows between tokens, so they
    // parse as one object. In the last case the absent counts read as 0 and the whole number 1 is
    // accepted as the confidence 1.0.
    const QList<Case> cases = {
        {"two events in one chunk", {deltaFrame("A") + deltaFrame("B")}, {delta("A"), delta("B")}, 1},
        {"one event over three chunks, a character split",
         {whole.left(10), whole.mid(10, cup + 1 - 10), whole.mid(cup + 1)},
         {delta("caf\xc3\xa9 \xe2\x98\x95")},
         1},
        {"a last block without a blank line", {deltaFrame("A") + "data: {\"type\":\"content_delta\",\"content\":\"B\"}"},
         {delta("A"), delta("B")}, 2},
        {"comments only give nothing", {": ping\n\n", ":\n\n", deltaFrame("A")}, {delta("A")}, 1},
        {"data: with and without a space",
         {"data:{\"type\":\"content_delta\",\"content\":\"A\"}\n\n", deltaFrame("B")}, {delta("A"), delta("B")}, 2},
        {"two data lines are one text", {"data: {\"type\":\"content_delta\",\ndata: \"content\":\"AB\"}\n\n"},
         {delta("AB")}, 1},
        {"CRLF and lone CR end lines",
         {"data: {\"type\":\"content_delta\",\"content\":\"A\"}\r\n\r\n"
          "data: {\"type\":\"content_delta\",\"content\":\"B\"}\r\r"},
         {delta("A"), delta("B")}, 1},
        {"counts and confidence when absent or whole",
         {chat_test::frame(Json{{"type", "tool_limit_reached"}}),
          chat_test::frame(Json{{"type", "persona_detected"}, {"name", "Coach"}, {"slug", "coach"}, {"confidence", 1}})},
         {ChatStreamEvent{ChatStreamEvent::ToolLimitReached{0, 0}},
          ChatStreamEvent{ChatStreamEvent::PersonaDetected{QStringLiteral("Coach"), QStringLiteral("coach"), 1.0}}},
         2},
    };
    for (const Case &c : cases) {
        const QString session = newSession();
        script(c.frames);
        // A null token means this send cannot be cancelled; the loop inside batchesOf ends when
        // the server closes the reply, which it does at once because script() leaves hangSeconds
        // at 0.
        const auto batches = batchesOf(assistant::sendChatMessage(*chat(), session, QStringLiteral("hi"), nullptr));
        QList<ChatStreamEvent> all;
        for (const auto &batch : batches)
            all += batch;
        EXPECT_EQ(describe(all), describe(c.events)) << c.name;
        EXPECT_EQ(batches.size(), c.batches) << c.name << ": each event once, after the chunk that ends it";
    }
}

TEST_F(ChatRepositoryOnServer, AnUnreadableEventIsLoggedByItsTypeAndLengthAndSkipped)
{
    // The capture has to exist before the stream is read, since the parse errors are logged during
    // the read.
    toolkit::log::Capture log;
    const QString session = newSession();
    // Five unreadable blocks come before one good one, so the test also shows that a bad block
    // does not end the stream. Three of them carry "my diary" as bait for the log check below.
    script({chat_test::frame(Json{{"type", "nope"}, {"secret", "my diary"}}), "data: [1, 2]\n\n",
            chat_test::frame(Json{{"type", "content_delta"}, {"content", 7}, {"note", "my diary"}}), "data: not json at all\n\n",
            chat_test::frame(Json{{"content", "my diary"}}), deltaFrame("A")});
    EXPECT_EQ(describe(eventsOf(assistant::sendChatMessage(*chat(), session, QStringLiteral("hi"), nullptr))),
              describe({delta("A")}));
    EXPECT_TRUE(log.contains(QStringLiteral("[ChatRepository] SSE parse error: Unknown event type: nope (")));
    // "[1, 2]" is valid JSON of 6 characters but no object, while "not json at all" is 15
    // characters that do not parse; each gets its own wording. The patterns that stop at the
    // bracket leave the length open.
    EXPECT_TRUE(log.contains(QStringLiteral("[ChatRepository] SSE parse error: not an object (6 characters)")));
    EXPECT_TRUE(log.contains(QStringLiteral("[ChatRepository] SSE parse error: unreadable content_delta event (")));
    EXPECT_TRUE(log.contains(QStringLiteral("[ChatRepository] SSE parse error: not JSON (15 characters)")));
    EXPECT_TRUE(log.contains(QStringLiteral("[ChatRepository] SSE parse error: no type (")));
    EXPECT_FALSE(log.contains(QStringLiteral("diary"))) << "the data never reaches the log";
    EXPECT_FALSE(log.contains(QStringLiteral("not json at all")));
}

TEST_F(ChatRepositoryOnServer, AFailureIsOneErrorEventAndACancelNone)
{
    const QString session = newSession();
    // The refusal replaces the whole reply, so there is no event stream to parse: the message of
    // the JSON body becomes the text of the single error event, and nothing is thrown to the
    // reader.
    refuse("POST", "/chat/sessions/" + session + "/messages", 500, Json{{"message", "The model is resting."}});
    EXPECT_EQ(describe(eventsOf(assistant::sendChatMessage(*chat(), session, QStringLiteral("hi"), nullptr))),
              describe({ChatStreamEvent{ChatStreamEvent::Error{QStringLiteral("The model is resting.")}}}));

    // The 30 s hang keeps the connection open after "A". Without it the stream would end by itself
    // and the cancel would prove nothing.
    script({deltaFrame("A")}, 0, 30);
    auto token = std::make_shared<api::CancelToken>();
    auto events = assistant::sendChatMessage(*chat(), session, QStringLiteral("hi"), token);
    EXPECT_EQ(describe(runTask(events->next()).value_or(QList<ChatStreamEvent>{})), describe({delta("A")}));
    bool ended = false;
    std::optional<QList<ChatStreamEvent>> after;
    // The coroutine reaches its captures through this lambda object, so the lambda, `after` and
    // `ended` must all live until the read has finished. That is why it is a named local and not
    // called in place.
    auto read = [&]() -> QCoro::Task<> {
        after = co_await events->next();
        ended = true;
    };
    // The task starts running when called and stops at the co_await; keeping it in a variable
    // leaves the read pending while the test goes on to cancel.
    auto reading = read();
    testing_support::processEvents();
    EXPECT_FALSE(ended) << "the server holds the stream open";
    token->cancel(QStringLiteral("The reply was stopped"));
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_FALSE(after) << "no event, the stream just ends";
    // Reading past the end is allowed and gives the empty result again instead of waiting.
    EXPECT_FALSE(runTask(events->next()));
}

TEST_F(ChatRepositoryOnServer, OfflineASendEndsAtOnceAndNothingIsQueued)
{
    const QString session = newSession();
    goOffline();
    EXPECT_EQ(describe(eventsOf(assistant::sendChatMessage(*chat(), session, QStringLiteral("hi"), nullptr))),
              describe({ChatStreamEvent{
                  ChatStreamEvent::Error{QStringLiteral("Could not reach the server. Check your connection.")}}}));
    // An empty queue rules out a later replay, and the server's own list, read once online again,
    // shows that the message did not arrive by another way either.
    EXPECT_TRUE(m_queue->operations().isEmpty());
    goOnline();
    EXPECT_EQ(serverMessages(session), Json::array()) << "nothing was sent";
}

TEST_F(ChatRepositoryOnServer, TheRequestGoesOutOnTheFirstReadWithItsHeaders)
{
    // A fresh id gives this test a hit counter of its own, so the 0 and 1 below cannot be
    // disturbed by other requests to the route.
    const QString key = newId();
    auto events = chat()->sendMessageStream(QStringLiteral("/_test/respond?key=") + key, Json::object(), nullptr);
    // Gives a request that was started too early the chance to leave; without this turn of the
    // event loop the count of 0 would say little.
    testing_support::processEvents();
    EXPECT_EQ(send("GET", "/_test/hits?key=" + key)["hits"], 0) << "not before it is read";
    (void)eventsOf(events);
    const Json hits = send("GET", "/_test/hits?key=" + key);
    EXPECT_EQ(hits["hits"], 1);
    EXPECT_EQ(hits["accepts"], Json::array({"text/event-stream"}));
}

TEST_F(ChatRepositoryOnServer, MessagesReadStrictlyAndSessionsKeepTheCache)
{
    const QString session = newSession();
    (void)eventsOf(assistant::sendChatMessage(*chat(), session, QStringLiteral("hello"), nullptr));
    const QList<assistant::ChatMessage> messages = runTask(chat()->getMessages(session));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].content, QStringLiteral("hello"));
    EXPECT_EQ(messages[1].role, models::ChatRole::assistant);

    // Takes the server's real list and spoils a single role, so that the unknown role is the one
    // thing that can make the reply unreadable.
    Json served = serverMessages(session);
    served[1]["role"] = "narrator";
    // Despite its name the helper serves any canned reply. Status 200 matters here: the error must
    // come from reading the body, not from the status.
    refuse("GET", "/chat/sessions/" + session + "/messages", 200, Json{{"messages", served}});
    try {
        (void)runTask(chat()->getMessages(session));
        ADD_FAILURE() << "one unreadable message fails them all";
    } catch (const api::ApiRequestError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("The server response could not be read."));
        EXPECT_TRUE(error.isUnreadable());
    }
    // A body without "messages" must not pass for an empty conversation, even though it holds an
    // empty list under another key.
    refuse("GET", "/chat/sessions/" + session + "/messages", 200, Json{{"items", Json::array()}});
    EXPECT_THROW((void)runTask(chat()->getMessages(session)), api::ApiRequestError) << "a reply without the list";

    const assistant::ChatSession made = runTask(chat()->createSession());
    auto cache = window().read(storage::entityCacheProvider);
    EXPECT_TRUE(runTask(cache->readEntity(QStringLiteral("chat_session"), made.id))) << "cached before it is returned";
    runTask(chat()->deleteSession(made.id));
    EXPECT_FALSE(runTask(cache->readEntity(QStringLiteral("chat_session"), made.id)));
    // The 404 is passed on to the caller; a session that is already gone does not count as a
    // successful delete.
    try {
        runTask(chat()->deleteSession(made.id));
        ADD_FAILURE() << "a second delete is refused";
    } catch (const api::ApiRequestError &error) {
        EXPECT_EQ(error.statusCode(), 404);
    }
}

TEST_F(ChatRepositoryOnServer, BodiesCarryMentionsOnlyWhenThereAreAny)
{
    EXPECT_EQ(assistant::chatMessageBody(QStringLiteral("hi"), {}), Json::parse(R"({"content": "hi"})"));
    // The spans count the "@" and end one past the last character: "@Ada" covers 0 to 4, and "@Buy
    // milk", nine characters from 5, ends at 14. The positions stay out of the body, which carries
    // just type, id and name.
    mention_text::MentionSpan ada{QStringLiteral("p1"), QStringLiteral("person"), QStringLiteral("Ada"), 0, 4};
    mention_text::MentionSpan milk{QStringLiteral("t1"), QStringLiteral("task"), QStringLiteral("Buy milk"), 5, 14};
    EXPECT_EQ(assistant::chatMessageBody(QStringLiteral("@Ada @Buy milk"), {ada, milk}),
              Json::parse(R"({"content": "@Ada @Buy milk", "mentions": [
                  {"entity_type": "person", "entity_id": "p1", "display_name": "Ada"},
                  {"entity_type": "task", "entity_id": "t1", "display_name": "Buy milk"}]})"));
    // An answer to a call that nothing waits for is the server's 404.
    const QString session = newSession();
    try {
        runTask(chat()->respondToToolApproval(session, QStringLiteral("call_x"), true, std::nullopt));
        ADD_FAILURE() << "nothing waits";
    } catch (const api::ApiRequestError &error) {
        EXPECT_EQ(error.statusCode(), 404);
    }
}

} // namespace
