#pragma once
// How a widget watches units: keep a Watch as the widget's last member (so it goes first when
// the widget is destroyed) and register callbacks with on(). Each callback gets the current
// state at once and then every change; nothing is called after the Watch is gone.

#include "toolkit/state/units.h"

#include <vector>

namespace toolkit::state {

class Watch final {
public:
    explicit Watch(Container &container) : m_container(&container) {}
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

    [[nodiscard]] Container &container() const { return *m_container; }

    template<typename U, typename F>
    void on(const U &unit, F &&callback, bool fireImmediately = true)
    {
        m_subscriptions.push_back(m_container->listen(
            unit,
            [cb = std::forward<F>(callback)](const typename U::State *, const typename U::State &next) {
                cb(next);
            },
            fireImmediately));
    }
    // As on(), with the previous state too (none on the first call).
    template<typename U, typename F>
    void onChange(const U &unit, F &&callback, bool fireImmediately = false)
    {
        m_subscriptions.push_back(
            m_container->listen(unit, std::forward<F>(callback), fireImmediately));
    }

    void clear() { m_subscriptions.clear(); }
    [[nodiscard]] std::size_t size() const { return m_subscriptions.size(); }

private:
    Container *m_container;
    std::vector<Subscription> m_subscriptions;
};

} // namespace toolkit::state
