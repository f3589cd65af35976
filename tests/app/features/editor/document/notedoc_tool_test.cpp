// varnoset-notedoc's arguments and conversions.

#include "tools/notedoc/notedoc_tool.h"

#include <gtest/gtest.h>

namespace note_document_test {
namespace {

using notedoc_tool::Conversion;

// An argument list is accepted when it names a source and a target, each flag followed by its
// value, in either order. The refused lists are an empty one, one without a target, plain as a
// source, delta as a target, a flag with its value cut off and an unknown flag.
TEST(NotedocTool, ArgumentsNameOneConversion)
{
    EXPECT_TRUE(notedoc_tool::parseArguments({"--from", "markdown", "--to", "plain"}));
    EXPECT_TRUE(notedoc_tool::parseArguments({"--to", "stored", "--from", "delta"}));
    for (const QStringList &wrong : {QStringList{}, QStringList{"--from", "stored"}, QStringList{"--from", "plain", "--to", "stored"},
                                     QStringList{"--from", "stored", "--to", "delta"}, QStringList{"--from", "stored", "--to"},
                                     QStringList{"-x", "stored", "--to", "plain"}})
        EXPECT_FALSE(notedoc_tool::parseArguments(wrong)) << wrong.join(' ').toStdString();
}

TEST(NotedocTool, ConvertsBetweenTheForms)
{
    struct Case {
        Conversion conversion;
        QByteArray input;
        QByteArray output;
    };
    // The rows also fix how newlines end up: the bullet attribute sits on the newline after "a"
    // yet marks the whole line, and plain text loses the final newline of "one\ntwo\n".
    const Case cases[] = {
        {{"markdown", "stored"}, "# Hi",
         R"({"document":{"type":"page","children":[{"type":"heading","data":{"level":1,"delta":[{"insert":"Hi"}]}}]}})"},
        {{"delta", "markdown"}, R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}}])", "* a\n"},
        {{"stored", "plain"}, R"([{"insert":"one\ntwo\n"}])", "one\ntwo"},
        {{"stored", "markdown"}, "not json", "\n"}, // the blank document: one empty paragraph
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(notedoc_tool::convert(c.conversion, c.input).toStdString(), c.output.toStdString());
    }
    // A delta source has no fallback: valid JSON that is an object instead of a list throws, while
    // unreadable stored input above still gives a blank document.
    EXPECT_THROW((void)notedoc_tool::convert({"delta", "plain"}, "{}"), std::invalid_argument);
}

} // namespace
} // namespace note_document_test
