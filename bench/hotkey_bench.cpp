// A global hotkey pressed on an X server of the bench's own (Xvfb, XTEST). First the time from
// the press leaving another client to the scratch-pad handler running, through the plug-in's own
// connection, the messenger and HotkeyService. Then the whole program (this bench again with
// --composer, on a display of its own with a stand-in window manager, signed in, the server out
// of reach): Ctrl+Shift+A pressed while another program's window is in front, to the quick-add
// composer's title holding the focus in the window brought forward. Target: under 100 ms.
#include "app/features/desktop/state/desktop_services.h"
#include "bench/signed_in_home.h"
#include "bench/timings.h"
#include "plugins/hotkeys/hotkeys_plugin.h"
#include "runner/app_library.h"
#include "runner/host_window.h"
#include "tests/support/fake_window_manager.h"
#include "tests/support/private_xvfb.h"
#include "tests/support/x_client.h"
#include "toolkit/engine/engine.h"
#include "toolkit/engine/guarded_application.h"
#include "toolkit/log/log.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace {

std::vector<double> g_times;

void fake(xcb_connection_t *c, xcb_key_symbols_t *symbols, xcb_window_t root, quint32 keysym, bool down)
{
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, keysym);
    xcb_test_fake_input(c, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, codes ? codes[0] : 0, XCB_CURRENT_TIME, root, 0, 0, 0);
    std::free(codes);
}

void pressToHandler(benchmark::State &state)
{
    testing_support::PrivateXvfb xvfb;
    if (!xvfb.started()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    toolkit::engine::BinaryMessenger messenger;
    plugins::hotkeys::HotkeysPlugin plugin(&messenger, plugins::hotkeys::x11Backend(xvfb.display()));
    desktop::HotkeyService hotkeys(&messenger);
    bool ran = false;
    bool ready = false;
    auto start = [&]() -> QCoro::Task<> {
        co_await hotkeys.initialize();
        co_await hotkeys.registerScratchPadHotkey(desktop::scratchPadHotkeyPresets().first(), [&] { ran = true; });
        ready = true;
    };
    QCoro::Task<> starting = start();
    while (!ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!hotkeys.registrationState().scratchPadRegistered) {
        state.SkipWithError("Ctrl+Shift+Space was refused");
        return;
    }
    xcb_connection_t *typist = xcb_connect(xvfb.display().constData(), nullptr);
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(typist);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(typist)).data->root;
    for (auto _ : state) {
        ran = false;
        QElapsedTimer timer;
        timer.start();
        fake(typist, symbols, root, 0xFFE3, true); // Control_L
        fake(typist, symbols, root, 0xFFE1, true); // Shift_L
        fake(typist, symbols, root, ' ', true);
        xcb_flush(typist);
        while (!ran && timer.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const double ms = timer.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000);
        g_times.push_back(ms);
        fake(typist, symbols, root, ' ', false);
        fake(typist, symbols, root, 0xFFE1, false);
        fake(typist, symbols, root, 0xFFE3, false);
        xcb_flush(typist);
        if (!ran)
            state.SkipWithError("the press never reached the handler");
    }
    xcb_key_symbols_free(symbols);
    xcb_disconnect(typist);
}
BENCHMARK(pressToHandler)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

constexpr char kServer[] = "http://127.0.0.1:1";
constexpr char kUser[] = "bench-user";
constexpr int kComposerRuns = 21;
constexpr quint32 kEscape = 0xFF1B;

bool composerHasFocus(const QWidget &window)
{
    if (!window.isActiveWindow())
        return false;
    for (const QObject *at = QApplication::focusWidget(); at; at = at->parent())
        if (at->objectName() == QLatin1String("composerTitle"))
            return true;
    return false;
}

