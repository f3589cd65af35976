/*
 * Acts as a second client on an X server over its own xcb connection, so tests can compete for key
 * grabs, inject key events and move the focus. Key methods take keysyms and translate them through
 * code(), since the protocol works with keycodes. Requests are only buffered until a flush or a
 * wait for a reply, so each method ends with one or the other.
 */
#include "tests/support/x_client.h"

#include <xcb/xtest.h>

#include <cstdlib>

namespace testing_support {

XClient::XClient(const QByteArray &display)
    : m_connection(xcb_connect(display.constData(), nullptr)), m_symbols(xcb_key_symbols_alloc(m_connection)),
      m_root(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root)
{
}

XClient::~XClient()
{
    // The symbol table was allocated on this connection, so it goes first. Disconnecting then
    // makes the server drop this client's grabs and windows.
    xcb_key_symbols_free(m_symbols);
    xcb_disconnect(m_connection);
}

xcb_keycode_t XClient::code(quint32 keysym)
{
    // The list is allocated for the caller, and its first entry is the keycode used; 0 means that
    // no key carries the keysym.
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(m_symbols, keysym);
    const xcb_keycode_t first = codes ? codes[0] : 0;
    std::free(codes);
    return first;
}

bool XClient::grab(quint32 keysym, quint16 mask)
{
    // The checked form waits for the server's verdict, so a combination that another client
    // already holds comes back here as an error.
    xcb_generic_error_t *error = xcb_request_check(
        m_connection, xcb_grab_key_checked(m_connection, 1, m_root, mask, code(keysym), XCB_GRAB_MODE_ASYNC,
                                           XCB_GRAB_MODE_ASYNC));
    std::free(error);
    return error == nullptr;
}

void XClient::ungrab(quint32 keysym, quint16 mask)
{
    // Unchecked, so an error would not be seen here; the flush sends it but does not wait for the
    // server.
    xcb_ungrab_key(m_connection, code(keysym), m_root, mask);
    xcb_flush(m_connection);
}

void XClient::key(quint32 keysym, bool down)
{
    xcb_test_fake_input(m_connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code(keysym), XCB_CURRENT_TIME,
                        m_root, 0, 0, 0);
    xcb_flush(m_connection);
}

void XClient::tap(quint32 keysym)
{
    key(keysym, true);
    key(keysym, false);
}

void XClient::chord(quint32 keysym)
{
    // Modifiers go down before the key and up after it, so none stays held for the next input.
    key(kControlL, true);
    key(kShiftL, true);
    tap(keysym);
    key(kShiftL, false);
    key(kControlL, false);
}

void XClient::takeFocus()
{
    if (m_window == XCB_NONE) {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        // Past any window manager: mapped at once.
        const uint32_t overrideRedirect = 1;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0, 200, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_OVERRIDE_REDIRECT,
                          &overrideRedirect);
        // The server refuses focus to a window that is not viewable, so mapping comes before
        // xcb_set_input_focus.
        xcb_map_window(m_connection, m_window);
        sync();
    }
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, m_window, XCB_CURRENT_TIME);
    sync();
}

quint32 XClient::serverTime()
{
    // A property change on a window of ours is told with the server's time.
    if (m_clock == XCB_NONE) {
        m_clock = xcb_generate_id(m_connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_clock, m_root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    }
    // Appending zero bytes leaves the property's content alone, yet still raises a PropertyNotify.
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_clock, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(m_connection);
    // Other events queued on this connection are thrown away here. A broken connection yields
    // null, which ends the loop.
    while (xcb_generic_event_t *event = xcb_wait_for_event(m_connection)) {
        // The mask strips the top bit, which marks events sent by another client.
        const bool property = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
        const quint32 time = property ? reinterpret_cast<xcb_property_notify_event_t *>(event)->time : 0;
        std::free(event);
        if (property)
            return time;
    }
    return 0;
}

void XClient::sync()
{
    // The answer itself is unused: the server handles a client's requests in order, so its arrival
    // shows that the earlier ones are done.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

} // namespace testing_support
