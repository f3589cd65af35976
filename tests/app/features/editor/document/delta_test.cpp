// The runs of a block's text: one form for every text, so that an edit and its inverse give back
// the same runs.

#include "app/features/editor/state/document/delta.h"

#include <gtest/gtest.h>

namespace note_document_test {
namespace {

using editor::document::Attributes;
using editor::document::Delta;
using editor::document::makeAttributes;
using toolkit::json::Json;

// The text must be valid JSON, as the parse result is dereferenced unchecked.
Json parse(const char *text)
{
    return *toolkit::json::tryParse(QByteArray(text));
}

// For lists that read as runs of text; the test of refused lists calls fromJson itself to look at
// the empty result.
Delta deltaOf(const char *json)
{
    return *Delta::fromJson(parse(json));
}

std::string dumped(const Delta &delta)
{
    return toolkit::json::dump(delta.toJson());
}

// Parsing and dumping the expected text gives it the spacing and escapes of dumped, so the two
// compare as strings.
std::string canon(const char *json)
{
    return toolkit::json::dump(parse(json));
}

TEST(DeltaRuns, ReadingMergesEqualNeighboursAndDropsEmptyRuns)
{
    struct Case {
        const char *name;
        const char *stored;
        const char *written;
    };
    // Neighbours merge when their attributes are equal, and an empty object counts as no
    // attributes, so "a" with {} joins a plain "b". A stored null counts as a value and is kept,
    // unlike a null passed to format, which takes the attribute off.
    const Case cases[] = {
        {"equal neighbours become one run", R"([{"insert":"a"},{"insert":"b"}])", R"([{"insert":"ab"}])"},
        {"equal attributes merge too", R"([{"insert":"a","attributes":{"bold":true}},{"insert":"b","attributes":{"bold":true}}])",
         R"([{"insert":"ab","attributes":{"bold":true}}])"},
        {"an empty insert goes", R"([{"insert":"a"},{"insert":""},{"insert":"b","attributes":{"italic":true}}])",
         R"([{"insert":"a"},{"insert":"b","attributes":{"italic":true}}])"},
        {"empty attributes are none", R"([{"insert":"a","attributes":{}},{"insert":"b"}])", R"([{"insert":"ab"}])"},
        {"a removed colour stays as stored", R"([{"insert":"a","attributes":{"font_color":null}}])",
         R"([{"insert":"a","attributes":{"font_color":null}}])"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dumped(deltaOf(c.stored)), canon(c.written));
    }
}

TEST(DeltaRuns, ListsThatAreNotRunsOfTextAreLeftAlone)
{
    // One unfit entry or an unexpected key such as retain refuses the whole list; nothing is read
    // in part.
    for (const char *stored : {R"([{"insert":{"image":"x"}}])", R"(["text"])", R"([{"insert":"a","retain":1}])",
                               R"([{"insert":"a","attributes":"bold"}])", R"({"insert":"a"})"}) {
        SCOPED_TRACE(stored);
        EXPECT_FALSE(Delta::fromJson(parse(stored)));
    }
}

TEST(DeltaRuns, EditsKeepOneFormAndUndoExactly)
{
    // Offsets used below: "Hello " is 0 to 6, "bold" 6 to 10, " world " 10 to 17 and the rocket 17
    // to 19.
    const Delta original = deltaOf(
        R"([{"insert":"Hello "},{"insert":"bold","attributes":{"bold":true}},{"insert":" world \ud83d\ude80"}])");
    const Attributes bold = makeAttributes(Json{{"bold", true}});

    Delta typed = original;
    // Offset 10 is the border between bold and plain, so the attributes passed in decide which run
    // the text joins.
    typed.insert(10, QStringLiteral("er"), bold);
    EXPECT_EQ(dumped(typed), canon(R"([{"insert":"Hello "},{"insert":"bolder","attributes":{"bold":true}},{"insert":" world \ud83d\ude80"}])"))
        << "typing at the end of a bold run joins it";
    typed.remove(10, 2);
    EXPECT_EQ(typed, original);

    Delta cut = original;
    // The slice is taken before the removal, because its runs and their marks are what the undo
    // puts back. Eight units from 3 are "lo ", "bold" and one space.
    const Delta removed = cut.slice(3, 8);
    cut.remove(3, 8);
    EXPECT_EQ(dumped(cut), canon(R"([{"insert":"Helworld \ud83d\ude80"}])")) << "the plain pieces around the cut merge";
    cut.insert(3, removed);
    EXPECT_EQ(cut, original);

    Delta formatted = original;
    // Holds the old marks of the range; restoreAttributes later lays them back from offset 0
    // without touching the text.
    const Delta before = formatted.slice(0, 10);
    formatted.format(0, 10, Json{{"bold", true}});
    EXPECT_EQ(dumped(formatted), canon(R"([{"insert":"Hello bold","attributes":{"bold":true}},{"insert":" world \ud83d\ude80"}])"));
    formatted.format(6, 4, Json{{"bold", nullptr}});
    EXPECT_EQ(dumped(formatted), canon(R"([{"insert":"Hello ","attributes":{"bold":true}},{"insert":"bold world \ud83d\ude80"}])"))
        << "null takes the attribute off";
    formatted.restoreAttributes(0, before);
    EXPECT_EQ(formatted, original);

    EXPECT_EQ(original.length(), 19) << "UTF-16 units: the rocket counts two";
    // The typed delta is back to 19 units, so 20 lies past its end, and removing 2 from 18 would
    // reach 20 as well.
    EXPECT_THROW(typed.insert(20, QStringLiteral("x"), {}), std::out_of_range);
    EXPECT_THROW(typed.remove(18, 2), std::out_of_range);
}

} // namespace
} // namespace note_document_test
