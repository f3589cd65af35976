#include "toolkit/engine/method_result.h"

#include "toolkit/engine/codec_error.h"
#include "toolkit/engine/standard_method_codec.h"
#include "toolkit/log/log.h"

#include <atomic>

namespace toolkit::engine {

struct MethodResult::State {
    QString channel;
    QString method;
    BinaryMessenger::Reply reply;
    std::atomic<bool> answered{false};

    ~State()
    {
        if (!answered.load()) {
            appLog(QStringLiteral("[Engine] %1 on channel %2 dropped without an answer; "
                                  "answering not implemented")
                       .arg(method, channel));
            reply(QByteArray());
        }
    }

    // True when this is the first answer.
    bool claim()
    {
        if (!answered.exchange(true))
            return true;
        appLog(QStringLiteral("[Engine] second answer to %1 on channel %2 ignored")
                   .arg(method, channel));
        return false;
    }
};

MethodResult::MethodResult(QString channel, QString method, BinaryMessenger::Reply reply)
    : m_state(std::make_shared<State>())
{
    m_state->channel = std::move(channel);
    m_state->method = std::move(method);
    m_state->reply = std::move(reply);
}

void MethodResult::success(const EncodableValue &result) const
{
    if (!m_state->claim())
        return;
    QByteArray envelope;
    try {
        envelope = StandardMethodCodec::encodeSuccessEnvelope(result);
    } catch (const CodecError &e) {
        appLog(QStringLiteral("[Engine] result of %1 on channel %2 cannot be encoded: %3")
                   .arg(m_state->method, m_state->channel, QString::fromUtf8(e.what())));
        envelope = StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("codec-error"),
                                                            QString::fromUtf8(e.what()), {});
    }
    m_state->reply(envelope);
}

void MethodResult::error(const QString &code, const QString &message,
                         const EncodableValue &details) const
{
    if (!m_state->claim())
        return;
    QByteArray envelope;
    try {
        envelope = StandardMethodCodec::encodeErrorEnvelope(code, message, details);
    } catch (const CodecError &e) {
        appLog(QStringLiteral("[Engine] error details of %1 on channel %2 cannot be encoded: %3")
                   .arg(m_state->method, m_state->channel, QString::fromUtf8(e.what())));
        envelope = StandardMethodCodec::encodeErrorEnvelope(code, message, {});
    }
    m_state->reply(envelope);
}

void MethodResult::notImplemented() const
{
    if (m_state->claim())
        m_state->reply(QByteArray());
}

} // namespace toolkit::engine
