// The window frame under resizing, offscreen, as the shell places it. A 60-step window resize
// from 1100 to 1920 px: each step recomputes the panel layout and lays the whole frame out again
// around a screen with a 1,000-row list (target < 4 ms a step); one step of dragging a panel's
// edge: the proposed width through the setter, the layout and the panel's new geometry
// (target < 1 ms).

#include "bench/widget_bench.h"

#include "app/components/theme/ui/theme.h"
#include "app/core/platform/window_manager.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/auth/state/auth_environment.h"
#include "app/features/auth/state/secure_store.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/navigation/state/nav_counts.h"
#include "app/features/navigation/ui/app_router.h"
#include "app/features/panels/state/panel_units.h"
#include "app/features/panels/ui/assistant_dock.h"
#include "app/features/panels/ui/panel_resize_handle.h"
#include "app/features/panels/ui/resizable_side_panel.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/task_views/state/list_preferences.h"
#include "app/features/tasks/state/project_counts.h"
#include "app/shell/app_shell.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/router/router.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QListView>
#include <QMouseEvent>
#include <QStringListModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kRows = 1000;
constexpr int kSteps = 60;

QWidget *thousandRowScreen()
{
    auto *list = new QListView;
    QStringList rows;
    for (int i = 0; i < kRows; ++i)
        rows << QStringLiteral("Task %1: write the quarterly plan and send it round").arg(i);
    list->setModel(new QStringListModel(rows, list));
    list->setUniformItemSizes(true);
    return list;
}

// No keyring and no session: the account button reads a store that holds nothing.
class EmptySecureStore final : public auth::SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
};

class SignedOut final : public toolkit::state::Notifier<models::AuthState> {
protected:
    models::AuthState build() override { return models::AuthState{models::AuthStatus::unauthenticated}; }
};
const toolkit::state::NotifierUnit<SignedOut> signedOutProvider(QStringLiteral("frameBenchSignedOut"),
                                                                toolkit::state::Life::Kept);

// The placed frame: the shell (keyboard layer, title bar, the view column in the sidebar's slot,
// the status banners, the content box, the detail panel frame round the screen, the assistant
// dock and the toggle) in a window of its own, without a session; both panels asked for.
struct Stage {
    Stage()
    {
        store->setBool(QStringLiteral("ai_enabled"), true);
        container.notifier(core::sync::sharedPreferencesProvider).set(store);
        auth::AuthEnvironment environment;
        environment.secureStore = std::make_shared<EmptySecureStore>();
        environment.baseUrl = [] { return QStringLiteral("http://127.0.0.1:9"); };
        container.notifier(auth::authEnvironmentProvider).set(std::move(environment));
        task_views::ListPreferencesWiring wiring;
        wiring.watchAuth = [](const toolkit::state::Ref &ref) { return ref.watch(signedOutProvider); };
        wiring.readAuth = [](const toolkit::state::Ref &ref) { return ref.read(signedOutProvider); };
        wiring.client = [](const toolkit::state::Ref &) { return std::shared_ptr<api::HttpClient>(); };
        wiring.store = [this](const toolkit::state::Ref &) -> toolkit::prefs::PreferenceStore & { return *store; };
        container.notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
        // No server: nothing waits for review and the project counts stay empty.
        container.overrideBuild(assistant::patchStatsProvider,
                                [](toolkit::state::Ref) -> QCoro::Task<assistant::PatchStats> { co_return {}; });
        container.overrideValue(task_views::archivedProjectIdsProvider, {});
        container.overrideBuild(tasks::allProjectCountsProvider,
                                [](toolkit::state::Ref) -> QCoro::Task<navigation::ProjectProgressMap> { co_return {}; });
        container.notifier(panels::windowWidthProvider).set(1100);
        router = new toolkit::router::Router(
            {toolkit::router::Route::page(toolkit::router::RoutePattern(QStringLiteral("/")),
                                          toolkit::router::PageKind::instant,
                                          [](const toolkit::router::RouteState &) { return thousandRowScreen(); })});
        container.overrideValue(navigation::appRouterProvider, std::make_shared<navigation::AppRouter>(router));
        router->start();
        window = std::make_unique<QWidget>();
        theme::applyTheme(window.get(), std::make_shared<const theme::Theme>(theme::buildLightTheme()));
        // The shell sized by hand: its resize is laid out at once, as the window's is once the
        // window system has delivered it; painting comes after and is not counted.
        frame = new shell::AppShell(container, &windows, [this](const QString &route) { router->go(route); },
                                    window.get());
        frame->pageSlot()->layout()->addWidget(router);
        frame->setLocation(QStringLiteral("/"));
        container.notifier(panels::aiPanelProvider).open();
        window->resize(1920, 800);
        frame->resize(1100, 800);
        window->show();
        settle();
    }

