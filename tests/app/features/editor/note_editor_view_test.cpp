// The note editor's frame on a real view, offscreen: the header and footer scroll with the text
// and line up with its column, a read-only page is as tall as its blocks, the keep-focus counter
// gives the editor its focus back once and never goes below zero, and the toolbar's place.

#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/note_editor_view.h"
#include "tests/support/event_loop.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace editor_test {
namespace {

using editor::EditorMode;
using editor::NoteEditorView;
using editor::UnifiedEditorController;
using toolkit::json::Json;

// Builds a stored page of equal paragraphs with one run each, so the height of the page depends on
// the count; a count of 0 gives a page without blocks.
QString paragraphs(int count, const char *text = "A line of text")
{
    Json children = Json::array();
    for (int i = 0; i < count; ++i)
        children.push_back(Json{{"type", "paragraph"}, {"data", Json{{"delta", Json::array({Json{{"insert", text}}})}}}});
    return QString::fromStdString(toolkit::json::dump(Json{{"document", Json{{"type", "page"}, {"children", children}}}}));
}

// Tests fill in the inputs they care about and pass them to open(), then compare the frame's parts
// with where the editor places its text.
class NoteEditorFrame : public testing::Test {
protected:
    // Sets the controller itself, so a controller put into the inputs by a test would be replaced.
    // A second call in the same test builds a new controller and view.
    void open(const QString &stored, NoteEditorView::Inputs inputs, QSize size = {1000, 600})
    {
        m_controller = std::make_shared<UnifiedEditorController>(std::nullopt, stored);
        inputs.controller = m_controller;
        m_view = std::make_unique<NoteEditorView>(std::move(inputs));
        m_view->resize(size);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        QApplication::setActiveWindow(m_view.get());
        testing_support::processEvents();
        // The tests read geometry straight away, so a paint is forced, and the events it gives
        // rise to are run before open() returns.
        m_view->editor()->viewport()->repaint();
        testing_support::processEvents();
    }
    [[nodiscard]] editor::BlockEditorView *blocks() const { return m_view->editor(); }
    // The rectangle of the position at the block's start, which stands for its first line and not
    // for the block's whole box.
    [[nodiscard]] QRect blockRect(int index) const
    {
        return blocks()->positionRect({{index}, 0});
    }

    std::shared_ptr<UnifiedEditorController> m_controller;
    std::unique_ptr<NoteEditorView> m_view;
};

// Made without a parent; it is meant to be handed to the view as its header or footer.
QWidget *fixedSlot(int height)
{
    auto *slot = new QWidget;
    slot->setFixedHeight(height);
    return slot;
}

TEST_F(NoteEditorFrame, HeaderAndFooterScrollWithTheTextInItsColumn)
{
    NoteEditorView::Inputs inputs;
    inputs.pagePadding = QMarginsF(24, 0, 24, 0);
    inputs.header = fixedSlot(120);
    inputs.footer = fixedSlot(80);
    open(paragraphs(60), std::move(inputs));
    QWidget *header = m_view->header();
    // Comfortable: the column is 530 wide in the middle; the header starts where the text does.
    const qreal h = (blocks()->viewport()->width() - 530) / 2.0;
    EXPECT_DOUBLE_EQ(blocks()->contentPadding().left(), h - 28);
    EXPECT_EQ(header->x(), int(std::lround(blocks()->contentPadding().left())));
    EXPECT_EQ(header->x(), blocks()->positionRect({{0}, 0}).left());
    EXPECT_EQ(header->y(), 0);
    EXPECT_EQ(header->height(), 120);
    // QRect's bottom() is the last row inside the rectangle, 119 for a header of 120 at 0, which
    // is why the comparisons with bottom() here allow equality.
    EXPECT_GE(blockRect(0).top(), header->geometry().bottom()) << "the first block starts below the header";

    blocks()->verticalScrollBar()->setValue(50);
    testing_support::processEvents();
    EXPECT_EQ(header->y(), -50);

    blocks()->verticalScrollBar()->setValue(blocks()->verticalScrollBar()->maximum());
    blocks()->viewport()->repaint();
    // Painting and running events are repeated until the footer has reached its final place, since
    // a single pass is not relied on to settle it.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        blocks()->viewport()->repaint();
        testing_support::processEvents();
        return m_view->footer()->geometry().bottom() == blocks()->viewport()->height() - 1;
    })) << "scrolled to the end, the footer closes the page: " << m_view->footer()->y();
    EXPECT_GE(m_view->footer()->y(), blockRect(59).bottom());
}

