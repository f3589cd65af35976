// The graph canvas, offscreen, over 5,000 nodes and 10,000 edges at the places the layout
// settles them: one frame at the fit-all zoom, at zoom 1.05 (full nodes with their labels),
// during the entrance and while a hover dims the rest (each target under 8 ms, the first frame
// shown apart), a hit test (target under 20 µs), and one drag step through the layout runner:
// the pin, its snapshot published and mapped to the canvas, the frame painted (target under 8 ms).
#include "bench/timings.h"
#include "bench/widget_bench.h"

#include "app/features/graph/ui/graph_camera.h"
#include "app/features/graph/ui/graph_canvas.h"
#include "app/features/graph/ui/graph_hit_index.h"
#include "app/features/graph/ui/graph_layout_session.h"
#include "app/features/graph/ui/graph_scene_model.h"
#include "tests/app/features/graph_screen/graph_screen_fixtures.h"
#include "toolkit/state/state.h"

#include <QElapsedTimer>
#include <QVariantAnimation>

#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kNodes = 5000;
constexpr int kEdges = 10000;
constexpr double kFrameTarget = 8.0;

// The order of the members matters: the points and the model are both made from the graph, so it
// must be initialized first.
struct Scene {
    graph::GraphData graph = graph_screen_test::largeGraph(kNodes, kEdges);
    graph::NodePoints points = graph_screen_test::laidOut(graph);
    std::shared_ptr<const graph::GraphSceneModel> model = std::make_shared<const graph::GraphSceneModel>(graph);
};

// Builds the scene on the first call and shares it from then on. It is handed out as const, and a
// dragged node's position lives in the layout session instead.
const Scene &scene()
{
    static const Scene s;
    return s;
}

// The canvas as the screen holds it, shown at 1280 × 800 and fitted.
struct Shown {
    // The canvas keeps the camera's address, so the camera must be declared first and destroyed
    // last.
    graph::GraphCamera camera;
    graph::GraphCanvas canvas{&camera, {}};

    // The canvas gets its size before the camera is told the viewport, and the viewport is set
    // before the fit, which depends on it.
    Shown()
    {
        canvas.resize(1280, 800);
        canvas.show();
        QApplication::processEvents();
        canvas.setScene(scene().model, scene().points);
        camera.setViewportSize(QSizeF(canvas.size()));
        (void)camera.autoFit(scene().points);
    }
    // repaint() paints before it returns, so the elapsed time covers the whole frame and not
    // merely a request for one.
    double frame()
    {
        bench_timings::CpuTimer timer;
        timer.start();
        canvas.repaint();
        return timer.ms();
    }
    // The middle of the graph at the scale, at once.
    void zoomTo(double scale)
    {
        const QPointF middle = scene().points.bounds().center();
        QTransform t;
        // A point is scaled first and then shifted, so the shift has to use the scaled middle.
        // With a width of 1280, a middle at x = 100 and scale 1.05, the shift is 640 - 105 = 535,
        // and 100 * 1.05 + 535 lands on 640, the centre.
        t.translate(canvas.width() / 2.0 - middle.x() * scale, canvas.height() / 2.0 - middle.y() * scale);
        t.scale(scale, scale);
        camera.setTransform(t);
    }
};

