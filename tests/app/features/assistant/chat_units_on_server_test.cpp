// The session and message units against a real server: a message added before the list loaded,
// a reply's writes beside a silent reload, the session list cache first, a create that leads it,
// a delete that shows at once and is taken back when the server refuses it.
#include "tests/app/features/assistant/chat_test_support.h"

#include "toolkit/log/log.h"

namespace {

using namespace chat_test;
using assistant::ChatMessage;
using assistant::ChatSession;

// Fixture for the tests below: it adds a way to load the session list and keeps the listeners that
// the tests open.
class ChatUnitsOnServer : public ChatOnServer {
protected:
    // Listens before it waits, so the list has a listener while it loads, then hands back the
    // loaded value. The listener goes into m_watches and stays on after the return, so later reads
    // in the same test see a list that is still watched.
    QList<ChatSession> sessions()
    {
        m_watches.push_back(window().listen(assistant::chatSessionsProvider, [](const auto *, const auto &) {}));
        EXPECT_TRUE(waitUntil([&] { return window().read(assistant::chatSessionsProvider).isData(); }));
        return window().read(assistant::chatSessionsProvider).value();
    }
    QStringList sessionIds(const QList<ChatSession> &list)
    {
        QStringList ids;
        for (const ChatSession &session : list)
            ids.push_back(session.id);
        return ids;
    }
    // Holds the subscriptions for the length of a test. Being a member of the derived fixture, it
    // is destroyed before the members of the base.
    std::vector<ts::Subscription> m_watches;
};

TEST_F(ChatUnitsOnServer, MessagesAddedBeforeTheListLoadedAndReloadedSilently)
{
    const QString session = newSession();
    const auto unit = assistant::chatMessagesProvider(session);
    auto &messages = window().notifier(unit);
    m_watches.push_back(window().listen(unit, [](const auto *, const auto &) {}));
    ChatMessage mine;
    mine.id = QStringLiteral("local");
    mine.sessionId = session;
    mine.content = QStringLiteral("typed");
    // Nothing has waited for a load yet, so the message has no list to join. The unit must turn
    // into data at once, with this message as its whole content.
    messages.addMessage(mine);
    ASSERT_TRUE(window().read(unit).isData());
    EXPECT_EQ(window().read(unit).value(), QList<ChatMessage>{mine}) << "just that message";

    (void)eventsOf(assistant::sendChatMessage(*chat(), session, QStringLiteral("hello"), nullptr));
    // A silent reload replaces the list instead of merging into it: the local message is gone and
    // the two from the server remain.
    runTask(messages.silentRefresh());
    ASSERT_EQ(window().read(unit).value().size(), 2) << "the server's list";
    ChatMessage renamed = window().read(unit).value().front();
    const QString serverId = renamed.id;
    renamed.content = QStringLiteral("edited");
    messages.replaceMessage(serverId, renamed);
    EXPECT_EQ(window().read(unit).value().front().content, QStringLiteral("edited"));

    toolkit::log::Capture log;
    // A refusal serves one request. It is set again before the next reload, and the last refresh
    // passes without anything being lifted.
    refuse("GET", "/chat/sessions/" + session + "/messages", 422, Json{{"message", "Down"}});
    runTask(messages.silentRefresh());
    EXPECT_TRUE(log.contains(QStringLiteral("[ChatMessages] Silent refresh failed: ")));
    EXPECT_EQ(window().read(unit).value().front().content, QStringLiteral("edited")) << "kept as it was";
    refuse("GET", "/chat/sessions/" + session + "/messages", 422, Json{{"message", "Down"}});
    // Unlike the silent reload, this one gives up the shown list and puts the error in its place.
    runTask(messages.refresh());
    EXPECT_TRUE(window().read(unit).hasError()) << "the Retry of the list shows the failure";
    runTask(messages.refresh());
    EXPECT_TRUE(window().read(unit).isData());
}

TEST_F(ChatUnitsOnServer, SessionsComeCacheFirstAndCreatesLeadTheList)
{
    const QString older = newSession();
    const QString newer = newSession();
    EXPECT_EQ(sessionIds(sessions()), (QStringList{newer, older})) << "the server's order";
    // The create goes through another provider, yet the list is read right after it with no wait,
    // so the new session must already stand in front.
    const ChatSession made = runTask(window().notifier(assistant::chatMutationsProvider).createSession());
    EXPECT_EQ(sessionIds(window().read(assistant::chatSessionsProvider).value()), (QStringList{made.id, newer, older}));

    // A new window reads the cached list while the server holds its answer back.
    closeWindow();
    // Set before the window opens, so that its first request is already caught and the data
    // awaited below can only come from the cache.
    hold("sessions", "GET", QStringLiteral("/chat/sessions"));
    m_window = openWindow();
    m_watches.push_back(window().listen(assistant::chatSessionsProvider, [](const auto *, const auto &) {}));
    ASSERT_TRUE(waitUntil([&] { return window().read(assistant::chatSessionsProvider).isData(); }));
    QStringList cached = sessionIds(window().read(assistant::chatSessionsProvider).value());
    // Both sides are sorted because only the content of the cache is checked here, not its order.
    cached.sort();
    QStringList all{made.id, newer, older};
    all.sort();
    EXPECT_EQ(cached, all) << "the cached list, the created session kept in it";
    release("sessions");
}

TEST_F(ChatUnitsOnServer, ADeleteShowsAtOnceAndARefusalBringsTheServersList)
{
    const QString only = newSession();
    ASSERT_EQ(sessionIds(sessions()), QStringList{only});
    hold("delete", "DELETE", QStringLiteral("/chat/sessions/") + only);
    // A QCoro task runs on the spot up to its first suspension, so the session is already gone on
    // the next line without a turn of the event loop.
    QCoro::Task<> deleting = window().notifier(assistant::chatMutationsProvider).deleteSession(only);
    EXPECT_TRUE(window().read(assistant::chatSessionsProvider).value().isEmpty()) << "before the server answers";
    // Proves that the request reached the server and was still unanswered when the empty list was
    // read.
    ASSERT_TRUE(waitUntil([&] { return caught("delete"); }));
    release("delete");
    runTask(std::move(deleting));
    // Asks the server itself, since the window's list was empty before the delete went through.
    EXPECT_TRUE(send("GET", "/chat/sessions")["sessions"].empty());

    const QString kept = newSession();
    // The delete above left the window's list empty, so it is loaded again to hold the session
    // that the refused delete takes out.
    runTask(window().notifier(assistant::chatSessionsProvider).refresh());
    refuse("DELETE", "/chat/sessions/" + kept, 500, Json{{"message", "No"}});
    // The refusal reaches the caller as an exception, besides putting the list right.
    EXPECT_THROW(runTask(window().notifier(assistant::chatMutationsProvider).deleteSession(kept)), api::ApiRequestError);
    // The list may pass through a state without data on its way back, so isData is asked before
    // value.
    EXPECT_TRUE(waitUntil([&] {
        const auto list = window().read(assistant::chatSessionsProvider);
        return list.isData() && sessionIds(list.value()) == QStringList{kept};
    })) << "the server's truth again";
}

} // namespace
