// The editor's own blocks and tools drawn light and dark to build/screens/editor_blocks/: each
// kind editable and read-only, the callout picker, the card dialog, the slash menu (all, filtered,
// empty), the block menu, a block drag in flight and the toolbar with a colour menu.

#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/image_viewer/state/image_cache.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/http_client.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_drag.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/block_tools.h"
#include "app/features/editor/ui/formatting_toolbar.h"
#include "app/features/editor/ui/note_editor_view.h"
#include "tests/app/features/editor/editor_test_blocks.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace editor_test {
namespace {

using editor::BlockEditorView;
using editor::UnifiedEditorController;
using editor::document::Json;

// A page with the block kinds the pictures are about, each in the variants that look different:
// callouts with and without a type, code with and without a language, cards with and without an
// icon, and images with and without an address.
QString sampleBlocks()
{
    // The order matters: the picker and dialog tests reach for blocks by index, 3 for the callout
    // of type tip and 9 for the card labelled Focus. A block added earlier in the list shifts
    // both.
    const Json children = Json::array({
        storedBlock("heading", "Project notes", Json{{"level", 1}}),
        Json{{"type", "toc"}},
        storedBlock("callout", "Plain callouts show their emoji.", Json{{"icon", "🔥"}}),
        storedBlock("callout", "Typed callouts carry a header.", Json{{"icon", "💡"}, {"calloutType", "tip"}}),
        storedBlock("callout", "Context for the reader.", Json{{"calloutType", "info"}}),
        storedBlock("heading", "Code", Json{{"level", 2}}),
        storedBlock("code", "fn main() {\n    println!(\"hi\");\n}", Json{{"language", "rust"}, {"label", "main.rs"}}),
        storedBlock("code", "SELECT 1;"),
        storedBlock("heading", "Cards", Json{{"level", 3}}),
        storedBlock("item_card", "Cards hold a description that wraps like any text.",
                 Json{{"label", "Focus"}, {"icon", 0xF091}, {"color", 0xFF7A8560u}, {"example", "e.g. one task at a time"}}),
        storedBlock("item_card", "No icon, no example.", Json{{"label", "Plain card"}}),
        Json{{"type", "image"}, {"data", Json{{"url", "/files/photo.png"}, {"align", "center"}, {"width", 320}}}},
        Json{{"type", "image"}, {"data", Json{{"align", "left"}, {"width", 280}}}},
        storedBlock("paragraph", "The end."),
    });
    return storedPageOf(children);
}

// Each text becomes one top-level paragraph, so its place in the list is its path: the second text
// is at {1}. An empty string gives a paragraph without text.
QString paragraphsPage(std::initializer_list<const char *> texts)
{
    Json children = Json::array();
    for (const char *text : texts)
        children.push_back(storedBlock("paragraph", text));
    return storedPageOf(children);
}

// The pointer comes over a row: its handle shows.
void hoverRow(BlockEditorView *view, editor::document::Path path)
{
    // The box is in viewport coordinates and is dereferenced unchecked, so the path must name a
    // block that is already laid out.
    const QPointF local = view->blockBox(path)->center();
    const QPointF global = view->viewport()->mapToGlobal(local);
    // A move with no button held, delivered straight to the viewport. The real pointer stays where
    // it is, and the view has handled the event when the call returns.
    QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
}

class EditorBlocksRenders : public testing::Test {
protected:
    // Runs once for the whole suite, before the first test's SetUp.
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    void SetUp() override
    {
        m_container.overrideValue(api::apiClientProvider,
                                  std::make_shared<api::HttpClient>(api::BaseOptions{QStringLiteral("http://127.0.0.1:8123")}));
        // The fetcher ignores the address and headers it is given and answers with a generated 640
        // by 360 picture, so the image block fills without a server.
        m_container.overrideValue(image_viewer::imageCacheProvider,
                                  std::make_shared<image_viewer::ImageCache>([](QString, api::HttpHeaders) -> QCoro::Task<QByteArray> {
                                      co_return testing_support::encodedPicture({640, 360}, "PNG");
                                  }));
    }
    // Puts a new editor into the window, which needs a layout already. The window owns the view as
    // its parent, so the returned pointer is good only as long as that window. The controller
    // replaces the one kept from the previous picture, and tests reach the current document
    // through it.
    BlockEditorView *editorIn(QWidget *window, const QString &stored, bool readOnly = false)
    {
        m_controller = std::make_shared<UnifiedEditorController>(std::nullopt, stored);
        BlockEditorView::Options options;
        options.readOnly = readOnly;
        options.container = &m_container;
        options.pagePadding = QMarginsF(24, 24, 24, 24);
        auto *view = new BlockEditorView(m_controller, options, window);
        window->layout()->addWidget(view);
        return view;
    }
    static void settle(BlockEditorView *view)
    {
        // A widget only gets keyboard focus while its window is the active one, so this has to
        // come before setFocus.
        QApplication::setActiveWindow(view->window());
        view->setFocus();
        view->viewport()->repaint();
        // The condition is never true, so this simply keeps the event loop running for the full
        // 300 ms, time for pictures and delayed layout to arrive. The repaint after it draws what
        // came in.
        testing_support::waitUntil([] { return false; }, std::chrono::milliseconds(300));
        view->viewport()->repaint();
        testing_support::processEvents();
    }

