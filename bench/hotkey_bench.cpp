// A global hotkey pressed on an X server of the bench's own (Xvfb, XTEST): the time from the
// press leaving another client to the scratch-pad handler running in the application, through
// the plug-in's own connection, the messenger and HotkeyService. Target: under 100 ms.
#include "app/features/desktop/state/desktop_services.h"
#include "bench/timings.h"
#include "plugins/hotkeys/hotkeys_plugin.h"
#include "tests/support/private_xvfb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    bench_timings::printMedianAndWorst("global hotkey press to its handler", std::move(g_times), 100);
    benchmark::Shutdown();
    return 0;
}
