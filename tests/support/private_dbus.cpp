/*
 * Starts dbus-daemon as a child and blocks until it has printed its address. If that does not
 * happen the address stays empty, which is how started() reports failure.
 */
#include "tests/support/private_dbus.h"

#include <signal.h>

namespace testing_support {

PrivateDbus::PrivateDbus() : m_daemon(std::make_unique<QProcess>())
{
    m_daemon->setProgram(QStringLiteral("dbus-daemon"));
    // Without --nofork the daemon could detach, and the pid held here would no longer be its own.
    m_daemon->setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    m_daemon->start();
    if (!m_daemon->waitForStarted(5000))
        return;
    while (m_address.isEmpty() && m_daemon->state() == QProcess::Running) {
        if (!m_daemon->canReadLine() && !m_daemon->waitForReadyRead(5000))
            break;
        m_address = QString::fromUtf8(m_daemon->readLine()).trimmed();
    }
}

PrivateDbus::~PrivateDbus()
{
    // Connections are kept by name in Qt's global table, so they are closed here, before their
    // daemon stops.
    for (const QString &name : m_connections)
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon->state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(m_daemon->processId()), SIGTERM);
        if (!m_daemon->waitForFinished(3000))
            m_daemon->kill();
        m_daemon->waitForFinished(3000);
    }
}

QDBusConnection PrivateDbus::connect(const QString &name)
{
    m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

} // namespace testing_support
