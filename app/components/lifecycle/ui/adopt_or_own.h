#pragma once
// A controller or focus object that the parent may hand in. The view uses the given one and
// otherwise makes and owns its own; it releases only what it owns, and moves its listener when
// the object changes.

#include "app/components/lifecycle/ui/moving_listener.h"

#include <functional>
#include <memory>

namespace lifecycle {

template<typename T>
class AdoptOrOwn final {
public:
    using Make = std::function<std::unique_ptr<T>()>;

    explicit AdoptOrOwn(Make make, typename MovingListener<T>::Attach attach = {})
        : m_make(std::move(make)), m_listener(std::move(attach))
    {
    }
    ~AdoptOrOwn()
    {
        m_listener.detach();
        m_owned.reset();
    }
    AdoptOrOwn(const AdoptOrOwn &) = delete;
    AdoptOrOwn &operator=(const AdoptOrOwn &) = delete;

    // Uses `given`, or an own object when none is given. Asking again for the same given object,
    // or again for none while owning one, changes nothing.
    void use(T *given)
    {
        if (given ? given == m_current && !m_owned : m_owned != nullptr)
            return;
        m_listener.detach();
        m_owned.reset(); // only what this view made
        if (given) {
            m_current = given;
        } else {
            m_owned = m_make();
            m_current = m_owned.get();
        }
        m_listener.follow(m_current.data());
    }

    [[nodiscard]] T *get() const { return m_current.data(); }
    [[nodiscard]] T *operator->() const { return m_current.data(); }
    [[nodiscard]] bool owns() const { return m_owned != nullptr; }

private:
    Make m_make;
    std::unique_ptr<T> m_owned;
    QPointer<T> m_current;
    MovingListener<T> m_listener;
};

} // namespace lifecycle
