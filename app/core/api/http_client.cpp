/*
 * Sends HTTP requests through Qt's network stack and an ordered chain of interceptors, and turns
 * each outcome into an ApiResponse or a thrown HttpError. The verb methods merge the client's
 * defaults with the caller's options and pass the request to send(), which runs the request steps,
 * then transport(), then the response or error steps. transport() handles one round trip and
 * either reads the body or hands the open reply to a ResponseStream. Timers, cancel callback and
 * waiting coroutine share one Transfer: the first to abort records its reason there. Session
 * checks between the stages drop work whose session has ended.
 */
#include "app/core/api/http_client.h"

#include "app/core/api/api_config.h"
#include "app/core/api/request_observer.h"
#include "app/core/api/wake.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

#include <stdexcept>

namespace api {

using detail::Wake;
using detail::WakeGuard;
using namespace std::chrono;

namespace {

// Gives a default User-Agent to requests that bring none. Overriding createRequest() covers get()
// and sendCustomRequest() alike, because QNetworkAccessManager routes both through it.
class UserAgentNetworkAccessManager final : public QNetworkAccessManager {
protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &original,
                                 QIODevice *outgoingData) override
    {
        if (original.hasRawHeader("User-Agent"))
            return QNetworkAccessManager::createRequest(op, original, outgoingData);
        // The incoming request is const, so the header goes on a copy.
        QNetworkRequest request(original);
        request.setRawHeader("User-Agent", userAgent().toUtf8());
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    }
};

// Which phase a request is in, and why it ended early.
struct Transfer final {
    toolkit::time::Timer connectTimer;
    toolkit::time::Timer sendTimer;
    toolkit::time::Timer receiveTimer;
    // Both flags only go from false to true. Several signals can report the same transition, and
    // the flags make sure that the first one counts and the rest change nothing.
    bool connected = false;
    bool sent = false;
    // Empty until a timer, a cancel or a failed file write aborts the reply. It is what tells
    // these apart later, since Qt reports each of them as the same cancelled operation.
    std::optional<HttpErrorKind> abortedAs;
    QString abortMessage;

    void stopTimers()
    {
        connectTimer.cancel();
        sendTimer.cancel();
        receiveTimer.cancel();
    }
};

// The limit is shown in seconds: 15000 ms reads "15" and 1500 ms reads "1.5". Kinds other than
// connect and send get the receive wording.
QString timeoutMessage(HttpErrorKind kind, milliseconds limit)
{
    const QString seconds = QString::number(double(limit.count()) / 1000.0);
    switch (kind) {
    case HttpErrorKind::connectTimeout:
        return QStringLiteral("The request connection took longer than ") + seconds
               + QStringLiteral(" s and it was aborted.");
    case HttpErrorKind::sendTimeout:
        return QStringLiteral("The request took longer than ") + seconds
               + QStringLiteral(" s to send data. It was aborted.");
    default:
        return QStringLiteral("The request took longer than ") + seconds
               + QStringLiteral(" s to receive data. It was aborted.");
    }
}

// The first reason wins: a second abort, or one that comes after the reply has finished or gone,
// changes nothing.
void abortAs(const std::shared_ptr<Transfer> &transfer, QNetworkReply *reply, HttpErrorKind kind,
             QString message)
{
    if (transfer->abortedAs || !reply || reply->isFinished())
        return;
    // Recorded before abort(), which emits finished() before it returns: code run from that signal
    // must already find the reason here.
    transfer->abortedAs = kind;
    transfer->abortMessage = std::move(message);
    transfer->stopTimers();
    reply->abort();
}

void startTimer(const std::shared_ptr<Transfer> &transfer, toolkit::time::Timer &timer,
                QPointer<QNetworkReply> reply, HttpErrorKind kind,
                std::optional<milliseconds> limit)
{
    // No limit, zero or a negative value leaves the phase without a time-out.
    if (!limit || limit->count() <= 0)
        return;
    // The timer is a member of the Transfer, so a strong pointer in its callback would keep the
    // Transfer alive through itself.
    std::weak_ptr<Transfer> weak = transfer;
    const milliseconds value = *limit;
    timer.start(duration_cast<microseconds>(value), [weak, reply, kind, value] {
        if (auto alive = weak.lock())
            abortAs(alive, reply.data(), kind, timeoutMessage(kind, value));
    });
}

// Wires the phase time-outs: connect until the request starts going out, send until it is
// written, receive from then on and again after every chunk (a stream's only when its caller
// set one: see makeRequest).
void watchPhases(const std::shared_ptr<Transfer> &transfer, QNetworkReply *reply,
                 const ApiRequest &request)
{
    QPointer<QNetworkReply> guarded(reply);
    const auto connectLimit = request.connectTimeout;
    const auto sendLimit = request.sendTimeout;
    const auto receiveLimit = request.receiveTimeout;
    startTimer(transfer, transfer->connectTimer, guarded, HttpErrorKind::connectTimeout,
               connectLimit);
    std::weak_ptr<Transfer> weak = transfer;
    const auto connected = [weak, guarded, sendLimit] {
        auto t = weak.lock();
        if (!t || t->connected)
            return;
        t->connected = true;
        t->connectTimer.cancel();
        if (!t->sent)
            startTimer(t, t->sendTimer, guarded, HttpErrorKind::sendTimeout, sendLimit);
    };
    // Calls connected() first, so that a request without upload progress, such as a GET, still
    // leaves the connect phase and has that timer cancelled.
    const auto sent = [weak, guarded, connected, receiveLimit] {
        connected();
        auto t = weak.lock();
        if (!t || t->sent)
            return;
        t->sent = true;
        t->sendTimer.cancel();
        startTimer(t, t->receiveTimer, guarded, HttpErrorKind::receiveTimeout, receiveLimit);
    };
    // Catches up on both earlier phases if their own signals did not come. The abortedAs test
    // keeps a late signal from starting the receive timer again after abortAs() has stopped it.
    const auto received = [weak, guarded, sent, receiveLimit] {
        sent();
        if (auto t = weak.lock(); t && !t->abortedAs)
            startTimer(t, t->receiveTimer, guarded, HttpErrorKind::receiveTimeout,
                       receiveLimit);
    };
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                     [connected, sent](qint64 done, qint64 total) {
                         // Progress of 0 bytes does not prove a connection, so the connect timer
                         // runs on until something has gone out.
                         if (done > 0)
                             connected();
                         // Qt gives a total of -1 when the size is unknown, hence the test for a
                         // positive one. With 4096 of 4096 bytes the send phase ends here;
                         // otherwise requestSent or the first reply signal ends it.
                         if (total > 0 && done >= total)
                             sent();
                     });
    QObject::connect(reply, &QNetworkReply::requestSent, reply, sent);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, received);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, received);
}

