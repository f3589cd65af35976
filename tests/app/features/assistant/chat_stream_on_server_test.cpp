// The chat stream notifier against a real server, on a fake clock: one reply at a time, the
// temporary message and its server id, a result without a start, a successful result that
// refreshes its lists one job at a time, stop before and after text and the saved reply that
// takes the live one's place, 180 s of silence, a stream that ends early, two quick answers to
// one approval and the 404 rule, the offline send, a continue's "message_saved", and a sign-out
// in the middle of a reply (run under the address sanitizer too) that leaves nothing behind.
#include "tests/app/features/assistant/chat_test_support.h"

#include "app/features/assistant/state/assistant_units.h"
#include "app/features/auth/state/user_data_reset.h"
#include "app/features/tasks/tasks_module.h"
#include "tests/app/core/api/api_test_support.h"

namespace {

using namespace chat_test;
using assistant::ChatMessage;
using assistant::ChatStreamNotifier;
using models::ChatRole;

// Each test starts a reply with the notifier from stream() and then watches two places:
// streamState(), which holds the live text, error, stop and approval, and held(), the message list
// of m_session. Network traffic runs in real time and is awaited with waitUntil(), while the
// notifier's own waits run on the fake clock that finish() moves forward. Replies that must still
// be open when the test acts are scripted with a hang, so they have to be stopped, timed out or
// reset before their send task can be finished. SetUp also starts the sync service, which the
// refreshes after tool results need.
class ChatStreamOnServer : public ChatOnServer {
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the one of the base class, so the base's has to be called by
        // hand or the assistant module would not be registered.
        ChatOnServer::SetUpTestSuite();
        tasks::registerModule();
    }

    void SetUp() override
    {
        ChatOnServer::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the lines below would go on with a window or server that may not be there.
        if (HasFatalFailure())
            return;
        m_session = newSession();
        // The callback has nothing to do; the subscription itself is what is wanted, and it lasts
        // until TearDown cancels it or a test listens to another session.
        m_messages = window().listen(assistant::chatMessagesProvider(m_session), [](const auto *, const auto &) {});
        // The lists a result names refresh through the sync service, which runs while signed in.
        m_sync = window().read(core::sync::syncServiceProvider);
        m_sync->start(nullptr, &window());
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after SetUp failed, when m_sync may still be null. The
        // service is halted before the base tears down the window it was started with.
        if (m_sync)
            m_sync->halt();
        m_messages.cancel();
        ChatOnServer::TearDown();
    }

    // Gives an empty list both when there are no messages and when the provider has no value yet,
    // so an empty result alone does not prove that the list was loaded.
    QList<ChatMessage> held()
    {
        const auto value = window().read(assistant::chatMessagesProvider(m_session));
        return value.valueOrNull() ? *value.valueOrNull() : QList<ChatMessage>();
    }
    QString content() { return streamState().content.toString(); }
    // Runs the task to its end while moving the fake clock, for work that sits in timed waits such
    // as the rounds after a stop or the silence limit. The plain runTask is used where no such
    // time has to pass.
    void finish(QCoro::Task<> task) { api_test::runAdvancing(m_time, std::move(task)); }
    // Reads m_session at the moment of the call, so a test that changes session must do so before
    // it builds its script.
    Json sessionInfo() { return Json{{"type", "session_info"}, {"session_id", text(m_session)}}; }
    static Json saved(const char *id) { return Json{{"type", "message_saved"}, {"id", id}}; }
    static Json complete(const char *id) { return Json{{"type", "message_complete"}, {"id", id}}; }

    // The reply's connection is open: the server saved the message and said so.
    bool opened(const char *savedId)
    {
        return waitUntil([&] { return !held().isEmpty() && held().back().id == QLatin1String(savedId); });
    }

    // The session that held(), sessionInfo() and the sends use. A test that replaces it must also
    // listen to the new session's messages, as m_messages still belongs to the old one.
    QString m_session;
    ts::Subscription m_messages;
    std::shared_ptr<core::sync::SyncService> m_sync;
};

