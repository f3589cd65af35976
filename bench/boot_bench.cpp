// A cold start of a signed-in user with 10,000 tasks due today in the cache, offscreen: from the
// start of the process until Today has painted its rows from the cache. The server cannot be
// reached, so nothing but the stored session and the cache can bring them. Each run is a new
// process (this program again, with --child), so nothing is warm but the disk cache. Also prints
// when the root drew its first frame (the start page, before the session is restored).
// Target: Today painted in under 300 ms.
#include "app/core/api/api_config.h"
#include "app/core/storage/list_units.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/session_api_client.h"
#include "app/features/onboarding/state/onboarding_controller.h"
#include "bench/signed_in_home.h"
#include "bench/task_rows.h"
#include "runner/app_library.h"
#include "runner/host_window.h"
#include "toolkit/async/detached.h"
#include "toolkit/engine/engine.h"
#include "toolkit/engine/guarded_application.h"
#include "toolkit/json/json.h"
#include "toolkit/log/log.h"
#include "toolkit/memory/allocator.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"
#include "toolkit/time/today.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using toolkit::json::Json;

constexpr char kServer[] = "http://127.0.0.1:1";
constexpr char kUser[] = "bench-user";
constexpr int kTasks = 10000;

// Writes what an earlier session of the signed-in user left: the preferences, the session its
// sign-in stored (this machine has no keyring: the program's private file) and the cache that
// session filled, every task due today.
bool prepare(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Varnoset"));
    QCoreApplication app(argc, argv);
    toolkit::state::Container container;
    if (!bench::storeSignedInSession(container, kServer, kUser))
        return false;

    const auto cache = container.read(storage::entityCacheProvider);
    const std::string today = toolkit::time::todayLocalDate().toUtcMidnight().toIso8601().toStdString();
    return bench::runToEnd(
        [](std::shared_ptr<storage::EntityCache> c, std::string due) -> QCoro::Task<> {
            QCoro::Task<> opening = c->ensureOpen();
            co_await std::move(opening);
            c->setScope(QString::fromLatin1(kUser));
            QList<Json> rows;
            for (int i = 0; i < kTasks; ++i) {
                Json row = bench_rows::taskRow(i);
                row["due_date"] = due;
                rows.push_back(std::move(row));
            }
            QCoro::Task<> writing = c->writeEntry(c->currentScope(), QStringLiteral("task"), std::move(rows));
            co_await std::move(writing);
            QCoro::Task<> flushing = c->flush();
            co_await std::move(flushing);
        }(cache, today),
        QStringLiteral("boot bench cache"));
}

// Sees every paint of the program and ends the loop after the first one in which Today's list
// holds all the cached tasks, as screen readers read its rows.
class TodayPaintWatch final : public QObject {
public:
    explicit TodayPaintWatch(QEventLoop &loop) : m_loop(loop) {}
    [[nodiscard]] bool painted() const { return m_painted; }
    [[nodiscard]] int rowsSeen() const { return m_rowsSeen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_painted || event->type() != QEvent::Paint)
            return false;
        auto *list = qobject_cast<QAbstractScrollArea *>(watched->parent());
        if (!list || list->viewport() != watched || list->objectName() != QLatin1String("taskListView")
            || !onToday(list))
            return false;
        QAccessibleInterface *rows = QAccessible::queryAccessibleInterface(list);
        m_rowsSeen = rows ? rows->childCount() : 0;
        if (m_rowsSeen >= kTasks) {
            m_painted = true;
            // After this paint has reached the window.
            QMetaObject::invokeMethod(&m_loop, &QEventLoop::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static bool onToday(const QObject *object)
    {
        for (; object; object = object->parent())
            if (object->objectName() == QLatin1String("taskViewScreen_today"))
                return true;
        return false;
    }

    QEventLoop &m_loop;
    bool m_painted = false;
    int m_rowsSeen = 0;
};

// One start, as the host program does it; prints "frame" once the root has drawn its first frame
// and "today" once Today has painted the cached tasks.
int child(int argc, char **argv)
{
    toolkit::memory::keepLargeBuffers();
    QApplication::setApplicationName(QStringLiteral("Varnoset"));
    toolkit::engine::GuardedApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Started from the desktop: no terminal to echo the log to.
    toolkit::log::setEchoToStderr(false);
    QEventLoop loop;
    TodayPaintWatch watch(loop);
    app.installEventFilter(&watch);
    runner::AppLibrary library(QStringLiteral(VARNOSET_APP_LIBRARY));
    if (!library.load())
        return 2;
    runner::HostWindow window;
    if (!window.create(QStringLiteral("varnoset"), QPoint(10, 10), QSize(1280, 720)))
        return 3;
    window.engine()->addNextFrameCallback([] {
        std::printf("frame\n");
        std::fflush(stdout);
    });
    if (library.callEntry(*window.engine(), {QStringLiteral("varnoset")}) != 0)
        return 4;
    window.engine()->scheduleFrame();
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    if (!watch.painted()) {
        std::fprintf(stderr, "Today never painted the %d cached tasks (its list held %d)\n", kTasks,
                     watch.rowsSeen());
        return 5;
    }
    std::printf("today\n");
    std::fflush(stdout);
    return 0;
}

// Milliseconds from `timer` until the child's next line, which must be `expected`.
bool waitForLine(QProcess &process, const QElapsedTimer &timer, const char *expected, double &ms)
{
    while (!process.canReadLine())
        if (!process.waitForReadyRead(15000))
            return false;
    ms = double(timer.nsecsElapsed()) / 1e6;
    return process.readLine().trimmed() == expected;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == "--child")
        return child(argc, argv);

    toolkit::log::setEchoToStderr(false);
    QTemporaryDir home;
    bench::pointHomeAt(home.path());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!prepare(argc, argv))
        return 1;

    std::vector<double> frames;
    std::vector<double> todays;
    double firstMs = 0;
    for (int i = 0; i < 11; ++i) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        process.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--child")});
        double frameMs = 0;
        double todayMs = 0;
        const bool seen = waitForLine(process, timer, "frame", frameMs)
                          && waitForLine(process, timer, "today", todayMs);
        process.waitForFinished(15000);
        if (!seen || process.exitCode() != 0) {
            std::fprintf(stderr, "the child failed (%d)\n", process.exitCode());
            return 1;
        }
        if (i == 0) { // it also reads the program's files into the disk cache
            firstMs = todayMs;
            continue;
        }
        frames.push_back(frameMs);
        todays.push_back(todayMs);
    }
    std::sort(frames.begin(), frames.end());
    std::sort(todays.begin(), todays.end());
    std::printf("cold start to Today painted from 10,000 cached tasks: median %.1f ms, worst %.1f ms "
                "(%zu runs; target < 300 ms): %s\n",
                todays[todays.size() / 2], todays.back(), todays.size(),
                todays.back() < 300 ? "met" : "NOT met");
    std::printf("  of which to the root's first frame (the start page): median %.1f ms, worst %.1f ms\n",
                frames[frames.size() / 2], frames.back());
    std::printf("  the first run, which also read the program's files into the disk cache: %.1f ms\n",
                firstMs);
    return 0;
}
