// Typing and marks as commands over a real editor state: text typed beside a chip never joins the
// chip's run (at its either side, at a block's start or end, with a pending style), and marks
// toggle over a range or for the next typed text.

#include "app/features/editor/state/commands/text_input.h"
#include "tests/app/features/editor/commands/command_fixtures.h"

#include <gtest/gtest.h>

namespace editor_commands_test {
namespace {

// The chip's attribute goes into more beside marks such as bold, so one run can carry both. The
// inserted bytes are the UTF-8 form of U+FFFC, which counts as a single UTF-16 unit in every
// offset below.
Json chipRun(const char *key, Json value, Json more = Json::object())
{
    more[key] = std::move(value);
    return Json{{"insert", "\xEF\xBF\xBC"}, {"attributes", std::move(more)}};
}

// Every chip is still one run of its own character, and no other run carries a chip's key.
void expectChipsWhole(const Node &block, const std::string &name)
{
    // A failed ASSERT leaves just this helper, before the optional is dereferenced; the calling
    // test carries on.
    ASSERT_TRUE(block.delta) << name;
    for (const auto &run : block.delta->runs()) {
        // A run counts as a chip by its attribute keys alone, whatever its text is. Typed text
        // that inherited a chip's key, merged into the chip's run or standing in its own, is
        // therefore caught by the text comparison.
        const bool chip = run.attributes && run.attributes->is_object()
                          && (run.attributes->contains("mention") || run.attributes->contains("tag")
                              || run.attributes->contains("priority"));
        if (chip)
            EXPECT_EQ(run.text, QString(QChar(0xFFFC))) << name << ": a chip's run took typed text";
    }
}

TEST(TypingBesideAChip, TheTypedTextStaysOutOfTheChipsRun)
{
    const Json ann = mentionRun("Ann");
    const Json tag = chipRun("tag", Json{{"name", "home"}});
    const Json high = chipRun("priority", Json{{"priority", "high"}});
    struct Case {
        std::string name;
        Json runs;
        qsizetype caret;
        QString after;
    };
    const QString chip(QChar(0xFFFC));
    // Carets count the chip as one unit: "Ask " is 4 long, so 5 is just right of the mention, and
    // "Do " plus the priority ends at 4.
    const Case cases[] = {
        {"just right of a mention", Json::array({Json{{"insert", "Ask "}}, ann, Json{{"insert", " about"}}}), 5,
         "Ask " + chip + "x about"},
        {"before a leading mention", Json::array({ann, Json{{"insert", " here"}}}), 0, "x" + chip + " here"},
        {"at the end after a mention", Json::array({Json{{"insert", "Ask "}}, ann}), 5, "Ask " + chip + "x"},
        {"after a tag", Json::array({tag}), 1, chip + "x"},
        {"after a priority", Json::array({Json{{"insert", "Do "}}, high}), 4, "Do " + chip + "x"},
    };
    for (const Case &c : cases) {
        EditorState state = stateAt(Json::array({paragraphOfRuns(c.runs)}), {0}, c.caret);
        // With nullopt there is no pending style, so the command has to take its attributes from
        // the text around the caret, which is where a chip's key could leak in.
        applyThenUndo(state, editor::commands::insertText(state, "x", std::nullopt), [&] {
            const Node &block = *state.document().nodeAt({0});
            EXPECT_EQ(block.delta->plainText(), c.after) << c.name;
            expectChipsWhole(block, c.name);
            EXPECT_EQ(*state.selection(), Selection::caret({{0}, c.caret + 1})) << c.name;
        });
    }
}

TEST(TypingBesideAChip, OtherMarksCarryOnButTheChipDoesNot)
{
    // A bold mention: "x" typed after it is bold, and a pending italic seeded there is too.
    const Json bold = chipRun("mention", Json{{"id", "p1"}, {"name", "Ann"}}, Json{{"bold", true}});
    EditorState state = stateAt(Json::array({paragraphOfRuns(Json::array({bold}))}), {0}, 1);
    applyThenUndo(state, editor::commands::insertText(state, "x", std::nullopt), [&] {
        const auto &runs = state.document().nodeAt({0})->delta->runs();
        // The ASSERT guards the index below: run 0 is the chip and run 1 is the typed "x", which
        // kept bold but lost the mention.
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(*runs[1].attributes, (Json{{"bold", true}}));
    });
    // The toggle starts from the marks at the caret, so bold is carried over, italic is added and
    // the mention is left out. This counts on the undo above having put the caret back at 1,
    // beside the chip.
    const Json pending = editor::commands::toggledPending(state, std::nullopt, "italic");
    EXPECT_EQ(pending, (Json{{"bold", true}, {"italic", true}}));
    applyThenUndo(state, editor::commands::insertText(state, "y", pending), [&] {
        expectChipsWhole(*state.document().nodeAt({0}), "pending");
        EXPECT_EQ(*state.document().nodeAt({0})->delta->runs().back().attributes, pending);
    });
}

TEST(Marks, ARangeTogglesOnUnlessAllOfItHasTheMark)
{
    const Json runs = Json::array({Json{{"insert", "ab"}, {"attributes", Json{{"bold", true}}}}, Json{{"insert", "cd"}}});
    // The range covers "bcd" in the first block and "e" in the second. As "cd" and "e" lack bold,
    // the toggle turns it on everywhere in the range.
    EditorState state = stateOf(Json::array({paragraphOfRuns(runs), storedBlock("paragraph", "ef")}),
                                Selection{{{0}, 1}, {{1}, 1}});
    applyThenUndo(state, editor::commands::toggleMarkOverRange(state, "bold"), [&] {
        // The "a" outside the range was bold already, so the whole block merges into one run.
        EXPECT_EQ(state.document().nodeAt({0})->delta->toJson(),
                  Json::array({Json{{"insert", "abcd"}, {"attributes", Json{{"bold", true}}}}}));
        // Bold ends at offset 1 of "ef", so the block splits and its first run is "e".
        EXPECT_EQ(state.document().nodeAt({1})->delta->runs().front().text, "e");
        EXPECT_TRUE(state.document().nodeAt({1})->delta->runs().front().attributes);
    });
    // After the undo "ab" is bold throughout, so the same command now takes the mark off, and the
    // plain text merges with "cd".
    state.setSelection(Selection{{{0}, 0}, {{0}, 2}});
    applyThenUndo(state, editor::commands::toggleMarkOverRange(state, "bold"), [&] {
        EXPECT_EQ(state.document().nodeAt({0})->delta->toJson(), Json::array({Json{{"insert", "abcd"}}}));
    });
    state.setSelection(Selection::caret({{0}, 1}));
    EXPECT_FALSE(editor::commands::toggleMarkOverRange(state, "bold")) << "a caret takes a pending style instead";
    EXPECT_EQ(editor::commands::toggledPending(state, std::nullopt, "bold"), Json::object())
        << "inside bold text, bold goes off for what is typed next";
}

} // namespace
} // namespace editor_commands_test
