/*
 * Builds the main window around one engine view and ties the engine, badge and desktop colour
 * scheme to its lifetime. create() does the wiring while the window is hidden, and a next-frame
 * callback shows it later. Colour changes arrive through a subscription and end in
 * applyDarkFrame(), which sets an X11 property when built with XCB.
 */
#include "runner/host_window.h"

#include "plugins/multi_window/multi_window_plugin.h"
#include "runner/plugin_registration.h"
#include "toolkit/log/log.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QPointer>
#include <QVBoxLayout>

#ifdef VARNOSET_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace runner {

HostWindow::HostWindow() = default;

HostWindow::~HostWindow()
{
    // The listener captures `this`, so it is cancelled before anything it could touch goes away.
    // The badge follows, ahead of the engine whose messenger its channel was made on.
    m_colorSchemeChanges.cancel();
    // The badge channel and the plug-ins go before the widgets the application made.
    m_badge.reset();
    m_engine.reset();
}

bool HostWindow::create(const QString &title, QPoint origin, QSize size)
{
    setWindowTitle(title);
    move(origin);
    resize(size);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWidget(this);
    layout->addWidget(m_view);
    m_engine = std::make_unique<toolkit::engine::Engine>();
    m_engine->setView(m_view);

    // Plug-ins and the sub-window callback are in place before main() calls the application's
    // entry point, so its first calls find their handlers.
    registerPlugins(m_engine.get());
    plugins::multi_window::setWindowCreatedCallback(&onSubWindowCreated);
    m_view->setFocus();

    m_badge = std::make_unique<TaskbarBadge>(this);
    m_badge->attach(m_engine->messenger());

    m_colorScheme = toolkit::desktop::portalColorScheme();
    m_colorSchemeChanges = m_colorScheme->changes().listen([this](std::optional<bool> dark) {
        if (dark)
            applyDarkFrame(*dark);
    });
    // The subscription covers later changes; this applies the present preference before the window
    // is first shown.
    updateTheme();

    // Turns null when the window is destroyed, so a late frame callback does nothing.
    QPointer<HostWindow> self(this);
    m_engine->addNextFrameCallback([self] {
        // A show or hide the application asked for before this frame wins.
        if (self && !self->m_engine->firstShowTakenOver())
            self->show();
    });
    return true;
}

void HostWindow::bringToFront()
{
    // show() alone would leave a minimised window minimised.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void HostWindow::closeEvent(QCloseEvent *event)
{
    // The base class settles acceptance first; an ignored close must not end the program. main()
    // turns off quitting on the last window closed, so this exit is what ends its event loop.
    QWidget::closeEvent(event);
    if (event->isAccepted() && m_quitOnClose)
        QCoreApplication::exit(0);
}

void HostWindow::updateTheme()
{
    if (!m_colorScheme)
        return;
    // An empty value means no known preference and leaves the frame as it is.
    if (const auto dark = m_colorScheme->prefersDark())
        applyDarkFrame(*dark);
}

void HostWindow::applyDarkFrame(bool dark)
{
    // The frame belongs to the window manager; X11 ones read the GTK theme variant property.
#ifndef VARNOSET_HAVE_XCB
    Q_UNUSED(dark);
#else
    // Null when Qt runs on another platform, such as Wayland, where there is no X11 property to
    // set.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t *connection = x11->connection();
    static const char kProperty[] = "_GTK_THEME_VARIANT";
    static const char kUtf8[] = "UTF8_STRING";
    // Creates the atom if the server does not have it yet. A failed request gives a null reply and
    // so XCB_ATOM_NONE; the reply is the caller's to free.
    auto atom = [connection](const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    };
    const xcb_atom_t property = atom(kProperty);
    const xcb_atom_t type = atom(kUtf8);
    if (property == XCB_ATOM_NONE || type == XCB_ATOM_NONE)
        return;
    const QByteArray variant = dark ? QByteArrayLiteral("dark") : QByteArrayLiteral("light");
    // winId() creates the native window if needed, so this works while it is still hidden. The
    // length counts 8-bit units: 4 for "dark", 5 for "light".
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(winId()), property, type,
                        8, uint32_t(variant.size()), variant.constData());
    // XCB buffers requests; without the flush the change could wait for later traffic.
    xcb_flush(connection);
#endif
}

} // namespace runner