// For the bytes type no JSON text is made, and the body is found in rawBody alone.
toolkit::json::JsonText bodyOf(const QByteArray &raw, ResponseType type)
{
    if (type == ResponseType::bytes)
        return {};
    return toolkit::json::JsonText(raw);
}

// Names are lower-cased here, whatever case the server used.
HttpHeaders replyHeaders(const QNetworkReply *reply)
{
    HttpHeaders headers;
    for (const auto &[name, value] : reply->rawHeaderPairs())
        headers.set(QString::fromLatin1(name).toLower(), QString::fromUtf8(value));
    return headers;
}

// Tells failures of the network or a proxy from the rest. Errors that Qt derives from an HTTP
// status, such as a 404, are not in the list, nor are TLS failures, which transportError() handles
// before it asks here.
bool isConnectionLevel(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
        return true;
    default:
        return false;
    }
}

ApiResponse responseOf(QNetworkReply *reply, const ApiRequest &request, QByteArray raw,
                       const QList<QUrl> &redirects)
{
    ApiResponse response;
    response.request = request;
    response.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.statusMessage =
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    response.headers = replyHeaders(reply);
    // Must come before the next line, which moves raw away.
    response.data = bodyOf(raw, request.responseType);
    response.rawBody = std::move(raw);
    response.redirects = redirects;
    // True when at least one redirect was followed on the way; the status and headers above are
    // those of the last answer.
    response.isRedirect = !redirects.isEmpty();
    return response;
}

// The error of a finished reply that carries no usable HTTP status (or none at all).
HttpError transportError(QNetworkReply *reply, const ApiRequest &request,
                         const Transfer &transfer)
{
    // Checked first: after abort() the reply's own error says merely that the operation was
    // cancelled, which would end up as unknown below and lose the time-out or cancel reason.
    if (transfer.abortedAs) {
        const HttpErrorKind kind = *transfer.abortedAs;
        return HttpError(kind, request, transfer.abortMessage);
    }
    const QNetworkReply::NetworkError code = reply->error();
    const QString detail = reply->errorString();
    if (code == QNetworkReply::SslHandshakeFailedError)
        return HttpError(HttpErrorKind::badCertificate, request, detail);
    if (isConnectionLevel(code))
        return HttpError(HttpErrorKind::connectionError, request,
                         QStringLiteral("The connection errored: ") + detail);
    return HttpError(HttpErrorKind::unknown, request, detail);
}

