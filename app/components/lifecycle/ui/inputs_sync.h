#pragma once
// A view's inputs: one immutable value the parent replaces. On replacement the view compares old
// and new field by field and re-syncs only what changed. Pointers and QPointers compare by
// identity (listenables, controllers), records and texts by value.

#include <concepts>
#include <functional>
#include <utility>

namespace lifecycle {

// Calls `apply(next)` (or `apply()`) when the two values differ; returns whether they did.
template<typename T, typename F>
bool ifChanged(const T &old, const T &next, F &&apply)
{
    if (old == next)
        return false;
    if constexpr (std::invocable<F, const T &>)
        std::invoke(std::forward<F>(apply), next);
    else
        std::invoke(std::forward<F>(apply));
    return true;
}

template<typename Inputs>
class InputsHolder final {
public:
    explicit InputsHolder(Inputs initial) : m_inputs(std::move(initial)) {}

    [[nodiscard]] const Inputs &current() const { return m_inputs; }

    // Makes `next` current, then runs `resync(old, next)` before the view rebuilds.
    template<typename F>
    void replace(Inputs next, F &&resync)
    {
        Inputs old = std::exchange(m_inputs, std::move(next));
        std::invoke(std::forward<F>(resync), std::as_const(old), std::as_const(m_inputs));
    }

private:
    Inputs m_inputs;
};

} // namespace lifecycle
