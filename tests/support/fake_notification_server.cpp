/*
 * Exports this object on the given bus as the notification service, and claims the name only after
 * the object is in place, so a client that sees the name appear can call it at once. Calls
 * arriving over the bus are appended to lists the test reads back, while pressAction and dismiss
 * send signals the other way. Release drops the name alone: the object stays exported and the
 * lists stay filled, so a later claim carries on with the same state.
 */
#include "tests/support/fake_notification_server.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace testing_support {

namespace {
constexpr char kName[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
} // namespace

FakeNotificationServer::FakeNotificationServer(QDBusConnection bus, QStringList capabilities)
    : m_bus(std::move(bus)), m_capabilities(std::move(capabilities))
{
    m_bus.registerObject(QString::fromLatin1(kPath), this,
                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
    claim();
}

FakeNotificationServer::~FakeNotificationServer()
{
    m_bus.unregisterObject(QString::fromLatin1(kPath));
    release();
}

bool FakeNotificationServer::claim()
{
    // As a daemon started with --replace: the newest server takes the name, and lets it go.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        QString::fromLatin1(kName), QDBusConnectionInterface::ReplaceExistingService,
        QDBusConnectionInterface::AllowReplacement);
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

void FakeNotificationServer::release()
{
    m_bus.unregisterService(QString::fromLatin1(kName));
}

void FakeNotificationServer::pressAction(uint id, const QString &key, const QString &activationToken)
{
    if (!activationToken.isEmpty())
        emit ActivationToken(id, activationToken);
    emit ActionInvoked(id, key);
}

void FakeNotificationServer::dismiss(uint id)
{
    // In the notification specification reason 2 means dismissed by the user; CloseNotification
    // sends 3, closed by a call.
    emit NotificationClosed(id, 2);
}

QStringList FakeNotificationServer::GetCapabilities()
{
    return m_capabilities;
}

uint FakeNotificationServer::Notify(const QString &appName, uint replacesId, const QString &icon,
                                    const QString &summary, const QString &body, const QStringList &actions,
                                    const QVariantMap &hints, int timeout)
{
    // A nonzero replacesId comes back as the id and leaves the counter alone: calls with 0, 1, 0
    // on a new server return 1, 1, 2.
    const uint id = replacesId != 0 ? replacesId : m_nextId++;
    m_notified.push_back(Notified{appName, replacesId, icon, summary, body, actions, hints, timeout, id});
    return id;
}

void FakeNotificationServer::CloseNotification(uint id)
{
    // The id is not looked up, so one that Notify never returned is recorded and signalled too.
    m_closed.push_back(id);
    emit NotificationClosed(id, 3);
}

QString FakeNotificationServer::GetServerInformation(QString &vendor, QString &version, QString &specVersion)
{
    vendor = QStringLiteral("test");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake");
}

} // namespace testing_support
