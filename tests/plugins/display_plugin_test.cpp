/*
 * Asks the display plug-in for its list of screens over a messenger and compares the reply with
 * what Qt itself reports. The number of entries must match Qt's, and the first entry is then
 * checked field by field against Qt's first screen.
 */
#include "plugins/display/display_plugin.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

namespace plugins::display {
namespace {

using testing_support::runTask;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;

TEST(DisplayPluginTest, ListsEveryScreenWithItsUsableArea)
{
    toolkit::engine::BinaryMessenger messenger;
    DisplayPlugin plugin(&messenger);
    toolkit::engine::MethodChannel caller(&messenger, QString::fromLatin1(kChannel));
    const EncodableValue reply = runTask(caller.invokeMethod(QStringLiteral("getAllDisplays")));
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Fatal on a mismatch, because the checks below pair the front of the reply with the first of
    // Qt's screens.
    ASSERT_EQ(reply.toList().size(), std::size_t(screens.size()));
    const QScreen *first = screens.first();
    const QRect visible = first->availableGeometry();
    const EncodableMap &display = reply.toList().front().toMap();
    const auto at = [&display](const char *key) { return display.at(EncodableValue(key)); };
    EXPECT_FALSE(at("id").toString().isEmpty());
    EXPECT_FALSE(at("name").toString().isEmpty());
    // Qt's integer geometry is converted to double first, since whole encoded values are compared.
    EXPECT_EQ(at("visiblePosition"),
              EncodableValue(EncodableMap{{EncodableValue("x"), EncodableValue(double(visible.x()))},
                                          {EncodableValue("y"), EncodableValue(double(visible.y()))}}));
    EXPECT_EQ(at("visibleSize"),
              EncodableValue(EncodableMap{{EncodableValue("width"), EncodableValue(double(visible.width()))},
                                          {EncodableValue("height"), EncodableValue(double(visible.height()))}}));
    // Taken from the full geometry, unlike "visibleSize", which leaves out what panels and docks
    // reserve.
    EXPECT_EQ(at("size").toMap().at(EncodableValue("width")),
              EncodableValue(double(first->geometry().width())));
    EXPECT_EQ(at("scaleFactor"), EncodableValue(double(first->devicePixelRatio())));
}

} // namespace
} // namespace plugins::display