TEST_F(ChatStreamOnServer, OneReplyAtATimeAndTheUserMessageTakesItsServerId)
{
    // The 20 s hang keeps the first reply unfinished after "lo", so the second send below meets a
    // notifier that is busy.
    script({chat_test::frame(sessionInfo()), chat_test::frame(saved("m-user")), deltaFrame("Hel"), deltaFrame("lo")}, 30, 20);
    QCoro::Task<> first = stream().sendMessage(m_session, QStringLiteral("first"));
    // Checked before any turn of the event loop: the flag is set within the call itself, which is
    // what lets a second send see it right away.
    ASSERT_TRUE(streamState().isStreaming) << "at once";
    EXPECT_EQ(streamState().sessionId, m_session);
    ASSERT_TRUE(waitUntil([&] { return content() == QStringLiteral("Hello"); }));
    // One entry means two things: the server id replaced the temporary one instead of adding a
    // message, and the growing reply lives in the stream state, not yet in the list.
    ASSERT_EQ(held().size(), 1);
    EXPECT_EQ(held()[0].id, QStringLiteral("m-user"));
    EXPECT_EQ(held()[0].content, QStringLiteral("first"));
    EXPECT_EQ(held()[0].role, ChatRole::user);

    const QString posts = QStringLiteral("POST /chat/sessions/") + m_session + QStringLiteral("/messages");
    // served() counts answered requests in the server's log since it started, so checks compare
    // with a count taken beforehand.
    const int sent = served(posts);
    // The refused send finishes without the clock moving, while the first is still streaming.
    runTask(stream().sendMessage(m_session, QStringLiteral("second")));
    testing_support::processEvents();
    EXPECT_EQ(held().size(), 1) << "no temporary message";
    EXPECT_EQ(served(posts), sent) << "no request";
    EXPECT_EQ(content(), QStringLiteral("Hello"));
    // Stop comes first, since the first send would otherwise wait on a reply that the server holds
    // open.
    finish(stream().stop());
    finish(std::move(first));
}

TEST_F(ChatStreamOnServer, AResultWithoutAStartGetsAnEntryAndASuccessRefreshesItsLists)
{
    const Json task = send("POST", "/tasks", Json{{"id", text(newId())}, {"title", "Made by the assistant"}});
    const Json result{{"success", true}, {"result_type", "task_created"}, {"task", task}};
    // The result for "c1" has no tool_call_start before it, so its name can only come from the
    // approval. "c2" is the opposite: it starts and gets no result, and must not appear in the
    // saved reply.
    script({chat_test::frame(sessionInfo()),
            chat_test::frame(Json{{"type", "tool_approval_required"}, {"id", "c1"}, {"name", "create_task"},
                       {"arguments", Json{{"title", "Made by the assistant"}}}}),
            chat_test::frame(Json{{"type", "tool_call_result"}, {"id", "c1"}, {"result", result}}),
            chat_test::frame(Json{{"type", "tool_call_start"}, {"id", "c2"}, {"name", "get_tasks"}}), deltaFrame("Done."),
            chat_test::frame(complete("m-reply"))});
    const int taskReads = served(QStringLiteral("GET /tasks"));
    finish(stream().sendMessage(m_session, QStringLiteral("add it")));
    // Equality with a fresh state covers every compared field at once: text, error, approval and
    // stop are all back to their defaults, and only the session id stays.
    EXPECT_EQ(streamState(), ([&] {
                  ChatStreamState idle;
                  idle.sessionId = m_session;
                  return idle;
              }()))
        << "idle once complete";
    ASSERT_EQ(held().size(), 2);
    const ChatMessage reply = held()[1];
    EXPECT_EQ(reply.id, QStringLiteral("m-reply"));
    EXPECT_EQ(reply.role, ChatRole::assistant);
    EXPECT_EQ(reply.content, QStringLiteral("Done."));
    ASSERT_TRUE(reply.toolCalls);
    EXPECT_EQ(reply.toolCalls->json(), Json::parse(std::string(R"({"c1": {"name": "create_task", "result": )")
                                                   + result.dump() + R"(, "error": null}})"))
        << "named after the approval, and the call that never ended left out";
    // The refresh is not part of the awaited send, so its request may reach the server later and
    // has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return served(QStringLiteral("GET /tasks")) > taskReads; }))
        << "task_created refreshes the tasks";
    // Lets the last refresh finish, so that none is still running when TearDown halts the sync
    // service.
    EXPECT_TRUE(waitUntil([&] { return window().notifier(assistant::chatResultInvalidatorProvider).pendingJobs() == 0; }));
}

