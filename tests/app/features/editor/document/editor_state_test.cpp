// Undo and redo over transactions: one step per transaction in history, typing and single
// deletions joined until a pause of a second on the toolkit clock, a caret jump or another kind
// of change; at most a thousand steps.

#include "app/features/editor/state/document/editor_state.h"
#include "app/features/editor/state/document/node_builders.h"
#include "app/features/editor/state/document/stored_content.h"
#include "tests/app/features/editor/document/document_fixtures.h"
#include "toolkit/time/clock.h"

#include <gtest/gtest.h>

namespace note_document_test {
namespace {

using editor::document::Document;
using editor::document::EditorState;
using editor::document::Operation;
using editor::document::Position;
using editor::document::Selection;
using editor::document::Transaction;
using editor::document::TransactionEvent;
using namespace std::chrono_literals;

// Each test starts from the document parsed from kEveryBlock, with the caret at the end of its
// heading "Plan", offset 4. The helpers edit through apply at the current selection, so a test
// steers the joining of steps only by what it edits, where the caret stands and how far it moves
// m_time.
class EditorStateTest : public ::testing::Test {
protected:
    EditorStateTest() : m_state(Document::fromJson(parseJson(kEveryBlock)))
    {
        // The listener captures this, so it must not outlive the fixture. It is set before the
        // caret is placed, and the later count of exactly one event holds only because placing the
        // caret sends none.
        m_state.setListener([this](const TransactionEvent &event) { m_events.push_back(event); });
        m_state.setSelection(Selection::caret(Position{{0}, 4}));
    }

    // Types one character at the caret, as the editor does.
    void type(const QString &character)
    {
        // Copied before apply, which moves the selection. The selection must hold a value here, so
        // this can't be called after clearHistory.
        const Position at = m_state.selection()->head;
        Transaction t;
        t.add(Operation::insertText(at.path, at.offset, character));
        // The caret lands behind the typed text, so the next call continues exactly where this one
        // ended, which joining relies on. size() counts UTF-16 units, the same units as the
        // offsets.
        t.selectionAfter = Selection::caret(Position{at.path, at.offset + character.size()});
        m_state.apply(std::move(t));
    }
    // Deletes the one unit before the caret and puts the caret in its place. The offset must be at
    // least 1, because nothing here handles the start of a block.
    void backspace()
    {
        const Position at = m_state.selection()->head;
        Transaction t;
        t.add(Operation::deleteText(at.path, at.offset - 1, 1));
        t.selectionAfter = Selection::caret(Position{at.path, at.offset - 1});
        m_state.apply(std::move(t));
    }
    // Looks the block up by path, not by id, so it reads the heading only while that is still the
    // first block.
    QString heading() const { return m_state.document().nodeAt({0})->delta->plainText(); }

    // Declared before m_state so that the fake clock exists before the state is built and is
    // destroyed after it.
    toolkit::time::FakeTime m_time;
    EditorState m_state;
    std::vector<TransactionEvent> m_events;
};

// Builds four steps, "ned", "!", the deletion of "!" and ">>", then walks back through all of them
// and one step forward.
TEST_F(EditorStateTest, TypingJoinsOneStepUntilAPauseAJumpOrAnotherKind)
{
    type("n");
    m_time.advance(400ms);
    type("e");
    // The third key comes 1300 ms after the first but 900 ms after the second. It still joins, so
    // the pause is measured from the latest key, not from the start of the step.
    m_time.advance(900ms);
    type("d");
    EXPECT_EQ(heading(), QStringLiteral("Planned"));
    EXPECT_EQ(m_state.undoDepth(), 1u) << "each key came within a second of the one before";
    // Exactly the limit: a gap of 1000 ms already separates, and only a shorter one joins.
    m_time.advance(1000ms);
    type("!");
    EXPECT_EQ(m_state.undoDepth(), 2u) << "a full second's pause starts a step";
    // No time passes and the caret is where typing left it, so the change of kind alone must start
    // this step.
    backspace();
    EXPECT_EQ(m_state.undoDepth(), 3u) << "a deletion after typing is another kind";
    m_state.setSelection(Selection::caret(Position{{0}, 0}));
    type(">");
    EXPECT_EQ(m_state.undoDepth(), 4u) << "a caret jump starts a step";
    type(">");
    EXPECT_EQ(m_state.undoDepth(), 4u);

    // One undo takes away both ">" characters, since they were joined, and leaves the text as it
    // was after the backspace.
    ASSERT_TRUE(m_state.undo());
    EXPECT_EQ(heading(), QStringLiteral("Planned"));
    EXPECT_EQ(m_state.selection(), Selection::caret(Position{{0}, 0})) << "the selection before the step";
    ASSERT_TRUE(m_state.undo());
    EXPECT_EQ(heading(), QStringLiteral("Planned!"));
    ASSERT_TRUE(m_state.undo());
    ASSERT_TRUE(m_state.undo());
    EXPECT_EQ(heading(), QStringLiteral("Plan"));
    EXPECT_FALSE(m_state.undo());
    // Comparing the whole stored text shows that undo left no trace in any block, not only in the
    // heading.
    EXPECT_EQ(m_state.document().toStoredText(), toolkit::json::dump(parseJson(kEveryBlock)));

    // Redoes the whole joined step "ned", so the caret goes from 4 to 7. Three steps are still
    // waiting to be redone, and the next key discards them.
    ASSERT_TRUE(m_state.redo());
    EXPECT_EQ(heading(), QStringLiteral("Planned"));
    EXPECT_EQ(m_state.selection(), Selection::caret(Position{{0}, 7})) << "the selection after the step";
    type("?");
    EXPECT_FALSE(m_state.canRedo()) << "a new change drops what could be redone";
}

TEST_F(EditorStateTest, OneEventPerTransactionAndNoneOutsideHistoryRecorded)
{
    Transaction t;
    t.add(Operation::insertNode({0}, editor::document::dividerNode()));
    // Both paths are read against the document before the transaction. {0} therefore still means
    // the heading here, although the divider takes that place and the heading ends up at {1}.
    t.add(Operation::insertText({0}, 0, QStringLiteral("x")));
    t.reason = QStringLiteral("paste");
    t.markers = QStringList{QStringLiteral("remote")};
    m_state.apply(std::move(t));
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].reason, QStringLiteral("paste"));
    EXPECT_EQ(m_events[0].markers, QStringList{QStringLiteral("remote")});
    EXPECT_EQ(m_events[0].changedIds.size(), 3u) << "the new block, the page and the heading";
    // No selectionAfter was given, so the old caret is carried through the operations: the divider
    // moves path 0 to 1, and the "x" inserted at offset 0 moves offset 4 to 5.
    EXPECT_EQ(m_state.selection(), Selection::caret(Position{{1}, 5})) << "the caret follows its block down and the text typed before it";

