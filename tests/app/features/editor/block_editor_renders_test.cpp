// The block editor drawn light and dark to build/screens/editor/: every kind of block with a
// selection over several, compact with its fading edges, read-only, files dragged over it, a
// wide page, and a table with the caret in a cell.

#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "tests/support/event_loop.h"
#include "tests/support/screen_shots.h"
#include "tools/gallery/pages/pages.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QLayout>
#include <QMimeData>
#include <gtest/gtest.h>

namespace editor_test {
namespace {

using editor::BlockEditorView;
using editor::EditorMode;
using toolkit::json::Json;

class BlockEditorRenders : public testing::Test {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
};

struct Shot {
    const char *name;
    EditorMode mode;
    bool readOnly;
    QSize size;
    bool wide;       // the page stores "pageWidth": "wide"
    bool selection;  // a selection from the second block into the sixth
    bool dragOver;   // files are dragged over the view
    bool tableCaret = false; // the caret in a table's cell, its add buttons shown
};

TEST_F(BlockEditorRenders, EachStateInBothThemes)
{
    // The fades drawn where they settle.
    const toolkit::motion::ReducedMotionScope settled(true);
    const Shot shots[] = {
        {"kinds_selection", EditorMode::full, false, {1000, 1100}, false, true, false},
        {"compact_fades", EditorMode::compact, false, {520, 192}, false, false, false},
        {"read_only", EditorMode::full, true, {1000, 700}, false, false, false},
        {"drop_highlight", EditorMode::full, false, {1000, 500}, false, false, true},
        {"wide_page", EditorMode::full, false, {1280, 700}, true, false, false},
        {"table_editing", EditorMode::full, false, {1000, 500}, false, false, false, true},
    };
    for (const Shot &shot : shots) {
        SCOPED_TRACE(shot.name);
        std::shared_ptr<editor::UnifiedEditorController> controller;
        BlockEditorView *view = nullptr;
        screen_shots::renderInBothThemes(
            QStringLiteral("editor/") + QLatin1String(shot.name), shot.size,
            [&](QWidget *window) {
                QString stored = gallery::blockEditorSampleNote();
                if (shot.wide) {
                    Json document = *toolkit::json::tryParse(stored.toUtf8());
                    document["document"]["data"] = Json{{"pageWidth", "wide"}};
                    stored = QString::fromStdString(toolkit::json::dump(document));
                }
                controller = std::make_shared<editor::UnifiedEditorController>(std::nullopt, stored);
                BlockEditorView::Options options;
                options.mode = shot.mode;
                options.readOnly = shot.readOnly;
                options.pagePadding = shot.mode == EditorMode::full ? QMarginsF(24, 24, 24, 24) : QMarginsF();
                view = new BlockEditorView(controller, options, window);
                window->layout()->addWidget(view);
                view->setFocus();
                if (shot.selection)
                    controller->setSelection(editor::document::Selection{{{1}, 10}, {{5}, 4}});
                if (shot.tableCaret)
                    controller->setSelection(editor::document::Selection::caret({{12, 3, 0}, 2}));
            },
            [&] {
                QApplication::setActiveWindow(view->window());
                view->setFocus();
                if (shot.dragOver) {
                    QMimeData data;
                    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/photo.png"))});
                    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
                    QApplication::sendEvent(view->viewport(), &enter);
                    EXPECT_TRUE(view->isDragOver());
                }
                if (shot.tableCaret)
                    view->jumpToBlock(10);
                testing_support::processEvents();
            });
    }
}

} // namespace
} // namespace editor_test
