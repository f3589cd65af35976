// Older delta lists turned into block documents: line kinds, renamed marks, embeds and their
// fallbacks.

#include "app/features/editor/state/document/delta_conversion.h"
#include "tests/app/features/editor/document/document_fixtures.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

namespace note_document_test {
namespace {

// Each row converts one list and compares the resulting page's children. A line's kind comes from
// the attributes on the insert that holds its newline: "Title" followed by a newline with header 2
// becomes a level 2 heading holding "Title".
TEST(DeltaConversion, LinesBecomeBlocks)
{
    struct Case {
        const char *name;
        const char *delta;
        const char *children; // the page's children
        // Set for the rows where an embed cannot be read, and holds the start of the message
        // expected in the log.
        const char *logged = nullptr;
    };
    // Embed values are JSON text inside JSON, hence the doubled escaping. One that parses becomes
    // a chip with gaps filled in: a mention without a name is "unknown", a priority without a
    // value is "none". One that fails to parse becomes plain text such as "@unknown", and an embed
    // of another kind becomes "[embed]". A divider closes the text before it as a paragraph, so
    // the header on the closing newline reaches just "after". An unknown list kind gives a
    // paragraph, even with blockquote set beside it.
    const Case cases[] = {
        {"an empty list", "[]", R"([{"type":"paragraph","data":{"delta":[]}}])"},
        {"a final newline ends the line, no empty paragraph after", R"([{"insert":"word\n"}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"word"}]}}])"},
        {"two newlines are two empty paragraphs", R"([{"insert":"\n\n"}])",
         R"([{"type":"paragraph","data":{"delta":[]}},{"type":"paragraph","data":{"delta":[]}}])"},
        {"a header line", R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":2}}])",
         R"([{"type":"heading","data":{"level":2,"delta":[{"insert":"Title"}]}}])"},
        {"a null header is level 1", R"([{"insert":"T"},{"insert":"\n","attributes":{"header":null}}])",
         R"([{"type":"heading","data":{"level":1,"delta":[{"insert":"T"}]}}])"},
        {"list kinds",
         R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"checked"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"unchecked"}},)"
         R"({"insert":"c"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"d"},{"insert":"\n","attributes":{"list":"ordered"}},)"
         R"({"insert":"e"},{"insert":"\n","attributes":{"list":"weird","blockquote":true}}])",
         R"([{"type":"todo_list","data":{"checked":true,"delta":[{"insert":"a"}]}},{"type":"todo_list","data":{"checked":false,"delta":[{"insert":"b"}]}},)"
         R"({"type":"bulleted_list","data":{"delta":[{"insert":"c"}]}},{"type":"numbered_list","data":{"delta":[{"insert":"d"}]}},)"
         R"({"type":"paragraph","data":{"delta":[{"insert":"e"}]}}])"},
        {"quote, code and an indented line",
         R"([{"insert":"q\n","attributes":{"blockquote":true}},{"insert":"c\n","attributes":{"code-block":"js"}},{"insert":"i\n","attributes":{"indent":1}}])",
         R"([{"type":"quote","data":{"delta":[{"insert":"q"}]}},{"type":"code","data":{"delta":[{"insert":"c"}]}},)"
         R"({"type":"paragraph","data":{"delta":[{"insert":"i"}]}}])"},
        {"renamed marks, dropped line keys and unknown keys",
         R"([{"insert":"x","attributes":{"strike":true,"link":"https://a.b","color":"#f00","background":"#0f0","direction":"rtl","size":"huge"}},{"insert":"\n"}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"x","attributes":{"strikethrough":true,"href":"https://a.b","font_color":"#f00","bg_color":"#0f0","size":"huge"}}]}}])"},
        {"a divider splits its line, whatever the line would be",
         R"([{"insert":"before"},{"insert":{"divider":true}},{"insert":"after"},{"insert":"\n","attributes":{"header":1}}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"before"}]}},{"type":"divider"},{"type":"heading","data":{"level":1,"delta":[{"insert":"after"}]}}])"},
        {"embeds",
         R"([{"insert":{"mention":"{\"type\":\"task\",\"id\":\"t1\"}"}},{"insert":{"tag":"{\"id\":\"g\",\"name\":\"home\",\"color\":\"#fff\"}"}},)"
         R"({"insert":{"priority":"{}"}},{"insert":{"video":"x"}},{"insert":"\n"}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"\ufffc","attributes":{"mention":{"type":"task","id":"t1","name":"unknown","triggerType":"at"}}},)"
         R"({"insert":"\ufffc","attributes":{"tag":{"id":"g","name":"home","color":"#fff"}}},)"
         R"({"insert":"\ufffc","attributes":{"priority":{"priority":"none"}}},{"insert":"[embed]"}]}}])"},
        {"an embed that is an object, not JSON text", R"([{"insert":{"mention":{"id":"1"}}}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"@unknown"}]}}])", "mention embed parse failed: "},
        {"a tag embed that is not JSON", R"([{"insert":{"tag":"{oops"}}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"#unknown"}]}}])", "tag embed parse failed: "},
        {"a priority that is not text", R"([{"insert":{"priority":"{\"priority\":3}"}}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"!unknown"}]}}])", "priority embed parse failed: "},
        {"text at the end without a newline", R"([{"insert":"a\nb"}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"a"}]}},{"type":"paragraph","data":{"delta":[{"insert":"b"}]}}])"},
        {"entries that are not objects are passed over", R"([7,{"insert":"a"},null])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"a"}]}}])"},
    };
    for (const Case &c : cases) {
        // Names the row in any failure below, since all rows share the same assertions.
        SCOPED_TRACE(c.name);
        // The capture has to exist before the conversion runs to hold its messages, and a new one
        // for each row keeps an earlier row's message from satisfying a later check.
        toolkit::log::Capture log;
        const toolkit::json::Json document = editor::document::deltaToBlockDocument(parseJson(c.delta));
        EXPECT_EQ(document["document"]["type"], "page");
        // A copy, so that erasing empty data below leaves the converted document as it was.
        toolkit::json::Json children = document["document"]["children"];
        // Dividers are made with empty data, which a stored document leaves out.
        for (auto &child : children)
            if (child.contains("data") && child["data"].empty())
                child.erase("data");
        EXPECT_EQ(toolkit::json::dump(children), toolkit::json::dump(parseJson(c.children)));
        // Rows without an expected message say nothing about the log. On failure the captured
        // lines are printed.
        if (c.logged)
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.logged))) << log.lines().join('\n').toStdString();
    }
}

TEST(DeltaConversion, MalformedLineAttributesStopTheConversion)
{
    // A value of the wrong JSON type is refused: a header as text, a list kind as a number,
    // attributes that are not an object. That differs from the rows above, where a null header
    // means level 1 and an unknown list name falls back to a paragraph.
    for (const char *delta : {R"([{"insert":"x\n","attributes":{"header":"2"}}])", R"([{"insert":"x\n","attributes":{"list":1}}])",
                              R"([{"insert":"x\n","attributes":"bold"}])"}) {
        SCOPED_TRACE(delta);
        // The cast drops the result, since the exception is all that matters here.
        EXPECT_THROW((void)editor::document::deltaToBlockDocument(parseJson(delta)), std::invalid_argument);
    }
}

} // namespace
} // namespace note_document_test
