#pragma once
// A listener on an object the view does not own. When an input brings a different object, the
// listener leaves the old one and the same listener joins the new one; nothing else is reset.

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace lifecycle {

template<typename T>
class MovingListener final {
public:
    // Connects the listener to one object and returns the connection.
    using Attach = std::function<QMetaObject::Connection(T &)>;

    explicit MovingListener(Attach attach) : m_attach(std::move(attach)) {}
    ~MovingListener() { detach(); }
    MovingListener(const MovingListener &) = delete;
    MovingListener &operator=(const MovingListener &) = delete;

    // Listens to `next` (none: to nothing). The same object as before changes nothing.
    void follow(T *next)
    {
        if (next == m_source.data() && (next != nullptr) == m_connected)
            return;
        detach();
        m_source = next;
        if (next && m_attach) {
            m_connection = m_attach(*next);
            m_connected = true;
        }
    }
    void detach()
    {
        if (m_connected)
            QObject::disconnect(m_connection);
        m_connected = false;
        m_connection = {};
        m_source = nullptr;
    }
    [[nodiscard]] T *source() const { return m_source.data(); }

private:
    Attach m_attach;
    QPointer<T> m_source;
    QMetaObject::Connection m_connection;
    bool m_connected = false;
};

} // namespace lifecycle
