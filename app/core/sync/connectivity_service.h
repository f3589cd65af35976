#pragma once
// Whether the server can be expected to answer: what the system reports about network
// connections, overridden for 30 s by a request that failed for want of a network.

#include "toolkit/async/lifetime.h"
#include "toolkit/async/stream.h"

#include <QNetworkInformation>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace core::sync {

enum class ConnectivityStatus { online, offline, unknown };

[[nodiscard]] QString toString(ConnectivityStatus status);

// Reports the current connection kinds ("wifi", "ethernet", "none", ...) and their changes.
class ConnectivitySource {
public:
    using OnChange = std::function<void(const QStringList &kinds)>;
    virtual ~ConnectivitySource() = default;
    // The current kinds; none while the platform has not answered.
    [[nodiscard]] virtual std::optional<QStringList> check() = 0;
    virtual void onChange(OnChange callback) = 0;
};

// The system's network information. With no backend, or when the system cannot tell, it reports
// a connection: an unknown state must never hold back reads and writes.
[[nodiscard]] std::unique_ptr<ConnectivitySource> systemConnectivitySource();

// What the system's network information means as connection kinds: only a reported disconnection
// is "none"; unknown, local-only and site reachability count as a connection.
[[nodiscard]] QStringList connectionKindsFor(QNetworkInformation::Reachability reachability,
                                             QNetworkInformation::TransportMedium medium);

// A source whose check always answers one Wi-Fi connection and that never changes (secondary
// windows count themselves offline through transport failures only).
[[nodiscard]] std::unique_ptr<ConnectivitySource> alwaysConnectedSource();

class ConnectivityService final {
public:
    static constexpr std::int64_t kFailureWindowMicros = 30'000'000;

    explicit ConnectivityService(std::unique_ptr<ConnectivitySource> source);
    ~ConnectivityService();
    ConnectivityService(const ConnectivityService &) = delete;
    ConnectivityService &operator=(const ConnectivityService &) = delete;

    // Applies the platform's current answer, then every change it reports.
    void start();

    [[nodiscard]] ConnectivityStatus status() const;
    [[nodiscard]] bool isOffline() const { return status() == ConnectivityStatus::offline; }
    [[nodiscard]] bool isOnline() const { return status() == ConnectivityStatus::online; }

    void noteTransportFailure();
    void clearTransportFailure();

    // Each newly published status. The end of the failure window publishes nothing.
    [[nodiscard]] toolkit::async::Stream<ConnectivityStatus> changes() const
    {
        return m_changes.stream();
    }

    // Exposed for the platform adapter and tests: a list of kinds as the platform gives it.
    void applyPlatformAnswer(const QStringList &kinds);

private:
    void publish();

    std::unique_ptr<ConnectivitySource> m_source;
    toolkit::async::StreamController<ConnectivityStatus> m_changes;
    ConnectivityStatus m_system = ConnectivityStatus::unknown;
    ConnectivityStatus m_published = ConnectivityStatus::unknown;
    // Monotonic reading of the last transport failure, so a wall-clock change cannot stretch it.
    std::optional<std::int64_t> m_failureAt;
    bool m_started = false;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace core::sync
