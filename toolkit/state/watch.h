#pragma once
// How a widget watches units: keep a Watch as the widget's last member (so it goes first when
// the widget is destroyed) and register callbacks with on(). Each callback gets the current
// state at once and then every change; nothing is called after the Watch is gone.
//
// A synchronous unit (computed or notifier) whose build throws has no state to give: a watcher
// that passes an error callback gets the error instead, at once when the unit has already
// failed and at every failed rebuild, and its value callback runs again when the unit recovers.
// An asynchronous unit carries its errors in its AsyncValue, so its error callback never runs.

#include "toolkit/state/units.h"

#include <concepts>
#include <exception>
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
        m_subscriptions.push_back(m_container->listen(unit, forNext<U>(std::forward<F>(callback)),
                                                      fireImmediately));
    }
    // As on(), with `onError(const std::exception_ptr &)` for a build that throws.
    template<typename U, typename F, typename E>
        requires std::invocable<E &, const std::exception_ptr &>
    void on(const U &unit, F &&callback, E &&onError, bool fireImmediately = true)
    {
        m_subscriptions.push_back(m_container->listen(unit, forNext<U>(std::forward<F>(callback)),
                                                      ElementBase::ErrorCallback(
                                                          std::forward<E>(onError)),
                                                      fireImmediately));
    }
    // As on(), with the previous state too (none on the first call).
    template<typename U, typename F>
    void onChange(const U &unit, F &&callback, bool fireImmediately = false)
    {
        m_subscriptions.push_back(
            m_container->listen(unit, std::forward<F>(callback), fireImmediately));
    }

    // The notifier of a notifier unit: what a widget acts through.
    template<typename U>
    [[nodiscard]] typename U::NotifierType &notifier(const U &unit) const
    {
        return m_container->notifier(unit);
    }

    void clear() { m_subscriptions.clear(); }
    [[nodiscard]] std::size_t size() const { return m_subscriptions.size(); }

private:
    template<typename U, typename F>
    static auto forNext(F &&callback)
    {
        return [cb = std::forward<F>(callback)](const typename U::State *,
                                                const typename U::State &next) { cb(next); };
    }

    Container *m_container;
    std::vector<Subscription> m_subscriptions;
};

} // namespace toolkit::state