    void settle()
    {
        container.flush();
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        container.flush();
    }

    // One frame of a window resize: the new geometry, the reporter's write, the recompute and the
    // panels' new geometry.
    void resizeTo(int width)
    {
        frame->resize(width, 800);
        container.notifier(panels::windowWidthProvider).set(width);
        container.flush();
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }

    QTemporaryDir dir;
    std::shared_ptr<toolkit::prefs::PreferenceStore> store =
        std::make_shared<toolkit::prefs::PreferenceStore>(dir.filePath(QStringLiteral("prefs.json")));
    toolkit::state::Container container;
    toolkit::engine::BinaryMessenger messenger;
    platform::WindowManager windows{&messenger};
    toolkit::router::Router *router = nullptr;
    std::unique_ptr<QWidget> window;
    shell::AppShell *frame = nullptr;
};

// Median, 99th percentile and worst: on a shared machine the worst is often another process's.
void printFigures(const char *what, std::vector<double> ms, double targetMs)
{
    std::sort(ms.begin(), ms.end());
    const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    std::printf("%s: median %.2f ms, p99 %.2f ms, worst %.2f ms (target < %.0f ms): %s\n", what, ms[ms.size() / 2],
                p99, ms.back(), targetMs, p99 < targetMs ? "met" : "NOT met");
}

int stepWidth(int step)
{
    return 1100 + (1920 - 1100) * step / (kSteps - 1);
}

void BM_ResizeSweep(benchmark::State &state)
{
    Stage stage;
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step)
            stage.resizeTo(stepWidth(step % 2 ? kSteps - 1 - step : step));
        state.PauseTiming();
        stage.settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResizeSweep)->Unit(benchmark::kMillisecond);

void printResizeFigures()
{
    Stage stage;
    std::vector<double> times;
    for (int round = 0; round < 20; ++round)
        for (int step = 0; step < kSteps; ++step) {
            const int width = stepWidth(round % 2 ? kSteps - 1 - step : step);
            QElapsedTimer timer;
            timer.start();
            stage.resizeTo(width);
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
            // What the event loop does between frames (the width reporter, painting) is not counted.
            stage.settle();
        }
    printFigures("one step of a 60-step resize from 1100 to 1920 px (layout and relayout)", std::move(times), 4.0);
}

void printDragFigures()
{
    Stage stage;
    stage.resizeTo(1920);
    stage.settle();
    panels::PanelResizeHandle *handle = stage.frame->assistantDock()->panel()->handle();
    const QPointF at(4, 400);
    const QPointF global = handle->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    std::vector<double> times;
    for (int step = -20; step <= 200; ++step) {
        // Out and back over 100 px, one pixel a step.
        const int dx = -(std::abs(step) % 100);
        QMouseEvent move(QEvent::MouseMove, at + QPointF(dx, 0), global + QPointF(dx, 0), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QElapsedTimer timer;
        timer.start();
        QApplication::sendEvent(handle, &move);
        stage.container.flush();
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (step > 0) // the first steps warm the caches
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
    printFigures("one step of dragging the assistant panel's edge", std::move(times), 1.0);
}

} // namespace

int main(int argc, char **argv)
{
    // Every step puts the panels at their new widths at once: the relayout is all in the step.
    return bench_widgets::run(argc, argv, true, {printResizeFigures, printDragFigures});
}
