#pragma once
// One engine per window: the messenger its application side and plug-ins talk over, and the
// registrar that owns the plug-ins. Plug-ins go before the messenger they use.

#include "toolkit/engine/binary_messenger.h"
#include "toolkit/engine/plugin_registrar.h"

namespace toolkit::engine {

class Engine final {
public:
    Engine() = default;
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    [[nodiscard]] BinaryMessenger *messenger() { return &m_messenger; }
    [[nodiscard]] PluginRegistrar *registrar() { return &m_registrar; }

private:
    // Declaration order is destruction order, reversed: the registrar's plug-ins go first.
    BinaryMessenger m_messenger;
    PluginRegistrar m_registrar{&m_messenger};
};

} // namespace toolkit::engine
