// The block editor, offscreen. Targets on this machine: a 10,000-block note (about 1 MB stored)
// from stored text to the first painted 1280 × 900 screen under 80 ms; a character typed into a
// 1,000-character paragraph applied and laid out again (one layout) under 1 ms median, its
// repaint (what the keystroke marked, as the window paints it) under 2 ms, and for comparison the
// whole screen painted again; one screen of scrolling under 4 ms; select all plus delete, and its undo,
// each under 50 ms; layouts held for at most three screens. Prints each figure.

#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "bench/timings.h"
#include "bench/widget_bench.h"

#include <QKeyEvent>
#include <QImage>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>

namespace {

using bench_timings::CpuTimer;
using bench_timings::printMedianAndWorst;
using toolkit::json::Json;

QString storedNote(int blocks, int longParagraphAt = -1)
{
    Json children = Json::array();
    const char *kinds[] = {"paragraph", "heading", "bulleted_list", "todo_list", "numbered_list", "quote"};
    for (int i = 0; i < blocks; ++i) {
        const char *kind = kinds[i % 6];
        std::string text = "Block " + std::to_string(i) + " of a long note, with a few words that make it about a line";
        if (i == longParagraphAt) {
            kind = "paragraph";
            text.clear();
            while (text.size() < 1000)
                text += "words that wrap ";
            text.resize(1000);
        }
        Json data{{"delta", Json::array({Json{{"insert", text}}})}};
        if (std::string(kind) == "heading")
            data["level"] = 2;
        children.push_back(Json{{"type", kind}, {"data", data}});
    }
    return QString::fromStdString(toolkit::json::dump(Json{{"document", Json{{"type", "page"}, {"children", children}}}}));
}

std::unique_ptr<editor::BlockEditorView> openView(std::shared_ptr<editor::UnifiedEditorController> controller)
{
    editor::BlockEditorView::Options options;
    options.pagePadding = QMarginsF(24, 24, 24, 24);
    auto view = std::make_unique<editor::BlockEditorView>(std::move(controller), options);
    view->resize(1280, 900);
    return view;
}

// Into one reused image, as a window's backing store is.
void paint(editor::BlockEditorView &view)
{
    static QImage target(QSize(1280, 900), QImage::Format_ARGB32_Premultiplied);
    view.viewport()->render(&target);
}

void firstScreen()
{
    const QString stored = storedNote(10'000);
    std::printf("stored note: %lld bytes\n", static_cast<long long>(stored.toUtf8().size()));
    std::vector<double> ms;
    for (int run = 0; run < 7; ++run) {
        CpuTimer timer;
        timer.start();
        auto controller = std::make_shared<editor::UnifiedEditorController>(std::nullopt, stored);
        auto view = openView(controller);
        paint(*view);
        ms.push_back(timer.ms());
    }
    printMedianAndWorst("10,000 blocks, stored text to the first painted screen", ms, 80);
}

void typing()
{
    auto controller = std::make_shared<editor::UnifiedEditorController>(std::nullopt, storedNote(200, 3));
    auto view = openView(controller);
    // Shown, so that a keystroke's repaint is the window's: the region it marked, painted into
    // the backing store.
    view->show();
    QCoreApplication::processEvents();
    paint(*view);
    controller->setSelection(editor::document::Selection::caret({{3}, 500}));
    std::vector<double> apply;
    std::vector<double> repaint;
    std::vector<double> frame;
    int extraLayouts = 0;
    for (int i = 0; i < 200; ++i) {
        const int made = view->layoutsMade();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        CpuTimer timer;
        timer.start();
        QCoreApplication::sendEvent(view.get(), &press);
        (void)view->caretRect(); // lays the block out again
        apply.push_back(timer.ms());
        timer.start();
        QCoreApplication::processEvents();
        repaint.push_back(timer.ms());
        extraLayouts += view->layoutsMade() - made - 1;
        timer.start();
        paint(*view);
        frame.push_back(timer.ms());
    }
    std::sort(apply.begin(), apply.end());
    // This target is on the median.
    std::printf("a character typed into 1,000 characters, applied and laid out: median %.2f ms, worst %.2f ms "
                "(target median < 1 ms): %s\n",
                apply[apply.size() / 2], apply.back(), apply[apply.size() / 2] < 1 ? "met" : "NOT met");
    printMedianAndWorst("its repaint", repaint, 2);
    std::sort(frame.begin(), frame.end());
    std::printf("the whole screen painted again after it (no target): median %.2f ms, worst %.2f ms\n",
                frame[frame.size() / 2], frame.back());
    std::printf("layouts beyond the typed block's one: %d over 200 characters\n", extraLayouts);
}

void scrolling()
{
    auto controller = std::make_shared<editor::UnifiedEditorController>(std::nullopt, storedNote(10'000));
    auto view = openView(controller);
    paint(*view);
    std::vector<double> ms;
    int mostHeld = 0;
    int perScreen = 1;
    for (int i = 0; i < 60; ++i) {
        CpuTimer timer;
        timer.start();
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + view->viewport()->height());
        paint(*view);
        ms.push_back(timer.ms());
        mostHeld = std::max(mostHeld, view->layoutsHeld());
        perScreen = std::max(perScreen, view->visibleRange().second - view->visibleRange().first + 1);
    }
    printMedianAndWorst("one screen of scrolling", ms, 4);
    std::printf("layouts held: at most %d, %.1f screens of %d blocks (target <= 3 screens): %s\n", mostHeld,
                double(mostHeld) / perScreen, perScreen, mostHeld <= 3 * perScreen ? "met" : "NOT met");
}

void selectAllAndDelete()
{
    const QString stored = storedNote(10'000);
    std::vector<double> deleting;
    std::vector<double> undoing;
    for (int run = 0; run < 5; ++run) {
        auto controller = std::make_shared<editor::UnifiedEditorController>(std::nullopt, stored);
        auto view = openView(controller);
        paint(*view);
        view->selectAll();
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        CpuTimer timer;
        timer.start();
        QCoreApplication::sendEvent(view.get(), &del);
        paint(*view);
        deleting.push_back(timer.ms());
        QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
        timer.start();
        QCoreApplication::sendEvent(view.get(), &undo);
        paint(*view);
        undoing.push_back(timer.ms());
    }
    printMedianAndWorst("select all and delete, 10,000 blocks", deleting, 50);
    printMedianAndWorst("its undo", undoing, 50);
}

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {firstScreen, typing, scrolling, selectAllAndDelete});
}