// One count per thread, so it needs no lock; requestsInFlight() sees the requests of the calling
// thread.
thread_local int t_requestsInFlight = 0;

// Lives in transport()'s frame, so the count drops again on return, on a throw and when a
// suspended frame is destroyed. A copy would count down twice for one count up, so copying is
// ruled out. A stream stops counting once it is handed over, not when it ends.
struct InFlight final {
    InFlight() { ++t_requestsInFlight; }
    ~InFlight() { --t_requestsInFlight; }
    InFlight(const InFlight &) = delete;
    InFlight &operator=(const InFlight &) = delete;
};

// A quoted-string of a Content-Disposition parameter; quotes and line breaks are escaped as
// browsers do (%22, %0D, %0A), since servers read the value up to the next quote.
QByteArray dispositionValue(const QString &text)
{
    // For example, the name a"b goes out as "a%22b". A percent sign already in the text stays as
    // it is.
    QByteArray value = text.toUtf8();
    value.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + value + '"';
}

// The result has no parent: the caller must tie it to the reply that reads from it.
QHttpMultiPart *formBody(const QList<FormPart> &parts)
{
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const FormPart &part : parts) {
        QHttpPart http;
        QByteArray disposition = "form-data; name=" + dispositionValue(part.name);
        // Without a file name the part is a plain form field; with one, servers treat it as an
        // uploaded file.
        if (!part.fileName.isEmpty())
            disposition += "; filename=" + dispositionValue(part.fileName);
        http.setRawHeader("Content-Disposition", disposition);
        if (!part.contentType.isEmpty())
            http.setRawHeader("Content-Type", part.contentType.toUtf8());
        http.setBody(part.data);
        multipart->append(http);
    }
    return multipart;
}

// Starts the request and returns its reply, which the network manager owns. The body is chosen in
// a fixed order: a form wins over a JSON body, and a request with neither goes out empty.
QNetworkReply *startReply(QNetworkAccessManager &network, const ApiRequest &request)
{
    const QUrl url = request.uri();
    // Refused here, before anything is sent, with the same error type as a failed round trip.
    if (!url.isValid() || url.host().isEmpty())
        throw HttpError(HttpErrorKind::unknown, request,
                        QStringLiteral("Invalid request URL: ") + url.toString());
    QNetworkRequest qrequest(url);
    for (const auto &[name, value] : request.headers.entries())
        qrequest.setRawHeader(name.toUtf8(), value.toUtf8());
    if (!request.extraTrustedCertificates.isEmpty()) {
        // Starts from the default configuration, so the usual authorities stay accepted and the
        // extra ones are added for this request alone.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(QSslCertificate::fromData(request.extraTrustedCertificates, QSsl::Pem));
        qrequest.setSslConfiguration(ssl);
    }
    // Qt carries the request's headers over to the next address: a bearer token must not follow
    // a redirect to another origin.
    qrequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          request.headers.contains(QStringLiteral("Authorization"))
                              ? QNetworkRequest::SameOriginRedirectPolicy
                              : QNetworkRequest::NoLessSafeRedirectPolicy);
    const QByteArray verb = request.upperMethod().toLatin1();
    if (request.form) {
        auto *multipart = formBody(*request.form);
        // Replaces a Content-Type from the request's headers: the server splits the parts by the
        // boundary named here, so it must be the one this body uses.
        qrequest.setRawHeader("Content-Type",
                              "multipart/form-data; boundary=" + multipart->boundary());
        QNetworkReply *reply = network.sendCustomRequest(qrequest, verb, multipart);
        // The reply reads the parts while it uploads, so they must live as long as it does; as its
        // child they are freed together with it.
        multipart->setParent(reply);
        return reply;
    }
    if (!request.body) {
        if (verb == "GET")
            return network.get(qrequest);
        // An explicit empty body, so the server sees "Content-Length: 0" instead of waiting.
        qrequest.setHeader(QNetworkRequest::ContentLengthHeader, 0);
        return network.sendCustomRequest(qrequest, verb, QByteArray());
    }
    // JSON is the default type of a body; a type given in the request's headers is kept.
    if (!qrequest.hasRawHeader("Content-Type"))
        qrequest.setRawHeader("Content-Type", "application/json");
    return network.sendCustomRequest(qrequest, verb, toolkit::json::dumpBytes(*request.body));
}

} // namespace

// ---- ResponseStream ---------------------------------------------------------------------

