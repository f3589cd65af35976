#pragma once
// Owns the plug-ins of one engine. They are destroyed in reverse order of registration, so a
// plug-in may rely on those registered before it for its whole life.

#include "toolkit/engine/plugin.h"

#include <memory>
#include <vector>

namespace toolkit::engine {

class BinaryMessenger;
class Engine;

class PluginRegistrar final {
public:
    explicit PluginRegistrar(BinaryMessenger *messenger, Engine *engine = nullptr);
    ~PluginRegistrar();
    PluginRegistrar(const PluginRegistrar &) = delete;
    PluginRegistrar &operator=(const PluginRegistrar &) = delete;

    [[nodiscard]] BinaryMessenger *messenger() const { return m_messenger; }
    // The engine whose plug-ins these are (its window, its view); none for a bare registrar.
    [[nodiscard]] Engine *engine() const { return m_engine; }
    void addPlugin(std::unique_ptr<Plugin> plugin);

private:
    BinaryMessenger *m_messenger;
    Engine *m_engine;
    std::vector<std::unique_ptr<Plugin>> m_plugins;
};

} // namespace toolkit::engine
