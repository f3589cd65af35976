#include "app/core/platform/display_info.h"

#include "plugins/display/display_plugin.h"
#include "tests/support/event_loop.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

namespace platform {
namespace {

using testing_support::runTask;

TEST(DisplayInfo, ConnectedDisplayRectsAreTheScreensUsableAreas)
{
    toolkit::engine::BinaryMessenger messenger;
    plugins::display::DisplayPlugin plugin(&messenger);
    const QList<QRectF> rects = runTask(connectedDisplayRects(&messenger));
    QList<QRectF> expected;
    for (const QScreen *screen : QGuiApplication::screens())
        expected.push_back(QRectF(screen->availableGeometry()));
    EXPECT_EQ(rects, expected);
}

TEST(DisplayInfo, WithoutThePlugInTheListIsEmptyAndTheFailureLogged)
{
    toolkit::engine::BinaryMessenger messenger;
    toolkit::log::Capture log;
    EXPECT_TRUE(runTask(connectedDisplayRects(&messenger)).isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to read connected displays: ")));
}

TEST(DisplayInfo, ADisplayRectFallsBackToTheOriginAndTheFullSize)
{
    struct Case {
        const char *name;
        Display display;
        QRectF rect;
    };
    const Case cases[] = {
        {"visible area", {QString(), QString(), QPointF(1920, 30), QSizeF(1280, 994), QSizeF(1280, 1024), 1},
         QRectF(1920, 30, 1280, 994)},
        {"no visible position", {QString(), QString(), std::nullopt, QSizeF(1280, 994), QSizeF(1280, 1024), 1},
         QRectF(0, 0, 1280, 994)},
        {"no visible size", {QString(), QString(), QPointF(10, 20), std::nullopt, QSizeF(1280, 1024), 1},
         QRectF(10, 20, 1280, 1024)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(displayRect(c.display), c.rect) << c.name;
}

} // namespace
} // namespace platform