struct ResponseStream::State final {
    // The reply dies with its manager: held here, so a stream outlives the client that opened
    // it (the retry's and the token refresh's re-sends use a short-lived one).
    std::shared_ptr<QNetworkAccessManager> network;
    // Turns null when the reply is deleted, which next() takes as the end of the stream.
    QPointer<QNetworkReply> reply;
    ApiRequest request;
    // Keeps the receive time-out working after transport() has returned: the reply's handlers hold
    // weak pointers, and without this owner they would find nothing to act on.
    std::shared_ptr<Transfer> transfer;
    std::shared_ptr<CancelToken> token;
    int cancelId = 0;
    // Set by this stream's own cancel(); a cancel through the token is seen by asking the token.
    bool cancelled = false;
    QString cancelReason;

    // Runs when the stream and a suspended next() have both let go. The callback goes first, so
    // that the token no longer calls into this request. Disconnecting before abort() keeps its
    // finished() from reaching handlers, and the reply is deleted later because this may run
    // inside one of its signals.
    ~State()
    {
        if (token)
            token->removeCallback(cancelId);
        if (reply) {
            reply->disconnect();
            reply->abort();
            reply->deleteLater();
        }
    }
};

ResponseStream::ResponseStream(std::shared_ptr<State> state) : m_state(std::move(state)) {}

ResponseStream::~ResponseStream() = default;

// Does nothing once the reply has finished, so bytes that have already arrived can still be read.
void ResponseStream::cancel(const QString &reason)
{
    // This copy keeps the state alive if the signal from abort() leads to the destruction of this
    // stream.
    auto state = m_state;
    if (state->cancelled || !state->reply || state->reply->isFinished())
        return;
    // Set before abort(), which wakes a waiting next(): that one must find the cancel and its
    // reason, not a bare transport error.
    state->cancelled = true;
    state->cancelReason = reason;
    state->reply->abort();
}

// Gives the next bytes as they came, in chunks of no fixed size, and nullopt at the end. A cancel
// is checked first and so wins over bytes still in the buffer.
QCoro::Task<std::optional<QByteArray>> ResponseStream::next()
{
    auto state = m_state; // the frame keeps it alive, not this
    while (true) {
        if (state->cancelled || (state->token && state->token->isCancelled()))
            throw HttpError(HttpErrorKind::cancel, state->request,
                            state->cancelled ? state->cancelReason : state->token->reason());
        QNetworkReply *reply = state->reply.data();
        if (!reply)
            co_return std::nullopt;
        // Tested before isFinished(), because a reply can finish with bytes left to read: the last
        // chunk goes out first, and the end or the error follows on the next round.
        if (reply->bytesAvailable() > 0)
            co_return reply->readAll();
        if (reply->isFinished()) {
            if (state->transfer->abortedAs || reply->error() != QNetworkReply::NoError)
                throw transportError(reply, state->request, *state->transfer);
            co_return std::nullopt;
        }
        // There is no suspension between the checks above and the connections below, so a signal
        // on this thread cannot slip in between and be missed.
        auto wake = std::make_shared<Wake>();
        WakeGuard guard{wake};
        // Owns both connections of this one wait, so that deleting it removes them and they do not
        // pile up chunk after chunk.
        auto *context = new QObject(reply);
        QObject::connect(reply, &QNetworkReply::readyRead, context, [wake] { wake->fire(); });
        QObject::connect(reply, &QNetworkReply::finished, context, [wake] { wake->fire(); });
        co_await wake;
        context->deleteLater(); // not deleted inside the signal that woke us
    }
}

// ---- HttpClient ---------------------------------------------------------------------------

int requestsInFlight()
{
    return t_requestsInFlight;
}

std::unique_ptr<QNetworkAccessManager> createNetworkAccessManager()
{
    return std::make_unique<UserAgentNetworkAccessManager>();
}

HttpClient::HttpClient(BaseOptions options, std::vector<std::shared_ptr<Interceptor>> interceptors)
    : m_options(std::move(options)), m_interceptors(std::move(interceptors)),
      // Deleted later, never now: the last holder may be a request ending inside one of its
      // reply's signals, and the manager takes its replies with it. Not while the application
      // winds down: it may be freeing its queued events, and posting one then never returns.
      m_network(createNetworkAccessManager().release(), [](QNetworkAccessManager *network) {
          if (QCoreApplication::closingDown() || !QCoreApplication::instance())
              delete network;
          else
              network->deleteLater();
      })
{
    // A base URL such as "example.org/api" has no scheme, so QUrl reads it as a path and finds no
    // host. An empty one is accepted here; startReply() checks the address each request ends up
    // with.
    if (!m_options.baseUrl.isEmpty() && QUrl(m_options.baseUrl).host().isEmpty())
        throw std::invalid_argument("base URL has no host: " + m_options.baseUrl.toStdString());
}

