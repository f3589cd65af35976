/*
 * Serves one fixed body to whoever connects, whatever path is asked for. The work hangs on Qt
 * signals, so the test must keep its event loop running while a client waits.
 */
#pragma once
// An outside picture host on loopback: answers every GET with the body it was given, then closes.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

namespace testing_support {

class PictureHost final : public QObject {
public:
    explicit PictureHost(QByteArray body) : m_body(std::move(body))
    {
        // No port is given, so the system picks a free one; url() reads it back.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The blank line ends the request headers, and nothing is answered before it
                    // is seen.
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: "
                                  + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n");
                    socket->write(m_body);
                    // Closes only after the pending bytes are written, so the body is not cut off.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    [[nodiscard]] QString url() const { return QStringLiteral("http://127.0.0.1:%1/picture.png").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QByteArray m_body;
};

} // namespace testing_support