bool spinUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// The whole program on a display of its own; prints "ms <figure>" a run.
int composerChild(int argc, char **argv)
{
    testing_support::ProgramXvfb xvfb;
    if (!xvfb.started())
        return 2;
    const QByteArray display = QByteArray::fromStdString(xvfb.display());
    testing_support::FakeWindowManager manager(display);
    if (!manager.running())
        return 3;
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    QApplication::setApplicationName(QStringLiteral("Varnoset"));
    toolkit::engine::GuardedApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    toolkit::log::setEchoToStderr(qEnvironmentVariableIsSet("VARNOSET_BENCH_LOG"));
    runner::AppLibrary library(QStringLiteral(VARNOSET_APP_LIBRARY));
    if (!library.load())
        return 4;
    runner::HostWindow window;
    if (!window.create(QStringLiteral("varnoset"), QPoint(10, 10), QSize(1280, 720)))
        return 5;
    if (library.callEntry(*window.engine(), {QStringLiteral("varnoset")}) != 0)
        return 6;
    window.engine()->scheduleFrame();
    testing_support::XClient rival(display);
    const quint16 controlShift = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
    // The program holds the combination once another client's grab of it is refused.
    const bool held = spinUntil(
        [&] {
            if (!rival.grab('a', controlShift))
                return true;
            rival.ungrab('a', controlShift);
            return false;
        },
        20000);
    if (!held) {
        std::fprintf(stderr, "the program never took Ctrl+Shift+A\n");
        return 7;
    }
    // Until the stored session is restored the key only brings the window forward: pressed
    // again until a composer opens; that first opening (the composer made for the first time)
    // is the first figure.
    const auto pressOnce = [&](int timeoutMs) -> double {
        rival.takeFocus();
        if (!spinUntil([&] { return !window.isActiveWindow(); }, 5000))
            return -1;
        QElapsedTimer timer;
        timer.start();
        rival.chord('a');
        if (!spinUntil([&] { return composerHasFocus(window); }, timeoutMs))
            return -1;
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        rival.tap(kEscape);
        if (!spinUntil([&] { return !composerHasFocus(window); }, 5000))
            return -1;
        // Its closing motion ends before the next press.
        spinUntil([] { return false; }, 300);
        return ms;
    };
    double first = -1;
    QElapsedTimer restoring;
    restoring.start();
    while (first < 0 && restoring.elapsed() < 60000)
        first = pressOnce(1000);
    if (first < 0) {
        std::fprintf(stderr, "no composer opened within a minute\n");
        return 9;
    }
    std::printf("ms %.3f\n", first);
    for (int run = 1; run < kComposerRuns; ++run) {
        const double ms = pressOnce(5000);
        if (ms < 0) {
            std::fprintf(stderr, "the composer never took the focus\n");
            return 10;
        }
        std::printf("ms %.3f\n", ms);
        std::fflush(stdout);
    }
    return 0;
}

// Starts the child in the prepared home and reads its figures; the first run (the composer made
// for the first time) apart.
bool pressToComposer(std::vector<double> &figures, double &first, const char *program)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QString::fromLocal8Bit(program), {QStringLiteral("--composer")});
    while (process.waitForReadyRead(60000) || process.canReadLine()) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith("ms "))
                figures.push_back(line.mid(3).toDouble());
        }
        if (process.state() == QProcess::NotRunning)
            break;
    }
    process.waitForFinished(30000);
    if (process.exitCode() != 0 || figures.size() < 2) {
        std::fprintf(stderr, "the program's run failed (%d)\n", process.exitCode());
        return false;
    }
    first = figures.front();
    figures.erase(figures.begin());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == "--composer")
        return composerChild(argc, argv);
    QTemporaryDir home;
    bench::pointHomeAt(home.path());
    QCoreApplication::setApplicationName(QStringLiteral("Varnoset"));
    QCoreApplication app(argc, argv);
    toolkit::log::setEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    bench_timings::printMedianAndWorst("global hotkey press to its handler", std::move(g_times), 100);
    benchmark::Shutdown();

    toolkit::state::Container container;
    if (!bench::storeSignedInSession(container, kServer, kUser))
        return 1;
    std::vector<double> figures;
    double first = 0;
    if (!pressToComposer(figures, first, argv[0]))
        return 1;
    bench_timings::printMedianAndWorst("Ctrl+Shift+A from behind another window to the focused composer",
                                       std::move(figures), 100);
    std::printf("  the first press (the composer made for the first time): %.1f ms\n", first);
    return 0;
}
