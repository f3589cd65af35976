/*
 * Decides by a lock file whether this start is the first, and passes arguments between starts over
 * a local socket. acquire() comes first: the first instance then calls listen() and answers
 * through accept(), while a second one calls handOver() and ends. The lock lives as long as the
 * object, so the object has to last for the whole run.
 */
#include "runner/single_instance.h"

#include "plugins/launch_links/launch_links_plugin.h"
#include "toolkit/log/log.h"

#include <QDir>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>

namespace runner {

namespace {

QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // An empty folder would make both paths relative to the working directory, and starts from
    // different places would miss each other.
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

} // namespace

SingleInstance::SingleInstance(QString folder)
    : m_folder(folder.isEmpty() ? runtimeFolder() : std::move(folder))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(kSingleInstanceName));
}

QString SingleInstance::lockPath() const
{
    return socketPath() + QStringLiteral(".lock");
}

SingleInstance::Role SingleInstance::acquire()
{
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Held for the whole run: never stale by age; a crashed holder is detected by its pid.
    m_lock->setStaleLockTime(0);
    // Timeout 0 means one try without waiting.
    if (m_lock->tryLock(0))
        return Role::First;
    if (m_lock->error() == QLockFile::LockFailedError)
        return Role::Second;
    appLog(QStringLiteral("[Varnoset] single-instance lock unavailable (%1); running anyway")
               .arg(int(m_lock->error())));
    return Role::First;
}

bool SingleInstance::listen(HandOffHandler handler)
{
    // Stored before the server opens, so it is ready for the first hand-off.
    m_handler = std::move(handler);
    m_server = std::make_unique<QLocalServer>();
    // Only this user may hand links to the running instance.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket left there is from an instance that died.
    QLocalServer::removeServer(socketPath());
    if (!m_server->listen(socketPath())) {
        appLog(QStringLiteral("[Varnoset] cannot listen for later starts: ") +
               m_server->errorString());
        m_server.reset();
        return false;
    }
    // Connections are noticed from the event loop, so connecting the signal after listen() loses
    // none. Using the server as context ends the connection with it.
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(),
                     [this] { accept(); });
    return true;
}

void SingleInstance::accept()
{
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            // More than the limit drops the connection before anything is decoded; exactly the
            // limit still passes.
            if (socket->bytesAvailable() > plugins::launch_links::kMaxHandOffBytes) {
                socket->abort();
                return;
            }
            // Data may arrive in pieces. An unfinished line stays buffered until the next
            // readyRead.
            if (!socket->canReadLine())
                return;
            const auto arguments = plugins::launch_links::decodeHandOff(socket->readLine());
            // The answer goes out before the handler runs, so slow work there does not hold it
            // back.
            socket->write("1");
            socket->flush();
            socket->disconnectFromServer();
            if (arguments && m_handler)
                m_handler(*arguments);
        });
    }
}

bool SingleInstance::handOver(const QStringList &arguments, int attempts,
                              std::chrono::milliseconds interval)
{
    // Bridges the time between the first instance taking the lock and listening, while it loads
    // the library and builds its window. With the defaults, 100 failed tries pause 100 × 50 ms = 5
    // s, plus up to as much again waiting for connections. Once connected, the result of handOff()
    // is final.
    for (int attempt = 0; attempt < attempts; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(int(interval.count())))
            return plugins::launch_links::handOff(socket, arguments);
        QThread::msleep(static_cast<unsigned long>(interval.count()));
    }
    return false;
}

} // namespace runner
