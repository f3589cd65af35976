// The activation request a hotkey's window sends on X11, read by a stand-in window manager on an
// X server of the test's own: it must carry the press's time, or focus-stealing prevention keeps
// the window back.
#include "app/core/platform/window_activation.h"

#include "tests/support/fake_window_manager.h"
#include "tests/support/private_xvfb.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace platform {
namespace {

TEST(WindowActivationOnX11, TheWindowManagerReadsTheRequestWithThePressTime)
{
    testing_support::PrivateXvfb xvfb;
    ASSERT_TRUE(xvfb.started());
    testing_support::FakeWindowManager manager(xvfb.display());
    ASSERT_TRUE(manager.running());
    xcb_connection_t *application = xcb_connect(xvfb.display().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(application));
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(application)).data;
    const xcb_window_t window = xcb_generate_id(application);
    xcb_create_window(application, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);

    ASSERT_TRUE(requestActivationOnX11(application, window, 424242));
    for (int round = 0; round < 200 && manager.activationRequests() == 0; ++round)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(manager.activationRequests(), 1);
    EXPECT_EQ(manager.lastActivatedWindow(), window);
    EXPECT_EQ(manager.lastActivationTime(), 424242u);

    EXPECT_FALSE(requestActivationOnX11(nullptr, window, 1));
    xcb_disconnect(application);
}

TEST(WindowActivation, TheTimeOfAStartupId)
{
    const std::pair<QString, quint32> cases[] = {
        {QStringLiteral("kwin-42_TIME8080"), 8080u},
        {QStringLiteral("host-1-2_TIME4294967295"), 4294967295u},
        {QStringLiteral("host_TIME4294967296"), 0u},
        {QStringLiteral("_TIME"), 0u},
        {QStringLiteral("_TIME12x"), 0u},
        {QStringLiteral("a-wayland-token"), 0u},
        {QString(), 0u},
    };
    for (const auto &[id, time] : cases)
        EXPECT_EQ(timeOfStartupId(id), time) << id.toStdString();
}

} // namespace
} // namespace platform