void framesAtFitAndZoom()
{
    {
        // What the offscreen window costs a frame of this size without the graph.
        graph::GraphCamera camera;
        // Has no scene, so its median is the floor to hold the later frame times against.
        graph::GraphCanvas empty(&camera, {});
        empty.resize(1280, 800);
        empty.show();
        QApplication::processEvents();
        std::vector<double> bare;
        for (int i = 0; i < 30; ++i) {
            bench_timings::CpuTimer timer;
            timer.start();
            empty.repaint();
            bare.push_back(timer.ms());
        }
        std::sort(bare.begin(), bare.end());
        // Of 30 sorted samples this takes the sixteenth, the upper of the two middle ones.
        std::printf("an empty canvas of 1280 × 800 repainted: median %.2f ms\n", bare[bare.size() / 2]);
    }
    Shown shown;
    const double first = shown.frame();
    // m11 is the horizontal scale, which is the zoom because the graph is scaled alike both ways.
    std::printf("the first frame at fit-all zoom %.3f: %.2f ms\n", shown.camera.transform().m11(), first);
    std::vector<double> fit;
    for (int i = 0; i < 30; ++i)
        fit.push_back(shown.frame());
    bench_timings::printMedianAndWorst("a frame at fit-all zoom", std::move(fit), kFrameTarget);

    shown.zoomTo(1.05);
    const double firstLabelled = shown.frame();
    std::printf("the first frame at zoom 1.05 (labels laid out once): %.2f ms\n", firstLabelled);
    std::vector<double> labelled;
    for (int i = 0; i < 30; ++i) {
        // Panning a little each frame, as a person looks around.
        QTransform t = shown.camera.transform();
        // The translation is applied before the existing scale, so it counts in graph units: 12
        // units are 12.6 pixels at zoom 1.05. Sideways the view swings back and forth, while the
        // steady 6 adds up to 180 units over the loop.
        t.translate(i % 2 ? 12 : -12, 6);
        shown.camera.setTransform(t);
        labelled.push_back(shown.frame());
    }
    bench_timings::printMedianAndWorst("a frame at zoom 1.05 with labels", std::move(labelled), kFrameTarget);
}

// Measures both effects while they run on real time, so the number of samples depends on how fast
// frames are painted. One frame is painted first to keep first-paint costs out of the entrance
// figures.
void framesDuringTheEntranceAndTheDim()
{
    Shown shown;
    (void)shown.frame();
    std::vector<double> entrance;
    shown.canvas.restartEntrance();
    while (shown.canvas.entranceProgress() < 1) {
        // Lets the animation's timer events through; without them the progress would not move and
        // the loop would not end.
        QApplication::processEvents();
        entrance.push_back(shown.frame());
    }
    bench_timings::printMedianAndWorst("a frame during the entrance", std::move(entrance), kFrameTarget);

    // The pointer rests on a node; the dim comes in over 200 ms, then stays.
    const std::optional<QPointF> at = scene().points.at(kNodes / 2);
    // Nodes are placed in graph coordinates while the pointer works in canvas coordinates, so the
    // position goes through the camera first.
    const QPointF onScreen = shown.camera.transform().map(*at);
    shown.canvas.pointer().hover(onScreen, shown.camera.transform());
    QElapsedTimer waited;
    waited.start();
    std::vector<double> dim;
    // Runs well past the 200 ms blend, so the samples include both the changing and the steady
    // dim. Frames before the dim begins are not sampled.
    while (waited.elapsed() < 700) {
        QApplication::processEvents();
        if (shown.canvas.dimProgress() > 0)
            dim.push_back(shown.frame());
    }
    // Without samples there is no median to print, so the missing hover is reported instead.
    if (dim.empty()) {
        std::printf("a frame with a hover dim: the hover never came\n");
        return;
    }
    bench_timings::printMedianAndWorst("a frame with a hover dim", std::move(dim), kFrameTarget);
}

