#include "runner/host_window.h"

#include "plugins/multi_window/multi_window_plugin.h"
#include "runner/plugin_registration.h"
#include "toolkit/log/log.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QPointer>
#include <QVBoxLayout>

#ifdef VARNOSET_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace runner {

namespace {

constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kPortalSettings[] = "org.freedesktop.portal.Settings";
constexpr char kAppearance[] = "org.freedesktop.appearance";
constexpr char kColorScheme[] = "color-scheme";

QVariant unwrap(QVariant value)
{
    // The portal answers a variant inside a variant.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

std::optional<bool> darkFromColorScheme(const QVariant &value)
{
    const QVariant plain = unwrap(value);
    bool ok = false;
    const uint scheme = plain.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    if (scheme == 1)
        return true;
    if (scheme == 2)
        return false;
    return std::nullopt;
}

HostWindow::HostWindow() = default;

HostWindow::~HostWindow()
{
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

    registerPlugins(m_engine.get());
    plugins::multi_window::setWindowCreatedCallback(&onSubWindowCreated);
    m_view->setFocus();

    m_badge = std::make_unique<TaskbarBadge>(this);
    m_badge->attach(m_engine->messenger());

    updateTheme();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.connect(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                    QString::fromLatin1(kPortalSettings), QStringLiteral("SettingChanged"), this,
                    SLOT(onPortalSettingChanged(QString, QString, QDBusVariant)));

    QPointer<HostWindow> self(this);
    m_engine->addNextFrameCallback([self] {
        if (self)
            self->show();
    });
    return true;
}

void HostWindow::bringToFront()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void HostWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted() && m_quitOnClose)
        QCoreApplication::exit(0);
}

void HostWindow::updateTheme()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
        QString::fromLatin1(kPortalSettings), QStringLiteral("Read"));
    call << QString::fromLatin1(kAppearance) << QString::fromLatin1(kColorScheme);
    const QDBusMessage reply = bus.call(call, QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;
    if (const auto dark = darkFromColorScheme(reply.arguments().constFirst()))
        applyDarkFrame(*dark);
}

void HostWindow::onPortalSettingChanged(const QString &group, const QString &key,
                                        const QDBusVariant &value)
{
    if (group != QLatin1String(kAppearance) || key != QLatin1String(kColorScheme))
        return;
    if (const auto dark = darkFromColorScheme(value.variant()))
        applyDarkFrame(*dark);
}

void HostWindow::applyDarkFrame(bool dark)
{
    // The frame belongs to the window manager; X11 ones read the GTK theme variant property.
#ifndef VARNOSET_HAVE_XCB
    Q_UNUSED(dark);
#else
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t *connection = x11->connection();
    static const char kProperty[] = "_GTK_THEME_VARIANT";
    static const char kUtf8[] = "UTF8_STRING";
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
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(winId()), property, type,
                        8, uint32_t(variant.size()), variant.constData());
    xcb_flush(connection);
#endif
}

} // namespace runner
