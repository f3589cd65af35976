#pragma once
// Thrown by MethodChannel::invokeMethod when no handler answered the call.

#include <QString>

#include <stdexcept>

namespace toolkit::engine {

class MissingPluginException final : public std::runtime_error {
public:
    MissingPluginException(QString channel, QString method);

    [[nodiscard]] const QString &channel() const { return m_channel; }
    [[nodiscard]] const QString &method() const { return m_method; }

private:
    QString m_channel;
    QString m_method;
};

} // namespace toolkit::engine