TEST_F(NoteEditorFrame, AReadOnlyPageIsAsTallAsItsBlocks)
{
    int shortHeight = 0;
    // The order matters: the pass with 2 paragraphs stores the height that the pass with 20 is
    // measured against. Ten times the blocks must give more than five times the height, which
    // leaves room for parts that do not grow.
    for (const int count : {2, 20}) {
        SCOPED_TRACE(count);
        NoteEditorView::Inputs inputs;
        inputs.readOnly = true;
        // Opened far taller than the content needs, so a smaller height afterwards can only come
        // from the view fitting itself to its blocks.
        open(paragraphs(count), std::move(inputs), {600, 2000});
        EXPECT_FALSE(blocks()->verticalScrollBar()->isVisible());
        EXPECT_LT(m_view->height(), 2000) << "no more than its content";
        EXPECT_EQ(blocks()->verticalScrollBar()->maximum(), 0) << "nothing left to scroll to";
        if (count == 2)
            shortHeight = m_view->height();
        else
            EXPECT_GT(m_view->height(), shortHeight * 5);
    }
}

TEST_F(NoteEditorFrame, TheKeepFocusCounterGivesTheFocusBackOnceAndNeverGoesBelowZero)
{
    open(paragraphs(2), {});
    blocks()->setFocus();
    ASSERT_TRUE(testing_support::waitUntil([&] { return blocks()->hasFocus(); }));

    // A child of the view but living on the stack: it is destroyed at the end of the test, before
    // the fixture's view, and so removes itself from its parent in time.
    QLineEdit menuField(m_view.get());
    menuField.show();
    // Raised while the editor has the focus; that is the state the counter has to remember until
    // it is back at zero.
    m_view->raiseKeepFocus();
    {
        // The guard raises the counter from 1 to 2 and lowers it again at the end of the block.
        // The focus must not return at that point, because the first raise still holds.
        const editor::KeepEditorFocus nested(m_view.get());
        menuField.setFocus();
        ASSERT_TRUE(testing_support::waitUntil([&] { return menuField.hasFocus(); }));
        EXPECT_TRUE(m_view->editorHasFocus()) << "held for the open menu";
        EXPECT_EQ(m_view->keepFocusCount(), 2);
    }
    EXPECT_FALSE(blocks()->hasFocus()) << "one menu is still open";
    m_view->lowerKeepFocus();
    EXPECT_TRUE(testing_support::waitUntil([&] { return blocks()->hasFocus(); }));
    // One call more than there were raises. The count has to stay at 0, or the next raise would
    // not bring it to 1.
    m_view->lowerKeepFocus();
    EXPECT_EQ(m_view->keepFocusCount(), 0);

    // Raised while something else had the focus: closing gives the editor nothing.
    menuField.setFocus();
    ASSERT_TRUE(testing_support::waitUntil([&] { return menuField.hasFocus(); }));
    m_view->raiseKeepFocus();
    EXPECT_FALSE(m_view->editorHasFocus());
    m_view->lowerKeepFocus();
    testing_support::processEvents();
    EXPECT_TRUE(menuField.hasFocus());
}

