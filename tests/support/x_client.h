#pragma once
// Another program on a test's X server: holds key combinations, types through XTEST and owns
// a window that can take the input focus.

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace testing_support {

class XClient final {
public:
    static constexpr quint32 kControlL = 0xFFE3;
    static constexpr quint32 kShiftL = 0xFFE1;
    static constexpr quint32 kNumLock = 0xFF7F;

    explicit XClient(const QByteArray &display);
    ~XClient();
    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    [[nodiscard]] xcb_keycode_t code(quint32 keysym);
    // True when the server let this client have the combination.
    bool grab(quint32 keysym, quint16 mask);
    void ungrab(quint32 keysym, quint16 mask);
    void key(quint32 keysym, bool down);
    void tap(quint32 keysym);
    // Ctrl+Shift and the key.
    void chord(quint32 keysym);
    // A window of this client's, mapped and given the input focus: another program in front.
    void takeFocus();
    // A round trip, so everything sent before has been handled by the server.
    void sync();
    // The X server's time now, as a click there would carry it (0 when it could not be read).
    [[nodiscard]] quint32 serverTime();

private:
    xcb_connection_t *m_connection;
    xcb_key_symbols_t *m_symbols;
    xcb_window_t m_root;
    xcb_window_t m_clock = XCB_NONE;
    xcb_window_t m_window = XCB_NONE;
};

} // namespace testing_support
