// Links in note text (what opens, what the dialog saves, a link's range, the links a selection
// opens) and find and replace over the document.

#include "app/features/editor/state/clipboard/editor_links.h"
#include "app/features/editor/state/document/document.h"
#include "app/features/editor/state/note_search.h"
#include "tests/app/features/editor/clipboard/clipboard_fixtures.h"

#include <gtest/gtest.h>

namespace editor_clipboard_test {
namespace {

using namespace editor::clipboard;
using editor::NoteSearch;
using editor::document::Selection;

// Checks the link helpers, the document search and the two menu placers against small inputs with
// exact expected results. Link and search tests write their blocks as stored JSON, which the
// fixtures turn into nodes. A search keeps state between calls: the options are set first, find
// fills the matches, and stepping, selecting and replacing then work on those matches. Select and
// replace hand back transactions, so a test has to apply their operations itself before it reads
// the text. The menu tests at the end work on plain coordinates.
TEST(EditorLinks, TheDialogSavesOnlyOpenableLinks)
{
    // The normalized text is checked for refused input too: a scheme that cannot be saved comes
    // back as typed, not emptied. Whether it can be saved is asked of the normalized text, so
    // "example.com" passes only after it has gained its https scheme.
    const struct {
        QString typed;
        QString normalized;
        bool saved;
    } cases[] = {
        {"example.com", "https://example.com", true},
        {"//example.com/a", "https://example.com/a", true},
        {"mailto:a@b.c", "mailto:a@b.c", true},
        {"tel:+4912345", "tel:+4912345", true},
        {"ftp://files.x", "ftp://files.x", false},
        {"javascript:alert(1)", "javascript:alert(1)", false},
        {"https://", "https://", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(normalizeLinkInput(c.typed), c.normalized) << c.typed.toStdString();
        EXPECT_EQ(isSavableLink(normalizeLinkInput(c.typed)), c.saved) << c.typed.toStdString();
    }
    // Spaces round the address and the case of its scheme make no difference here.
    EXPECT_TRUE(parseOpenableUrl("  HTTPS://x.y  "));
    EXPECT_FALSE(parseOpenableUrl("file:///etc/passwd"));
}

TEST(EditorLinks, ALinkIsItsNeighbouringRunsWithTheSameTarget)
{
    // The runs read "see my siteother end": "my " covers offsets 4 to 6, "site" 7 to 10 and
    // "other" 11 to 15. The first two share a target though only one is bold, so they form one
    // link of length 3 + 4 = 7; "other" touches them but has another target and stays apart.
    const auto blocks = blocksOf(R"([{"type":"paragraph","data":{"delta":[
      {"insert":"see "},{"insert":"my ","attributes":{"href":"https://a"}},{"insert":"site","attributes":{"href":"https://a","bold":true}},
      {"insert":"other","attributes":{"href":"https://b"}},{"insert":" end"}]}}])");
    const auto &block = *blocks.front();
    EXPECT_EQ(linkRangeAt(block, 4), (LinkRange{4, 7}));
    // Offset 7 is where the second run of the link starts, and the range still reaches back to 4.
    EXPECT_EQ(linkRangeAt(block, 7), (LinkRange{4, 7}));
    EXPECT_EQ(linkRangeAt(block, 11), (LinkRange{11, 5}));
    EXPECT_EQ(linkRangeAt(block, 5), (LinkRange{0, 0})) << "no run starts there";
    // Unlike the range lookup, this one accepts an offset inside a run: 8 is the "i" of "site".
    EXPECT_EQ(linkAt(block, 8), "https://a");
    EXPECT_EQ(linkAt(block, 1), "");
}

TEST(EditorLinks, TheLinksASelectionOpens)
{
    // The blocks read "abc" and "de". Only "b" is plain, and "a" and "d" share a target, which the
    // last check needs to show that duplicates are dropped.
    const auto page = pageOf(R"([
      {"type":"paragraph","data":{"delta":[{"insert":"a","attributes":{"href":"https://1"}},{"insert":"b"},{"insert":"c","attributes":{"href":"https://2"}}]}},
      {"type":"paragraph","data":{"delta":[{"insert":"d","attributes":{"href":"https://1"}},{"insert":"e","attributes":{"href":"https://3"}}]}}])");
    EXPECT_EQ(inlineLinkOfSelection(*page, {{{0}, 0}, {{0}, 1}}), "https://1");
    EXPECT_EQ(inlineLinkOfSelection(*page, {{{0}, 0}, {{0}, 2}}), std::nullopt) << "plain text selected too";
    EXPECT_EQ(inlineLinkOfSelection(*page, Selection::caret({{0}, 0})), std::nullopt);
    EXPECT_EQ(inlineLinkOfSelection(*page, {{{0}, 2}, {{1}, 1}}), std::nullopt) << "two blocks";
    // The selection covers "bc" and "d", yet the targets of "a" and "e" are listed too: each
    // touched block counts whole. The target shared by "a" and "d" appears once, at its first
    // place in document order.
    EXPECT_EQ(linksOfSelection(*page, {{{0}, 1}, {{1}, 1}}), (QStringList{"https://1", "https://2", "https://3"}));
}