TEST_F(NoteEditorFrame, TheToolbarFloatsOverASelectionAndBelowItAtTheTop)
{
    NoteEditorView::Inputs inputs;
    inputs.floatingToolbarAllowed = true;
    inputs.pagePadding = QMarginsF(24, 0, 24, 0);
    open(paragraphs(30), std::move(inputs));
    // A plain widget is enough, as the test looks at whether and where the toolbar is placed and
    // not at its buttons.
    m_view->setFloatingToolbar(new QWidget);
    blocks()->setFocus();
    ASSERT_TRUE(testing_support::waitUntil([&] { return blocks()->hasFocus(); }));

    // The first line sits at the very top: no room above, so the toolbar goes 8 px below it.
    m_controller->setSelection(editor::document::Selection::caret({{0}, 0}));
    QTest::keyClick(blocks(), Qt::Key_End, Qt::ShiftModifier);
    ASSERT_TRUE(m_view->toolbarShown());
    ASSERT_TRUE(m_view->toolbarTop());
    // bottom() is the last row inside the line, so + 1 gives the first row below it and + 8 the
    // gap.
    EXPECT_EQ(*m_view->toolbarTop(), blockRect(0).bottom() + 1 + 8);

    // Further down there is room above the line.
    m_controller->setSelection(editor::document::Selection::caret({{10}, 0}));
    // The range is made with a key in the focused editor, as a user would make it, starting from
    // the caret set just before.
    QTest::keyClick(blocks(), Qt::Key_End, Qt::ShiftModifier);
    ASSERT_TRUE(m_view->toolbarTop());
    EXPECT_EQ(*m_view->toolbarTop(), blockRect(10).top() - 44 - 8);

    QTest::keyClick(blocks(), Qt::Key_Right);
    EXPECT_FALSE(m_view->toolbarShown()) << "a collapsed selection has no toolbar";
    // Without a toolbar there is no top either: the optional is empty, so it has to be checked
    // before it is read, as above.
    EXPECT_FALSE(m_view->toolbarTop());
}

// Needs no view: the table of block kinds is asked for directly and compared with a selection of
// its rows.
TEST(EditorBlockBuilders, OwnBlocksTheirPaddingsAndPlaceholders)
{
    const auto rows = editor::editorBlockBuilders(editor::editorMetricsFor(EditorMode::full), QStringLiteral("Start writing…"));
    struct Row {
        const char *type;
        bool own;
        qreal top;
        QString placeholder;
    };
    const Row expected[] = {
        {"paragraph", false, 8.5, QStringLiteral("Start writing…")},
        {"todo_list", false, 3.825, QStringLiteral(" ")},
        {"divider", false, 12, QString()},
        {"image", true, 8, QString()},
        {"callout", true, 6, QStringLiteral("Type something…")},
        {"item_card", true, 6, QStringLiteral("Describe it…")},
        {"toc", true, 8, QString()},
    };
    for (const Row &row : expected) {
        SCOPED_TRACE(row.type);
        // Rows are found by their type, so their order in the table and further kinds beside these
        // do not matter.
        const auto found = std::find_if(rows.begin(), rows.end(), [&](const auto &r) { return r.type == row.type; });
        ASSERT_NE(found, rows.end());
        EXPECT_EQ(found->ownBuilder, row.own);
        EXPECT_DOUBLE_EQ(found->padding.top(), row.top);
        EXPECT_EQ(found->placeholder, row.placeholder);
        // The same padding is reached in two ways, through the builder's row and through
        // blockPadding(). Both are held to one number, so changing one alone fails here.
        EXPECT_DOUBLE_EQ(editor::blockPadding(editor::editorMetricsFor(EditorMode::full), row.type, 1).top(), row.top)
            << "the layout pads by the same table";
    }
    // The mode changes the padding: a paragraph has 6 above it in compact against 8.5 in full.
    EXPECT_DOUBLE_EQ(editor::blockPadding(editor::editorMetricsFor(EditorMode::compact), "paragraph", 1).top(), 6);
}

} // namespace
} // namespace editor_test
