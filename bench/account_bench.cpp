// The account screens' hot paths, offscreen: deviceLabel over 10,000 user agents (target
// < 5 ms), and the sessions screen the profile opens ("/profile/sessions") over an account with
// 200 sessions, from its creation through the list's fetch from a varnoset-server this program
// starts to its first frame with the rows (target < 30 ms). The profile screen is shown first, as
// the sessions screen is opened from it; the first opening of the process is printed apart, and
// beside the figures the screen's own part (before the fetch goes out and after it comes back)
// and the fetch alone. Prints the median and worst of the runs.

#include "app/components/theme/ui/theme.h"
#include "app/core/api/http_client.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/auth/state/account_rules.h"
#include "app/features/auth/state/auth_controller.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/session_api_client.h"
#include "app/features/auth/ui/profile_screen.h"
#include "app/features/auth/ui/sessions_screen.h"
#include "bench/local_server.h"
#include "bench/timings.h"
#include "bench/widget_bench.h"
#include "toolkit/async/detached.h"
#include "toolkit/json/json.h"
#include "toolkit/prefs/preference_store.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

using toolkit::json::Json;

constexpr int kSessions = 200;
const QString kEmail = QStringLiteral("bench@example.test");
const QString kPassword = QStringLiteral("bench password 42");

std::vector<QString> userAgents()
{
    const QString samples[] = {
        QStringLiteral("Varnoset/1.0 (Qt; linux)"),
        QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
                       "Gecko) Chrome/120.0.0.0 Safari/537.36 Edg/120.0.0.0"),
        QStringLiteral("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/120.0 "
                       "Mobile Safari/537.36"),
        QStringLiteral("Mozilla/5.0 (Macintosh; Intel Mac OS X 14_2) Gecko/20100101 Firefox/121.0"),
        QStringLiteral("curl/8.4.0"),
        QStringLiteral("averyveryverylongsingleworduseragentwithoutslashes"),
    };
    std::vector<QString> agents;
    agents.reserve(10000);
    for (int i = 0; i < 10000; ++i)
        agents.push_back(samples[i % 6] + QString::number(i % 7));
    return agents;
}

void BM_DeviceLabel(benchmark::State &state)
{
    const std::vector<QString> agents = userAgents();
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (const QString &agent : agents)
            benchmark::DoNotOptimize(auth::deviceLabel(agent));
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    bench_timings::printMedianAndWorst("deviceLabel over 10,000 user agents", ms, 5);
}
BENCHMARK(BM_DeviceLabel)->Unit(benchmark::kMillisecond)->Iterations(30);

// Runs a task on the event loop to its end; none when it threw.
template<typename T>
std::optional<T> runToEnd(QCoro::Task<T> task)
{
    std::optional<T> value;
    bool done = false;
    QEventLoop loop;
    toolkit::async::runDetached(
        [](QCoro::Task<T> t, std::optional<T> &v, bool &d, QEventLoop &l) -> QCoro::Task<> {
            try {
                v.emplace(co_await std::move(t));
            } catch (const std::exception &e) {
                std::fprintf(stderr, "%s\n", e.what());
            }
            d = true;
            l.quit();
        }(std::move(task), value, done, loop),
        QStringLiteral("account bench"));
    if (!done)
        loop.exec();
    return value;
}

// The account and all its sessions but the one this client signs in with, from other devices.
bool addAccountWithSessions(int port)
{
    httplib::Client http("127.0.0.1", port);
    const Json account = {{"email", kEmail.toStdString()},
                          {"password", kPassword.toStdString()},
                          {"display_name", "Bench"}};
    const auto registered = http.Post("/auth/register", toolkit::json::dump(account), "application/json");
    if (!registered || registered->status != 201)
        return false;
    const Json credentials = {{"email", kEmail.toStdString()}, {"password", kPassword.toStdString()}};
    const std::string agents[] = {"Mozilla/5.0 (Windows NT 10.0) Chrome/120.0 Safari/537.36",
                                  "Varnoset/1.0 (Qt; linux)"};
    for (int i = 0; i < kSessions - 2; ++i) {
        const httplib::Headers headers = {{"User-Agent", agents[i % 2]}};
        const auto login =
            http.Post("/auth/login", headers, toolkit::json::dump(credentials), "application/json");
        if (!login || login->status != 200)
            return false;
    }
    return true;
}

// A client signed in on that server as the program is: its session in the private file store,
// the shared client with its interceptors.
struct SignedInClient {
    QTemporaryDir folder;
    std::unique_ptr<toolkit::prefs::PreferenceStore> prefs;
    toolkit::state::Container container;