// Three search tests share this note, and their counts and paths depend on its exact words and
// nesting. The list item's own text comes before its child's in document order, although the JSON
// writes the children first.
const char *kNote = R"([
  {"type":"paragraph","data":{"delta":[{"insert":"John Smith and Jane Doe"}]}},
  {"type":"bulleted_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"nested Ada Lovelace"}]}}],"data":{"delta":[{"insert":"ada "}]}},
  {"type":"paragraph","data":{"delta":[{"insert":"a.c abc"}]}}])";

TEST(NoteSearch, FindsInDocumentOrderAtEveryDepth)
{
    editor::document::Document doc(pageOf(kNote));
    NoteSearch search;
    search.find(doc.page(), "ada");
    ASSERT_EQ(search.matches().size(), 2u);
    EXPECT_EQ(search.matches()[0].path, (editor::document::Path{1}));
    EXPECT_EQ(search.matches()[1].path, (editor::document::Path{1, 0}));
    EXPECT_EQ(search.label(), "1 of 2");
    // The search is run again after the option changes; with case respected, "Ada Lovelace" drops
    // out and only the list item's "ada" is left.
    search.setMatchCase(true);
    search.find(doc.page(), "ada");
    EXPECT_EQ(search.label(), "1 of 1");
    // The table below counts without regard to case, for instance "and", "ada", "Ada" and "abc"
    // for the word pattern, so the option has to be off again.
    search.setMatchCase(false);

    const struct {
        const char *name;
        bool pattern;
        QString query;
        int count;
    } cases[] = {
        {"a dot is literal without the pattern option", false, "a.c", 1},
        {"a dot is any character with it", true, "a.c", 2},
        {"an unfinished group finds nothing", true, "(", 0},
        // Each block is matched alone: anchors hold at its own start and end, never across blocks.
        {"a start anchor holds at each block's start", true, "^ada", 1},
        {"an end anchor at each block's end", true, "Doe$", 1},
        {"nothing matches over a block's end", true, "Doe\\W+ada", 0},
        {"word boundaries and classes", true, "\\ba\\w+", 4},
        {"alternation inside a group", true, "J(ohn|ane)", 2},
        {"a dot in a class is literal", true, "[.]", 1},
        {"a count no text has", true, "a{2}", 0},
        {"pattern characters are literal without the option", false, "^ada", 0},
    };
    for (const auto &c : cases) {
        search.setPatternOption(c.pattern);
        const auto status = search.find(doc.page(), c.query);
        EXPECT_EQ(int(search.matches().size()), c.count) << c.name;
        if (c.count == 0)
            EXPECT_EQ(search.label(), "No results") << c.name;
        // No results and a bad pattern are different answers: only the unfinished group is
        // invalid, while the other rows with a count of 0 were searched and simply found nothing.
        EXPECT_EQ(status, QString(c.query) == u"(" ? NoteSearch::Status::invalid : NoteSearch::Status::searched)
            << c.name;
    }
    // Match case applies to a pattern too.
    search.setPatternOption(true);
    search.setMatchCase(true);
    // Only "John" starts a block with a capital. If case were ignored, all four blocks would
    // match.
    search.find(doc.page(), "^[A-Z]");
    ASSERT_EQ(search.matches().size(), 1u);
    EXPECT_EQ(search.matches()[0].path, (editor::document::Path{0}));
}

TEST(NoteSearch, TheBoundStopsACatastrophicPattern)
{
    // The closing "b" keeps every split of the run from reaching the end anchor, so a backtracking
    // matcher would try exponentially many splits. The pattern itself is well formed, hence a
    // searched status and not an invalid one.
    editor::document::Document doc(pageOf(R"([{"type":"paragraph","data":{"delta":[{"insert":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab"}]}}])"));
    NoteSearch search;
    search.setPatternOption(true);
    EXPECT_EQ(search.find(doc.page(), "(a+)+$"), NoteSearch::Status::searched);
    EXPECT_EQ(search.label(), "No results");
}

TEST(NoteSearch, WrapsAndSelectsWithTheSearchReason)
{
    editor::document::Document doc(pageOf(kNote));
    NoteSearch search;
    search.find(doc.page(), "a");
    const int count = int(search.matches().size());
    // The search starts on the first match, so one step back wraps to the last and one step
    // forward returns to index 0.
    search.goTo(false);
    EXPECT_EQ(search.currentIndex(), count - 1);
    search.goTo(true);
    EXPECT_EQ(search.currentIndex(), 0);
    const auto t = search.selectCurrent();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->reason, NoteSearch::kReason);
    EXPECT_EQ(t->markers, NoteSearch::kMarkers);
    // Stepping through matches must not become something the user has to undo.
    EXPECT_FALSE(t->inHistory);
}