HttpClient::~HttpClient() = default;

ApiRequest HttpClient::makeRequest(QString method, QString path, std::optional<Json> body,
                                   RequestOptions options) const
{
    ApiRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.body = std::move(body);
    request.baseUrl = m_options.baseUrl;
    request.headers = m_options.headers;
    // Set after the client's defaults, so that the caller's value wins for the same name.
    for (const auto &[name, value] : options.headers.entries())
        request.headers.set(name, value);
    request.queryParameters = std::move(options.queryParameters);
    request.extras = std::move(options.extras);
    request.connectTimeout = options.connectTimeout ? options.connectTimeout
                                                    : m_options.connectTimeout;
    request.sendTimeout = options.sendTimeout ? options.sendTimeout : m_options.sendTimeout;
    // Filled in first and perhaps cleared below. With a client default of 30 s, a plain call
    // without its own limit gets 30 s and a stream gets none; noReceiveTimeout clears even a limit
    // that the caller gave.
    request.receiveTimeout = options.receiveTimeout ? options.receiveTimeout
                                                    : m_options.receiveTimeout;
    request.responseType = options.responseType;
    // A stream may stay quiet for long: only a limit its caller asks for holds for it.
    if (options.noReceiveTimeout
        || (options.responseType == ResponseType::stream && !options.receiveTimeout))
        request.receiveTimeout.reset();
    request.cancelToken = std::move(options.cancelToken);
    request.form = std::move(options.form);
    request.sendProgress = std::move(options.sendProgress);
    request.receiveProgress = std::move(options.receiveProgress);
    request.extraTrustedCertificates = m_options.extraTrustedCertificates;
    request.downloadPath = std::move(options.downloadPath);
    request.session = m_options.session;
    // Taken at the time of the call. send() fills in a scope only where there is none, so a
    // request that is sent again keeps the one it began with.
    if (request.session)
        request.scope = request.session->current();
    return request;
}

// Not a coroutine itself: the request, with its session scope, is built during the call and then
// moved into send()'s frame. The other verbs work the same way.
QCoro::Task<ApiResponse> HttpClient::get(QString path, RequestOptions options)
{
    return send(makeRequest(QStringLiteral("GET"), std::move(path), std::nullopt,
                            std::move(options)));
}

QCoro::Task<ApiResponse> HttpClient::post(QString path, std::optional<Json> body,
                                          RequestOptions options)
{
    return send(makeRequest(QStringLiteral("POST"), std::move(path), std::move(body),
                            std::move(options)));
}

QCoro::Task<ApiResponse> HttpClient::put(QString path, std::optional<Json> body,
                                         RequestOptions options)
{
    return send(makeRequest(QStringLiteral("PUT"), std::move(path), std::move(body),
                            std::move(options)));
}

QCoro::Task<ApiResponse> HttpClient::patch(QString path, std::optional<Json> body,
                                           RequestOptions options)
{
    return send(makeRequest(QStringLiteral("PATCH"), std::move(path), std::move(body),
                            std::move(options)));
}

// Named del because delete is a C++ keyword.
QCoro::Task<ApiResponse> HttpClient::del(QString path, std::optional<Json> body,
                                         RequestOptions options)
{
    return send(makeRequest(QStringLiteral("DELETE"), std::move(path), std::move(body),
                            std::move(options)));
}

