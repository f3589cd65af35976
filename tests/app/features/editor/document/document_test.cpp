// Reading the stored block document into the model and back, and changing it by transactions:
// each transaction checked as a whole, told once, and undone exactly by its inverse.

#include "app/features/editor/state/document/document.h"
#include "app/features/editor/state/document/node_builders.h"
#include "app/features/editor/state/document/stored_reader.h"
#include "tests/app/features/editor/document/document_fixtures.h"

#include <gtest/gtest.h>

namespace note_document_test {
namespace {

using editor::document::Delta;
using editor::document::Document;
using editor::document::makeAttributes;
using editor::document::Node;
using editor::document::Operation;
using editor::document::Path;
using editor::document::Transaction;
using toolkit::json::Json;

// Runs the literal through parse and dump, so that a comparison with written text depends on
// content and not on how the literal was laid out.
std::string canonical(const char *stored)
{
    return toolkit::json::dump(parseJson(stored));
}

// Gives one entry for each direct child of the page, "paragraph:A" for a block with text and plain
// "divider" for one without. Nested blocks do not show up, so a block moved into a list drops out
// of the result.
std::vector<std::string> topTypes(const Document &document)
{
    std::vector<std::string> types;
    for (const auto &block : document.page().children)
        types.push_back(block->type + (block->delta ? ":" + block->delta->plainText().toStdString() : ""));
    return types;
}

TEST(NoteDocument, EveryBlockAndAttributeReadsBackByteForByte)
{
    const Document document = Document::fromJson(parseJson(kEveryBlock));
    // The comparison covers what the model has no meaning for too: the type "kanban", its block
    // key "collapsed" and the attribute "sparkle" all have to be carried through.
    EXPECT_EQ(document.toStoredText(), canonical(kEveryBlock));
    // The unknown block is the last of fourteen children. Its delta holds an embed object, so it
    // cannot become runs and must not be lost either.
    const Node *kanban = document.nodeAt({13});
    ASSERT_TRUE(kanban);
    EXPECT_EQ(kanban->type, "kanban");
    EXPECT_FALSE(kanban->delta) << "a delta that is not runs of text stays in the data as it was";
    EXPECT_EQ(document.nodeAt({2, 0})->delta->plainText(), QStringLiteral("inner"));
}

// A callout, code box or card stored without text reads with an empty text, by either reader, so
// that typing goes into it; the data stays as stored, and other kinds keep having none.
TEST(NoteDocument, OwnTextKindsStoredWithoutTextReadAsEmptyText)
{
    const char *stored = R"({"document":{"type":"page","children":[)"
                         R"({"type":"callout","data":{"icon":"i","calloutType":"tip"}},{"type":"code"},)"
                         R"({"type":"item_card","data":{"label":"Goal"}},{"type":"divider"}]}})";
    // The same text goes through both readers, as they have to agree on what a missing delta
    // means.
    const Document parsed = Document::fromJson(parseJson(stored));
    const std::optional<Document> quick = editor::document::readStoredBlockDocument(stored);
    // An empty result means the quick reader declined the text; stopping here keeps the
    // dereference below valid.
    ASSERT_TRUE(quick);
    for (const Document *document : {&parsed, &*quick}) {
        // Blocks 0 to 2 are the kinds with text of their own; the divider at 3 is the
        // counterexample.
        for (int i = 0; i < 3; ++i) {
            const Node &block = *document->nodeAt({i});
            ASSERT_TRUE(block.delta) << block.type;
            EXPECT_TRUE(block.delta->isEmpty()) << block.type;
        }
        EXPECT_FALSE(document->nodeAt({3})->delta);
        // storedData puts the text back under its delta key, so the empty text given on reading
        // appears as an empty array beside the stored keys.
        EXPECT_EQ(document->nodeAt({0})->storedData(),
                  (Json{{"icon", "i"}, {"calloutType", "tip"}, {"delta", Json::array()}}));
    }
}

TEST(NoteDocument, BlocksGetFreshIdsOnEveryRead)
{
    const Document first = Document::fromJson(parseJson(kEveryBlock));
    const Document second = Document::fromJson(parseJson(kEveryBlock));
    // The same block read twice gets two ids, so an id identifies a block within one loaded
    // document and cannot be used to find it after another read.
    EXPECT_NE(first.nodeAt({0})->id, second.nodeAt({0})->id);
    EXPECT_NE(first.nodeAt({0})->id, first.nodeAt({1})->id);
    // Ids must not reach the stored text. The fixture's own id values are strings, so a number
    // after "id" could come from a block's id alone.
    EXPECT_EQ(first.toStoredText().find("\"id\":" + std::to_string(first.nodeAt({0})->id)), std::string::npos);
}

TEST(NoteDocument, MalformedDocumentsAreRefused)
{
    // Each literal breaks one level of the structure: the root, the children list, a block's type,
    // its data, or the block itself. One bad block refuses the whole document.
    for (const char *stored : {R"({"document":[]})", R"({"page":{}})", R"({"document":{"type":"page","children":{}}})",
                               R"({"document":{"type":"page","children":[{"data":{}}]}})",
                               R"({"document":{"type":"page","children":[{"type":"paragraph","data":[]}]}})",
                               R"({"document":{"type":"page","children":[7]}})"}) {
        SCOPED_TRACE(stored);
        EXPECT_THROW((void)Document::fromJson(parseJson(stored)), std::invalid_argument);
    }
}

TEST(NoteDocumentTransactions, EachInverseRestoresTheStoredTextExactly)
{
    struct Case {
        const char *name;
        // A function and not a ready transaction, because each case is applied to two documents
        // and each needs its own operations and newly made nodes.
        std::function<Transaction()> make;
    };
    // Ranges in paragraph [1] are chosen to cross runs: "plain " is 0 to 6, "bold" 6 to 10, "both"
    // 10 to 14 and "under" 14 to 19. Deleting 12 from 3 therefore cuts into the first and the
    // fourth run, formatting 20 from 0 reaches one unit into "gone", and taking bold off 8 from 6
    // covers exactly the two bold runs. The inverse has to bring back the old run borders as well
    // as the text.
    const Case cases[] = {
        {"typing into a heading", [] { return Transaction{}.add(Operation::insertText({0}, 4, QStringLiteral("s"))); }},
        {"deleting across marks",
         [] { return Transaction{}.add(Operation::deleteText({1}, 3, 12)); }},
        {"bold over mixed runs",
         [] { return Transaction{}.add(Operation::formatText({1}, 0, 20, Json{{"bold", true}})); }},
        {"a mark taken off", [] { return Transaction{}.add(Operation::formatText({1}, 6, 8, Json{{"bold", nullptr}})); }},
        {"a data key changed, added and removed",
         [] { return Transaction{}.add(Operation::updateData({1}, Json{{"align", "left"}, {"new", 1}, {"textDirection", nullptr}})); }},
        {"a nested block removed", [] { return Transaction{}.add(Operation::deleteNodes({2, 0})); }},
        {"blocks inserted and others removed",
         [] {
             Transaction t;
             t.add(Operation::insertNode({0}, editor::document::dividerNode()));
             t.add(Operation::insertNode({3}, editor::document::tableNode()));
             // Counted in the document before the transaction, this removes the quote, the divider
             // and the image, regardless of the two insertions above.
             t.add(Operation::deleteNodes({5}, 3));
             return t;
         }},
        {"the page's width", [] { return Transaction{}.add(Operation::updatePageData(Json{{"pageWidth", nullptr}})); }},
        {"text typed into a block stored without any",
         [] { return Transaction{}.add(Operation::insertText({12}, 0, QStringLiteral("toc?"))); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Document document = Document::fromJson(parseJson(kEveryBlock));
        // Kept in a variable because apply is given its operations by name.
        Transaction transaction = c.make();
        auto changes = document.apply(transaction.operations);
        // Guards the case itself: an operation that did nothing would pass the undo check without
        // testing anything.
        EXPECT_NE(document.toStoredText(), canonical(kEveryBlock));
        // Undoing yields an inverse of its own, which serves as the redo further down.
        auto redo = document.applyInPlace(changes.inverse);
        EXPECT_EQ(document.toStoredText(), canonical(kEveryBlock));
        // The inverse of the inverse does the change again.
        Document again = Document::fromJson(parseJson(kEveryBlock));
        Transaction fresh = c.make();
        (void)again.apply(fresh.operations);
        (void)document.applyInPlace(redo.inverse);
        // Redoing must end at the same text as applying the change to an untouched document. Ids
        // are outside this comparison, as they are not stored.
        EXPECT_EQ(document.toStoredText(), again.toStoredText());
    }
}

TEST(NoteDocumentTransactions, PathsAreThoseOfTheDocumentBeforeTheTransaction)
{
    Document document = Document::fromJson(parseJson(kEveryBlock));
    Transaction transaction;
    // Both name blocks as they stood: the insertion at the top moves the paragraph to [2].
    transaction.add(Operation::insertNode({0}, editor::document::dividerNode()));
    // [1] is the paragraph of the original page, although at this step the new divider has pushed
    // it down.
    transaction.add(Operation::insertText({1}, 0, QStringLiteral(">")));
    // This removes the original heading and not the divider just inserted at [0]. One block in and
    // one out leaves the paragraph at [1] and the list at [2], which is where the checks below
    // look.
    transaction.add(Operation::deleteNodes({0}));
    transaction.add(Operation::insertText({2, 0}, 0, QStringLiteral("very ")));
    (void)document.apply(transaction.operations);
    EXPECT_EQ(document.nodeAt({0})->type, "divider");
    // Seven units are the typed ">" and the six of "plain ", enough to show that the text went in
    // at the front.
    EXPECT_EQ(document.nodeAt({1})->delta->plainText().left(7), QStringLiteral(">plain "));
    EXPECT_EQ(document.nodeAt({2, 0})->delta->plainText(), QStringLiteral("very inner"));
}

TEST(NoteDocumentTransactions, ABadOperationChangesNothing)
{
    struct Case {
        const char *name;
        std::function<Transaction()> make;
    };
    // In the cases with several operations the last one is bad and those before it are good, so
    // the earlier ones must leave no trace. In the second case a block is deleted and bold is set
    // before the deletion of 10 from 2 overruns "Plan", which is 4 long. An empty path names the
    // page, which cannot be removed, and a delta may be changed through text operations but not
    // through updateData.
    const Case cases[] = {
        {"no block at the path", [] {
             Transaction t;
             t.add(Operation::insertText({0}, 0, QStringLiteral("x")));
             t.add(Operation::updateData({99}, Json{{"a", 1}}));
             return t;
         }},
        {"text past the end", [] {
             Transaction t;
             t.add(Operation::deleteNodes({3}));
             t.add(Operation::formatText({0}, 0, 2, Json{{"bold", true}}));
             t.add(Operation::deleteText({0}, 2, 10));
             return t;
         }},
        {"a block removed earlier in the same transaction", [] {
             Transaction t;
             t.add(Operation::deleteNodes({1}));
             t.add(Operation::insertText({1}, 0, QStringLiteral("x")));
             return t;
         }},
        {"text into a divider", [] { return Transaction{}.add(Operation::deleteText({6}, 0, 1)); }},
        {"the page removed", [] { return Transaction{}.add(Operation::deleteNodes({})); }},
        {"a block's text through its data", [] { return Transaction{}.add(Operation::updateData({0}, Json{{"delta", Json::array()}})); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Document document = Document::fromJson(parseJson(kEveryBlock));
        // Revisions and the id are noted as well as the text, because a rollback that rebuilt the
        // heading or left a counter raised would still write the same stored text.
        const std::uint64_t revision = document.page().revision;
        const std::uint64_t headingRevision = document.nodeAt({0})->revision;
        const std::uint64_t headingId = document.nodeAt({0})->id;
        Transaction transaction = c.make();
        // The kind of exception is left open, since the cases fail for different reasons.
        EXPECT_ANY_THROW((void)document.apply(transaction.operations));
        EXPECT_EQ(document.toStoredText(), canonical(kEveryBlock));
        EXPECT_EQ(document.page().revision, revision);
        EXPECT_EQ(document.nodeAt({0})->revision, headingRevision);
        EXPECT_EQ(document.nodeAt({0})->id, headingId);
    }
}

TEST(NoteDocumentTransactions, RevisionsMoveOnAlongThePathOfAChange)
{
    Document document = Document::fromJson(parseJson(kEveryBlock));
    // A reference held across the change: it stays usable because editing the nested text keeps
    // the parent node in place, and it then shows the new revision.
    const Node &outer = *document.nodeAt({2});
    const std::uint64_t outerBefore = outer.revision;
    const std::uint64_t headingBefore = document.nodeAt({0})->revision;
    Transaction transaction;
    transaction.add(Operation::insertText({2, 0}, 0, QStringLiteral("x")));
    const auto changes = document.apply(transaction.operations);
    EXPECT_GT(outer.revision, outerBefore) << "a parent counts its children's changes";
    // A sibling off the path keeps its revision, so a revision that has not moved means nothing in
    // that block changed.
    EXPECT_EQ(document.nodeAt({0})->revision, headingBefore);
    // The parent's revision moves on, yet just the edited block is listed as changed.
    EXPECT_EQ(changes.changedIds, std::vector<std::uint64_t>{document.nodeAt({2, 0})->id});
}

TEST(NoteDocumentTransactions, MovingABlockKeepsItsIdAndLandsBeforeTheTarget)
{
    const char *stored = R"({"document":{"type":"page","children":[)"
                         R"({"type":"paragraph","data":{"delta":[{"insert":"A"}]}},)"
                         R"({"type":"paragraph","data":{"delta":[{"insert":"B"}]}},)"
                         R"({"type":"paragraph","data":{"delta":[{"insert":"C"}]}},)"
                         R"({"type":"bulleted_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"D1"}]}}],"data":{"delta":[{"insert":"D"}]}}]}})";
    struct Case {
        const char *name;
        Path from;
        Path to;
        std::vector<std::string> order;
    };
    // Targets are positions in the document before the move, and the block lands before whatever
    // stood there. Moving A from [0] to [2] puts it before C and gives B, A, C; [4] is one past
    // the last block and so means the end. For the move into the list, [3, 1] still names D by its
    // old place, although taking A out shifts D to [2].
    const Case cases[] = {
        {"up to the top", {2}, {0}, {"paragraph:C", "paragraph:A", "paragraph:B", "bulleted_list:D"}},
        {"down to the end", {0}, {4}, {"paragraph:B", "paragraph:C", "bulleted_list:D", "paragraph:A"}},
        {"over the next sibling", {0}, {2}, {"paragraph:B", "paragraph:A", "paragraph:C", "bulleted_list:D"}},
        {"onto its own place", {1}, {1}, {"paragraph:A", "paragraph:B", "paragraph:C", "bulleted_list:D"}},
        {"out of a list", {3, 0}, {0}, {"paragraph:D1", "paragraph:A", "paragraph:B", "paragraph:C", "bulleted_list:D"}},
        {"into a list", {0}, {3, 1}, {"paragraph:B", "paragraph:C", "bulleted_list:D"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Document document = Document::fromJson(parseJson(stored));
        // Noted before the move, as afterwards the path in from may name another block.
        const std::uint64_t id = document.nodeAt(c.from)->id;
        Transaction move = editor::document::moveBlockTo(document, c.from, c.to);
        auto changes = document.apply(move.operations);
        EXPECT_EQ(topTypes(document), c.order);
        bool found = false;
        // The search goes through the whole tree because a move into the list puts the block below
        // the top level. A std::function held by reference lets the lambda call itself.
        std::function<void(const Node &)> look = [&](const Node &node) {
            found = found || node.id == id;
            for (const auto &child : node.children)
                look(*child);
        };
        look(document.page());
        EXPECT_TRUE(found) << "the moved block is the same block";
        (void)document.applyInPlace(changes.inverse);
        EXPECT_EQ(document.toStoredText(), canonical(stored));
    }
    Document document = Document::fromJson(parseJson(stored));
    // Block [3] is the list and [3, 0] lies within it, so the move is refused while the
    // transaction is being built, before anything is applied.
    EXPECT_THROW((void)editor::document::moveBlockTo(document, {3}, {3, 0}), std::invalid_argument)
        << "a block cannot go inside itself";
    // There is no block at [9] to move.
    EXPECT_THROW((void)editor::document::moveBlockTo(document, {9}, {0}), std::invalid_argument);
}

} // namespace
} // namespace note_document_test

