#pragma once
// Thrown by MethodChannel::invokeMethod when the handler answered with an error.

#include "toolkit/engine/encodable_value.h"

#include <QString>

#include <stdexcept>

namespace toolkit::engine {

class MethodCallException final : public std::runtime_error {
public:
    MethodCallException(QString code, QString message, EncodableValue details);

    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const EncodableValue &details() const { return m_details; }

private:
    QString m_code;
    QString m_message;
    EncodableValue m_details;
};

} // namespace toolkit::engine