    Transaction silent;
    silent.add(Operation::updatePageData(toolkit::json::Json{{"pageWidth", nullptr}}));
    // Keeps the change out of undo while listeners still hear of it: the event count rises to 2
    // and the depth stays at 1.
    silent.inHistory = false;
    m_state.apply(std::move(silent));
    EXPECT_EQ(m_events.size(), 2u);
    EXPECT_EQ(m_state.undoDepth(), 1u);

    Transaction bad;
    // The page has 15 blocks at this point, 14 from the fixture and the divider, so path 40 names
    // nothing and apply throws.
    bad.add(Operation::deleteNodes({40}));
    EXPECT_ANY_THROW(m_state.apply(std::move(bad)));
    EXPECT_EQ(m_events.size(), 2u) << "a refused transaction tells nobody";
}

TEST_F(EditorStateTest, TheOldestStepsGoBeyondAThousand)
{
    // The clock stands still, yet the updates don't join, because data changes are not typing. The
    // 1001 steps store the values 0 to 1000, one more than history keeps.
    for (int i = 0; i < 1001; ++i) {
        Transaction t;
        t.add(Operation::updateData({1}, toolkit::json::Json{{"step", i}}));
        m_state.apply(std::move(t));
    }
    EXPECT_EQ(m_state.undoDepth(), EditorState::kMaxUndoSteps);
    while (m_state.undo()) {
    }
    // Undoing the update to 1 restores 0. The update that wrote 0 has left the history, so the
    // block can't return to its state without "step".
    EXPECT_EQ(m_state.document().nodeAt({1})->data["step"], 0) << "the first step was dropped, not undone";
}

TEST_F(EditorStateTest, ClearingTheHistoryAlsoClearsTheSelection)
{
    // Gives the history a step, so that the checks below don't pass merely because nothing was
    // ever recorded.
    type("s");
    m_state.clearHistory();
    EXPECT_FALSE(m_state.canUndo());
    EXPECT_FALSE(m_state.canRedo());
    EXPECT_FALSE(m_state.selection());
}

TEST_F(EditorStateTest, UndoingALargeInsertionGivesTheSameBlocksBack)
{
    editor::document::NodeList blocks;
    for (int i = 0; i < 10'000; ++i)
        blocks.push_back(editor::document::paragraphNode(editor::document::Delta(QString::number(i))));
    // Read before the list is moved into the operation, after which blocks must not be used for
    // its contents.
    const std::uint64_t firstId = blocks.front()->id;
    Transaction t;
    t.add(Operation::insertNodes({0}, std::move(blocks)));
    m_state.apply(std::move(t));
    ASSERT_TRUE(m_state.undo());
    EXPECT_EQ(m_state.document().toStoredText(), toolkit::json::dump(parseJson(kEveryBlock)));
    ASSERT_TRUE(m_state.redo());
    // Ids are compared because newly built blocks with equal text would look the same in content,
    // while anything that refers to a block by id would lose it.
    EXPECT_EQ(m_state.document().nodeAt({0})->id, firstId) << "redo puts back the same blocks";
    // The 10,000 inserted blocks plus the 14 top-level blocks of the fixture.
    EXPECT_EQ(m_state.document().page().children.size(), 10'014u);
}

} // namespace
} // namespace note_document_test
