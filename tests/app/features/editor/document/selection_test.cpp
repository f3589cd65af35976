// Selections over nested blocks: document order, the blocks a selection covers, grapheme steps
// and positions carried through a change.

#include "app/features/editor/state/document/document.h"
#include "app/features/editor/state/document/node_builders.h"
#include "tests/app/features/editor/document/document_fixtures.h"

#include <gtest/gtest.h>

namespace note_document_test {
namespace {

using editor::document::Document;
using editor::document::Operation;
using editor::document::Path;
using editor::document::Position;
using editor::document::Selection;
using editor::document::Transaction;

// A, B with children B1 (with B1a) and B2, C.
constexpr const char *kNested = R"({"document":{"type":"page","children":[)"
    R"({"type":"paragraph","data":{"delta":[{"insert":"A text"}]}},)"
    R"({"type":"bulleted_list","children":[)"
    R"({"type":"bulleted_list","children":[{"type":"bulleted_list","data":{"delta":[{"insert":"B1a"}]}}],"data":{"delta":[{"insert":"B1"}]}},)"
    R"({"type":"bulleted_list","data":{"delta":[{"insert":"B2"}]}}],"data":{"delta":[{"insert":"B"}]}},)"
    R"({"type":"paragraph","data":{"delta":[{"insert":"C"}]}}]}})";

TEST(NoteSelection, BlocksFollowDocumentOrderWhicheverWayTheSelectionRuns)
{
    // Paths count children from zero at each level: A is {0}, B {1}, B1 {1, 0}, B1a {1, 0, 0}, B2
    // {1, 1} and C {2}.
    const Document document = Document::fromJson(parseJson(kNested));
    struct Case {
        const char *name;
        Selection selection;
        // Each block from the selection's first end to its last in document order, nested ones
        // listed one by one.
        std::vector<Path> inSelection;
        // The outermost of those blocks only: when B is in the list, B1, B1a and B2 are left out
        // because B brings them along.
        std::vector<Path> selected;
        // True when the selection starts at offset 0 of its first block and stops at the end of
        // its last one with no descendants left over. Ending at B1's offset 2 reaches the end of
        // its text, but B1a and B2 lie beyond it, so that row is false.
        bool whole;
    };
    const Case cases[] = {
        {"a caret", Selection::caret({{1, 0}, 1}), {{1, 0}}, {{1, 0}}, false},
        {"from a parent into its child, backwards", Selection{{{1, 0, 0}, 2}, {{1}, 0}},
         {{1}, {1, 0}, {1, 0, 0}}, {{1}}, false},
        {"a parent's text to its last child's end", Selection{{{1}, 0}, {{1, 1}, 2}},
         {{1}, {1, 0}, {1, 0, 0}, {1, 1}}, {{1}}, true},
        {"from a child out to the next top block", Selection{{{1, 1}, 0}, {{2}, 1}}, {{1, 1}, {2}}, {{1, 1}, {2}}, true},
        {"everything", Selection{{{2}, 1}, {{0}, 0}}, {{0}, {1}, {1, 0}, {1, 0, 0}, {1, 1}, {2}}, {{0}, {1}, {2}}, true},
        {"from the second character", Selection{{{0}, 1}, {{0}, 6}}, {{0}}, {{0}}, false},
        {"ending in a parent whose children follow", Selection{{{0}, 0}, {{1, 0}, 2}}, {{0}, {1}, {1, 0}}, {{0}, {1}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(blocksInSelection(document.page(), c.selection), c.inSelection);
        EXPECT_EQ(selectedBlocks(document.page(), c.selection), c.selected);
        EXPECT_EQ(selectionCoversWholeBlocks(document.page(), c.selection), c.whole);
    }
}

// Offsets count UTF-16 units, so one step can span several: the graphemes take 1, 4, 2 and 1 units
// and begin at 0, 1, 5 and 7.
TEST(NoteSelection, CaretStepsOverWholeGraphemes)
{
    // "a", a thumbs-up with a skin tone (four units), "e" with a combining accent (two), "b".
    const QString text = QStringLiteral("a") + QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD")
                         + QStringLiteral("e\u0301b");
    std::vector<qsizetype> forward;
    // The loop ends only because each step moves forward; the step from 7 gives 8, the text's
    // size. A step that stayed in place would hang the test.
    for (qsizetype at = 0; at < text.size(); at = editor::document::nextGraphemeOffset(text, at))
        forward.push_back(at);
    EXPECT_EQ(forward, (std::vector<qsizetype>{0, 1, 5, 7}));
    EXPECT_EQ(editor::document::previousGraphemeOffset(text, 7), 5);
    EXPECT_EQ(editor::document::previousGraphemeOffset(text, 5), 1);
    // At either end of the text a step stays where it is and does not leave the range.
    EXPECT_EQ(editor::document::previousGraphemeOffset(text, 0), 0);
    EXPECT_EQ(editor::document::nextGraphemeOffset(text, text.size()), text.size());
}

TEST(NoteSelection, ASelectionIsCarriedThroughAChange)
{
    struct Case {
        const char *name;
        std::function<Transaction()> make;
        Selection before;
        Selection after;
    };
    // The deletion takes a start and a length: three units from offset 1 remove 1 to 4, so the
    // anchor at 2 falls back to 1 and the other end moves from 6 to 3. Removing B moves C up to
    // {1}, which is where the caret lands, at offset 0.
    const Case cases[] = {
        {"text typed before the caret", [] { return Transaction{}.add(Operation::insertText({0}, 0, QStringLiteral("xx"))); },
         Selection::caret({{0}, 3}), Selection::caret({{0}, 5})},
        {"a range deleted around the anchor", [] { return Transaction{}.add(Operation::deleteText({0}, 1, 3)); },
         Selection{{{0}, 2}, {{0}, 6}}, Selection{{{0}, 1}, {{0}, 3}}},
        {"a block inserted above", [] { return Transaction{}.add(Operation::insertNode({1}, editor::document::dividerNode())); },
         Selection::caret({{1, 1}, 1}), Selection::caret({{2, 1}, 1})},
        {"the caret's block removed: the next one takes it", [] { return Transaction{}.add(Operation::deleteNodes({1})); },
         Selection::caret({{1, 0, 0}, 2}), Selection::caret({{1}, 0})},
        {"the last block removed: the end of the one before", [] { return Transaction{}.add(Operation::deleteNodes({2})); },
         Selection::caret({{2}, 1}), Selection::caret({{1}, 1})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Applying a transaction changes the document in place, so each row starts from its own
        // copy.
        Document document = Document::fromJson(parseJson(kNested));
        Transaction transaction = c.make();
        const auto changes = document.apply(transaction.operations);
        // The page handed over is the one after the change. A caret whose block is gone needs it
        // to find its new place, such as offset 1 at the end of "B" once C is removed.
        EXPECT_EQ(mapSelection(c.before, changes.steps, document.page()), c.after);
    }
}

} // namespace
} // namespace note_document_test
