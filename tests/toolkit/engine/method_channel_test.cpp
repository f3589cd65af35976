/*
 * Drives method calls through a real messenger, from a calling channel to a handling channel of
 * the same name, and checks what the caller gets back. A call is encoded, delivered from the event
 * loop and answered through a MethodResult, and the answer returns as a response or as an
 * exception. Tests that look only at the outcome block on the awaitable form of invokeMethod,
 * while those that look at timing use the callback form and turn the event loop themselves. The
 * last test closes the messenger while a call is still open.
 */
#include "tests/support/event_loop.h"
#include "tests/toolkit/engine/encodable_value_printer.h"
#include "toolkit/engine/method_call_exception.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/engine/missing_plugin_exception.h"
#include "toolkit/engine/standard_method_codec.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace toolkit::engine {
namespace {

using testing_support::processEvents;
using testing_support::runTask;
using testing_support::waitUntil;

const QString kName = QStringLiteral("varnoset/test");

// One messenger with a calling side and a handling side on the same channel name.
class MethodChannelTest : public testing::Test {
public:
    void handle(MethodChannel::MethodCallHandler handler)
    {
        plugin->setMethodCallHandler(std::move(handler));
    }

    // Runs the event loop until the call is answered, so a handler's captured locals may be
    // checked right afterwards. An error or a missing answer leaves here as an exception.
    EncodableValue invoke(const QString &method, const EncodableValue &arguments = {})
    {
        return runTask(caller.invokeMethod(method, arguments));
    }

    // Declared before both channels because they take its address while they are built, and
    // destroyed after them since members go in reverse order.
    BinaryMessenger messenger;
    MethodChannel caller{&messenger, kName};
    // Held by pointer so that a test can destroy the handling side alone while the caller and the
    // messenger live on.
    std::unique_ptr<MethodChannel> plugin = std::make_unique<MethodChannel>(&messenger, kName);
};

TEST_F(MethodChannelTest, SuccessCarriesTheResult)
{
    std::optional<MethodCall> seen;
    handle([&](const MethodCall &call, MethodResult result) {
        seen = call;
        result.success(EncodableMap{{"echo", call.arguments}});
    });
    const EncodableValue arguments(EncodableList{"a", 2, 3.5});
    EXPECT_EQ(invoke(QStringLiteral("echo"), arguments),
              EncodableValue(EncodableMap{{"echo", arguments}}));
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->method, QStringLiteral("echo"));
    EXPECT_EQ(seen->arguments, arguments);
}

TEST_F(MethodChannelTest, ErrorThrowsMethodCallExceptionWithItsFields)
{
    handle([](const MethodCall &, MethodResult result) {
        result.error(QStringLiteral("denied"), QStringLiteral("not allowed"),
                     EncodableMap{{"retry", true}});
    });
    try {
        invoke(QStringLiteral("open"));
        // Reached only when nothing was thrown. FAIL() records the failure and returns from the
        // test, it does not throw, so the catch below cannot hide it.
        FAIL() << "no exception";
    } catch (const MethodCallException &e) {
        EXPECT_EQ(e.code(), QStringLiteral("denied"));
        EXPECT_EQ(e.message(), QStringLiteral("not allowed"));
        EXPECT_EQ(e.details(), EncodableValue(EncodableMap{{"retry", true}}));
        EXPECT_STREQ(e.what(), "denied: not allowed");
    }
}