QString textAt(const editor::document::Document &doc, const editor::document::Path &path)
{
    // The path must lead to a block with text; neither the node nor its delta is checked before
    // use.
    return doc.nodeAt(path)->delta->plainText();
}

TEST(NoteSearch, ReplacesWithGroupsAndAllLastFirst)
{
    editor::document::Document doc(pageOf(kNote));
    NoteSearch search;
    search.setPatternOption(true);
    search.find(doc.page(), "(\\w+) (\\w+)");
    // The current match is "John Smith": \2 and \1 swap the words and \0 puts the whole match in
    // the brackets. The later match "and Jane" stays as it was.
    auto one = search.replaceCurrent("\\2 \\1 (\\0)");
    ASSERT_TRUE(one);
    doc.apply(one->operations);
    EXPECT_EQ(textAt(doc, {0}), "Smith John (John Smith) and Jane Doe");

    search.setPatternOption(false);
    search.find(doc.page(), "a");
    editor::document::Document three(pageOf(R"([{"type":"paragraph","data":{"delta":[{"insert":"a-a-a"}]}}])"));
    // Searching another page replaces the earlier matches, so exactly three transactions follow.
    search.find(three.page(), "a");
    auto all = search.replaceAll("xyz");
    ASSERT_EQ(all.size(), 3u);
    // The matches sit at 0, 2 and 4. Going from the last to the first keeps the remaining offsets
    // right although each replacement is two characters longer than its match.
    for (auto &t : all)
        three.apply(t.operations);
    EXPECT_EQ(textAt(three, {0}), "xyz-xyz-xyz");

    // An empty replacement deletes the match.
    search.find(three.page(), "-");
    auto deletions = search.replaceAll(QString());
    for (auto &t : deletions)
        three.apply(t.operations);
    EXPECT_EQ(textAt(three, {0}), "xyzxyzxyz");
}

} // namespace
} // namespace editor_clipboard_test

#include "app/features/editor/state/clipboard/menu_placement.h"

namespace editor_clipboard_test {
namespace {

TEST(EditorMenus, TheLinkMenuOpensBelowOrAboveTheTap)
{
    const QSizeF overlay(800, 600);
    // The menu opens 24 px below the tap while at least 68 px are left under it: 600 - 532 = 68
    // still fits. At 533 it goes 48 px above instead, to 485. Sideways it is held between 8 and
    // 432.
    const struct {
        const char *name;
        QPointF tap;
        QPointF at;
    } cases[] = {
        {"room below", {100, 300}, {100, 324}},
        {"exactly 68 px below", {100, 532}, {100, 556}},
        {"67 px below opens above", {100, 533}, {100, 485}},
        {"near the left edge", {2, 100}, {8, 124}},
        {"near the right edge", {790, 100}, {432, 124}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(linkMenuPosition(c.tap, overlay), c.at) << c.name;
}

TEST(EditorMenus, TheContextMenuStaysInsideTheWindow)
{
    const QSizeF window(1000, 700);
    // Three items, no gap: 34 * 3 + 8 = 110 px high.
    const struct {
        const char *name;
        QPointF pointer;
        QPointF at;
    } cases[] = {
        {"in the middle", {400, 300}, {400, 300}},
        {"at the right edge", {995, 300}, {812, 300}},
        {"at the bottom edge", {400, 690}, {400, 582}},
        {"at the top left", {1, 2}, {8, 8}},
        {"in the bottom right corner", {1000, 700}, {812, 582}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(contextMenuPosition(c.pointer, window, 3, 0), c.at) << c.name;
    // Here the bottom limit falls below zero, so the 8 px margin at the top left has to win over
    // it and the menu runs past the far edges.
    EXPECT_EQ(contextMenuPosition({5, 5}, QSizeF(100, 50), 3, 1), QPointF(8, 8)) << "a window smaller than the menu";
}

TEST(EditorMenus, EntriesFollowTheSelectionAndEditability)
{
    // The first argument allows changes and the second says that something is selected: Paste
    // needs the first, Copy the second, and Cut both.
    EXPECT_EQ(contextMenuEntries(true, true), (QStringList{"Cut", "Copy", "Paste"}));
    EXPECT_EQ(contextMenuEntries(true, false), (QStringList{"Paste"}));
    EXPECT_EQ(contextMenuEntries(false, true), (QStringList{"Copy"}));
    EXPECT_TRUE(contextMenuEntries(false, false).isEmpty());
}

} // namespace
} // namespace editor_clipboard_test