namespace {

// Tells the observer that a round trip has ended. No status code means that it gave no usable
// result, which includes a download that could not be saved although the server answered 200.
void reportFinished(const ApiRequest &request, std::optional<int> statusCode)
{
    notifyRequestFinished(FinishedRequest{request.upperMethod(), request.uri(), statusCode});
}

// Takes the manager by shared pointer and the request by value, so that both live in the
// coroutine's frame and the reply survives the destruction of the client during a wait.
QCoro::Task<ApiResponse> transport(std::shared_ptr<QNetworkAccessManager> network,
                                   ApiRequest request)
{
    // A request cancelled before this point must not go out at all.
    if (request.cancelToken && request.cancelToken->isCancelled())
        throw HttpError(HttpErrorKind::cancel, request, request.cancelToken->reason());
    std::shared_ptr<QSaveFile> download;
    if (!request.downloadPath.isEmpty()) {
        // QSaveFile writes to a temporary file and replaces the target on commit(), so a failed or
        // cancelled download leaves an existing file as it was. Opening it before the request
        // starts means that an unwritable path costs no round trip.
        download = std::make_shared<QSaveFile>(request.downloadPath);
        if (!download->open(QIODevice::WriteOnly))
            throw HttpError(HttpErrorKind::unknown, request,
                            QStringLiteral("Could not write ") + request.downloadPath
                                + QStringLiteral(": ") + download->errorString());
    }
    QNetworkReply *reply = startReply(*network, request);
    // Created after startReply(), so a request refused for its URL is not counted.
    const InFlight inFlight;
    auto transfer = std::make_shared<Transfer>();
    watchPhases(transfer, reply, request);
    QPointer<QNetworkReply> guarded(reply);
    if (request.sendProgress)
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, request.sendProgress);
    if (request.receiveProgress)
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, request.receiveProgress);
    if (download) {
        // Drained as it arrives; a failing status keeps its (short) body for the error record.
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [download, guarded, transfer] {
            const int status =
                guarded->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (!isSuccessStatus(status))
                return;
            if (download->write(guarded->readAll()) < 0)
                abortAs(transfer, guarded.data(), HttpErrorKind::unknown,
                        QStringLiteral("Could not write the download: ")
                            + download->errorString());
        });
    }
    QList<QUrl> redirects;
    // Refers to a local of this frame, so the connection must be cut before the frame ends: the
    // stream branch does it by name, the other path through reply->disconnect().
    QObject::connect(reply, &QNetworkReply::redirected, reply,
                     [&redirects](const QUrl &url) { redirects.append(url); });

    int cancelId = 0;
    if (request.cancelToken) {
        std::weak_ptr<Transfer> weak = transfer;
        auto token = request.cancelToken;
        // The token can outlive this transfer, hence the weak pointer and the guarded reply. The
        // callback also holds the token that stores it, so it has to be removed when the request
        // ends.
        cancelId = token->onCancel([weak, guarded, token] {
            if (auto t = weak.lock())
                abortAs(t, guarded.data(), HttpErrorKind::cancel, token->reason());
        });
    }
    const auto forgetCancel = [&] {
        if (request.cancelToken)
            request.cancelToken->removeCallback(cancelId);
    };

    const bool streamed = request.responseType == ResponseType::stream;
    {
        auto wake = std::make_shared<Wake>();
        WakeGuard guard{wake};
        auto *context = new QObject(reply);
        QObject::connect(reply, &QNetworkReply::finished, context, [wake] { wake->fire(); });
        // A stream need not wait for the whole body: the arrival of the headers is enough to
        // decide on it.
        if (streamed)
            QObject::connect(reply, &QNetworkReply::metaDataChanged, context,
                             [wake] { wake->fire(); });
        // finished() is not emitted a second time, so waiting on a reply that is already done
        // would never end.
        if (!reply->isFinished())
            co_await wake;
        // The context is a child of the reply, so it is already gone if the reply is.
        if (guarded)
            context->deleteLater();
    }
    if (!guarded) {
        forgetCancel();
        reportFinished(request, std::nullopt);
        throw HttpError(HttpErrorKind::unknown, request, QStringLiteral("reply vanished"));
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An abort overrides a status that has already come: a 200 whose body then ran into the
    // receive time-out counts as a failure.
    const bool hasStatus = status.isValid() && status.toInt() > 0 && !transfer->abortedAs;
    // Hands over a stream that is still open. A streamed reply that has already finished goes on
    // below and returns its body like any other, with no stream set.
    if (streamed && hasStatus && isSuccessStatus(status.toInt()) && !reply->isFinished()) {
        ApiResponse response = responseOf(reply, request, QByteArray(), redirects);
        auto state = std::make_shared<ResponseStream::State>();
        state->network = network;
        state->reply = reply;
        state->request = request;
        state->transfer = transfer;
        state->token = request.cancelToken;
        // The state's destructor now removes the callback, so forgetCancel() is not called on this
        // path and the token can still abort the open stream.
        state->cancelId = cancelId;
        QObject::disconnect(reply, &QNetworkReply::redirected, nullptr, nullptr);
        response.stream = std::make_shared<ResponseStream>(std::move(state));
        reportFinished(request, response.statusCode);
        co_return response;
    }
    if (streamed && !reply->isFinished()) {
        // A failing status on a stream: read the whole (short) body for the error record.
        // Names differ from the block above: GCC 12 mixes up same-named coroutine locals.
        auto bodyWake = std::make_shared<Wake>();
        WakeGuard bodyGuard{bodyWake};
        auto *bodyContext = new QObject(reply);
        QObject::connect(reply, &QNetworkReply::finished, bodyContext,
                         [bodyWake] { bodyWake->fire(); });
        co_await bodyWake;
        if (guarded)
            bodyContext->deleteLater();
    }

    forgetCancel();
    transfer->stopTimers();
    reply->disconnect();
    // Later, since this coroutine may have been resumed inside the reply's own signal. The reply
    // stays readable below because nothing from here on suspends.
    reply->deleteLater();
    // The abort is checked again because it may have come during the second wait, after hasStatus
    // was worked out.
    if (!hasStatus || transfer->abortedAs) {
        reportFinished(request, std::nullopt);
        HttpError error = transportError(reply, request, *transfer);
        throw error;
    }
    QByteArray raw = reply->readAll();
    const bool succeeded = reply->error() == QNetworkReply::NoError
                           && isSuccessStatus(status.toInt());
    if (download && succeeded) {
        // raw holds what the readyRead handler has not yet drained, possibly nothing. The file
        // replaces its target only if all of that was written.
        const bool written = download->write(raw) == raw.size() && download->commit();
        // The body of a download is in the file, so the response carries none; a failing status
        // skips this block and keeps its body.
        raw.clear();
        if (!written) {
            reportFinished(request, std::nullopt);
            throw HttpError(HttpErrorKind::unknown, request,
                            QStringLiteral("Could not write ") + request.downloadPath
                                + QStringLiteral(": ") + download->errorString());
        }
    }
    ApiResponse response = responseOf(reply, request, std::move(raw), redirects);
    reportFinished(request, response.statusCode);
    // Qt sets an error for 4xx and 5xx answers too, so this looks at success statuses alone: a 200
    // cut off in mid-body ends here, a 404 goes on to badResponse below.
    if (reply->error() != QNetworkReply::NoError && isSuccessStatus(response.statusCode))
        throw HttpError(HttpErrorKind::connectionError, request,
                        QStringLiteral("The connection errored: ") + reply->errorString());
    if (!isSuccessStatus(response.statusCode)) {
        const QString message = QStringLiteral("The server answered ")
                                + QString::number(response.statusCode) + QLatin1Char('.');
        throw HttpError(HttpErrorKind::badResponse, request, message, std::move(response));
    }
    co_return response;
}