TEST_F(MethodChannelTest, NothingAnsweringThrowsMissingPluginException)
{
    struct Case {
        const char *name;
        std::function<void(MethodChannelTest &)> setUp;
    };
    // Five ways to end up without an answer that must look the same to the caller. They cover a
    // handler that was never there, one that was taken away, one that declines, one that forgets
    // its result, and one that went with its channel.
    const Case cases[] = {
        {"no handler", [](MethodChannelTest &) {}},
        {"handler removed",
         [](MethodChannelTest &t) {
             t.handle([](const MethodCall &, MethodResult r) { r.success(); });
             t.handle(nullptr);
         }},
        {"not implemented",
         [](MethodChannelTest &t) {
             t.handle([](const MethodCall &, MethodResult r) { r.notImplemented(); });
         }},
        {"result dropped",
         [](MethodChannelTest &t) { t.handle([](const MethodCall &, MethodResult) {}); }},
        {"handling channel destroyed",
         [](MethodChannelTest &t) {
             t.handle([](const MethodCall &, MethodResult r) { r.success(); });
             t.plugin.reset();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The new channel is built before the assignment destroys the old one, which still carries
        // the handler of the row before. Clearing the handler afterwards gives each row the same
        // start. The last row also leaves the pointer null, so the channel has to be made anew
        // here.
        plugin = std::make_unique<MethodChannel>(&messenger, kName);
        plugin->setMethodCallHandler(nullptr);
        c.setUp(*this);
        try {
            invoke(QStringLiteral("missing"));
            // Unlike FAIL(), this does not return, so the remaining rows still run.
            ADD_FAILURE() << "no exception";
        } catch (const MissingPluginException &e) {
            EXPECT_EQ(e.channel(), kName);
            EXPECT_EQ(e.method(), QStringLiteral("missing"));
        }
    }
}

TEST_F(MethodChannelTest, DroppedResultIsLogged)
{
    // Must exist before the call, so that it is in place when the message is written.
    toolkit::log::Capture log;
    handle([](const MethodCall &, MethodResult) {});
    EXPECT_THROW(invoke(QStringLiteral("forget")), MissingPluginException);
    EXPECT_TRUE(
        log.contains(QStringLiteral("forget on channel varnoset/test dropped without an answer")));
}

TEST_F(MethodChannelTest, HandlerRunsFromTheEventLoopNotInsideInvoke)
{
    bool handled = false;
    handle([&](const MethodCall &, MethodResult result) {
        handled = true;
        result.success(1);
    });
    std::optional<MethodResponse> response;
    caller.invokeMethod(QStringLiteral("m"), {}, [&](const MethodResponse &r) { response = r; });
    // Nothing has turned the event loop since the call, so neither the handler nor the callback
    // may have run. A caller can therefore finish its own setup after invoking.
    EXPECT_FALSE(handled);
    EXPECT_FALSE(response);
    ASSERT_TRUE(waitUntil([&] { return response.has_value(); }));
    EXPECT_TRUE(handled);
    EXPECT_EQ(response->status, MethodResponse::Status::Success);
    EXPECT_EQ(response->value, EncodableValue(1));
}

TEST_F(MethodChannelTest, ResultKeptAndAnsweredLater)
{
    std::optional<MethodResult> kept;
    // The stored copy outlives the handler and keeps the call open. Without it this would be a
    // dropped result, which the caller sees as a missing plugin.
    handle([&](const MethodCall &, MethodResult result) { kept = result; });
    std::optional<MethodResponse> response;
    caller.invokeMethod(QStringLiteral("slow"), {}, [&](const MethodResponse &r) { response = r; });
    ASSERT_TRUE(waitUntil([&] { return kept.has_value(); }));
    // Gives an answer sent too early the chance to arrive before the check that there is none.
    processEvents();
    EXPECT_FALSE(response);
    kept->success("done");
    ASSERT_TRUE(waitUntil([&] { return response.has_value(); }));
    EXPECT_EQ(response->value, EncodableValue("done"));
}

TEST_F(MethodChannelTest, SecondAnswerIsIgnoredAndLogged)
{
    toolkit::log::Capture log;
    // Three answers to one call: the first one counts, and the later ones must neither reach the
    // caller nor replace it.
    handle([](const MethodCall &, MethodResult result) {
        result.success("first");
        result.error(QStringLiteral("late"));
        result.notImplemented();
    });
    int responses = 0;
    std::optional<MethodResponse> response;
    caller.invokeMethod(QStringLiteral("twice"), {}, [&](const MethodResponse &r) {
        ++responses;
        response = r;
    });
    ASSERT_TRUE(waitUntil([&] { return response.has_value(); }));
    // The wait above stops at the first response. Turning the loop once more lets a wrongly sent
    // second one be counted.
    processEvents();
    EXPECT_EQ(responses, 1);
    EXPECT_EQ(response->value, EncodableValue("first"));
    EXPECT_TRUE(
        log.contains(QStringLiteral("second answer to twice on channel varnoset/test ignored")));
}

TEST_F(MethodChannelTest, HandlerThatThrowsAnswersAnError)
{
    // The exception must not escape into the event loop. It becomes an error answer with the fixed
    // code "exception" and the text of what() as its message.
    handle([](const MethodCall &, MethodResult) { throw std::runtime_error("broken"); });
    try {
        invoke(QStringLiteral("m"));
        FAIL() << "no exception";
    } catch (const MethodCallException &e) {
        EXPECT_EQ(e.code(), QStringLiteral("exception"));
        EXPECT_EQ(e.message(), QStringLiteral("broken"));
    }
}

TEST_F(MethodChannelTest, UndecodableMessagesAreAnsweredAsCodecErrors)
{
    // This handler would answer success, so an error can only come from the decoding step ahead of
    // it.
    handle([](const MethodCall &, MethodResult result) { result.success(); });
    // A raw sender puts garbage on the channel: the handler side refuses it with an error.
    std::optional<MethodResponse> toHandler;
    // The byte 05 is no value type the codec knows, so no method name can be read from it. The
    // reply is still a regular envelope, which is why it can be decoded here.
    messenger.send(kName, QByteArray("\x05", 1), [&](const QByteArray &reply) {
        toHandler = StandardMethodCodec::decodeEnvelope(reply);
    });
    ASSERT_TRUE(waitUntil([&] { return toHandler.has_value(); }));
    EXPECT_EQ(toHandler->status, MethodResponse::Status::Error);
    EXPECT_EQ(toHandler->errorCode, QStringLiteral("codec-error"));

    // A raw handler answers garbage: the caller sees the same error.
    messenger.setMessageHandler(kName, [](const QByteArray &, BinaryMessenger::Reply reply) {
        // An envelope begins with 00 for success or 01 for an error, so 07 cannot be decoded. This
        // raw handler has taken the place of the plugin channel's own on the same name.
        reply(QByteArray("\x07", 1));
    });
    std::optional<MethodResponse> toCaller;
    caller.invokeMethod(QStringLiteral("m"), {}, [&](const MethodResponse &r) { toCaller = r; });
    ASSERT_TRUE(waitUntil([&] { return toCaller.has_value(); }));
    EXPECT_EQ(toCaller->status, MethodResponse::Status::Error);
    EXPECT_EQ(toCaller->errorCode, QStringLiteral("codec-error"));
}

TEST(MethodChannelLifetimeTest, AwaitingCallerResumesWhenTheMessengerCloses)
{
    // Held by pointer so that the test can destroy it while both channels and an open call still
    // exist.
    auto messenger = std::make_unique<BinaryMessenger>();
    MethodChannel plugin(messenger.get(), kName);
    std::optional<MethodResult> held;
    plugin.setMethodCallHandler([&](const MethodCall &, MethodResult result) { held = result; });
    MethodChannel caller(messenger.get(), kName);

    bool missing = false;
    bool finished = false;
    // The coroutine takes what it needs as parameters, not captures. The closure is a temporary
    // that is gone after this statement, while the coroutine stays suspended and is resumed later;
    // captures would dangle, but parameters live in the coroutine frame. The references point to
    // locals of the test, which outlast it.
    auto waiting = [](MethodChannel &channel, bool &missing, bool &finished) -> QCoro::Task<> {
        try {
            co_await channel.invokeMethod(QStringLiteral("never"));
        } catch (const MissingPluginException &) {
            missing = true;
        }
        finished = true;
    }(caller, missing, finished);
    // Makes sure the call has reached the handler and is pending there. Otherwise the test would
    // cover a message that was never delivered.
    ASSERT_TRUE(waitUntil([&] { return held.has_value(); }));
    EXPECT_FALSE(finished);

    // The waiting coroutine is resumed during this destruction: both flags are checked with no
    // turn of the event loop in between.
    messenger.reset();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(missing);

    // Answering now reaches nobody, and invoking on a channel whose messenger is gone fails
    // instead of touching it.
    held->success(1);
    processEvents();
    EXPECT_THROW(runTask(caller.invokeMethod(QStringLiteral("after"))), MissingPluginException);
}

} // namespace
} // namespace toolkit::engine