    bool signIn(const QString &base)
    {
        prefs = toolkit::prefs::PreferenceStore::open(folder.filePath(QStringLiteral("prefs.json")));
        auth::AuthEnvironment env;
        env.secureStore = std::make_shared<auth::PrivateFileSecureStore>(
            folder.filePath(QStringLiteral("secure_session.json")));
        env.baseUrl = [base] { return base; };
        env.legacyBaseUrl = QString();
        container.notifier(auth::authEnvironmentProvider).set(std::move(env));
        container.notifier(core::sync::sharedPreferencesProvider)
            .set(std::shared_ptr<toolkit::prefs::PreferenceStore>(prefs.get(), [](auto *) {}));
        auth::useSessionApiClient(container);
        auto restoring = [](toolkit::state::Container &c) -> QCoro::Task<bool> {
            co_await c.notifier(auth::authStateProvider).restoreResult();
            co_return true;
        };
        if (!runToEnd(restoring(container)))
            return false;
        const std::optional<bool> signedIn =
            runToEnd(container.notifier(auth::authControllerProvider).login(kEmail, kPassword));
        return signedIn.value_or(false) && auth::isSignedIn(container.read(auth::authStateProvider));
    }
};

// Lets what the screen started finish: its requests, its timers and frames.
void settle()
{
    QElapsedTimer limit;
    limit.start();
    do {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    } while ((api::requestsInFlight() > 0 || limit.elapsed() < 200) && limit.elapsed() < 10000);
}

// Ends the loop after the first paint of the list while its model holds `rows` rows.
class ListPaintWatch final : public QObject {
public:
    ListPaintWatch(QListView *list, int rows, QEventLoop &loop) : m_list(list), m_rows(rows), m_loop(loop)
    {
        list->viewport()->installEventFilter(this);
    }
    [[nodiscard]] bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!m_painted && event->type() == QEvent::Paint && m_list->model()->rowCount() >= m_rows) {
            m_painted = true;
            // After this paint has reached the window.
            QMetaObject::invokeMethod(&m_loop, &QEventLoop::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QListView *m_list;
    int m_rows;
    QEventLoop &m_loop;
    bool m_painted = false;
};

void printSessionsScreen()
{
    // Cheap password hashes and no sign-in limit, so that one account can gather its sessions.
    bench::LocalServer server;
    if (!server.start({{QStringLiteral("VARNOSET_SERVER_PASSWORD_HASH"), QStringLiteral("minimum")},
                       {QStringLiteral("VARNOSET_SERVER_AUTH_RATE_LIMIT"), QStringLiteral("100000")}})
        || !addAccountWithSessions(server.port())) {
        std::printf("sessions screen: no varnoset-server with the account's sessions\n");
        return;
    }
    SignedInClient client;
    if (!client.signIn(server.base())) {
        std::printf("sessions screen: the client could not sign in\n");
        return;
    }

    QWidget window;
    theme::applyTheme(&window, std::make_shared<const theme::Theme>(theme::buildLightTheme()));
    new QVBoxLayout(&window);
    window.layout()->setContentsMargins(0, 0, 0, 0);
    window.resize(1280, 720);
    window.show();
    {
        auto *profile = new auth::ProfileScreen(client.container, &window);
        window.layout()->addWidget(profile);
        settle();
        delete profile;
    }

    std::vector<double> opened;
    std::vector<double> own; // the screen's part: before the fetch went out and after it came back
    double firstMs = 0;
    for (int round = 0; round < 21; ++round) {
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        QElapsedTimer timer;
        timer.start();
        auto *screen = new auth::SessionsScreen(client.container, &window);
        ListPaintWatch watch(screen->list(), kSessions, loop);
        double arrivedMs = 0;
        QObject::connect(screen->model(), &QAbstractItemModel::modelReset, &watch,
                         [&] { arrivedMs = double(timer.nsecsElapsed()) / 1e6; });
        window.layout()->addWidget(screen);
        screen->show();
        const double shownMs = double(timer.nsecsElapsed()) / 1e6;
        loop.exec();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (!watch.painted()) {
            std::printf("sessions screen: the list never painted %d sessions (it holds %d)\n", kSessions,
                        screen->model()->rowCount());
            return;
        }
        if (round == 0) {
            firstMs = ms;
        } else {
            opened.push_back(ms);
            own.push_back(shownMs + ms - arrivedMs);
        }
        delete screen;
        settle();
    }

    std::vector<double> fetched;
    for (int round = 0; round < 20; ++round) {
        QElapsedTimer timer;
        timer.start();
        const auto sessions =
            runToEnd(client.container.notifier(auth::accountActionsProvider).listSessions());
        fetched.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!sessions || sessions->size() != kSessions) {
            std::printf("sessions screen: the fetch gave %lld sessions\n",
                        static_cast<long long>(sessions ? sessions->size() : -1));
            return;
        }
    }
    bench_timings::printMedianAndWorst("sessions screen of 200 sessions, fetched, built and painted",
                                       opened, 30);
    bench_timings::printMedianAndWorst("  the screen's own part, before the fetch and after it", own, 30);
    std::sort(fetched.begin(), fetched.end());
    std::printf("  the process's first opening: %.2f ms; the fetch alone: median %.2f ms, worst %.2f ms\n",
                firstMs, fetched[fetched.size() / 2], fetched.back());
}

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, false, {printSessionsScreen});
}