    // The views are given a plain pointer to this container, so it has to outlive them.
    toolkit::state::Container m_container;
    std::shared_ptr<UnifiedEditorController> m_controller;
    // Reduced motion holds for the life of each test, so a picture does not catch an animation
    // halfway.
    const toolkit::motion::ReducedMotionScope m_settled{true};
};

TEST_F(EditorBlocksRenders, EachKindEditableAndReadOnly)
{
    for (const bool readOnly : {false, true}) {
        // Filled in by the first callback and used by the second. It is captured by reference, so
        // the second callback always works on the editor most recently built.
        BlockEditorView *view = nullptr;
        screen_shots::renderInBothThemes(
            readOnly ? QStringLiteral("editor_blocks/kinds_read_only") : QStringLiteral("editor_blocks/kinds_editable"),
            QSize(1000, 1500), [&](QWidget *window) { view = editorIn(window, sampleBlocks(), readOnly); },
            [&] { settle(view); });
    }
}

TEST_F(EditorBlocksRenders, TheCalloutPickerAndTheCardDialog)
{
    BlockEditorView *view = nullptr;
    screen_shots::renderInBothThemes(
        QStringLiteral("editor_blocks/callout_picker"), QSize(1000, 700),
        [&](QWidget *window) { view = editorIn(window, sampleBlocks()); },
        [&] {
            settle(view);
            // The picker is opened for a block's id and not its path. The id is read from the
            // controller of the editor just built, because each picture loads its document anew.
            view->blockTools().showCalloutPicker(m_controller->state().document().page().children[3]->id);
            testing_support::waitUntil([] { return false; }, std::chrono::milliseconds(400));
        });
    screen_shots::renderInBothThemes(
        QStringLiteral("editor_blocks/card_dialog"), QSize(1000, 800),
        [&](QWidget *window) { view = editorIn(window, sampleBlocks()); },
        [&] {
            settle(view);
            // Index 9 is the card that has a label, icon, colour and example, so the dialog opens
            // with its fields filled.
            view->blockTools().showCardDialog(m_controller->state().document().page().children[9]->id);
            testing_support::waitUntil([] { return false; }, std::chrono::milliseconds(400));
        });
}

TEST_F(EditorBlocksRenders, TheSlashMenuAllFilteredAndEmpty)
{
    const std::pair<const char *, const char *> shots[] = {{"slash_all", "/"}, {"slash_filtered", "/list"}, {"slash_empty", "/zzz"}};
    // typed is copied into the lambda by name because a structured binding cannot be captured
    // directly before C++20.
    for (const auto &[name, typed] : shots) {
        BlockEditorView *view = nullptr;
        screen_shots::renderInBothThemes(
            QStringLiteral("editor_blocks/") + QLatin1String(name), QSize(900, 600),
            [&](QWidget *window) { view = editorIn(window, paragraphsPage({"Meeting notes", ""})); },
            [&, typed = typed] {
                settle(view);
                // The second paragraph is empty, so the slash is typed at the start of a line with
                // the first paragraph above it.
                m_controller->setSelection(editor::document::Selection::caret({{1}, 0}));
                // The characters arrive one key at a time, as from a keyboard: for "/list" the
                // slash opens the menu and the four letters then narrow it.
                QTest::keyClicks(view, typed);
                // Waits until the panel exists, for a second at most; the pause after it leaves
                // time for the panel to be laid out and painted.
                testing_support::waitUntil([&] { return view->blockTools().slashMenu().panel() != nullptr; },
                                           std::chrono::seconds(1));
                testing_support::waitUntil([] { return false; }, std::chrono::milliseconds(300));
            });
    }
}

TEST_F(EditorBlocksRenders, TheBlockMenuAndADragInFlight)
{
    BlockEditorView *view = nullptr;
    screen_shots::renderInBothThemes(
        QStringLiteral("editor_blocks/block_menu"), QSize(900, 700),
        [&](QWidget *window) { view = editorIn(window, paragraphsPage({"First idea", "Second idea", "Third idea"})); },
        [&] {
            settle(view);
            // The handle belongs to the row under the pointer, so the hover has to come before the
            // handle is asked for.
            hoverRow(view, {1});
            editor::BlockHandle *handle = view->blockTools().gutter().handle();
            // A failed assertion returns from this lambda only; the test is marked as failed but
            // the rendering around it goes on.
            ASSERT_TRUE(handle);
            QTest::mouseClick(handle, Qt::LeftButton);
            testing_support::waitUntil([] { return false; }, std::chrono::milliseconds(400));
        });
    screen_shots::renderInBothThemes(
        QStringLiteral("editor_blocks/drag_in_flight"), QSize(900, 500),
        [&](QWidget *window) {
            view = editorIn(window, paragraphsPage({"Alpha", "Bravo", "Charlie", "Delta", "Echo"}));
        },
        [&] {
            settle(view);
            hoverRow(view, {3});
            editor::BlockHandle *handle = view->blockTools().gutter().handle();
            ASSERT_TRUE(handle);
            // Taken once before the press: the later positions are measured from this fixed point
            // on the screen, even if the handle moves.
            const QPoint at = handle->mapToGlobal(handle->rect().center());
            // Sends one mouse event to the handle from a screen position, working out the handle's
            // own coordinates afresh each time. As in Qt's own events, a move names no button as
            // its cause and reports the held one in buttons.
            const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
                const QPointF local = handle->mapFromGlobal(QPointF(global));
                QMouseEvent event(type, local, local, QPointF(global),
                                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
                QApplication::sendEvent(handle, &event);
            };
            send(QEvent::MouseButtonPress, at, Qt::LeftButton);
            // A press alone is not a drag: the pointer has to travel first, and these 12 pixels
            // are enough to start it.
            send(QEvent::MouseMove, at + QPoint(0, 12), Qt::LeftButton);
            auto *layer = dragdrop::DragLayer::of(handle);
            ASSERT_TRUE(layer && layer->isDragging());
            const QRectF first = *view->blockBox({0});
            // The target is a point just inside the first row, 80 pixels from its left and 4 below
            // its top, so Delta is shown being carried up to Alpha. No release follows, which
            // keeps the drag in flight for the picture.
            layer->moveTo(view->viewport()->mapToGlobal(QPoint(int(first.left()) + 80, int(first.top()) + 4)));
            testing_support::waitUntil([] { return false; }, std::chrono::milliseconds(300));
        });
}

TEST_F(EditorBlocksRenders, TheToolbarWithAColourMenu)
{
    std::unique_ptr<editor::NoteEditorView> keep;
    editor::NoteEditorView *note = nullptr;
    screen_shots::renderInBothThemes(
        QStringLiteral("editor_blocks/toolbar_color_menu"), QSize(1000, 600),
        [&](QWidget *window) {
            m_controller = std::make_shared<UnifiedEditorController>(
                std::nullopt, paragraphsPage({"", "", "Select some words to colour them.", "Another line below."}));
            editor::NoteEditorView::Inputs inputs;
            inputs.controller = m_controller;
            inputs.floatingToolbarAllowed = true;
            inputs.container = &m_container;
            // The window owns this view too; the pointer kept outside serves the second callback.
            note = new editor::NoteEditorView(std::move(inputs), window);
            window->layout()->addWidget(note);
        },
        [&] {
            QApplication::setActiveWindow(note->window());
            note->editor()->setFocus();
            m_controller->setSelection(editor::document::Selection::caret({{2}, 0}));
            // Eleven steps from offset 0 select "Select some", six letters, a space and four
            // letters. Real key presses take the selection through the editor's own keyboard
            // handling.
            for (int i = 0; i < 11; ++i)
                QTest::keyClick(note->editor(), Qt::Key_Right, Qt::ShiftModifier);
            note->editor()->viewport()->repaint();
            testing_support::processEvents();
            auto *bar = note->findChild<editor::FormattingToolbar *>();
            ASSERT_TRUE(bar);
            // The bar appears in answer to the selection, so the colour menu is opened only after
            // waiting for it to be visible.
            testing_support::waitUntil([&] { return bar->isVisible(); }, std::chrono::seconds(1));
            bar->openColorMenu(false);
            testing_support::waitUntil([] { return false; }, std::chrono::milliseconds(400));
        });
}

} // namespace
} // namespace editor_test
