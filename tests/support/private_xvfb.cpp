#include "tests/support/private_xvfb.h"

#include <signal.h>

namespace testing_support {

PrivateXvfb::PrivateXvfb() : m_server(std::make_unique<QProcess>())
{
    m_server->setProgram(QStringLiteral("Xvfb"));
    // The display number is written to standard output once the server accepts connections.
    m_server->setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("1280x720x24")});
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    m_server->start();
    if (!m_server->waitForStarted(5000))
        return;
    while (m_server->state() == QProcess::Running && !m_server->canReadLine())
        if (!m_server->waitForReadyRead(10000))
            return;
    const QByteArray number = m_server->readLine().trimmed();
    if (!number.isEmpty())
        m_display = ':' + number;
}

PrivateXvfb::~PrivateXvfb()
{
    if (m_server->state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(m_server->processId()), SIGTERM);
        if (!m_server->waitForFinished(3000))
            m_server->kill();
        m_server->waitForFinished(3000);
    }
}

} // namespace testing_support