TEST_F(ChatStreamOnServer, RefreshesAfterResultsRunOneAtATime)
{
    auto &invalidator = window().notifier(assistant::chatResultInvalidatorProvider);
    // A result type without lists to refresh, or no type at all, must complete by itself, without
    // a request.
    runTask(invalidator.invalidate(QStringLiteral("task_list"))) /* no lists: at once */;
    runTask(invalidator.invalidate(std::nullopt));
    // Holding the read on the server freezes the first job halfway, which makes the order of the
    // two jobs visible.
    hold("tasks", "GET", QStringLiteral("/tasks"));
    const int before = served(QStringLiteral("GET /tasks"));
    QCoro::Task<> first = invalidator.invalidate(QStringLiteral("task_created"));
    QCoro::Task<> second = invalidator.invalidate(QStringLiteral("task_created"));
    ASSERT_TRUE(waitUntil([&] { return caught("tasks"); }));
    testing_support::processEvents();
    // A held request is not yet logged as answered, so the count has not moved although the server
    // has caught one.
    EXPECT_EQ(served(QStringLiteral("GET /tasks")), before) << "the held read has not answered yet";
    // The running job counts as pending along with the waiting one, hence 2 and not 1.
    EXPECT_EQ(invalidator.pendingJobs(), 2) << "the second waits for the first";
    release("tasks");
    runTask(std::move(first));
    runTask(std::move(second));
    // At least two more reads, one for each job; had the second been merged into the first, there
    // would be one. Further reads by others are allowed.
    EXPECT_GE(served(QStringLiteral("GET /tasks")), before + 2) << "then the second ran";
}

TEST_F(ChatStreamOnServer, StopBeforeTextLeavesNothingAndStopAfterKeepsTheText)
{
    // The script saves the user's message but sends no text, then hangs: the stop falls in the gap
    // before the first word.
    script({chat_test::frame(sessionInfo()), chat_test::frame(saved("m-user"))}, 30, 20);
    QCoro::Task<> quiet = stream().sendMessage(m_session, QStringLiteral("hi"));
    ASSERT_TRUE(waitUntil([&] { return !held().isEmpty() && held()[0].id == QStringLiteral("m-user"); }));
    // After a stop the notifier looks for the server's saved reply in timed rounds, so the clock
    // has to move for stop() to return. A scripted reply is not saved, and the rounds end without
    // one.
    finish(stream().stop());
    finish(std::move(quiet));
    EXPECT_FALSE(streamState().isStreaming);
    EXPECT_TRUE(streamState().stopped) << "no saved reply came in two rounds";
    EXPECT_TRUE(streamState().content.isEmpty());
    EXPECT_FALSE(streamState().error);

    // The first reply's server side waits out its script: the next goes to another session.
    m_session = newSession();
    m_messages = window().listen(assistant::chatMessagesProvider(m_session), [](const auto *, const auto &) {});
    script({chat_test::frame(sessionInfo()), chat_test::frame(saved("m-user-2")), deltaFrame("Partial"), deltaFrame(" text")}, 30, 20);
    QCoro::Task<> talking = stream().sendMessage(m_session, QStringLiteral("again"));
    // Checked straight after the call, before any event is handled, so the old stop is cleared by
    // the send and not by the first frame.
    EXPECT_FALSE(streamState().stopped) << "a new reply clears the stop";
    ASSERT_TRUE(waitUntil([&] { return content() == QStringLiteral("Partial text"); }));
    // The task is kept and not yet finished, to look at the state in between: the stop shows at
    // once and the text already received stays, before the search for a saved reply is over.
    QCoro::Task<> stopping = stream().stop();
    EXPECT_TRUE(streamState().stopped);
    EXPECT_EQ(content(), QStringLiteral("Partial text"));
    finish(std::move(stopping));
    finish(std::move(talking));
    EXPECT_TRUE(streamState().stopped);
    EXPECT_FALSE(streamState().error) << "a stop is no failure";
}

// Uses the server's own reply instead of a script, since the test needs one that the server really
// saves, and slows it down enough to be stopped halfway.
class ChatStreamPacedOnServer : public ChatStreamOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        // Starts from the base options and adds to them, so the test routes and the request log
        // that the helpers rely on stay switched on.
        testing_support::TestServer::Options options = ChatStreamOnServer::serverOptions();
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_CHAT_TOKEN_MS"), QStringLiteral("150"));
        return options;
    }
};

TEST_F(ChatStreamPacedOnServer, AfterAStopTheServersSavedReplyTakesTheLiveOnesPlace)
{
    QCoro::Task<> talking = stream().sendMessage(m_session, QStringLiteral("hello"));
    // Some text must have arrived before the stop, so that there is a live reply for the saved one
    // to replace.
    ASSERT_TRUE(waitUntil([&] { return content().size() > 10; }));
    QCoro::Task<> stopping = stream().stop();
    EXPECT_TRUE(streamState().stopped);
    // The server notices the hang-up at its next word and keeps what it sent.
    ASSERT_TRUE(waitUntil([&] { return serverMessages(m_session).size() == 2; }, std::chrono::seconds(5)));
    finish(std::move(stopping));
    finish(std::move(talking));
    // Unlike a stop without a saved reply, this one ends with the flag cleared: the reply is now
    // an ordinary message in the list, and keeping the live text too would show it twice.
    EXPECT_FALSE(streamState().stopped);
    EXPECT_TRUE(streamState().content.isEmpty()) << "the live reply gave way";
    ASSERT_EQ(held().size(), 2);
    EXPECT_EQ(held()[1].role, ChatRole::assistant);
    EXPECT_TRUE(held()[1].content.startsWith(QStringLiteral("I can create"))) << held()[1].content.toStdString();
}