namespace note_document_test {
namespace {

TEST(NoteDocument, NewBlocksAsTheCommandsMakeThem)
{
    using namespace editor::document;
    // The node is owned through a unique_ptr, so a case cannot be copied; the loop below goes over
    // the cases by reference.
    struct Case {
        std::unique_ptr<Node> node;
        const char *stored;
    };
    // Optional values show up in two ways. A code block without a language, or a callout without a
    // kind, leaves the key out, while an image writes its unset width and height as null. The new
    // table lists its cells column by column: column 0 with rows 0 and 1, then column 1.
    Case cases[] = {
        {newTextBlockNode(TextBlockKind::heading2), R"({"type":"heading","data":{"level":2,"delta":[]}})"},
        {newTextBlockNode(TextBlockKind::numberedList), R"({"type":"numbered_list","data":{"delta":[]}})"},
        {newTextBlockNode(TextBlockKind::quote), R"({"type":"quote","data":{"delta":[]}})"},
        {bulletedListNode(), R"({"type":"bulleted_list","data":{"delta":[]}})"},
        {todoListNode(false), R"({"type":"todo_list","data":{"checked":false,"delta":[]}})"},
        {dividerNode(), R"({"type":"divider"})"},
        {codeBlockNode(), R"({"type":"code","data":{"delta":[]}})"},
        {codeBlockNode(Delta(QStringLiteral("x")), QStringLiteral("go")), R"({"type":"code","data":{"delta":[{"insert":"x"}],"language":"go"}})"},
        {calloutNode(), R"({"type":"callout","data":{"delta":[],"icon":"\ud83d\udca1"}})"},
        {calloutNode(QStringLiteral("tip")), R"({"type":"callout","data":{"delta":[],"icon":"\ud83d\udca1","calloutType":"tip"}})"},
        {itemCardNode(), R"({"type":"item_card","data":{"delta":[],"label":"Label"}})"},
        {tocNode(), R"({"type":"toc"})"},
        {imageBlockNode(QStringLiteral("https://x.y/a.png")), R"({"type":"image","data":{"url":"https://x.y/a.png","align":"center","height":null,"width":null}})"},
        {tableNode(),
         R"({"type":"table","children":[)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[]}}],"data":{"colPosition":0,"rowPosition":0}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[]}}],"data":{"colPosition":0,"rowPosition":1}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[]}}],"data":{"colPosition":1,"rowPosition":0}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[]}}],"data":{"colPosition":1,"rowPosition":1}}],)"
         R"("data":{"rowsLen":2,"colsLen":2,"colDefaultWidth":160,"rowDefaultHeight":40,"colMinimumWidth":40}})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // The tree form is checked first, so a failure tells whether toJson or the direct writer
        // is at fault.
        EXPECT_EQ(toolkit::json::dump(c.node->toJson()), toolkit::json::dump(parseJson(c.stored)));
        // Starts empty for each node, so the comparison sees the text of that node alone.
        std::string written;
        c.node->writeStored(written);
        EXPECT_EQ(written, toolkit::json::dump(parseJson(c.stored))) << "the quick writer agrees";
    }
}

} // namespace
} // namespace note_document_test
