#include "plugins/window/window_plugin.h"
#include "tests/support/event_loop.h"
#include "toolkit/engine/method_call_exception.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

namespace plugins::window {
namespace {

using testing_support::processEvents;
using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCallException;
using toolkit::engine::MethodChannel;

class WindowPluginTest : public ::testing::Test {
protected:
    WindowPluginTest()
    {
        events.setMethodCallHandler([this](const toolkit::engine::MethodCall &call,
                                           toolkit::engine::MethodResult result) {
            received.push_back(call.arguments.toMap().at(EncodableValue("event")).toString());
            result.success();
        });
    }

    EncodableValue call(const char *method, EncodableValue arguments = {})
    {
        return runTask(caller.invokeMethod(QString::fromLatin1(method), std::move(arguments)));
    }

    toolkit::engine::BinaryMessenger messenger;
    QPointer<QWidget> window{new QWidget};
    WindowPlugin plugin{&messenger, [this] { return window.data(); }};
    MethodChannel caller{&messenger, QString::fromLatin1(kChannel)};
    MethodChannel events{&messenger, QString::fromLatin1(kEventChannel)};
    QStringList received;

    ~WindowPluginTest() override { delete window.data(); }
};

TEST_F(WindowPluginTest, ShowHideAndStateQueries)
{
    EXPECT_EQ(call("isVisible"), EncodableValue(false));
    call("show");
    EXPECT_EQ(call("isVisible"), EncodableValue(true));
    call("hide");
    EXPECT_EQ(call("isVisible"), EncodableValue(false));
    call("focus");
    EXPECT_EQ(call("isVisible"), EncodableValue(true));
    call("maximize");
    EXPECT_EQ(call("isMaximized"), EncodableValue(true));
    call("unmaximize");
    EXPECT_EQ(call("isMaximized"), EncodableValue(false));
}

TEST_F(WindowPluginTest, FullScreenIsReportedAndADragIsHandedToTheWindowSystem)
{
    call("show");
    EXPECT_EQ(call("isFullScreen"), EncodableValue(false));
    window->showFullScreen();
    EXPECT_EQ(call("isFullScreen"), EncodableValue(true));
    // The offscreen platform cannot move windows; the call still answers.
    EXPECT_NO_THROW(call("startDragging"));
}

TEST_F(WindowPluginTest, BoundsAndMinimumSize)
{
    call("setBounds", EncodableMap{{EncodableValue("x"), EncodableValue(40)},
                                   {EncodableValue("y"), EncodableValue(50.0)},
                                   {EncodableValue("width"), EncodableValue(800)},
                                   {EncodableValue("height"), EncodableValue(600)}});
    EXPECT_EQ(call("getBounds"),
              (EncodableValue(EncodableMap{{EncodableValue("x"), EncodableValue(40)},
                                           {EncodableValue("y"), EncodableValue(50)},
                                           {EncodableValue("width"), EncodableValue(800)},
                                           {EncodableValue("height"), EncodableValue(600)}})));
    EXPECT_THROW(call("setBounds", EncodableMap{{EncodableValue("width"), EncodableValue(0)}}),
                 MethodCallException);
    EXPECT_EQ(window->size(), QSize(800, 600));

    call("waitUntilReadyToShow", EncodableMap{{EncodableValue("minimumWidth"), EncodableValue(400)},
                                              {EncodableValue("minimumHeight"), EncodableValue(300)}});
    EXPECT_EQ(window->minimumSize(), QSize(400, 300));
}

TEST_F(WindowPluginTest, PreventedCloseBecomesAnEventAndDestroyStillCloses)
{
    call("show");
    call("setPreventClose", EncodableMap{{EncodableValue("value"), EncodableValue(true)}});
    EXPECT_EQ(call("isPreventClose"), EncodableValue(true));
    call("close");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(waitUntil([&] { return received.contains(QStringLiteral("close")); }));

    call("destroy");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowPluginTest, CloseWithoutPreventionCloses)
{
    call("show");
    call("close");
    EXPECT_FALSE(window->isVisible());
    processEvents();
    EXPECT_FALSE(received.contains(QStringLiteral("close")));
}

TEST_F(WindowPluginTest, WithoutAWindowCallsFailExceptInitialisation)
{
    delete window.data();
    EXPECT_NO_THROW(call("ensureInitialized"));
    try {
        call("show");
        ADD_FAILURE() << "show without a window succeeded";
    } catch (const MethodCallException &error) {
        EXPECT_EQ(error.code(), QStringLiteral("no_window"));
    }
}

} // namespace
} // namespace plugins::window
