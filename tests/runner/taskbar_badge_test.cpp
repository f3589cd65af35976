/*
 * Checks a task-count badge from two sides: the static functions that read a count, shorten it to
 * a label, draw it and build the launcher signal, and a live badge driven through a method
 * channel. In the channel tests a call travels from a MethodChannel over a shared messenger to the
 * badge, which then updates its overlay, its description and the window's icon. Icons are compared
 * as pixels with a capture taken before the badge existed. The last count is kept apart from what
 * is shown, so it outlives clearing.
 */
#include "runner/taskbar_badge.h"
#include "toolkit/engine/method_call_exception.h"
#include "tests/support/event_loop.h"
#include "toolkit/engine/binary_messenger.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/engine/missing_plugin_exception.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace runner {
namespace {

using testing_support::runTask;
using toolkit::engine::BinaryMessenger;
using toolkit::engine::EncodableList;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodChannel;

EncodableValue countMap(EncodableValue count)
{
    return EncodableMap{{EncodableValue("count"), std::move(count)}};
}

// The fixed size and pixel format let two captures be compared with == and give the pixel
// positions used below a known scale.
QImage iconImage(const QWidget &window)
{
    return window.windowIcon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A pixel counts when all four channels are at least 241, so edge pixels of the text that blend
// into the circle drop out unless they are nearly white.
int whitePixels(const QImage &image)
{
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            white += c.red() > 0xF0 && c.green() > 0xF0 && c.blue() > 0xF0 && c.alpha() > 0xF0;
        }
    return white;
}

TEST(TaskbarBadgeTest, CountComesOnlyFromAnIntegerUnderCount)
{
    struct Case {
        const char *name;
        EncodableValue arguments;
        std::int32_t count;
    };
    // Integers of either width are cut to 32 bits and the other inputs give 0. 4294967297 is 2^32
    // + 1, so its low half is 1; 0xFFFFFFFF fills the low half with ones, which reads as -1 when
    // signed. A double is refused even when it is whole.
    const Case cases[] = {
        {"32-bit", countMap(3), 3},
        {"negative", countMap(-4), -4},
        {"64-bit keeps its low 32 bits", countMap(std::int64_t(4294967297)), 1},
        {"64-bit with the sign bit set", countMap(std::int64_t(0xFFFFFFFF)), -1},
        {"text", countMap("3"), 0},
        {"double", countMap(3.0), 0},
        {"empty map", EncodableMap{}, 0},
        {"other key", EncodableMap{{EncodableValue("n"), EncodableValue(3)}}, 0},
        {"no arguments", EncodableValue(), 0},
        {"list", EncodableList{EncodableValue(3)}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TaskbarBadge::countFromArguments(c.arguments), c.count) << c.name;
}

TEST(TaskbarBadgeTest, TextIsTheDigitUpToNineThenNinePlus)
{
    EXPECT_EQ(TaskbarBadge::badgeText(1), QStringLiteral("1"));
    EXPECT_EQ(TaskbarBadge::badgeText(9), QStringLiteral("9"));
    // Ten is the first count that no longer fits one digit, and the largest 32-bit count gets the
    // same two characters.
    EXPECT_EQ(TaskbarBadge::badgeText(10), QStringLiteral("9+"));
    EXPECT_EQ(TaskbarBadge::badgeText(2147483647), QStringLiteral("9+"));
}

TEST(TaskbarBadgeTest, DrawsAWhiteLabelOnTheCircle)
{
    const QImage badge =
        TaskbarBadge::makeBadgeImage(QStringLiteral("3")).convertToFormat(QImage::Format_ARGB32);
    // Stops here on a wrong size, because the reads below use positions that exist only in a 16 by
    // 16 image.
    ASSERT_EQ(badge.size(), QSize(16, 16));
    // Inside the circle, left of the label.
    EXPECT_EQ(badge.pixel(2, 7), kBadgeColor);
    // Outside the circle.
    EXPECT_EQ(qAlpha(badge.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(badge.pixel(15, 15)), 0);
    // Asks only for some white, since the exact shape of the digit depends on the font in use.
    EXPECT_GT(whitePixels(badge), 0);
}

// Members are built in declaration order and destroyed in reverse. So plainIcon is captured before
// the badge exists, and the badge goes away while the window and messenger it was given are still
// alive.
class BadgeChannelTest : public ::testing::Test {
protected:
    BadgeChannelTest()
    {
        badge.attach(&messenger);
    }

    // Returns once the reply is in, so callers can check the effects at once. A failed call comes
    // out of here as an exception.
    EncodableValue call(const QString &method, const EncodableValue &arguments)
    {
        return runTask(caller.invokeMethod(method, arguments));
    }

    QWidget window;
    QImage plainIcon = iconImage(window);
    BinaryMessenger messenger;
    TaskbarBadge badge{&window};
    MethodChannel caller{&messenger, QString::fromLatin1(kBadgeChannel)};
};

TEST_F(BadgeChannelTest, SetBadgeDrawsTheCountOnTheWindowIcon)
{
    EXPECT_TRUE(call(QStringLiteral("setBadge"), countMap(3)).isNull());
    EXPECT_EQ(badge.lastCount(), 3);
    EXPECT_EQ(badge.description(), QStringLiteral("3 tasks due"));
    EXPECT_EQ(badge.overlay(), TaskbarBadge::makeBadgeImage(QStringLiteral("3")));
    // In a 64-pixel icon the middle is 32, so the point (37, 47) read below lies in the lower
    // right quarter.
    const QImage icon = iconImage(window);
    EXPECT_NE(icon, plainIcon);
    // The badge sits in the lower right corner.
    EXPECT_EQ(icon.pixel(37, 47), kBadgeColor);
    EXPECT_EQ(window.accessibleDescription(), QStringLiteral("3 tasks due"));

    // Ten and more show "9+" but describe the full count.
    call(QStringLiteral("setBadge"), countMap(12));
    EXPECT_EQ(badge.overlay(), TaskbarBadge::makeBadgeImage(QStringLiteral("9+")));
    EXPECT_EQ(badge.description(), QStringLiteral("12 tasks due"));
}

TEST_F(BadgeChannelTest, ZeroNegativeAndUnreadableCountsClearTheBadge)
{
    // The text and the double hold 5, the count already showing: reading them leniently would
    // leave the badge up and fail the test.
    const EncodableValue clearing[] = {countMap(0), countMap(-4), countMap("5"), countMap(5.0),
                                       EncodableMap{}, EncodableValue()};
    for (const EncodableValue &arguments : clearing) {
        // Puts a badge up before each argument; otherwise later rounds would pass on what the
        // first one cleared.
        call(QStringLiteral("setBadge"), countMap(5));
        ASSERT_FALSE(badge.overlay().isNull());
        EXPECT_TRUE(call(QStringLiteral("setBadge"), arguments).isNull())
            << arguments.toDebugString().toStdString();
        EXPECT_TRUE(badge.overlay().isNull()) << arguments.toDebugString().toStdString();
        EXPECT_TRUE(badge.description().isEmpty());
        EXPECT_EQ(iconImage(window), plainIcon);
    }
}

TEST_F(BadgeChannelTest, ACountTheDockCouldNotBeToldIsAnErrorSoItComesAgain)
{
    // Shared: the badge sends once more as the fixture ends it, after this body's locals are gone.
    const auto reachable = std::make_shared<bool>(false);
    badge.setSender([reachable](const QDBusMessage &) { return *reachable; });
    EXPECT_THROW(call(QStringLiteral("setBadge"), countMap(2)), toolkit::engine::MethodCallException);
    EXPECT_EQ(badge.description(), QStringLiteral("2 tasks due")) << "the window's icon shows it anyway";
    *reachable = true;
    EXPECT_TRUE(call(QStringLiteral("setBadge"), countMap(2)).isNull());
}

TEST_F(BadgeChannelTest, OtherMethodsAreNotImplementedAndChangeNothing)
{
    call(QStringLiteral("setBadge"), countMap(2));
    // The name differs from the real method only in case, and the count must stay 2 rather than
    // become 7.
    EXPECT_THROW(call(QStringLiteral("setbadge"), countMap(7)),
                 toolkit::engine::MissingPluginException);
    EXPECT_EQ(badge.lastCount(), 2);
}

TEST_F(BadgeChannelTest, KeepsTheCountWhileClearedAndAppliesItAgain)
{
    badge.setBadge(5);
    badge.clear();
    EXPECT_TRUE(badge.overlay().isNull());
    EXPECT_EQ(badge.lastCount(), 5);
    badge.reapply();
    EXPECT_EQ(badge.description(), QStringLiteral("5 tasks due"));
}

TEST(TaskbarBadgeTest, CountIsRecordedWithoutAWindow)
{
    TaskbarBadge badge(nullptr);
    badge.setBadge(4);
    EXPECT_EQ(badge.lastCount(), 4);
    EXPECT_TRUE(badge.overlay().isNull());
}

TEST(TaskbarBadgeTest, LauncherEntryCarriesTheCountAndItsVisibility)
{
    struct Case {
        std::int32_t count;
        qint64 sent;
        bool visible;
    };
    // A count below 1 is sent as 0 and hidden, so -4 goes out as 0 with count-visible false.
    for (const Case c : {Case{12, 12, true}, Case{1, 1, true}, Case{0, 0, false},
                         Case{-4, 0, false}}) {
        const QDBusMessage message = TaskbarBadge::launcherEntryUpdate(c.count);
        EXPECT_EQ(message.type(), QDBusMessage::SignalMessage);
        EXPECT_EQ(message.interface(), QStringLiteral("com.canonical.Unity.LauncherEntry"));
        EXPECT_EQ(message.member(), QStringLiteral("Update"));
        ASSERT_EQ(message.arguments().size(), 2);
        EXPECT_EQ(message.arguments().at(0).toString(),
                  QStringLiteral("application://varnoset.desktop"));
        const QVariantMap properties = message.arguments().at(1).toMap();
        EXPECT_EQ(properties.value(QStringLiteral("count")).toLongLong(), c.sent) << c.count;
        EXPECT_EQ(properties.value(QStringLiteral("count-visible")).toBool(), c.visible) << c.count;
    }
}

} // namespace
} // namespace runner
