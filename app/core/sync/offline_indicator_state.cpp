#include "app/core/sync/offline_indicator_state.h"

namespace core::sync {

OfflineIndicatorState::OfflineIndicatorState(ConnectivityService &service,
                                             std::function<void()> render)
    : m_service(service), m_render(std::move(render))
{
    m_subscription = m_service.changes().listen([this](ConnectivityStatus) {
        evaluate();
        if (m_render)
            m_render();
    });
    evaluate();
}

void OfflineIndicatorState::evaluate()
{
    if (m_service.isOffline()) {
        if (!m_ticking)
            armTimer();
    } else {
        m_timer.cancel();
        m_ticking = false;
    }
}

void OfflineIndicatorState::armTimer()
{
    m_ticking = true;
    m_timer.start(kTick, [this] {
        m_ticking = false;
        // Evaluated on the tick too, so the timer stops once the failure window has passed.
        evaluate();
        if (m_render)
            m_render();
    });
}

} // namespace core::sync
