/*
 * Runs a small window manager on its own xcb connection and thread. The constructor waits until
 * setup has succeeded or failed, so running() has its answer when it returns. From then on the
 * thread handles events until the connection breaks, which the destructor brings about by shutting
 * the socket down before it joins. Counters and the last request reach the test through atomics;
 * the connection pointer is a plain field, written before the promise is set and read by the
 * destructor.
 */
#include "tests/support/fake_window_manager.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <future>

#include <sys/socket.h>

namespace testing_support {
namespace {

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    // The 0 lets the server create an atom that does not exist yet. Without a reply the result is
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

FakeWindowManager::FakeWindowManager(const QByteArray &display) : m_display(display)
{
    std::promise<void> ready;
    std::future<void> started = ready.get_future();
    m_thread = std::thread([this, &ready] {
        xcb_connection_t *connection = xcb_connect(m_display.constData(), nullptr);
        // xcb_connect returns an object even when it fails, and that object still has to be
        // disconnected. Each early exit must also set the promise, or the constructor would wait
        // for ever; m_connection stays null, so the destructor just joins.
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            ready.set_value();
            return;
        }
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // X lets a single client select substructure redirection on the root, so an error here
        // means another window manager is running.
        xcb_generic_error_t *refused = xcb_request_check(
            connection, xcb_change_window_attributes_checked(connection, screen->root, XCB_CW_EVENT_MASK, &mask));
        if (refused) {
            std::free(refused);
            xcb_disconnect(connection);
            ready.set_value();
            return;
        }
        const xcb_atom_t activeWindow = internAtom(connection, "_NET_ACTIVE_WINDOW");
        const xcb_atom_t supported = internAtom(connection, "_NET_SUPPORTED");
        const xcb_atom_t check = internAtom(connection, "_NET_SUPPORTING_WM_CHECK");
        m_checkWindow = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_checkWindow, screen->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screen->root, supported, XCB_ATOM_ATOM, 32, 1,
                            &activeWindow);
        // The window-manager hints standard wants this property on the root and on the check
        // window itself, both naming the check window, so that clients can tell a live manager
        // from a stale root property.
        for (const xcb_window_t window : {screen->root, xcb_window_t(m_checkWindow)})
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, check, XCB_ATOM_WINDOW, 32, 1,
                                &m_checkWindow);
        // The reply is thrown away; waiting for it is the point. The server handles a connection's
        // requests in order, so the properties are in place before the constructor returns.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        m_connection = connection;
        m_running = true;
        ready.set_value();
        run(connection, activeWindow);
    });
    started.wait();
}

FakeWindowManager::~FakeWindowManager()
{
    // The loop blocks on its connection: shutting the socket makes the wait return.
    if (m_connection)
        ::shutdown(xcb_get_file_descriptor(m_connection), SHUT_RDWR);
    if (m_thread.joinable())
        m_thread.join();
}

void FakeWindowManager::run(xcb_connection_t *connection, unsigned activeWindow)
{
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        // Events sent by another client carry the top bit: a client message, type 33, then arrives
        // as 161, and the mask brings it back to 33.
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_MAP_REQUEST) {
            xcb_map_window(connection, reinterpret_cast<xcb_map_request_event_t *>(event)->window);
        } else if (type == XCB_CONFIGURE_REQUEST) {
            const auto *request = reinterpret_cast<xcb_configure_request_event_t *>(event);
            uint32_t values[7];
            int count = 0;
            // The values must be packed in the order of the mask bits, without gaps: a request for
            // width and height alone puts the width in values[0] and the height in values[1].
            // Border width and stacking are left out of the answer.
            const uint16_t wanted = request->value_mask
                & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT);
            if (wanted & XCB_CONFIG_WINDOW_X)
                values[count++] = uint32_t(request->x);
            if (wanted & XCB_CONFIG_WINDOW_Y)
                values[count++] = uint32_t(request->y);
            if (wanted & XCB_CONFIG_WINDOW_WIDTH)
                values[count++] = request->width;
            if (wanted & XCB_CONFIG_WINDOW_HEIGHT)
                values[count++] = request->height;
            xcb_configure_window(connection, request->window, wanted, values);
        } else if (type == XCB_CLIENT_MESSAGE) {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            // The first data word says who asks, and 1 is an ordinary application; requests from
            // other sources are neither counted nor granted.
            if (message->type == activeWindow && message->data.data32[0] == 1) {
                m_lastWindow = message->window;
                m_lastTime = message->data.data32[1];
                // Counted after window and time are stored, so a test that waits for the count to
                // rise does not read the values of an earlier request.
                ++m_activations;
                const uint32_t above = XCB_STACK_MODE_ABOVE;
                xcb_configure_window(connection, message->window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
                // The server ignores it when the time is older than the last focus change.
                xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, message->window,
                                    message->data.data32[1]);
            }
        }
        std::free(event);
        // xcb only queues requests; without the flush they could sit in the buffer while the loop
        // blocks for the next event.
        xcb_flush(connection);
    }
    m_running = false;
    xcb_disconnect(connection);
}

} // namespace testing_support
