// Global hotkeys on X11: key grabs on every root window through a connection of our own, read
// through a socket notifier, so Qt's own connection is never touched.
#include "plugins/hotkeys/hotkeys_plugin.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <set>

namespace plugins::hotkeys {

// Letters, digits and F keys are contiguous runs in both tables, so an offset is enough: 0x06 is
// 'a' + 2 = 'c', and 0x3C is 0xFFBE + 2, F3. Letters come out in lower case. Other keys, such as
// Enter at 0x28, have no keysym here and cannot become hotkeys in either backend.
std::optional<quint32> keysymForUsage(int usage)
{
    if (usage >= 0x04 && usage <= 0x1D)
        return quint32('a' + (usage - 0x04));
    // Covers 1 to 9. HID puts 0 after 9, at 0x27, so it has its own case below.
    if (usage >= 0x1E && usage <= 0x26)
        return quint32('1' + (usage - 0x1E));
    if (usage >= 0x3A && usage <= 0x45)
        return 0xFFBEu + quint32(usage - 0x3A); // XK_F1 onwards
    switch (usage) {
    case 0x27: return quint32('0');
    case 0x2C: return quint32(' ');
    case 0x2D: return quint32('-');
    case 0x2E: return quint32('=');
    case 0x2F: return quint32('[');
    case 0x30: return quint32(']');
    case 0x31: return quint32('\\');
    case 0x32: return quint32('#');
    case 0x33: return quint32(';');
    case 0x34: return quint32('\'');
    case 0x35: return quint32('`');
    case 0x36: return quint32(',');
    case 0x37: return quint32('.');
    case 0x38: return quint32('/');
    default: return std::nullopt;
    }
}

namespace {

constexpr quint32 kNumLockKeysym = 0xFF7F;
constexpr quint8 kBadAccess = 10;

// Owns the connection it is given. grab resolves a usage to a keycode, grabs it on the roots and
// records it in m_held; readEvents compares incoming presses with m_held and reports the
// identifier. Calls that change grabs end in settle, which waits for the server and handles events
// queued meanwhile.
class X11Hotkeys final : public HotkeyBackend {
public:
    explicit X11Hotkeys(xcb_connection_t *connection) : m_connection(connection), m_symbols(xcb_key_symbols_alloc(connection))
    {
        for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
            m_roots.push_back(it.data->root);
        // Needs m_symbols and has to be known before the first grab: both the grabbed variants and
        // the filtering of press states depend on it.
        m_numLock = modifierMaskOf(kNumLockKeysym);
        m_notifier = new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(false); });
    }
    ~X11Hotkeys() override
    {
        // The grabs go first, while the connection is open. The notifier must be gone before
        // xcb_disconnect closes the descriptor it watches.
        releaseAll();
        delete m_notifier;
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }

