#pragma once
// The real varnoset-server for a bench: a child process on a free loopback port with an empty
// data folder, ended with the object. Stopped, it can be started again over the same folder.

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace bench {

class LocalServer final {
public:
    // `settings`: environment variables for the server (its options), beside this process's.
    bool start(const std::vector<std::pair<QString, QString>> &settings = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto &[name, value] : settings)
            environment.insert(name, value);
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QCoreApplication::applicationDirPath()
                             + QStringLiteral("/../bin/varnoset-server"));
        m_process.setArguments({QStringLiteral("--port"), QStringLiteral("0"),
                                QStringLiteral("--data-dir"), m_data.path()});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(10000))
            return false;
        const QByteArray line = m_process.readLine().trimmed(); // "listening on http://H:N"
        m_base = QString::fromLatin1(line.mid(line.indexOf("http")));
        m_port = line.mid(line.lastIndexOf(':') + 1).toInt();
        return m_port > 0;
    }
    ~LocalServer() { stop(); }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    [[nodiscard]] const QString &base() const { return m_base; }
    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] QString dataDir() const { return m_data.path(); }

private:
    QTemporaryDir m_data;
    QProcess m_process;
    QString m_base;
    int m_port = 0;
};

} // namespace bench
