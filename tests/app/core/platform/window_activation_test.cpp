// The activation request a hotkey's window sends on X11, read by a stand-in window manager on an
// X server of the test's own: it must carry the press's time, or focus-stealing prevention keeps
// the window back.
#include "app/core/platform/window_activation.h"

#include "tests/support/private_xvfb.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

TEST(WindowActivationOnX11, TheWindowManagerReadsTheRequestWithThePressTime)
{
    testing_support::PrivateXvfb xvfb;
    ASSERT_TRUE(xvfb.started());
    xcb_connection_t *manager = xcb_connect(xvfb.display().constData(), nullptr);
    xcb_connection_t *application = xcb_connect(xvfb.display().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(manager));
    ASSERT_FALSE(xcb_connection_has_error(application));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(manager)).data->root;
    // Only the window manager selects the redirect on the root.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_generic_error_t *refused =
        xcb_request_check(manager, xcb_change_window_attributes_checked(manager, root, XCB_CW_EVENT_MASK, &mask));
    ASSERT_EQ(refused, nullptr);

    const xcb_window_t window = xcb_generate_id(application);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(application)).data;
    xcb_create_window(application, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    ASSERT_TRUE(requestActivationOnX11(application, window, 424242));

    xcb_client_message_event_t received{};
    bool found = false;
    const xcb_atom_t activeWindow = atomNamed(manager, "_NET_ACTIVE_WINDOW");
    for (int round = 0; round < 200 && !found; ++round) {
        xcb_generic_event_t *event = xcb_poll_for_event(manager);
        if (!event) {
            std::free(xcb_get_input_focus_reply(manager, xcb_get_input_focus(manager), nullptr));
            continue;
        }
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
            std::memcpy(&received, event, sizeof received);
            found = received.type == activeWindow;
        }
        std::free(event);
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(received.window, window);
    EXPECT_EQ(received.format, 32);
    EXPECT_EQ(received.data.data32[0], 1u); // from an application
    EXPECT_EQ(received.data.data32[1], 424242u);

    EXPECT_FALSE(requestActivationOnX11(nullptr, window, 1));
    xcb_disconnect(application);
    xcb_disconnect(manager);
}

} // namespace
} // namespace platform
