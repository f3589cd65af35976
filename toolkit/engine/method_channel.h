#pragma once
// Named method calls over a messenger, encoded with the standard method codec.
//
// A handler lives as long as the channel object that set it: once that channel is destroyed,
// calls are answered not implemented rather than reaching a handler whose owner is gone.

#include "toolkit/engine/binary_messenger.h"
#include "toolkit/engine/encodable_value.h"
#include "toolkit/engine/method_call.h"
#include "toolkit/engine/method_response.h"
#include "toolkit/engine/method_result.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace toolkit::engine {

class MethodChannel final {
public:
    using MethodCallHandler = std::function<void(const MethodCall &call, MethodResult result)>;
    using ResponseCallback = std::function<void(const MethodResponse &response)>;

    MethodChannel(BinaryMessenger *messenger, QString name);
    MethodChannel(const MethodChannel &) = delete;
    MethodChannel &operator=(const MethodChannel &) = delete;

    [[nodiscard]] const QString &name() const { return m_name; }

    // Throws MethodCallException when the handler answered an error, MissingPluginException
    // when nothing answered (no handler, not implemented, or the messenger went away).
    [[nodiscard]] QCoro::Task<EncodableValue> invokeMethod(QString method,
                                                           EncodableValue arguments = {}) const;
    // The callback runs once, from the event loop. A reply that cannot be decoded arrives as
    // an error with code "codec-error".
    void invokeMethod(const QString &method, const EncodableValue &arguments,
                      ResponseCallback callback) const;

    // A null handler removes it. A handler that throws answers an error with code "exception".
    void setMethodCallHandler(MethodCallHandler handler);

private:
    QPointer<BinaryMessenger> m_messenger;
    QString m_name;
    std::shared_ptr<MethodCallHandler> m_handler;
};

} // namespace toolkit::engine
