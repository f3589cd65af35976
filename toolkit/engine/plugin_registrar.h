#pragma once
// Owns the plug-ins of one engine. They are destroyed in reverse order of registration, so a
// plug-in may rely on those registered before it for its whole life.

#include "toolkit/engine/plugin.h"

#include <memory>
#include <vector>

namespace toolkit::engine {

class BinaryMessenger;

class PluginRegistrar final {
public:
    explicit PluginRegistrar(BinaryMessenger *messenger);
    ~PluginRegistrar();
    PluginRegistrar(const PluginRegistrar &) = delete;
    PluginRegistrar &operator=(const PluginRegistrar &) = delete;

    [[nodiscard]] BinaryMessenger *messenger() const { return m_messenger; }
    void addPlugin(std::unique_ptr<Plugin> plugin);

private:
    BinaryMessenger *m_messenger;
    std::vector<std::unique_ptr<Plugin>> m_plugins;
};

} // namespace toolkit::engine
