// The multi-window plug-in between engines of one process: showing at launch or not, the list of
// every window with its argument, a channel of one window reaching another's handler, and the
// plug-in in every window it creates.

#include "plugins/multi_window/multi_window_plugin.h"
#include "tests/support/event_loop.h"
#include "toolkit/engine/engine.h"
#include "toolkit/engine/method_call_exception.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/engine/missing_plugin_exception.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

namespace plugins::multi_window {
namespace {

using testing_support::processEvents;
using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::engine::EncodableList;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::Engine;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodChannel;
using toolkit::engine::MethodResult;

EncodableValue call(Engine &engine, const char *method, EncodableValue arguments = {})
{
    const MethodChannel caller(engine.messenger(), QString::fromLatin1(kChannel));
    return runTask(caller.invokeMethod(QString::fromLatin1(method), std::move(arguments)));
}

EncodableValue entry(std::int64_t id, const char *argument)
{
    return EncodableMap{{EncodableValue("windowId"), EncodableValue(id)},
                        {EncodableValue("windowArgument"), EncodableValue(argument)}};
}

class MultiWindowPluginTest : public ::testing::Test {
protected:
    MultiWindowPluginTest()
    {
        // No host callback and no application: the plug-in alone.
        setWindowCreatedCallback(nullptr);
        setApplicationEntry(nullptr);
        registerWithRegistrar(main.registrarForPlugin(QString::fromLatin1(kRegistrarName)));
    }
    ~MultiWindowPluginTest() override
    {
        for (const std::int64_t id : created)
            if (Engine *engine = engineOfWindow(id))
                delete engine->window();
    }

    std::int64_t create(const char *argument, bool hiddenAtLaunch)
    {
        const EncodableValue id = call(
            main, "createWindow",
            EncodableMap{{EncodableValue("arguments"), EncodableValue(argument)},
                         {EncodableValue("hiddenAtLaunch"), EncodableValue(hiddenAtLaunch)}});
        created.push_back(id.toInt());
        return id.toInt();
    }

    Engine main;
    std::vector<std::int64_t> created;
};

TEST_F(MultiWindowPluginTest, AWindowHiddenAtLaunchWaitsForItsEngineAnotherShowsAfterItsFirstFrame)
{
    const std::int64_t hidden = create(R"({"kind":"scratch_pad"})", true);
    const std::int64_t shown = create("{}", false);
    Engine *hiddenEngine = engineOfWindow(hidden);
    Engine *shownEngine = engineOfWindow(shown);
    ASSERT_NE(hiddenEngine, nullptr);
    ASSERT_NE(shownEngine, nullptr);
    processEvents();
    EXPECT_FALSE(hiddenEngine->window()->isVisible());
    // Nothing to show yet.
    EXPECT_FALSE(shownEngine->window()->isVisible());

    hiddenEngine->frameDrawn();
    shownEngine->frameDrawn();
    EXPECT_FALSE(hiddenEngine->window()->isVisible());
    EXPECT_TRUE(shownEngine->window()->isVisible());
}

TEST_F(MultiWindowPluginTest, EveryCreatedWindowHasThePluginAndKnowsItsDefinition)
{
    const std::int64_t id = create("[1,2]", true);
    Engine *engine = engineOfWindow(id);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(call(*engine, "getWindowDefinition"),
              (EncodableValue(EncodableMap{{EncodableValue("windowId"), EncodableValue(id)},
                                           {EncodableValue("windowArgument"),
                                            EncodableValue("[1,2]")}})));
}

TEST_F(MultiWindowPluginTest, TheWindowListHoldsTheMainWindowFirstAndEveryOpenWindow)
{
    const std::int64_t first = create(R"({"kind":"scratch_pad"})", true);
    const std::int64_t second = create("not json", true);
    EXPECT_EQ(call(main, "getAllWindows"),
              (EncodableValue(EncodableList{entry(0, ""), entry(first, R"({"kind":"scratch_pad"})"),
                                            entry(second, "not json")})));
    // Any window sees the same list.
    EXPECT_EQ(call(*engineOfWindow(second), "getAllWindows").toList().size(), 3u);

    QPointer<QWidget> closing(engineOfWindow(first)->window());
    call(main, "closeWindow", EncodableMap{{EncodableValue("windowId"), EncodableValue(first)}});
    ASSERT_TRUE(waitUntil([&] { return closing.isNull(); }));
    EXPECT_EQ(call(main, "getAllWindows"),
              (EncodableValue(EncodableList{entry(0, ""), entry(second, "not json")})));
}

TEST_F(MultiWindowPluginTest, AConnectedChannelReachesTheOtherWindowsHandlerAndBringsItsAnswer)
{
    const std::int64_t id = create(R"({"kind":"scratch_pad"})", true);
    Engine &secondary = *engineOfWindow(id);
    const QString name = QStringLiteral("varnoset.test_bridge");
    MethodChannel answering(main.messenger(), name);
    std::vector<QString> calls;
    answering.setMethodCallHandler([&calls](const MethodCall &c, MethodResult result) {
        calls.push_back(c.method);
        result.success(EncodableValue("from the main window"));
    });
    const MethodChannel asking(secondary.messenger(), name);

    // Before the connection the secondary engine has nobody on that channel.
    EXPECT_THROW(runTask(asking.invokeMethod(QStringLiteral("get"))),
                 toolkit::engine::MissingPluginException);
    call(secondary, "connectChannel",
         EncodableMap{{EncodableValue("name"), EncodableValue(name)},
                      {EncodableValue("windowId"), EncodableValue(0)}});
    EXPECT_EQ(runTask(asking.invokeMethod(QStringLiteral("get"))),
              EncodableValue("from the main window"));
    EXPECT_EQ(calls, std::vector<QString>{QStringLiteral("get")});

    // A second connection the other way round would pass messages back and forth for ever:
    // neither side forwards what the other forwarded.
    call(main, "connectChannel",
         EncodableMap{{EncodableValue("name"), EncodableValue(name)},
                      {EncodableValue("windowId"), EncodableValue(id)}});
    EXPECT_THROW(runTask(asking.invokeMethod(QStringLiteral("get"))),
                 toolkit::engine::MissingPluginException);
}

TEST_F(MultiWindowPluginTest, ConnectingRefusesItselfAndAnswersNothingOnceTheTargetWent)
{
    const std::int64_t id = create(R"({"kind":"scratch_pad"})", true);
    const QString name = QStringLiteral("varnoset.test_bridge");
    EXPECT_THROW(call(*engineOfWindow(id), "connectChannel",
                      EncodableMap{{EncodableValue("name"), EncodableValue(name)},
                                   {EncodableValue("windowId"), EncodableValue(id)}}),
                 toolkit::engine::MethodCallException);

    // The main window connects to the secondary one, which then goes.
    call(main, "connectChannel",
         EncodableMap{{EncodableValue("name"), EncodableValue(name)},
                      {EncodableValue("windowId"), EncodableValue(id)}});
    QPointer<QWidget> closing(engineOfWindow(id)->window());
    call(main, "closeWindow", EncodableMap{{EncodableValue("windowId"), EncodableValue(id)}});
    ASSERT_TRUE(waitUntil([&] { return closing.isNull(); }));
    const MethodChannel asking(main.messenger(), name);
    EXPECT_THROW(runTask(asking.invokeMethod(QStringLiteral("get"))),
                 toolkit::engine::MissingPluginException);
}

} // namespace
} // namespace plugins::multi_window
