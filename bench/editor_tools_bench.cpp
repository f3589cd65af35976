// The editor's tools over a 10,000-block note, offscreen. Targets on this machine: the slash
// menu's filter per typed character (the query read from the block and the 18 items filtered)
// under 0.3 ms; a keystroke outside the headings re-collecting the table of contents under 0.3 ms
// and rebuilding nothing; a pointer move while a block is dragged over the note (the row under
// it, the drop coordinator's answer and the line placed) under 0.5 ms. Prints each figure.

#include "app/features/editor/state/slash_menu.h"
#include "app/features/editor/state/toc_entries.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_drag.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/block_tools.h"
#include "bench/timings.h"
#include "bench/widget_bench.h"
#include "toolkit/state/container.h"

#include <QImage>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>

namespace {

using bench_timings::CpuTimer;
using toolkit::json::Json;

// Takes the figures by value because it sorts them, and needs at least one. The target is held
// against the median; the worst is only printed. For an even count the median is the upper of the
// two middle figures: index 180 of 360.
void printFigure(const char *what, std::vector<double> ms, double targetMs)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%s: median %.3f ms, worst %.3f ms (target < %.1f ms): %s\n", what, ms[ms.size() / 2], ms.back(),
                targetMs, ms[ms.size() / 2] < targetMs ? "met" : "NOT met");
}

// A toc first, then paragraphs with a heading every 50 blocks.
QString storedNote(int blocks)
{
    // The toc counts as one of the blocks, so the loop starts at 1 and a block's number in its
    // text is also its index in the page.
    Json children = Json::array({Json{{"type", "toc"}}});
    for (int i = 1; i < blocks; ++i) {
        // Of 10,000 blocks 199 are headings, at 50, 100 and so on to 9,950. Their levels go round:
        // block 50 gets level 2, block 100 level 3, block 150 level 1.
        const bool heading = i % 50 == 0;
        Json data{{"delta", Json::array({Json{{"insert", "Block " + std::to_string(i) + " of a long note with some words"}}})}};
        if (heading)
            data["level"] = 1 + (i / 50) % 3;
        children.push_back(Json{{"type", heading ? "heading" : "paragraph"}, {"data", data}});
    }
    return QString::fromStdString(toolkit::json::dump(Json{{"document", Json{{"type", "page"}, {"children", children}}}}));
}

// Draws the viewport at once, without waiting for the event loop, so the first layout and paint
// are over before a measurement starts. The image is made on the first call and kept for the later
// ones; its size is the one both views are given.
void paint(editor::BlockEditorView &view)
{
    static QImage target(QSize(1280, 900), QImage::Format_ARGB32_Premultiplied);
    view.viewport()->render(&target);
}

