// The reading order of stored content with the log line of each fallback, the normalisation of
// inline objects, emptiness and the page width.

#include "app/features/editor/state/document/stored_content.h"
#include "app/features/editor/state/document/stored_reader.h"
#include "tests/app/features/editor/document/document_fixtures.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

namespace note_document_test {
namespace {

using editor::document::Document;
using editor::document::loadDocument;
using editor::document::parseStructuredContent;
using toolkit::json::Json;

// Documents are compared through their stored text, so a difference in block types, data or
// nesting shows up as a difference between two strings.
std::string storedOf(const Document &document)
{
    return document.toStoredText();
}

// Stored content is tried first and the plain text second; with neither, the result is one empty
// paragraph. A failure on the way never reaches the caller, it only leaves a log line and moves on
// to the text.
TEST(StoredContent, EachFormIsReadInOrderAndEveryFailureFallsBack)
{
    const std::string oneParagraph = R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"word"}]}}]}})";
    const std::string blank = R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[]}}]}})";
    struct Case {
        const char *name;
        std::optional<QString> stored;
        std::optional<QString> text;
        std::string document;
        QString logged; // empty: nothing logged
    };
    // The two unreadable rows are valid JSON that fails later: a block without a type, and a
    // header level that is a word. In the row of blank lines, "\n \n" is split at its newlines
    // into three paragraphs holding "", " " and "".
    const Case cases[] = {
        {"an empty delta list gives way to the text", QStringLiteral("[]"), QStringLiteral("word"), oneParagraph, {}},
        {"an object without a document is ignored", QStringLiteral("{}"), QStringLiteral("word"), oneParagraph, {}},
        {"a number is ignored", QStringLiteral("42"), QStringLiteral("word"), oneParagraph, {}},
        {"text that is not JSON", QStringLiteral("{nope"), QStringLiteral("word"), oneParagraph,
         QStringLiteral("UnifiedEditorController: stored content parse failed: ")},
        {"nothing at all", std::nullopt, std::nullopt, blank, {}},
        {"a document that cannot be read", QStringLiteral(R"({"document":{"type":"page","children":[{"data":{}}]}})"),
         QStringLiteral("word"), oneParagraph, QStringLiteral("UnifiedEditorController: doc JSON parse failed: ")},
        {"a delta list that cannot be read", QStringLiteral(R"([{"insert":"x\n","attributes":{"header":"big"}}])"),
         QStringLiteral("word"), oneParagraph, QStringLiteral("UnifiedEditorController: delta conversion failed: ")},
        {"a delta list", QStringLiteral(R"([{"insert":"word\n"}])"), QStringLiteral("ignored"), oneParagraph, {}},
        {"blank lines that markdown makes nothing of", std::nullopt, QStringLiteral("\n \n"),
         R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[]}},)"
         R"({"type":"paragraph","data":{"delta":[{"insert":" "}]}},{"type":"paragraph","data":{"delta":[]}}]}})",
         {}},
        {"markdown", std::nullopt, QStringLiteral("# Title"),
         R"({"document":{"type":"page","children":[{"type":"heading","data":{"level":1,"delta":[{"insert":"Title"}]}}]}})", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The capture has to stand before the parsing starts, because a fallback can be logged
        // while parsing as well as while loading.
        toolkit::log::Capture log;
        editor::document::ParsedContent parsed = parseStructuredContent(c.stored);
        // Parsing sees the stored content alone, so the text to fall back on is added by hand
        // before loading.
        parsed.text = c.text;
        EXPECT_EQ(storedOf(loadDocument(parsed)), c.document);
        // Rows without an expected line allow other log output but none under the controller's
        // name. The other rows give only the beginning of the line, which leaves the wording of
        // the error after the colon open.
        if (c.logged.isEmpty())
            EXPECT_FALSE(log.contains(QStringLiteral("UnifiedEditorController"))) << log.lines().join('\n').toStdString();
        else
            EXPECT_TRUE(log.contains(c.logged)) << log.lines().join('\n').toStdString();
    }
}

// The second argument of loadDocument changes the prefix of the log line to the setContent one;
// the fallback itself works as in an ordinary load.
TEST(StoredContent, ReplacingContentLogsUnderItsOwnName)
{
    toolkit::log::Capture log;
    editor::document::ParsedContent parsed;
    // The list attribute is a number here where a name such as "bullet" belongs, so the conversion
    // fails and the text is used.
    parsed.delta = parseJson(R"([{"insert":"x\n","attributes":{"list":7}}])");
    parsed.text = QStringLiteral("kept");
    EXPECT_EQ(loadDocument(parsed, true).page().children.front()->delta->plainText(), QStringLiteral("kept"));
    EXPECT_TRUE(log.contains(QStringLiteral("UnifiedEditorController.setContent: delta conversion failed: ")));
}

