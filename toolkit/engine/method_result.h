#pragma once
// The answer to one method call, handed to a channel's handler. Copies share one answer: the
// first of success, error or notImplemented is sent, later ones are ignored and logged. When
// the last copy goes without an answer, the call is answered notImplemented (and logged), so
// the caller never waits on a result that was forgotten.

#include "toolkit/engine/binary_messenger.h"
#include "toolkit/engine/encodable_value.h"

#include <QString>

#include <memory>

namespace toolkit::engine {

class MethodResult final {
public:
    // May be called from any thread.
    void success(const EncodableValue &result = {}) const;
    void error(const QString &code, const QString &message = {},
               const EncodableValue &details = {}) const;
    void notImplemented() const;

private:
    friend class MethodChannel;
    MethodResult(QString channel, QString method, BinaryMessenger::Reply reply);

    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace toolkit::engine
