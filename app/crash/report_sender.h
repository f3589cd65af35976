#pragma once
// Posts reports to the crash-report service named by a DSN, best effort: never waits, logs a
// failure and forgets the report (the written file stays).

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace crash {

// "https://<public key>@<host>/<project id>" gives "https://<host>/api/<project id>/store/".
struct DsnTarget {
    QUrl storeUrl;
    QString publicKey;
};
[[nodiscard]] std::optional<DsnTarget> parseDsn(const QString &dsn);

class ReportSender final {
public:
    // An empty or unusable DSN sends nothing (an unusable one is logged once).
    explicit ReportSender(const QString &dsn);
    ~ReportSender();
    ReportSender(const ReportSender &) = delete;
    ReportSender &operator=(const ReportSender &) = delete;

    [[nodiscard]] bool enabled() const { return m_target.has_value(); }
    // From any thread; the post itself goes out on the application's thread.
    void send(QByteArray body);

private:
    std::optional<DsnTarget> m_target;
    // Lives on the application's thread and owns the network access there.
    QPointer<QObject> m_context;
};

} // namespace crash
