/*
 * Merges the platform's network answer with recently reported transport failures into one status,
 * and announces it only when it differs from the last one announced. start() subscribes to the
 * source and feeds in its first answer; later answers, failures and clears change m_system or
 * m_failureAt and end in publish(). The status is worked out on each read, so a failure window
 * runs out without a timer and without an announcement of its own.
 */
#include "app/core/sync/connectivity_service.h"

#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QPointer>

namespace core::sync {

namespace {

QString mediumName(QNetworkInformation::TransportMedium medium)
{
    switch (medium) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return QStringLiteral("ethernet");
    case QNetworkInformation::TransportMedium::Cellular:
        return QStringLiteral("mobile");
    case QNetworkInformation::TransportMedium::WiFi:
        return QStringLiteral("wifi");
    case QNetworkInformation::TransportMedium::Bluetooth:
        return QStringLiteral("bluetooth");
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return QStringLiteral("other");
}

class SystemSource final : public ConnectivitySource {
public:
    SystemSource()
    {
        if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
            appLog(QStringLiteral("[Connectivity] No network information backend; counting as online"));
        m_info = QNetworkInformation::instance();
    }
    // The slot captures this while its context is the Qt object, which can outlive the source, so
    // the connection must be cut by hand.
    ~SystemSource() override { QObject::disconnect(m_connection); }

    std::optional<QStringList> check() override { return current(); }

    void onChange(OnChange callback) override
    {
        if (!m_info)
            return;
        m_callback = std::move(callback);
        // Without this, a second registration would leave two connections, and each change would
        // call the new callback twice.
        QObject::disconnect(m_connection);
        m_connection = QObject::connect(m_info, &QNetworkInformation::reachabilityChanged, m_info,
                                        [this](auto) {
                                            if (m_callback)
                                                m_callback(current());
                                        });
    }

private:
    QStringList current() const
    {
        if (!m_info)
            return {QStringLiteral("other")};
        return connectionKindsFor(m_info->reachability(), m_info->transportMedium());
    }

    QPointer<QNetworkInformation> m_info;
    QMetaObject::Connection m_connection;
    OnChange m_callback;
};

class AlwaysConnected final : public ConnectivitySource {
public:
    std::optional<QStringList> check() override { return QStringList{QStringLiteral("wifi")}; }
    void onChange(OnChange) override {}
};

} // namespace

QString toString(ConnectivityStatus status)
{
    switch (status) {
    case ConnectivityStatus::online:
        return QStringLiteral("online");
    case ConnectivityStatus::offline:
        return QStringLiteral("offline");
    case ConnectivityStatus::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QStringList connectionKindsFor(QNetworkInformation::Reachability reachability,
                               QNetworkInformation::TransportMedium medium)
{
    // Reachability decides first: Disconnected with WiFi gives "none", while Unknown with Ethernet
    // gives "ethernet" and counts as online.
    if (reachability == QNetworkInformation::Reachability::Disconnected)
        return {QStringLiteral("none")};
    return {mediumName(medium)};
}

std::unique_ptr<ConnectivitySource> systemConnectivitySource()
{
    return std::make_unique<SystemSource>();
}

std::unique_ptr<ConnectivitySource> alwaysConnectedSource()
{
    return std::make_unique<AlwaysConnected>();
}

ConnectivityService::ConnectivityService(std::unique_ptr<ConnectivitySource> source)
    : m_source(std::move(source))
{
}

ConnectivityService::~ConnectivityService() = default;

void ConnectivityService::start()
{
    if (m_started || !m_source)
        return;
    m_started = true;
    // Subscribing before the first check leaves no gap in which a change could be missed; the
    // guard turns callbacks that come after the service is gone into no-ops.
    m_source->onChange([this, guard = m_lifetime.guard()](const QStringList &kinds) {
        if (guard)
            applyPlatformAnswer(kinds);
    });
    if (auto kinds = m_source->check())
        applyPlatformAnswer(*kinds);
}

void ConnectivityService::applyPlatformAnswer(const QStringList &kinds)
{
    const bool none = kinds.isEmpty() || kinds.contains(QStringLiteral("none"));
    const auto next = none ? ConnectivityStatus::offline : ConnectivityStatus::online;
    // A repeated online, such as a move from wifi to ethernet, stops here and leaves a running
    // failure window in place; a real change to online clears it below.
    if (next == m_system)
        return;
    m_system = next;
    if (next == ConnectivityStatus::online)
        m_failureAt.reset();
    publish();
}

ConnectivityStatus ConnectivityService::status() const
{
    if (m_system == ConnectivityStatus::online && m_failureAt
        && toolkit::time::monotonicMicros() - *m_failureAt < kFailureWindowMicros)
        return ConnectivityStatus::offline;
    return m_system;
}

void ConnectivityService::noteTransportFailure()
{
    // A failure inside the window does not move its start.
    if (m_failureAt && toolkit::time::monotonicMicros() - *m_failureAt < kFailureWindowMicros)
        return;
    // An earlier window may have ended unannounced; without this the new failure would look
    // like no change and listeners would keep showing online.
    m_published = status();
    // Set after the status() call above: the other way round, m_published would already be offline
    // and publish() would see no change.
    m_failureAt = toolkit::time::monotonicMicros();
    publish();
}

// Also brings listeners back after a window ran out unannounced: status() is online while
// m_published is still offline, so publish() announces it.
void ConnectivityService::clearTransportFailure()
{
    m_failureAt.reset();
    publish();
}

void ConnectivityService::publish()
{
    const auto current = status();
    if (current == m_published)
        return;
    // Stored before the send, so a listener that calls back into the service is compared against
    // the new status.
    m_published = current;
    m_changes.add(current);
}

} // namespace core::sync