TEST_F(ChatStreamOnServer, SilenceFor180SecondsEndsTheReply)
{
    // Comments keep the connection, not the reply, alive.
    script({chat_test::frame(sessionInfo()), chat_test::frame(saved("m-user")), ": ping\n\n", ": ping\n\n"}, 30, 60);
    QCoro::Task<> waiting = stream().sendMessage(m_session, QStringLiteral("hi"));
    ASSERT_TRUE(opened("m-user"));
    // The condition is never true, so this simply handles events for 150 ms of real time. The
    // pings follow 30 ms apart and have time to arrive before the fake clock moves.
    testing_support::waitUntil([] { return false; }, std::chrono::milliseconds(150));
    // One second short of the limit the reply must still be running; finish() below then moves the
    // clock over the remaining second.
    m_time.advance(std::chrono::seconds(179));
    testing_support::processEvents();
    EXPECT_TRUE(streamState().isStreaming);
    finish(std::move(waiting));
    EXPECT_FALSE(streamState().isStreaming);
    EXPECT_EQ(streamState().error, assistant::kReplyTimedOut);
}

TEST_F(ChatStreamOnServer, AStreamThatEndsEarlyKeepsItsTextAndSaysSo)
{
    // There is no hang and no message_complete, so the server closes the connection while the
    // reply is still open from the notifier's point of view.
    script({chat_test::frame(sessionInfo()), deltaFrame("Half an ans"), deltaFrame("wer")});
    finish(stream().sendMessage(m_session, QStringLiteral("hi")));
    EXPECT_FALSE(streamState().isStreaming);
    // The text stays in the stream state next to the error, so the user can still read what came.
    EXPECT_EQ(content(), QStringLiteral("Half an answer"));
    EXPECT_EQ(streamState().error, assistant::kReplyCutOff);
    stream().clearError();
    EXPECT_FALSE(streamState().error);

    // An error event's words win over the lost connection.
    script({chat_test::frame(sessionInfo()), chat_test::frame(Json{{"type", "error"}, {"message", "The model is resting."}})});
    finish(stream().sendMessage(m_session, QStringLiteral("hi")));
    EXPECT_EQ(streamState().error, QStringLiteral("The model is resting."));
    EXPECT_TRUE(streamState().content.isEmpty()) << "a new reply starts empty";
}

TEST_F(ChatStreamOnServer, TwoQuickAnswersSendOneAndA404KeepsThePromptAnswered)
{
    script({chat_test::frame(sessionInfo()), chat_test::frame(Json{{"type", "tool_approval_required"}, {"id", "c1"}, {"name", "delete_task"}})},
           30, 20);
    QCoro::Task<> waiting = stream().sendMessage(m_session, QStringLiteral("delete it"));
    ASSERT_TRUE(waitUntil([&] { return streamState().pendingApproval.has_value(); }));
    EXPECT_FALSE(streamState().pendingApproval->responding);
    const QString answers = QStringLiteral("POST /chat/sessions/") + m_session + QStringLiteral("/tool-approvals/c1");
    // Both calls are made before either is awaited. The first marks the approval as responding
    // within the call, and the second finds the mark and sends nothing.
    QCoro::Task<> first = stream().respondToApproval(QStringLiteral("c1"), true);
    QCoro::Task<> second = stream().respondToApproval(QStringLiteral("c1"), true);
    EXPECT_TRUE(streamState().pendingApproval->responding);
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(served(answers), 1) << "one answer";
    ASSERT_TRUE(streamState().pendingApproval);
    // The approval was only scripted, so no tool call waits for it on the server and the answer is
    // a 404. Answering again could not help, which is why the prompt stays marked as answered.
    EXPECT_TRUE(streamState().pendingApproval->responding) << "the server waits no more (404)";

    // Any other failure makes it answerable again.
    finish(stream().stop());
    finish(std::move(waiting));
    m_session = newSession();
    m_messages = window().listen(assistant::chatMessagesProvider(m_session), [](const auto *, const auto &) {});
    script({chat_test::frame(sessionInfo()), chat_test::frame(Json{{"type", "tool_approval_required"}, {"id", "c2"}, {"name", "delete_task"}})},
           30, 20);
    QCoro::Task<> again = stream().sendMessage(m_session, QStringLiteral("delete it"));
    ASSERT_TRUE(waitUntil([&] { return streamState().pendingApproval.has_value(); }));
    // Replaces the 404 that the server would give here too, so the status is the only thing that
    // decides whether the prompt can be answered again.
    refuse("POST", "/chat/sessions/" + m_session + "/tool-approvals/c2", 500, Json{{"message", "Busy"}});
    runTask(stream().respondToApproval(QStringLiteral("c2"), false, models::ActionPermissionLevel::alwaysDeny));
    ASSERT_TRUE(streamState().pendingApproval);
    EXPECT_FALSE(streamState().pendingApproval->responding);
    finish(stream().stop());
    finish(std::move(again));
}

