#pragma once
// In-process message passing between the application and the host's plug-ins, by channel name.
//
// The messenger belongs to the thread that created it: call setMessageHandler and send there.
// Handlers and reply callbacks run there too, always from the event loop, never inside send.
// A reply function may be called from any thread, once; a second call is ignored and logged.
// A send that no handler takes, or whose handler drops every copy of its reply function
// without calling it, is answered with an empty reply. When the messenger is destroyed, every
// send still unanswered is answered empty then, so no caller waits on it forever.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace toolkit::engine {

class BinaryMessenger final : public QObject {
public:
    using Reply = std::function<void(const QByteArray &reply)>;
    using MessageHandler = std::function<void(const QByteArray &message, Reply reply)>;

    BinaryMessenger();
    ~BinaryMessenger() override;

    // A null handler removes the channel's handler.
    void setMessageHandler(const QString &channel, MessageHandler handler);
    void send(const QString &channel, const QByteArray &message, Reply replyCallback = {});

private:
    struct Core;
    struct Exchange;
    void deliver(std::shared_ptr<Exchange> exchange);

    std::shared_ptr<Core> m_core;
    QHash<QString, MessageHandler> m_handlers;
    bool m_closing = false;
};

} // namespace toolkit::engine
