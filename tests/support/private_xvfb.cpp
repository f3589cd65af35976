/*
 * Starts Xvfb in two ways, through QProcess or through bare fork and exec, and blocks until it
 * reports the display it picked. Both keep a colon plus that number, so "99" becomes ":99", and
 * leave the display empty on failure.
 */
#include "tests/support/private_xvfb.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // SIGTERM lets the server remove its lock file and socket; SIGKILL follows only after three
    // seconds.
    if (m_server->state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(m_server->processId()), SIGTERM);
        if (!m_server->waitForFinished(3000))
            m_server->kill();
        m_server->waitForFinished(3000);
    }
}

ProgramXvfb::ProgramXvfb()
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1600x1000x24",
               static_cast<char *>(nullptr));
        // Reached only when exec failed; _exit avoids running the exit handlers copied from the
        // parent.
        _exit(127);
    }
    // The parent must drop its copy of the write end, or the read below would never see end of
    // file when the child dies without writing.
    close(fds[1]);
    std::string number;
    char c = 0;
    while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    // No number means the server never came up; waiting for the pid keeps it from staying behind
    // as a zombie.
    if (pid > 0 && number.empty()) {
        ::kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return;
    }
    if (pid > 0) {
        m_pid = pid;
        m_display = ':' + number;
    }
}

ProgramXvfb::~ProgramXvfb()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

} // namespace testing_support
