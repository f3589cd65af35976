#include "toolkit/engine/method_call_exception.h"

namespace toolkit::engine {

MethodCallException::MethodCallException(QString code, QString message, EncodableValue details)
    : std::runtime_error((code + QStringLiteral(": ") + message).toStdString()),
      m_code(std::move(code)), m_message(std::move(message)), m_details(std::move(details))
{
}

} // namespace toolkit::engine
