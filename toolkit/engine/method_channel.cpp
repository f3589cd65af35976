#include "toolkit/engine/method_channel.h"

#include "toolkit/engine/codec_error.h"
#include "toolkit/engine/method_call_exception.h"
#include "toolkit/engine/missing_plugin_exception.h"
#include "toolkit/engine/standard_method_codec.h"
#include "toolkit/log/log.h"

#include <coroutine>
#include <optional>

namespace toolkit::engine {
namespace {

const QString kCodecErrorCode = QStringLiteral("codec-error");

MethodResponse decodeReply(const QByteArray &reply, const QString &channel, const QString &method)
{
    try {
        return StandardMethodCodec::decodeEnvelope(reply);
    } catch (const CodecError &e) {
        appLog(QStringLiteral("[Engine] reply to %1 on channel %2 cannot be decoded: %3")
                   .arg(method, channel, QString::fromUtf8(e.what())));
        MethodResponse response;
        response.status = MethodResponse::Status::Error;
        response.errorCode = kCodecErrorCode;
        response.errorMessage = QString::fromUtf8(e.what());
        return response;
    }
}

// Suspends the calling coroutine until the callback form of invokeMethod answers.
struct ResponseAwaiter final {
    const MethodChannel *channel;
    const QString &method;
    const EncodableValue &arguments;
    std::optional<MethodResponse> response;
    std::coroutine_handle<> waiting;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        channel->invokeMethod(method, arguments, [this](const MethodResponse &r) {
            response = r;
            if (waiting)
                waiting.resume();
        });
        // Answered at once (the messenger is gone): carry on without suspending.
        if (response)
            return false;
        waiting = handle;
        return true;
    }
    MethodResponse await_resume() { return std::move(*response); }
};

} // namespace

MethodChannel::MethodChannel(BinaryMessenger *messenger, QString name)
    : m_messenger(messenger), m_name(std::move(name))
{
}

QCoro::Task<EncodableValue> MethodChannel::invokeMethod(QString method,
                                                        EncodableValue arguments) const
{
    // The channel may be gone when this resumes.
    const QString channel = m_name;
    const MethodResponse response = co_await ResponseAwaiter{this, method, arguments, {}, {}};
    switch (response.status) {
    case MethodResponse::Status::Success:
        co_return response.value;
    case MethodResponse::Status::Error:
        throw MethodCallException(response.errorCode, response.errorMessage, response.errorDetails);
    case MethodResponse::Status::NotImplemented:
        break;
    }
    throw MissingPluginException(channel, method);
}

void MethodChannel::invokeMethod(const QString &method, const EncodableValue &arguments,
                                 ResponseCallback callback) const
{
    const QByteArray message = StandardMethodCodec::encodeMethodCall({method, arguments});
    if (!m_messenger) {
        appLog(QStringLiteral("[Engine] %1 on channel %2 after the messenger was destroyed")
                   .arg(method, m_name));
        if (callback)
            callback(MethodResponse());
        return;
    }
    m_messenger->send(
        m_name, message,
        [callback = std::move(callback), channel = m_name, method](const QByteArray &reply) {
            if (callback)
                callback(decodeReply(reply, channel, method));
        });
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler)
{
    if (!m_messenger)
        return;
    if (!handler) {
        m_handler.reset();
        m_messenger->setMessageHandler(m_name, nullptr);
        return;
    }
    m_handler = std::make_shared<MethodCallHandler>(std::move(handler));
    std::weak_ptr<MethodCallHandler> weak = m_handler;
    m_messenger->setMessageHandler(
        m_name, [weak, channel = m_name](const QByteArray &message, BinaryMessenger::Reply reply) {
            const std::shared_ptr<MethodCallHandler> handler = weak.lock();
            if (!handler) {
                reply(QByteArray());
                return;
            }
            MethodCall call;
            try {
                call = StandardMethodCodec::decodeMethodCall(message);
            } catch (const CodecError &e) {
                appLog(QStringLiteral("[Engine] call on channel %1 cannot be decoded: %2")
                           .arg(channel, QString::fromUtf8(e.what())));
                reply(StandardMethodCodec::encodeErrorEnvelope(kCodecErrorCode,
                                                               QString::fromUtf8(e.what()), {}));
                return;
            }
            const MethodResult result(channel, call.method, std::move(reply));
            try {
                (*handler)(call, result);
            } catch (const std::exception &e) {
                appLog(QStringLiteral("[Engine] handler of %1 on channel %2 threw: %3")
                           .arg(call.method, channel, QString::fromUtf8(e.what())));
                result.error(QStringLiteral("exception"), QString::fromUtf8(e.what()));
            } catch (...) {
                appLog(QStringLiteral("[Engine] handler of %1 on channel %2 threw")
                           .arg(call.method, channel));
                result.error(QStringLiteral("exception"));
            }
        });
}

} // namespace toolkit::engine
