/*
 * Decides whether a failed request is worth sending again, waits a jittered delay and re-sends it
 * through a fresh client. onError loops until a reply comes or a reason to stop does. The count of
 * retries travels in the request's extras, so the loop relies on each new failure carrying the
 * request that was sent.
 */
#include "app/core/api/retry_interceptor.h"

#include "app/core/api/api_config.h"
#include "app/core/api/http_client.h"
#include "app/core/api/wake.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace api {

using namespace std::chrono;

bool isRetryable(const HttpError &error)
{
    if (error.request().isWrite()
        && !error.request().headers.contains(QStringLiteral("Idempotency-Key")))
        return false;
    switch (error.kind()) {
    case HttpErrorKind::connectTimeout:
    case HttpErrorKind::sendTimeout:
    case HttpErrorKind::receiveTimeout:
    case HttpErrorKind::connectionError:
        return !error.isOfflineQueued();
    case HttpErrorKind::badResponse: {
        const int status = error.statusCode().value_or(0);
        return status >= 500 && status <= 599;
    }
    default:
        return false;
    }
}

milliseconds retryBackoff(int attempt, double random)
{
    // The jitter factor runs from 0.75 to just under 1.25: attempt 2 with random 0 gives 2000 x
    // 0.75 = 1500 ms. onError passes attempts 0 to 2, so its waits stay under 2500 ms and the cap
    // does not bite there.
    const double factor = 1.0 + (random * 0.5 - 0.25);
    const double delay = 500.0 * std::pow(2.0, attempt) * factor;
    return milliseconds(qint64(std::min(delay, 8000.0)));
}

QCoro::Task<> sleepFor(microseconds delay)
{
    auto wake = std::make_shared<detail::Wake>();
    detail::WakeGuard guard{wake};
    toolkit::time::Timer timer;
    // If the timer fires before the co_await, fired is already set and the wait ends at once.
    timer.start(delay, [wake] { wake->fire(); });
    co_await wake;
}

RetryInterceptor::RetryInterceptor(Random random, Recovered onRecovered)
    : m_random(random ? std::move(random)
                      : Random([] { return QRandomGenerator::global()->generateDouble(); })),
      m_onRecovered(std::move(onRecovered))
{
}

QCoro::Task<ErrorStep> RetryInterceptor::onError(HttpError error)
{
    while (true) {
        const ApiRequest &failed = error.request();
        if (failed.flag(flags::skipRetry))
            co_return ErrorStep::next(std::move(error));
        const int made = failed.extras.value(flags::retryCount, 0).toInt();
        if (made >= kMaxRetries || !isRetryable(error))
            co_return ErrorStep::next(std::move(error));

        co_await sleepFor(duration_cast<microseconds>(retryBackoff(made, m_random())));
        ApiRequest again = error.request();
        again.extras.insert(flags::retryCount, made + 1);
        // Checked after the wait, since a cancel or the end of the session may come during it.
        if (again.cancelToken && again.cancelToken->isCancelled())
            co_return ErrorStep::next(
                HttpError(HttpErrorKind::cancel, again, again.cancelToken->reason()));
        if (again.sessionEnded()) {
            appLog(QStringLiteral("[Session] re-send of an ended session refused: ")
                   + again.describe());
            co_return ErrorStep::next(HttpError::sessionEnded(again));
        }

        BaseOptions bare;
        bare.baseUrl = again.baseUrl;
        bare.headers.set(QStringLiteral("User-Agent"), userAgent());
        bare.connectTimeout = again.connectTimeout;
        bare.receiveTimeout = again.receiveTimeout;
        HttpClient client(std::move(bare));
        std::optional<HttpError> next;
        try {
            ApiResponse reply = co_await client.fetch(again);
            if (m_onRecovered)
                m_onRecovered(reply.request);
            co_return ErrorStep::answer(std::move(reply));
        } catch (const HttpError &failure) {
            next = failure;
        }
        // The loop goes on from the newest failure, so a re-send that ends in a 404 stops there
        // although the first error was a 503.
        error = std::move(*next);
    }
}

} // namespace api
