#pragma once
// A session bus of the test's own: dbus-daemon started for the test and stopped by its pid, so
// nothing reaches the desktop's real bus. Connections are opened by name and closed with it.

#include <QDBusConnection>
#include <QProcess>
#include <QString>

#include <memory>

namespace testing_support {

class PrivateDbus final {
public:
    PrivateDbus();
    ~PrivateDbus();
    PrivateDbus(const PrivateDbus &) = delete;
    PrivateDbus &operator=(const PrivateDbus &) = delete;

    [[nodiscard]] bool started() const { return !m_address.isEmpty(); }
    [[nodiscard]] const QString &address() const { return m_address; }
    // A new connection to this bus under `name`; closed when the bus stops.
    [[nodiscard]] QDBusConnection connect(const QString &name);

private:
    std::unique_ptr<QProcess> m_daemon;
    QString m_address;
    QStringList m_connections;
};

} // namespace testing_support
