// Per-GET cost of the shared client's interceptor chain against a bare QNetworkAccessManager
// GET of the same URL, on loopback to a varnoset-server that this program starts. Prints both
// medians and their ratio. Usage: api_client_bench [requests per round] [rounds]

#include "app/core/api/api_client.h"
#include "app/core/api/circuit_breaker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include "bench/local_server.h"


#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Takes its values as a copy, so sorting leaves the caller's rounds in their order. An even count
// gives the upper of the two middle values: 1, 2, 3, 4 gives index 2, the 3. The list must not be
// empty, which main ensures by running at least one round.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Microseconds per GET over one round.
double bareRound(QNetworkAccessManager &network, const QUrl &url, int requests)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < requests; ++i) {
        QNetworkRequest request(url);
        request.setRawHeader("Accept", "application/json");
        QNetworkReply *reply = network.get(request);
        QEventLoop loop;
        // Connecting after get() still catches the signal, because the reply makes its progress
        // through events, and those are handled only once the loop below runs.
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        (void)reply->readAll();
        reply->deleteLater();
    }
    // Nanoseconds to microseconds, then shared among the requests: 300 requests in 60 ms are
    // 60,000 us, so 200 us each.
    return double(timer.nsecsElapsed()) / 1000.0 / requests;
}

double chainRound(api::HttpClient &client, const QString &path, int requests)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < requests; ++i) {
        QEventLoop loop;
        bool done = false;
        // The coroutine reaches its captures through this lambda object, so the lambda has a name
        // and outlives the task; called as a temporary it would be gone while the coroutine is
        // still suspended.
        auto body = [&]() -> QCoro::Task<> {
            try {
                (void)co_await client.get(path);
            } catch (const std::exception &error) {
                // A failed request is reported but still counted: its time stays in the round and
                // the divisor is unchanged.
                std::fprintf(stderr, "GET failed: %s\n", error.what());
            }
            done = true;
            loop.quit();
        };
        auto task = body();
        // The task starts running when body() is called and may already have ended. Its quit()
        // would then have come before exec(), where it has no effect, and the loop would wait with
        // nothing left to end it.
        if (!done)
            loop.exec();
    }
    return double(timer.nsecsElapsed()) / 1000.0 / requests;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is no number reads as 0 and is raised to 1, which keeps the division by requests
    // and the median of the rounds defined.
    const int requests = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;

    bench::LocalServer server;
    if (!server.start()) {
        std::fprintf(stderr, "varnoset-server did not start\n");
        return 1;
    }
    const QString base = server.base();
    const QString path = QStringLiteral("/health");
    const QUrl url(base + path);

    QNetworkAccessManager bare;
    api::ApiClientDependencies dependencies;
    dependencies.baseUrl = base;
    auto client = api::createApiClient(std::move(dependencies));

    // Warm both connections up, then alternate rounds so drift hits both alike.
    bareRound(bare, url, 20);
    chainRound(*client, path, 20);
    std::vector<double> bareTimes;
    std::vector<double> chainTimes;
    for (int round = 0; round < rounds; ++round) {
        bareTimes.push_back(bareRound(bare, url, requests));
        chainTimes.push_back(chainRound(*client, path, requests));
    }
    const double bareMedian = median(bareTimes);
    const double chainMedian = median(chainTimes);
    std::printf("bare QNetworkAccessManager GET: %.1f us\n", bareMedian);
    std::printf("shared client GET (interceptor chain): %.1f us\n", chainMedian);
    // The target is only printed; the program ends with 0 whatever the ratio is.
    std::printf("ratio: %.3f (target <= 1.2)\n", chainMedian / bareMedian);

    return 0;
}
