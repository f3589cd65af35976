#include "toolkit/engine/engine.h"

namespace toolkit::engine {

PluginRegistrar *Engine::registrarForPlugin(const QString &name)
{
    m_requested.push_back(name);
    return &m_registrar;
}

void Engine::addNextFrameCallback(std::function<void()> callback)
{
    if (callback)
        m_frameCallbacks.push_back(std::move(callback));
}

void Engine::frameDrawn()
{
    ++m_framesDrawn;
    // A callback may add callbacks for the frame after this one.
    auto callbacks = std::move(m_frameCallbacks);
    m_frameCallbacks.clear();
    for (auto &callback : callbacks)
        callback();
}

void Engine::scheduleFrame()
{
    if (m_frameRequester)
        m_frameRequester();
}

} // namespace toolkit::engine