// Probes random places within the graph's bounds, so both hits and misses on empty space are
// timed.
void hitTests()
{
    graph::GraphHitIndex index;
    QElapsedTimer built;
    built.start();
    (void)index.refresh(scene().points);
    std::printf("the hit index over %d places built in %.2f ms\n", kNodes, double(built.nsecsElapsed()) / 1e6);
    const QRectF bounds = scene().points.bounds();
    // The fixed seed gives the same thousand probes in each run and at each scale.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(bounds.left(), bounds.right());
    std::uniform_real_distribution<double> y(bounds.top(), bounds.bottom());
    std::vector<QPointF> probes;
    for (int i = 0; i < 1000; ++i)
        probes.push_back({x(random), y(random)});
    std::vector<double> perTest;
    // Summing the results and printing them keeps the tests from being optimized away, and shows
    // that some probes found a node.
    int hits = 0;
    for (const double scale : {0.1, 0.5, 1.0, 2.0}) {
        for (int round = 0; round < 10; ++round) {
            bench_timings::CpuTimer timer;
            timer.start();
            for (const QPointF &p : probes)
                hits += graph::hitTestGraphNode(p, *scene().model, scene().points, index, scale) >= 0;
            // One sample is the mean over all probes, in microseconds: a pass of 3 ms over 1,000
            // probes is 3 µs a test. The worst printed is therefore the slowest pass of 40, not
            // the slowest single test.
            perTest.push_back(timer.ms() * 1000 / double(probes.size()));
        }
    }
    std::sort(perTest.begin(), perTest.end());
    std::printf("a hit test: median %.2f µs, worst %.2f µs (target < 20 µs): %s (%d hits)\n", perTest[perTest.size() / 2],
                perTest.back(), perTest.back() < 20 ? "met" : "NOT met", hits);
}

// Follows a drag along its full path: the session pins the node, its snapshot callback hands the
// new points to the canvas, and the repaint shows them.
void dragSteps()
{
    toolkit::state::Container container;
    Shown shown;
    // Stays null until the session is fully built, which is how the callback knows to ignore a
    // call from inside the constructor.
    graph::GraphLayoutSession *session = nullptr;
    graph::GraphLayoutSession::Callbacks callbacks;
    callbacks.stillShown = [] { return true; };
    // The first call comes while the session is being made.
    callbacks.snapshot = [&] {
        if (session)
            shown.canvas.setScene(scene().model, session->pointsFor(scene().graph));
    };
    // Declared after everything its callbacks capture by reference, so it is destroyed first and
    // cannot call into objects already gone.
    graph::GraphLayoutSession layout(container, &shown.canvas, std::move(callbacks));
    session = &layout;
    layout.schedule(scene().graph);
    QElapsedTimer waited;
    waited.start();
    // Handles events in slices of up to 5 ms so that the session can report progress, and gives up
    // waiting after 60 seconds.
    while (!layout.isSettled() && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("the runner settled 5,000 nodes in %lld ms (wall clock)\n", static_cast<long long>(waited.elapsed()));
    (void)shown.camera.autoFit(layout.pointsFor(scene().graph));
    (void)shown.frame();

    const QString key = scene().graph.nodeKeys()[kNodes / 3];
    // Starts where the layout put the node, so each step is a small move of (3, 2) and not a jump;
    // 40 steps add up to (120, 80).
    QPointF at = *layout.positionOf(key);
    std::vector<double> steps;
    for (int i = 0; i < 40; ++i) {
        at += QPointF(3, 2);
        bench_timings::CpuTimer timer;
        timer.start();
        layout.drag(key, at);
        shown.canvas.repaint();
        steps.push_back(timer.ms());
        // Checked after the sample is taken. A session that lost the node or had not applied the
        // pin would make the timings meaningless, so the figure is abandoned; an empty position
        // also counts as different.
        if (layout.positionOf(key) != at) {
            std::printf("one drag step: the pinned node is not at the pointer\n");
            return;
        }
    }
    // Unpins the node only after the last step, so each sample is taken with the drag still held.
    layout.release(key);
    bench_timings::printMedianAndWorst("one drag step (pin, publish, repaint)", std::move(steps), kFrameTarget);
}

} // namespace

// Line buffering brings each figure out as soon as its line is complete, which helps in a run that
// may wait up to a minute for the layout.
int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return bench_widgets::run(argc, argv, false, {framesAtFitAndZoom, framesDuringTheEntranceAndTheDim, hitTests, dragSteps});
}
