#include "app/core/platform/window_activation.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <utility>

#ifdef VARNOSET_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace platform {

namespace {

#ifdef VARNOSET_HAVE_XCB
void requestAt(QWindow *window, quint32 userTime)
{
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        requestActivationOnX11(x11->connection(), quint32(window->winId()), userTime);
}

// A window that was hidden is mapped some turns after show(): the window manager can give the
// focus only to a mapped window, so the request with the user's time waits for the first expose.
class ActivateWhenExposed final : public QObject {
public:
    ActivateWhenExposed(QWindow *window, quint32 userTime) : QObject(window), m_window(window), m_time(userTime)
    {
        window->installEventFilter(this);
        QTimer::singleShot(2000, this, [this] { deleteLater(); });
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Expose) {
            QTimer::singleShot(0, this, [this] {
                if (m_window && m_window->isExposed() && !std::exchange(m_sent, true)) {
                    requestAt(m_window, m_time);
                    deleteLater();
                }
            });
        }
        return false;
    }

private:
    QPointer<QWindow> m_window;
    quint32 m_time;
    bool m_sent = false;
};
#endif

} // namespace

quint32 timeOfStartupId(const QString &startupId)
{
    const qsizetype at = startupId.lastIndexOf(QLatin1String("_TIME"));
    if (at < 0)
        return 0;
    bool ok = false;
    const qulonglong time = QStringView(startupId).mid(at + 5).toULongLong(&ok);
    return ok && time <= 0xFFFFFFFFull ? quint32(time) : 0;
}

void activateWindow(QWindow *window, quint32 userTime, const QString &activationToken)
{
    if (!window)
        return;
    // The Wayland platform takes the token for the next activation from here.
    if (!activationToken.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    if (userTime == 0)
        userTime = timeOfStartupId(activationToken);
    window->raise();
    window->requestActivate();
#ifdef VARNOSET_HAVE_XCB
    if (userTime == 0)
        return;
    if (window->isExposed())
        requestAt(window, userTime);
    else
        new ActivateWhenExposed(window, userTime);
#endif
}

bool requestActivationOnX11(void *connection, quint32 window, quint32 userTime)
{
#ifndef VARNOSET_HAVE_XCB
    Q_UNUSED(connection);
    Q_UNUSED(window);
    Q_UNUSED(userTime);
    return false;
#else
    auto *x = static_cast<xcb_connection_t *>(connection);
    if (!x || xcb_connection_has_error(x))
        return false;
    static const char kName[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(sizeof kName - 1), kName), nullptr);
    const xcb_atom_t activeWindow = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    if (activeWindow == XCB_ATOM_NONE)
        return false;
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = activeWindow;
    event.data.data32[0] = 1; // a request from an application, on the user's behalf
    event.data.data32[1] = userTime;
    event.data.data32[2] = XCB_NONE;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    xcb_send_event(x, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(x);
    return true;
#endif
}

} // namespace platform
