/*
 * Pins down the contract of BinaryMessenger: a send is delivered later from the event loop, and
 * its sender gets exactly one reply, whatever the handler does. Messages go from send() to the
 * handler set for the channel, and the answer comes back through a Reply function that may be
 * kept, copied or called on another thread. Destroying the messenger settles the sends still open
 * at once, without the event loop. Most tests therefore send, wait with waitUntil() and compare
 * the full list of replies.
 */
#include "tests/support/event_loop.h"
#include "toolkit/engine/binary_messenger.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

#include <QThread>

#include <memory>
#include <optional>

namespace toolkit::engine {
namespace {

using testing_support::processEvents;
using testing_support::waitUntil;

const QString kChannel = QStringLiteral("test/channel");

// Collects the replies one send receives.
struct Replies {
    // A list rather than one value, so that a duplicate reply shows, and an empty reply differs
    // from none.
    QList<QByteArray> received;
    BinaryMessenger::Reply callback()
    {
        // The callback points at this object, which must stay in place until no more replies can
        // come.
        return [this](const QByteArray &reply) { received.push_back(reply); };
    }
};

TEST(BinaryMessengerTest, DeliversFromTheEventLoopAndRepliesToTheSender)
{
    BinaryMessenger messenger;
    QByteArray seen;
    messenger.setMessageHandler(kChannel,
                                [&](const QByteArray &message, BinaryMessenger::Reply reply) {
                                    seen = message;
                                    reply(message + "!");
                                });
    Replies replies;
    messenger.send(kChannel, "ping", replies.callback());
    EXPECT_TRUE(seen.isEmpty()) << "the handler ran inside send";
    ASSERT_TRUE(waitUntil([&] { return !replies.received.isEmpty(); }));
    EXPECT_EQ(seen, QByteArray("ping"));
    EXPECT_EQ(replies.received, QList<QByteArray>{"ping!"});
}

TEST(BinaryMessengerTest, ReplyRunsFromTheEventLoopNotInsideTheHandler)
{
    BinaryMessenger messenger;
    bool replyArrivedInsideHandler = false;
    Replies replies;
    messenger.setMessageHandler(kChannel, [&](const QByteArray &, BinaryMessenger::Reply reply) {
        reply("x");
        // Read right after reply(), while the handler is still running: a reply delivered
        // synchronously would already be in the list.
        replyArrivedInsideHandler = !replies.received.isEmpty();
    });
    messenger.send(kChannel, "m", replies.callback());
    ASSERT_TRUE(waitUntil([&] { return !replies.received.isEmpty(); }));
    EXPECT_FALSE(replyArrivedInsideHandler);
}

TEST(BinaryMessengerTest, UnhandledSendsGetAnEmptyReply)
{
    struct Case {
        const char *name;
        std::function<void(BinaryMessenger &)> setUp;
    };
    const Case cases[] = {
        {"never had a handler", [](BinaryMessenger &) {}},
        {"handler removed",
         [](BinaryMessenger &m) {
             m.setMessageHandler(kChannel,
                                 [](const QByteArray &, BinaryMessenger::Reply r) { r("x"); });
             // A null handler removes the one set just before, so its "x" must not arrive.
             m.setMessageHandler(kChannel, nullptr);
         }},
        {"handler on another channel",
         [](BinaryMessenger &m) {
             m.setMessageHandler(QStringLiteral("other"),
                                 [](const QByteArray &, BinaryMessenger::Reply r) { r("x"); });
         }},
        {"handler dropped its reply",
         [](BinaryMessenger &m) {
             // The reply function is destroyed uncalled when the handler returns, and that alone
             // has to produce the empty answer.
             m.setMessageHandler(kChannel, [](const QByteArray &, BinaryMessenger::Reply) {});
         }},
        {"handler threw",
         [](BinaryMessenger &m) {
             m.setMessageHandler(kChannel, [](const QByteArray &, BinaryMessenger::Reply) {
                 // The exception must not escape into the event loop, and the sender still gets
                 // its answer.
                 throw std::runtime_error("boom");
             });
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BinaryMessenger messenger;
        c.setUp(messenger);
        Replies replies;
        messenger.send(kChannel, "m", replies.callback());
        EXPECT_TRUE(replies.received.isEmpty()) << "answered inside send";
        ASSERT_TRUE(waitUntil([&] { return !replies.received.isEmpty(); }));
        // One more pass of the event loop, so that a second reply would have time to show up
        // before the list is compared.
        processEvents();
        EXPECT_EQ(replies.received, QList<QByteArray>{QByteArray()});
    }
}

TEST(BinaryMessengerTest, HandlerChangedAfterSendIsTheOneThatAnswers)
{
    BinaryMessenger messenger;
    messenger.setMessageHandler(kChannel,
                                [](const QByteArray &, BinaryMessenger::Reply r) { r("old"); });
    Replies replies;
    messenger.send(kChannel, "m", replies.callback());
    // Replaced before the event loop has run, so the handler must be looked up at delivery; a
    // lookup inside send() would answer "old".
    messenger.setMessageHandler(kChannel,
                                [](const QByteArray &, BinaryMessenger::Reply r) { r("new"); });
    ASSERT_TRUE(waitUntil([&] { return !replies.received.isEmpty(); }));
    EXPECT_EQ(replies.received, QList<QByteArray>{"new"});
}

TEST(BinaryMessengerTest, SecondReplyIsIgnoredAndLogged)
{
    toolkit::log::Capture log;
    BinaryMessenger messenger;
    messenger.setMessageHandler(kChannel, [](const QByteArray &, BinaryMessenger::Reply reply) {
        reply("first");
        reply("second");
    });
    Replies replies;
    messenger.send(kChannel, "m", replies.callback());
    ASSERT_TRUE(waitUntil([&] { return !replies.received.isEmpty(); }));
    // Gives the second reply its chance to arrive; without this pass the comparison could succeed
    // too early.
    processEvents();
    EXPECT_EQ(replies.received, QList<QByteArray>{"first"});
    EXPECT_TRUE(log.contains(QStringLiteral("second reply on channel test/channel ignored")));
}

TEST(BinaryMessengerTest, ReplyFromAnotherThreadArrivesOnTheMessengerThread)
{
    BinaryMessenger messenger;
    std::unique_ptr<QThread> worker;
    messenger.setMessageHandler(kChannel, [&](const QByteArray &, BinaryMessenger::Reply reply) {
        // The lambda holds its own copy of the reply, since the handler returns while the thread
        // may still be running.
        worker.reset(QThread::create([reply] { reply("from worker"); }));
        worker->start();
    });
    QThread *callbackThread = nullptr;
    QByteArray received;
    messenger.send(kChannel, "m", [&](const QByteArray &reply) {
        callbackThread = QThread::currentThread();
        received = reply;
    });
    ASSERT_TRUE(waitUntil([&] { return callbackThread != nullptr; }));
    // A QThread must not be destroyed while it runs, and the reply can arrive before the thread
    // has finished.
    worker->wait();
    EXPECT_EQ(callbackThread, QThread::currentThread());
    EXPECT_EQ(received, QByteArray("from worker"));
}

// A handler that keeps the reply function and never calls it.
class BinaryMessengerHeldReplyTest : public testing::Test {
protected:
    void SetUp() override
    {
        messenger = std::make_unique<BinaryMessenger>();
        // The reply is moved into the fixture, so it outlives the handler call and, in the closing
        // tests, the messenger too.
        messenger->setMessageHandler(
            kChannel,
            [this](const QByteArray &, BinaryMessenger::Reply reply) { held = std::move(reply); });
    }

    std::unique_ptr<BinaryMessenger> messenger;
    BinaryMessenger::Reply held;
};

TEST_F(BinaryMessengerHeldReplyTest, ClosingMessengerAnswersEmptyAndReleasesTheCallback)
{
    auto sentinel = std::make_shared<int>(0);
    std::weak_ptr<int> watch = sentinel;
    Replies replies;
    // The callback carries a copy of the sentinel, so the sentinel lives exactly as long as the
    // callback does.
    messenger->send(kChannel, "m", [&replies, sentinel](const QByteArray &reply) {
        replies.received.push_back(reply);
    });
    // Drops the test's own reference; from here only the callback keeps the int alive, and the
    // weak pointer tells when it is released.
    sentinel.reset();
    ASSERT_TRUE(waitUntil([&] { return bool(held); }));

    messenger.reset();
    // Compared with no event loop in between: the empty answer has to come from the destructor
    // itself.
    EXPECT_EQ(replies.received, QList<QByteArray>{QByteArray()});
    EXPECT_TRUE(watch.expired()) << "the held reply keeps the sender's callback alive";

    // The kept function is now called after its messenger is gone; it must do nothing, and the
    // count stays at 1.
    held("too late");
    processEvents();
    EXPECT_EQ(replies.received.size(), 1);
}

TEST_F(BinaryMessengerHeldReplyTest, AnswerWaitingForTheEventLoopStillArrivesAtClose)
{
    Replies replies;
    messenger->send(kChannel, "m", replies.callback());
    ASSERT_TRUE(waitUntil([&] { return bool(held); }));
    // This answer is queued but not yet delivered, so closing has to hand over "answer" instead of
    // an empty reply.
    held("answer");
    messenger.reset();
    EXPECT_EQ(replies.received, QList<QByteArray>{"answer"});
}

TEST(BinaryMessengerTest, SendNotYetDeliveredIsAnsweredWhenTheMessengerCloses)
{
    auto messenger = std::make_unique<BinaryMessenger>();
    bool handled = false;
    messenger->setMessageHandler(kChannel, [&](const QByteArray &, BinaryMessenger::Reply r) {
        handled = true;
        r("x");
    });
    Replies replies;
    messenger->send(kChannel, "m", replies.callback());
    // Closed before the event loop has run even once, so the message never reaches the handler,
    // yet the sender is still answered.
    messenger.reset();
    processEvents();
    EXPECT_FALSE(handled);
    EXPECT_EQ(replies.received, QList<QByteArray>{QByteArray()});
}

TEST_F(BinaryMessengerHeldReplyTest, ASendFromAnAnswerAtCloseIsAnsweredEmptyToo)
{
    // A sender that goes on to its next call when answered, as an awaiting coroutine does.
    Replies second;
    // A raw pointer is needed because unique_ptr::reset() clears its own pointer before it deletes
    // the object, so messenger would be null inside the callback.
    BinaryMessenger *closing = messenger.get();
    messenger->send(kChannel, "first", [&](const QByteArray &) {
        closing->send(kChannel, "second", second.callback());
    });
    ASSERT_TRUE(waitUntil([&] { return bool(held); }));
    // The destructor answers "first" with an empty reply, whose callback sends "second" on the
    // messenger being destroyed; that send has to be answered before the destructor is done.
    messenger.reset();
    EXPECT_EQ(second.received, QList<QByteArray>{QByteArray()});
}

} // namespace
} // namespace toolkit::engine