TEST_F(ChatStreamOnServer, OfflineASendEndsAtOnceWithTheConnectionText)
{
    goOffline();
    finish(stream().sendMessage(m_session, QStringLiteral("hi")));
    EXPECT_FALSE(streamState().isStreaming);
    EXPECT_EQ(streamState().error, QStringLiteral("Could not reach the server. Check your connection."));
    EXPECT_TRUE(m_queue->operations().isEmpty()) << "nothing queued";
    // No server id ever arrived to replace the temporary one, yet the failed send does not take
    // the user's message off the list.
    ASSERT_EQ(held().size(), 1) << "the message stays, under its temporary id";
    EXPECT_TRUE(held()[0].id.startsWith(QStringLiteral("temp_user_")));
}

TEST_F(ChatStreamOnServer, AContinueShowsNoMessageOfItsOwn)
{
    // The id in message_saved belongs to no message shown here, as a continue adds no user
    // message; the event must neither create an entry nor rename one.
    script({chat_test::frame(sessionInfo()), chat_test::frame(saved("m-other")), deltaFrame("More."), chat_test::frame(complete("m-more"))});
    finish(stream().continueReply(m_session));
    ASSERT_EQ(held().size(), 1) << "only the reply";
    EXPECT_EQ(held()[0].id, QStringLiteral("m-more"));
    // Without an error text the sentence falls back to "unknown error" instead of leaving the
    // quotes empty.
    EXPECT_EQ(ChatStreamNotifier::retryText(QStringLiteral("get_tasks"), std::nullopt),
              QStringLiteral("The \"get_tasks\" tool call just failed with: \"unknown error\". Please analyze what "
                             "went wrong and try again with corrected arguments."));
}

TEST_F(ChatStreamOnServer, SignOutInTheMiddleOfAReplyLeavesNothingBehind)
{
    // These two units are filled by hand so that the reset has something to clear besides the
    // reply.
    window().notifier(assistant::aiPanelSessionIdProvider).set(m_session);
    window().notifier(assistant::chatInputDraftProvider).set({QStringLiteral("half typed"), {}});
    // Frames 400 ms apart leave a wide gap after "Before", in which the sign-out happens with two
    // frames still on their way.
    script({chat_test::frame(sessionInfo()), chat_test::frame(saved("m-user")), deltaFrame("Before"), deltaFrame(" after"),
            chat_test::frame(complete("m-reply"))},
           400, 5);
    QCoro::Task<> talking = stream().sendMessage(m_session, QStringLiteral("hi"));
    ASSERT_TRUE(waitUntil([&] { return content() == QStringLiteral("Before"); }));
    // The reset hits a send whose coroutine is suspended in the middle of its stream. When that
    // coroutine goes on, it must not write into the state that was just cleared.
    auth::resetUserDataUnits(window(), *m_prefs);
    window().flush();
    // The two remaining frames need about 800 ms, so after 1200 ms of real time both would have
    // arrived if anyone were still listening.
    testing_support::waitUntil([] { return false; }, std::chrono::milliseconds(1200));
    finish(std::move(talking));
    // Compared with a state built from nothing, so even the session id must be gone, whereas a
    // reply that completes normally keeps it.
    EXPECT_EQ(streamState(), ChatStreamState{}) << "nothing of the reply came after";
    EXPECT_EQ(held().size(), 1) << "no reply was written";
    EXPECT_FALSE(window().read(assistant::aiPanelSessionIdProvider));
    EXPECT_TRUE(window().read(assistant::chatInputDraftProvider).isEmpty());
}

} // namespace
