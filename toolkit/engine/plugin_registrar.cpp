#include "toolkit/engine/plugin_registrar.h"

namespace toolkit::engine {

PluginRegistrar::PluginRegistrar(BinaryMessenger *messenger, Engine *engine)
    : m_messenger(messenger), m_engine(engine)
{
}

PluginRegistrar::~PluginRegistrar()
{
    // std::vector does not promise an order of destruction.
    while (!m_plugins.empty())
        m_plugins.pop_back();
}

void PluginRegistrar::addPlugin(std::unique_ptr<Plugin> plugin)
{
    if (plugin)
        m_plugins.push_back(std::move(plugin));
}

} // namespace toolkit::engine
