// The start of the program with 10,000 tasks in the signed-in user's cache: from the start of
// the process until the main window's root has drawn its first frame, offscreen. Each run is a
// new process (this program again, with --child), so nothing is warm but the disk cache.
// Target: under 300 ms.
#include "app/core/api/api_config.h"
#include "bench/task_rows.h"
#include "app/core/storage/list_units.h"
#include "runner/app_library.h"
#include "runner/host_window.h"
#include "toolkit/async/detached.h"
#include "toolkit/engine/engine.h"
#include "toolkit/json/json.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/state/state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using toolkit::json::Json;

constexpr char kServer[] = "http://127.0.0.1:1";
constexpr char kUser[] = "bench-user";


void pointAt(const QString &home)
{
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home + "/cache").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Writes what an earlier session of the signed-in user left: the preferences and the cache.
void prepare(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Varnoset"));
    QCoreApplication app(argc, argv);
    toolkit::prefs::PreferenceStore &prefs = toolkit::prefs::PreferenceStore::instance();
    prefs.setString(QStringLiteral("server_url"), QString::fromLatin1(kServer));
    prefs.setString(QStringLiteral("last_active_user_id_v1"), QString::fromLatin1(kUser));
    api::ApiConfig::setBaseUrl(QString::fromLatin1(kServer));
    toolkit::state::Container container;
    const auto cache = container.read(storage::entityCacheProvider);
    bool done = false;
    toolkit::async::runDetached(
        [](std::shared_ptr<storage::EntityCache> c, bool &d) -> QCoro::Task<> {
            QCoro::Task<> opening = c->ensureOpen();
            co_await std::move(opening);
            c->setScope(QString::fromLatin1(kUser));
            QList<Json> rows;
            for (int i = 0; i < 10000; ++i)
                rows.push_back(bench_rows::taskRow(i));
            QCoro::Task<> writing = c->writeEntry(c->currentScope(), QStringLiteral("task"), std::move(rows));
            co_await std::move(writing);
            QCoro::Task<> flushing = c->flush();
            co_await std::move(flushing);
            d = true;
        }(cache, done),
        QStringLiteral("boot bench write"));
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// One start, as the host program does it; prints "frame" once the root has drawn.
int child(int argc, char **argv)
{
    QApplication::setApplicationName(QStringLiteral("Varnoset"));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    runner::AppLibrary library(QStringLiteral(VARNOSET_APP_LIBRARY));
    if (!library.load())
        return 2;
    runner::HostWindow window;
    if (!window.create(QStringLiteral("varnoset"), QPoint(10, 10), QSize(1280, 720)))
        return 3;
    if (library.callEntry(*window.engine(), {QStringLiteral("varnoset")}) != 0)
        return 4;
    window.engine()->scheduleFrame();
    QElapsedTimer limit;
    limit.start();
    while (!window.engine()->hasDrawnFrame() && limit.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    std::printf("frame\n");
    std::fflush(stdout);
    return window.engine()->hasDrawnFrame() ? 0 : 5;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == "--child")
        return child(argc, argv);

    QTemporaryDir home;
    pointAt(home.path());
    prepare(argc, argv);

    std::vector<double> runs;
    for (int i = 0; i < 11; ++i) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        process.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--child")});
        if (!process.waitForReadyRead(15000)) {
            std::fprintf(stderr, "the child never drew a frame\n");
            return 1;
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        process.waitForFinished(15000);
        if (process.exitCode() != 0) {
            std::fprintf(stderr, "the child failed (%d)\n", process.exitCode());
            return 1;
        }
        if (i > 0) // the first run also fills the disk cache
            runs.push_back(ms);
    }
    std::sort(runs.begin(), runs.end());
    std::printf("boot to first frame with 10,000 cached tasks: median %.1f ms, worst %.1f ms "
                "(%zu runs; target < 300 ms)\n",
                runs[runs.size() / 2], runs.back(), runs.size());
    return 0;
}
