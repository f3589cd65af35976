#include "toolkit/engine/missing_plugin_exception.h"

namespace toolkit::engine {

MissingPluginException::MissingPluginException(QString channel, QString method)
    : std::runtime_error(QStringLiteral("No implementation found for method %1 on channel %2")
                             .arg(method, channel)
                             .toStdString()),
      m_channel(std::move(channel)), m_method(std::move(method))
{
}

} // namespace toolkit::engine