// A mention or tag whose insert is longer than one character has it replaced by a single
// placeholder, three bytes in UTF-8. Its attributes still say what the object is.
TEST(StoredContent, InlineObjectsKeepOnePlaceholderCharacter)
{
    // The paragraph mixes a long mention, a tag already one character long, bold text and a bare
    // string in place of an entry. The tag in the nested block has no content, and having the key
    // is enough to make it an object.
    Json document = parseJson(R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[)"
                              R"({"insert":"@Ann","attributes":{"mention":{"id":"1"}}},)"
                              R"({"insert":"x","attributes":{"tag":{"id":"2"}}},)"
                              R"({"insert":"!!","attributes":{"bold":true}},"odd"]},)"
                              R"("children":[{"type":"todo_list","data":{"delta":[{"insert":"#work","attributes":{"tag":{}}}]}}]}]}})");
    // The change is made in place and the same object comes back, so the checks below read the
    // document itself.
    Json &same = editor::document::normalizeBlockDocumentJson(document);
    EXPECT_EQ(&same, &document);
    const Json &delta = document["document"]["children"][0]["data"]["delta"];
    EXPECT_EQ(delta[0]["insert"], "\xEF\xBF\xBC");
    EXPECT_EQ(delta[0]["attributes"]["mention"]["id"], "1") << "its attributes stay";
    EXPECT_EQ(delta[1]["insert"], "x") << "one character is left as it is";
    EXPECT_EQ(delta[2]["insert"], "!!") << "not an object";
    EXPECT_EQ(delta[3], "odd") << "entries of another shape are kept";
    EXPECT_EQ(document["document"]["children"][0]["children"][0]["data"]["delta"][0]["insert"], "\xEF\xBF\xBC")
        << "nested blocks too";
    // A page without children is passed over and gains no empty list, which the comparison with a
    // fresh parse would reveal.
    Json noChildren = parseJson(R"({"document":{"type":"page"}})");
    EXPECT_EQ(editor::document::normalizeBlockDocumentJson(noChildren), parseJson(R"({"document":{"type":"page"}})"));
}

TEST(StoredContent, EmptinessAndThePageWidth)
{
    struct Case {
        const char *stored;
        bool empty;
    };
    // Empty means no blocks at all or a single paragraph without text, whether its delta is
    // missing or an empty list. A single space, a divider or a second blank paragraph is already
    // content.
    const Case cases[] = {
        {R"({"document":{"type":"page","children":[]}})", true},
        {R"({"document":{"type":"page"}})", true},
        {R"({"document":{"type":"page","children":[{"type":"paragraph"}]}})", true},
        {R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[]}}]}})", true},
        {R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":" "}]}}]}})", false},
        {R"({"document":{"type":"page","children":[{"type":"divider"}]}})", false},
        {R"({"document":{"type":"page","children":[{"type":"paragraph"},{"type":"paragraph"}]}})", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(editor::document::isEmptyDocument(Document::fromJson(parseJson(c.stored)).page()), c.empty);
    }
    using editor::document::EditorWidth;
    // Only the exact word "wide" gives the wide page. Another word, null, a number and a missing
    // key all count as comfortable.
    EXPECT_EQ(editor::document::editorWidthOf(Json{{"pageWidth", "wide"}}), EditorWidth::wide);
    for (const Json &data : {Json{{"pageWidth", "narrow"}}, Json{{"pageWidth", nullptr}}, Json{{"pageWidth", 1}}, Json::object()})
        EXPECT_EQ(editor::document::editorWidthOf(data), EditorWidth::comfortable);
}

} // namespace
} // namespace note_document_test

namespace note_document_test {
namespace {

// Content can be read by a quick reader that builds blocks directly or by the ordinary parse and
// load. Whichever one loadStoredContent ends up using, the stored text of the result must be the
// same.
TEST(StoredContent, TheQuickReadingGivesWhatTheOrdinaryOneGives)
{
    struct Case {
        const char *name;
        const char *stored;
        bool quick; // read straight into blocks; otherwise left to the ordinary reading
    };
    // The row marked quick covers what a direct reader could easily treat differently: unknown
    // keys with nested values, null children, a fractional level, a mention to be normalised and
    // string escapes. The literal is raw, so the escapes reach the JSON reader unresolved.
    const Case cases[] = {
        {"every block and attribute", kEveryBlock, false},
        {"plain blocks with foreign keys",
         R"({"v":2,"document":{"type":"page","children":[{"type":"heading","children":null,"data":{"level":1.5,"delta":[{"insert":"T"}],"x":[1,{"y":null}]},"z":{"deep":[true]}},)"
         R"({"type":"paragraph","data":{"delta":[{"insert":"@Ann","attributes":{"mention":{"id":"1"}}},{"insert":"a\"b\\c\n\u0001"}]}}],"data":{"pageWidth":"wide"}}})",
         true},
        {"an embed in a delta", R"({"document":{"type":"page","children":[{"type":"p","data":{"delta":[{"insert":{"x":1}}]}}]}})", false},
        {"a repeated key", R"({"document":{"type":"page","children":[{"type":"a","type":"b"}]}})", false},
        {"no page", R"({"document":7})", false},
        {"a block without a type", R"({"document":{"type":"page","children":[{"data":{}}]}})", false},
        {"not JSON", R"({"document":{"type":"page")", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString stored = QString::fromUtf8(c.stored);
        const std::optional<Document> quick = editor::document::readStoredBlockDocument(c.stored);
        editor::document::ParsedContent parsed = parseStructuredContent(stored);
        // Both ways get the same fallback text, so a row that cannot be read must end in the same
        // document too.
        parsed.text = QStringLiteral("fallback");
        const std::string ordinary = storedOf(loadDocument(std::move(parsed)));
        EXPECT_EQ(storedOf(editor::document::loadStoredContent(stored, QStringLiteral("fallback"))), ordinary);
        // The name is compared by content and not by pointer. This fixture has to survive reading
        // and writing unchanged; dumping the parsed fixture first takes its whitespace out of the
        // comparison.
        if (c.name == std::string("every block and attribute"))
            EXPECT_EQ(ordinary, toolkit::json::dump(parseJson(c.stored)));
        if (c.quick) {
            // The optional must hold a document before it is dereferenced; a failure here ends the
            // whole test, later rows included.
            ASSERT_TRUE(quick);
            EXPECT_EQ(storedOf(*quick), ordinary);
        }
    }
}

} // namespace
} // namespace note_document_test