// Types the nine characters of the query one by one, 40 times over, which gives 360 figures. The
// edit itself is applied before the timer starts; only reading the query and filtering the items
// are timed.
void slashFilter()
{
    editor::document::EditorState state(editor::document::Document::fromJson(*toolkit::json::tryParse(
        storedNote(10'000).toUtf8())));
    // Block 5 is a paragraph, as the first heading is block 50.
    const editor::document::Path at{5};
    state.setSelection(editor::document::Selection::caret({at, 0}));
    editor::SlashMenuState menu;
    menu.open(at, 0);
    const QString typed = QStringLiteral("/numbered");
    std::vector<double> ms;
    for (int round = 0; round < 40; ++round) {
        for (qsizetype i = 0; i < typed.size(); ++i) {
            editor::document::Transaction t;
            // Typed ahead of the text already there: after three characters the block begins
            // "/nuBlock 5". The caret set below, at i + 1, is what marks the end of the typed
            // part.
            t.add(editor::document::Operation::insertText(at, i, QString(typed.at(i))));
            t.selectionAfter = editor::document::Selection::caret({at, i + 1});
            state.apply(std::move(t));
            CpuTimer timer;
            timer.start();
            (void)menu.updateQuery(state);
            const auto items = menu.filteredItems();
            ms.push_back(timer.ms());
            (void)items;
        }
        // Takes the nine characters out again and reopens the menu, so each round starts from the
        // same block text and the same caret.
        editor::document::Transaction back;
        back.add(editor::document::Operation::deleteText(at, 0, typed.size()));
        back.selectionAfter = editor::document::Selection::caret({at, 0});
        state.apply(std::move(back));
        menu.open(at, 0);
    }
    printFigure("slash filter per typed character", ms, 0.3);
}

// Sends real key presses to the view, then times collecting the entries and comparing them with
// those the view holds. The handling of the key press is outside the timer.
void contentsOnTyping()
{
    auto controller = std::make_shared<editor::UnifiedEditorController>(std::nullopt, storedNote(10'000));
    editor::BlockEditorView::Options options;
    options.pagePadding = QMarginsF(24, 24, 24, 24);
    editor::BlockEditorView view(controller, options);
    view.resize(1280, 900);
    paint(view);
    // Block 3 is a paragraph, so none of the 200 letters changes a heading and the sequence of
    // entries should stay the same.
    controller->setSelection(editor::document::Selection::caret({{3}, 4}));
    // Read after the first paint, so what the view built to get there is not counted; only the
    // difference from this number is reported.
    const int rebuilds = view.blockTools().tocRebuilds();
    std::vector<double> collect;
    for (int i = 0; i < 200; ++i) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // sendEvent delivers the key before it returns, so the collection below sees the document
        // with the letter in it.
        QApplication::sendEvent(&view, &key);
        CpuTimer timer;
        timer.start();
        const auto entries = editor::collectTocEntries(controller->state().document());
        const bool same = editor::sameTocSequence(entries, view.blockTools().tocEntries());
        collect.push_back(timer.ms());
        (void)same;
    }
    printFigure("a keystroke outside headings: the contents collected again", collect, 0.3);
    std::printf("contents rebuilt after 200 keystrokes outside headings: %d (target 0): %s\n",
                view.blockTools().tocRebuilds() - rebuilds, view.blockTools().tocRebuilds() == rebuilds ? "met" : "NOT met");
}

void dragMove()
{
    // Declared ahead of the view, which gets a pointer to it through the options, so it is
    // destroyed after the view.
    toolkit::state::Container container;
    auto controller = std::make_shared<editor::UnifiedEditorController>(std::nullopt, storedNote(10'000));
    editor::BlockEditorView::Options options;
    options.pagePadding = QMarginsF(24, 24, 24, 24);
    options.container = &container;
    editor::BlockEditorView view(controller, options);
    view.resize(1280, 900);
    view.show();
    // Jumps to the middle of the note and paints there before timing, so the moves are measured
    // over rows that are already laid out.
    view.jumpToBlock(5000);
    paint(view);
    // The view's item index is looked up by node id instead of being taken as equal to the child
    // index 5003.
    const int dragged = view.itemIndexOfId(controller->state().document().page().children[5003]->id);
    editor::BlockDragPayload payload;
    const auto &node = *view.itemNode(dragged);
    payload.drag = organize::DragPayload::ofBlock(QString::number(controller->state().document().page().id),
                                                  editor::blockTreeOf(node));
    payload.editor = controller;
    payload.blockId = node.id;
    // Wrapped once before the loop; a drag carries the same payload through all its moves.
    const dragdrop::Payload any(payload);
    editor::BlockGutter &gutter = view.blockTools().gutter();
    std::vector<double> ms;
    for (int i = 0; i < 600; ++i) {
        // Steps 7 px down and wraps round: y is 40 at first, 838 at move 114 and 45 at move 115.
        // It stays between 40 and 839, inside the 900 px view, and no two of the 600 positions are
        // equal.
        const QPoint at(400, 40 + (i * 7) % 800);
        CpuTimer timer;
        timer.start();
        // The hit goes straight on to hoverChanged, and both calls are timed as one pointer move.
        const auto hit = gutter.resolveAt(any, at);
        gutter.hoverChanged(hit);
        ms.push_back(timer.ms());
    }
    printFigure("a pointer move while dragging a block (hit test and line)", ms, 0.5);
}

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {slashFilter, contentsOnTyping, dragMove});
}