// Offers the error to the links in chain order, each getting what the one before passed on. An
// answer turns the failure into a normal response and ends the walk; if no link gives one, the
// last error is thrown.
QCoro::Task<ApiResponse> runErrorSteps(std::vector<std::shared_ptr<Interceptor>> chain,
                                       HttpError error)
{
    for (const auto &interceptor : chain) {
        ErrorStep step;
        try {
            step = co_await interceptor->onError(error);
        } catch (const HttpError &thrown) {
            // A step that throws an HttpError is treated as one that returned fail.
            step = ErrorStep::fail(thrown);
        }
        switch (step.action) {
        case StepAction::next:
            error = std::move(*step.error);
            break;
        case StepAction::answer:
            co_return std::move(*step.response);
        case StepAction::fail:
            error = std::move(*step.error);
            // A cancel is still shown to the remaining links, while another failure ends the walk.
            // In a chain A, B, C, a fail from A with a time-out skips B and C, but with a cancel
            // both still see it.
            if (error.kind() != HttpErrorKind::cancel)
                throw error;
            break;
        }
    }
    throw error;
}

// Logs the drop of an ended session's work and gives the error it ends with.
HttpError droppedForEndedSession(const ApiRequest &request, const char *what)
{
    appLog(QStringLiteral("[Session] ") + QLatin1String(what)
           + QStringLiteral(" of an ended session dropped: ") + request.describe());
    return HttpError::sessionEnded(request);
}

// An answer or failure that comes back after its session ended is dropped too.
ApiResponse keptIfCurrent(ApiResponse response)
{
    // Checked against the request inside the response, which carries the session scope.
    if (response.request.sessionEnded())
        throw droppedForEndedSession(response.request, "reply");
    return response;
}

HttpError endedOr(HttpError error, const char *what)
{
    // An error already marked as session-ended passes unchanged, so the same drop is not logged
    // twice.
    if (error.isSessionEnded() || !error.request().sessionEnded())
        return error;
    return droppedForEndedSession(error.request(), what);
}

