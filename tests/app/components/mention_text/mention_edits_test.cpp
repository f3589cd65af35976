// The mentions of a field through its edits: where an edit was, read from the texts and the
// selections, and which mentions it drops, moves or leaves.
#include "app/components/mention_text/state/mention_edits.h"

#include <gtest/gtest.h>

namespace {

using mention_text::EditRange;
using mention_text::MentionSpan;
using mention_text::TextSelection;

// The texts alone can be ambiguous, so the selections decide where the edit was; comparing prefix
// and suffix is the fallback when they do not fit or are unknown.
TEST(MentionEdits, TheEditIsWhereTheSelectionSays)
{
    struct Case {
        const char *name;
        const char *before;
        const char *after;
        TextSelection oldSelection;
        TextSelection newSelection;
        // Start, end in the old text, end in the new text. {3, 7, 4} means that old characters 3
        // to 7 became new characters 3 to 4.
        EditRange edit;
    };
    // For "aa" to "aaa" a prefix comparison alone would put the new letter at the end; the caret
    // at 0 puts it first. "hello" to "help" shares the prefix "hel" and no suffix, which gives {3,
    // 5, 4}.
    const Case cases[] = {
        {"a letter typed at the caret", "ab @Ada", "ab x@Ada", {3, 3}, {4, 4}, {3, 3, 4}},
        {"the same letter as the next one goes before it", "aa", "aaa", {0, 0}, {1, 1}, {0, 0, 1}},
        {"a backspace", "ab @Ada", "a @Ada", {2, 2}, {1, 1}, {1, 2, 1}},
        {"a forward delete keeps the caret", "ab @Ada", "a @Ada", {1, 1}, {1, 1}, {1, 2, 1}},
        {"a range typed over", "ab @Ada cd", "ab X cd", {3, 7}, {4, 4}, {3, 7, 4}},
        {"a range selected backwards", "ab @Ada cd", "ab X cd", {7, 3}, {4, 4}, {3, 7, 4}},
        {"a selection that does not fit: prefix and suffix", "hello", "help", {0, 0}, {0, 0}, {3, 5, 4}},
        {"no selection known", "one two", "one 2 two", {}, {}, {4, 4, 6}},
        {"nothing changed", "same", "same", {2, 2}, {2, 2}, {2, 2, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mention_text::editRangeOf(QString::fromLatin1(c.before), QString::fromLatin1(c.after), c.oldSelection,
                                            c.newSelection),
                  c.edit);
    }
}

// Ends are exclusive, so an edit that only meets a mention's border, at its start or its end,
// leaves it whole.
TEST(MentionEdits, AMentionTheEditTouchesIsDroppedOnesBehindItMove)
{
    // "ab @Adam" with the mention on 3…8 (as a six-character text becomes after a pick).
    const MentionSpan ada{QStringLiteral("t1"), QStringLiteral("task"), QStringLiteral("Adam"), 3, 8};
    const MentionSpan later{QStringLiteral("t2"), QStringLiteral("task"), QStringLiteral("Bo"), 10, 13};
    struct Case {
        const char *name;
        EditRange edit;
        QList<MentionSpan> kept;
    };
    // Takes the span by value, so the two originals stay as they are for the next case.
    const auto moved = [](MentionSpan span, int by) {
        span.start += by;
        span.end += by;
        return span;
    };
    // Later mentions shift by the new end minus the old end. Typing over 2 to 9 with one character
    // gives 3 − 9 = −6, so the mention on 10 to 13 moves to 4 to 7.
    const Case cases[] = {
        {"typed inside", {5, 5, 6}, {moved(later, 1)}},
        {"typed before", {2, 2, 3}, {moved(ada, 1), moved(later, 1)}},
        {"typed right after its end", {8, 8, 9}, {ada, moved(later, 1)}},
        {"its first character deleted", {3, 4, 3}, {moved(later, -1)}},
        {"a range over it typed over", {2, 9, 3}, {moved(later, -6)}},
        {"a range ending where it starts", {0, 3, 0}, {moved(ada, -3), moved(later, -3)}},
        {"nothing changed", {8, 8, 8}, {ada, later}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mention_text::spansAfterEdit({ada, later}, c.edit), c.kept);
    }
}

} // namespace
