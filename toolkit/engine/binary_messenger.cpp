#include "toolkit/engine/binary_messenger.h"

#include "toolkit/log/log.h"

#include <QMutex>

#include <atomic>
#include <exception>
#include <utility>
#include <vector>

namespace toolkit::engine {
namespace {

void callSafely(const BinaryMessenger::Reply &callback, const QByteArray &reply)
{
    if (!callback)
        return;
    try {
        callback(reply);
    } catch (const std::exception &e) {
        appLog(
            QStringLiteral("[Engine] reply callback threw: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        appLog(QStringLiteral("[Engine] reply callback threw"));
    }
}

} // namespace

// Shared with every outstanding exchange, so that a reply arriving after the messenger is
// gone finds out safely, on any thread.
struct BinaryMessenger::Core {
    QMutex mutex;
    BinaryMessenger *owner = nullptr; // null once the messenger is closing
    quint64 nextId = 1;
    QHash<quint64, std::weak_ptr<Exchange>> open;
    std::vector<std::pair<Reply, QByteArray>> ready;
    bool drainQueued = false;

    void post(quint64 id, Reply callback, const QByteArray &reply)
    {
        QMutexLocker lock(&mutex);
        open.remove(id);
        if (!owner)
            return;
        ready.emplace_back(std::move(callback), reply);
        if (!drainQueued) {
            drainQueued = true;
            QMetaObject::invokeMethod(
                owner, [this] { drain(); }, Qt::QueuedConnection);
        }
    }

    void drain()
    {
        std::vector<std::pair<Reply, QByteArray>> due;
        {
            QMutexLocker lock(&mutex);
            due.swap(ready);
            drainQueued = false;
        }
        for (const auto &[callback, reply] : due)
            callSafely(callback, reply);
    }
};

// One send, from the call to its answer. Owned by the queued delivery and then by the copies
// of the reply function; the last owner to go answers empty if nobody answered.
struct BinaryMessenger::Exchange {
    enum State { Open, Answered, Abandoned };

    std::weak_ptr<Core> core;
    quint64 id = 0;
    QString channel;
    QByteArray message;
    Reply callback; // touched only by whoever moves the state away from Open
    std::atomic<int> state{Open};

    ~Exchange()
    {
        if (state.load() == Open) {
            appLog(QStringLiteral("[Engine] no reply on channel %1; answering empty").arg(channel));
            answer(QByteArray());
        }
    }

    void answer(const QByteArray &reply)
    {
        int expected = Open;
        if (!state.compare_exchange_strong(expected, Answered)) {
            if (expected == Answered)
                appLog(QStringLiteral("[Engine] second reply on channel %1 ignored").arg(channel));
            return;
        }
        if (const std::shared_ptr<Core> c = core.lock())
            c->post(id, std::move(callback), reply);
    }

    // Takes the callback of an exchange the closing messenger answers itself.
    bool abandon(Reply &taken)
    {
        int expected = Open;
        if (!state.compare_exchange_strong(expected, Abandoned))
            return false;
        taken = std::move(callback);
        return true;
    }
};

BinaryMessenger::BinaryMessenger() : m_core(std::make_shared<Core>())
{
    m_core->owner = this;
}

BinaryMessenger::~BinaryMessenger()
{
    m_closing = true;
    // Handlers may hold reply functions; dropping them answers those exchanges.
    m_handlers.clear();

    std::vector<std::shared_ptr<Exchange>> unanswered;
    {
        QMutexLocker lock(&m_core->mutex);
        for (const std::weak_ptr<Exchange> &weak : std::as_const(m_core->open))
            if (std::shared_ptr<Exchange> exchange = weak.lock())
                unanswered.push_back(std::move(exchange));
        m_core->open.clear();
    }
    std::vector<std::pair<Reply, QByteArray>> due;
    for (const std::shared_ptr<Exchange> &exchange : unanswered) {
        Reply callback;
        if (exchange->abandon(callback))
            due.emplace_back(std::move(callback), QByteArray());
    }
    unanswered.clear();
    {
        QMutexLocker lock(&m_core->mutex);
        m_core->owner = nullptr;
        // Answers that are waiting for the event loop go first, in the order they came.
        due.insert(due.begin(), std::make_move_iterator(m_core->ready.begin()),
                   std::make_move_iterator(m_core->ready.end()));
        m_core->ready.clear();
    }
    for (const auto &[callback, reply] : due)
        callSafely(callback, reply);
}

void BinaryMessenger::setMessageHandler(const QString &channel, MessageHandler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

void BinaryMessenger::send(const QString &channel, const QByteArray &message, Reply replyCallback)
{
    if (m_closing) {
        // Answered at once like every exchange the closing messenger ends: dropped, its sender
        // (a coroutine awaiting the answer) would wait for ever.
        appLog(QStringLiteral("[Engine] send on channel %1 while the messenger closes; answering empty")
                   .arg(channel));
        if (replyCallback)
            callSafely(replyCallback, QByteArray());
        return;
    }
    auto exchange = std::make_shared<Exchange>();
    exchange->core = m_core;
    exchange->channel = channel;
    exchange->message = message;
    exchange->callback = std::move(replyCallback);
    {
        QMutexLocker lock(&m_core->mutex);
        exchange->id = m_core->nextId++;
        m_core->open.insert(exchange->id, exchange);
    }
    QMetaObject::invokeMethod(
        this, [this, exchange]() mutable { deliver(std::move(exchange)); }, Qt::QueuedConnection);
}

void BinaryMessenger::deliver(std::shared_ptr<Exchange> exchange)
{
    if (exchange->state.load() != Exchange::Open)
        return;
    // A copy, so that a handler may replace or remove itself while it runs.
    const MessageHandler handler =
        m_closing ? MessageHandler() : m_handlers.value(exchange->channel);
    if (!handler) {
        exchange->answer(QByteArray());
        return;
    }
    const QString channel = exchange->channel;
    const QByteArray message = std::exchange(exchange->message, QByteArray());
    Reply reply = [exchange](const QByteArray &bytes) { exchange->answer(bytes); };
    // From here on only the reply function keeps the exchange.
    exchange.reset();
    try {
        handler(message, std::move(reply));
    } catch (const std::exception &e) {
        appLog(QStringLiteral("[Engine] handler on channel %1 threw: %2")
                   .arg(channel, QString::fromUtf8(e.what())));
    } catch (...) {
        appLog(QStringLiteral("[Engine] handler on channel %1 threw").arg(channel));
    }
}

} // namespace toolkit::engine