    void grab(const Hotkey &hotkey, Done done) override
    {
        // Registering an identifier again replaces its old combination; if the new grab fails, the
        // old one is gone too.
        release(hotkey.identifier);
        const std::optional<quint32> keysym = keysymForUsage(hotkey.usage);
        // Returns an allocated list ended by XCB_NO_SYMBOL, or null if no key carries the keysym.
        // The first keycode is used.
        xcb_keycode_t *codes = keysym ? xcb_key_symbols_get_keycode(m_symbols, *keysym) : nullptr;
        const xcb_keycode_t code = codes ? codes[0] : XCB_NO_SYMBOL;
        std::free(codes);
        if (code == XCB_NO_SYMBOL) {
            done(QStringLiteral("No key on this keyboard for usage 0x") + QString::number(hotkey.usage, 16));
            return;
        }
        // For "control" with NumLock on Mod2 the mask is 0x04 and the variants are 0x04, 0x14,
        // 0x06 and 0x16. Without a NumLock modifier m_numLock is 0 and the set shrinks to two, so
        // no combination is requested twice.
        const quint16 mask = maskOf(hotkey.modifiers);
        // The grab is exact about lock keys: the same press with NumLock or CapsLock on is a
        // different combination, so each is grabbed as well.
        const std::set<quint16> variants{mask, quint16(mask | m_numLock), quint16(mask | XCB_MOD_MASK_LOCK),
                                         quint16(mask | m_numLock | XCB_MOD_MASK_LOCK)};
        // Collects the grabs that succeeded, so that a failure halfway can undo exactly those.
        Grab taken{hotkey.identifier, code, mask, {}};
        QString error;
        for (const xcb_window_t root : m_roots) {
            for (const quint16 variant : variants) {
                const xcb_void_cookie_t cookie = xcb_grab_key_checked(m_connection, 1, root, variant, code,
                                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
                // Waits for the server's verdict on this one grab; null means it was granted.
                if (xcb_generic_error_t *failure = xcb_request_check(m_connection, cookie)) {
                    error = failure->error_code == kBadAccess
                        ? QStringLiteral("BadAccess: the combination is held by another program")
                        : QStringLiteral("X error ") + QString::number(failure->error_code);
                    std::free(failure);
                    break;
                }
                taken.grabs.push_back({root, variant});
            }
            if (!error.isEmpty())
                break;
        }
        // All or nothing: a hotkey that is refused on one root or with one lock state is not held
        // at all.
        if (!error.isEmpty())
            ungrab(taken);
        else
            m_held.push_back(std::move(taken));
        // The checks may have read presses into the queue without waking the notifier.
        settle();
        done(error);
    }

    void release(const QString &identifier) override
    {
        for (auto it = m_held.begin(); it != m_held.end();)
            if (it->identifier == identifier) {
                ungrab(*it);
                // erase returns the next element, so the iterator must not be advanced as well.
                it = m_held.erase(it);
            } else {
                ++it;
            }
        settle();
    }

    void releaseAll() override
    {
        for (const Grab &held : m_held)
            ungrab(held);
        m_held.clear();
        settle();
    }

private:
    struct Grab {
        QString identifier;
        xcb_keycode_t code = 0;
        // The wanted modifiers without lock keys, the form in which readEvents compares a press.
        quint16 mask = 0;
        std::vector<std::pair<xcb_window_t, quint16>> grabs;
    };

    // A round trip, so the server has let the keys go before the caller hears they are free:
    // another program may try to take them at once.
    void settle()
    {
        // The focus itself does not matter. The server handles a connection's requests in order,
        // so this reply proves that the ungrabs before it are done.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        // Waiting for the reply can move events from the socket into xcb's queue, where the
        // notifier does not see them; they are handled here.
        readEvents(true);
    }

    // Sends unchecked requests that may still sit in the output buffer; the callers run settle
    // afterwards to push them through.
    void ungrab(const Grab &held)
    {
        for (const auto &[root, variant] : held.grabs)
            xcb_ungrab_key(m_connection, held.code, root, variant);
    }

    // Alt is taken as Mod1 and meta as Mod4, so "control" with "alt" gives 0x04 | 0x08 = 0x0C.
    // Unknown names add nothing.
    [[nodiscard]] static quint16 maskOf(const QStringList &modifiers)
    {
        quint16 mask = 0;
        for (const QString &modifier : modifiers) {
            if (modifier == QLatin1String("control"))
                mask |= XCB_MOD_MASK_CONTROL;
            else if (modifier == QLatin1String("shift"))
                mask |= XCB_MOD_MASK_SHIFT;
            else if (modifier == QLatin1String("alt"))
                mask |= XCB_MOD_MASK_1;
            else if (modifier == QLatin1String("meta"))
                mask |= XCB_MOD_MASK_4;
        }
        return mask;
    }

    // The modifier bit the keysym's key sits on; NumLock is usually Mod2.
    [[nodiscard]] quint16 modifierMaskOf(quint32 keysym) const
    {
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(m_symbols, keysym);
        if (!codes)
            return 0;
        quint16 mask = 0;
        xcb_get_modifier_mapping_reply_t *reply =
            xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr);
        if (reply) {
            const xcb_keycode_t *map = xcb_get_modifier_mapping_keycodes(reply);
            const int perModifier = reply->keycodes_per_modifier;
            // The map has eight rows, one per modifier, of perModifier keycodes each. With four
            // per row, a NumLock keycode at index 16 is in row 4, so the mask is 1 << 4 = 0x10,
            // which is Mod2. The result stays 0 if the key is on no modifier.
            for (int modifier = 0; modifier < 8 && !mask; ++modifier)
                for (int i = 0; i < perModifier; ++i)
                    for (const xcb_keycode_t *code = codes; *code != XCB_NO_SYMBOL; ++code)
                        if (map[modifier * perModifier + i] == *code)
                            mask = quint16(1u << modifier);
            std::free(reply);
        }
        std::free(codes);
        return mask;
    }

    // With queuedOnly it takes what xcb has already read and leaves the socket alone; otherwise it
    // reads the socket too. Neither way blocks.
    void readEvents(bool queuedOnly)
    {
        while (xcb_generic_event_t *event = queuedOnly ? xcb_poll_for_queued_event(m_connection)
                                                       : xcb_poll_for_event(m_connection)) {
            // The top bit marks events sent by another client with SendEvent; it is not part of
            // the type.
            const quint8 type = event->response_type & 0x7F;
            if (type == XCB_KEY_PRESS) {
                const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
                // The low byte holds the modifiers, the bits above it the mouse buttons. Ctrl with
                // NumLock and the left button down is 0x114; this leaves 0x04, which matches the
                // stored mask.
                const quint16 state = press->state & 0xFF & ~(m_numLock | XCB_MOD_MASK_LOCK);
                QString identifier;
                // The identifier is copied and the loop finished before pressed runs, so a handler
                // that changes m_held does not disturb the iteration.
                for (const Grab &held : m_held)
                    if (held.code == press->detail && held.mask == state)
                        identifier = held.identifier;
                if (!identifier.isEmpty() && pressed)
                    pressed(identifier, press->time);
            } else if (type == XCB_MAPPING_NOTIFY) {
                // Later grabs then look up their keycodes in the new keyboard layout.
                xcb_refresh_keyboard_mapping(m_symbols, reinterpret_cast<xcb_mapping_notify_event_t *>(event));
            }
            std::free(event);
        }
    }

    xcb_connection_t *m_connection;
    xcb_key_symbols_t *m_symbols;
    QSocketNotifier *m_notifier = nullptr;
    std::vector<xcb_window_t> m_roots;
    // Hotkeys held on all roots in all lock variants; a partly failed grab never gets in.
    std::vector<Grab> m_held;
    quint16 m_numLock = 0;
};

} // namespace

std::unique_ptr<HotkeyBackend> x11Backend(const QByteArray &display)
{
    xcb_connection_t *connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    // On failure xcb_connect still returns an object, which has to be given to xcb_disconnect.
    // After success the backend takes over the connection.
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return nullptr;
    }
    return std::make_unique<X11Hotkeys>(connection);
}

} // namespace plugins::hotkeys
