/*
 * Posts report bodies to an address derived from the DSN without holding up the caller. The
 * constructor parses the DSN and places a context object on the application's thread; send()
 * queues a job to that object, and the job does the network work there. Without a target or a
 * context, send() drops the body.
 */
#include "app/crash/report_sender.h"

#include "app/core/api/http_client.h"
#include "toolkit/log/log.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace crash {
namespace {

constexpr int kTransferTimeoutMs = 30'000;

class SenderContext final : public QObject {
public:
    QNetworkAccessManager &network()
    {
        // Created on first use, which happens in a job on the application's thread: a network
        // manager has to be used on the thread it lives on, and the constructor may run on
        // another. The context becomes its parent and deletes it.
        if (!m_network) {
            m_network = api::createNetworkAccessManager().release();
            m_network->setParent(this);
        }
        return *m_network;
    }

private:
    QNetworkAccessManager *m_network = nullptr;
};

} // namespace

std::optional<DsnTarget> parseDsn(const QString &dsn)
{
    const QUrl url(dsn.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        || url.host().isEmpty() || url.userName().isEmpty())
        return std::nullopt;
    QString project = url.path();
    while (project.endsWith(QLatin1Char('/')))
        project.chop(1);
    const qsizetype slash = project.lastIndexOf(QLatin1Char('/'));
    // A path in front of the project id is kept: "/a/b/42/" loses its last slash and splits into
    // "/a/b/" and "42", which gives "/a/b/api/42/store/".
    const QString prefix = project.left(slash + 1);
    project = project.mid(slash + 1);
    bool numeric = false;
    (void)project.toULongLong(&numeric);
    // This also turns away a DSN without a path, since an empty project does not convert to a
    // number.
    if (!numeric)
        return std::nullopt;
    QUrl store;
    store.setScheme(url.scheme());
    store.setHost(url.host());
    // port() is -1 when the DSN names none, and setting -1 leaves the port out.
    store.setPort(url.port());
    store.setPath(prefix + QStringLiteral("api/") + project + QStringLiteral("/store/"));
    return DsnTarget{store, url.userName()};
}

ReportSender::ReportSender(const QString &dsn)
{
    if (dsn.trimmed().isEmpty())
        return;
    m_target = parseDsn(dsn);
    if (!m_target) {
        appLog(QStringLiteral("[Crash] the DSN is not usable, reports stay local (continuing)"));
        return;
    }
    auto *app = QCoreApplication::instance();
    // Without an application object there is no thread to post from; dropping the target makes
    // enabled() say so.
    if (!app) {
        m_target.reset();
        return;
    }
    auto *context = new SenderContext;
    // Allowed because the new object has no parent and still belongs to the current thread.
    context->moveToThread(app->thread());
    m_context = context;
}

ReportSender::~ReportSender()
{
    // Left to the event loop of the context's own thread, as this destructor may run on a
    // different one.
    if (m_context)
        m_context->deleteLater();
}

void ReportSender::send(QByteArray body)
{
    if (!m_target || !m_context)
        return;
    // The job works on copies and does not use this, so the sender may be gone by the time it
    // runs.
    const DsnTarget target = *m_target;
    QPointer<QObject> context = m_context;
    QMetaObject::invokeMethod(
        context.data(),
        [context, target, body = std::move(body)] {
            if (!context)
                return;
            auto *owner = static_cast<SenderContext *>(context.data());
            QNetworkRequest request(target.storeUrl);
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              QStringLiteral("application/json"));
            request.setRawHeader("X-Sentry-Auth",
                                 "Sentry sentry_version=7, sentry_client=varnoset, sentry_key="
                                     + target.publicKey.toUtf8());
            request.setTransferTimeout(kTransferTimeoutMs);
            QNetworkReply *reply = owner->network().post(request, body);
            QObject::connect(reply, &QNetworkReply::finished, owner, [reply] {
                const int status =
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                // A reply that never got an HTTP status reads as 0 and so fails the range check as
                // well.
                if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300)
                    appLog(QStringLiteral("[Crash] report not sent (ignored): ")
                           + (reply->error() != QNetworkReply::NoError
                                  ? reply->errorString()
                                  : QStringLiteral("status %1").arg(status)));
                reply->deleteLater();
            });
        },
        Qt::QueuedConnection);
}

} // namespace crash