// The error steps, then the answer they gave if its session is still current.
QCoro::Task<ApiResponse> settleError(std::vector<std::shared_ptr<Interceptor>> chain,
                                     HttpError error)
{
    std::optional<HttpError> failed;
    ApiResponse answered;
    try {
        QCoro::Task<ApiResponse> settling = runErrorSteps(std::move(chain), std::move(error));
        answered = co_await std::move(settling);
    } catch (const HttpError &thrown) {
        failed = thrown;
    }
    if (failed)
        throw endedOr(std::move(*failed), "reply");
    co_return keptIfCurrent(std::move(answered));
}

} // namespace

// One bare round trip, without interceptors and without session checks.
QCoro::Task<ApiResponse> HttpClient::fetch(ApiRequest request)
{
    return transport(m_network, std::move(request));
}

// Runs one call from the first request step to the final answer or error. In each loop, next
// passes the value to the following link, answer ends the call with that response, and fail ends
// it with or without the error steps.
QCoro::Task<ApiResponse> HttpClient::send(ApiRequest request)
{
    // Nothing of this client is touched after the first suspension. Locals of the three
    // loops have distinct names: GCC 12 mixes up same-named locals of one coroutine.
    auto chain = m_interceptors;
    auto network = m_network;
    if (!request.session)
        request.session = m_options.session;
    if (request.session && !request.scope)
        request.scope = request.session->current();

    // Named errors and tasks, not temporaries: GCC 12 mishandles those in co_await expressions.
    std::optional<HttpError> toSettle;
    for (const auto &before : chain) {
        RequestStep requestStep;
        try {
            requestStep = co_await before->onRequest(std::move(request));
        } catch (const HttpError &refused) {
            requestStep = RequestStep::fail(refused);
        }
        if (requestStep.action == StepAction::next) {
            request = std::move(*requestStep.request);
            continue;
        }
        // Skips the remaining request steps, the network and the response steps.
        if (requestStep.action == StepAction::answer)
            co_return keptIfCurrent(std::move(*requestStep.response));
        // A plain refusal goes straight to the caller. A cancel, or a step that asks for it, goes
        // through the error steps instead.
        if (requestStep.error->kind() != HttpErrorKind::cancel
            && !requestStep.callFollowingErrorSteps)
            throw endedOr(std::move(*requestStep.error), "request");
        toSettle = std::move(*requestStep.error);
        break;
    }
    // A request step may have waited (a gate, a shared GET, a token refresh) while the session
    // ended. The error steps still run, so that the links that counted the request let it go.
    if (!toSettle && request.sessionEnded())
        toSettle = droppedForEndedSession(request, "request");
    if (toSettle) {
        // Starts at the first link of the chain, so links whose onRequest() did not run for this
        // request see the error as well.
        QCoro::Task<ApiResponse> refusing = settleError(chain, std::move(*toSettle));
        co_return co_await std::move(refusing);
    }

    std::optional<HttpError> failure;
    ApiResponse response;
    try {
        response = co_await transport(network, request);
    } catch (const HttpError &error) {
        // Kept for after the handler, because C++ does not allow co_await inside a catch block.
        failure = error;
    }
    if (failure) {
        // A failure of an ended session is neither retried, re-sent with a new token nor queued.
        HttpError failed = endedOr(std::move(*failure), "reply");
        QCoro::Task<ApiResponse> recovering = settleError(chain, std::move(failed));
        co_return co_await std::move(recovering);
    }

    std::optional<HttpError> rejection;
    // Runs in the same order as the request steps, not in reverse: the first link sees the
    // response first.
    for (const auto &after : chain) {
        ReplyStep replyStep;
        try {
            replyStep = co_await after->onResponse(std::move(response));
        } catch (const HttpError &rejected) {
            replyStep = ReplyStep::fail(rejected);
        }
        if (replyStep.action == StepAction::next) {
            response = std::move(*replyStep.response);
            continue;
        }
        if (replyStep.action == StepAction::answer)
            co_return keptIfCurrent(std::move(*replyStep.response));
        // Unlike in the request loop, the kind of error plays no part: the flag alone decides
        // whether the error steps run.
        if (!replyStep.callFollowingErrorSteps)
            throw endedOr(std::move(*replyStep.error), "reply");
        rejection = std::move(*replyStep.error);
        break;
    }
    if (rejection) {
        QCoro::Task<ApiResponse> settlingRejection = settleError(chain, std::move(*rejection));
        co_return co_await std::move(settlingRejection);
    }
    // The response steps may have waited too, so the session is checked once more before the
    // answer goes out.
    co_return keptIfCurrent(std::move(response));
}

} // namespace api
