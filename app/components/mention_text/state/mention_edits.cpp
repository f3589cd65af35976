/*
 * Finds the stretch of text that an edit replaced, then shifts or drops the mention spans to
 * match. editRangeOf() tries a candidate built from the selections, and compares the texts from
 * both ends if fits() rejects it.
 */
#include "app/components/mention_text/state/mention_edits.h"

#include <algorithm>

namespace mention_text {
namespace {

// The bounds are checked first, so the slices are taken only at valid positions. The text before
// and after the range must be the same in both versions.
bool fits(QStringView oldText, QStringView newText, const EditRange &edit)
{
    return edit.start >= 0 && edit.start <= edit.oldEnd && edit.oldEnd <= oldText.size()
           && edit.start <= edit.newEnd && edit.newEnd <= newText.size()
           && oldText.left(edit.start) == newText.left(edit.start)
           && oldText.mid(edit.oldEnd) == newText.mid(edit.newEnd);
}

} // namespace

EditRange editRangeOf(QStringView oldText, QStringView newText, TextSelection oldSelection, TextSelection newSelection)
{
    const int oldLength = int(oldText.size());
    const int newLength = int(newText.size());
    if (oldSelection.isValid() && oldSelection.start != oldSelection.end) {
        const int a = std::min(oldSelection.start, oldSelection.end);
        const int b = std::max(oldSelection.start, oldSelection.end);
        // Replacing 1 to 4 of "abcdef" with "X" gives 4 - 6 + 3 = 1 inserted character and the
        // range {1, 4, 2}. A negative result means more was removed than the selection held.
        const int inserted = newLength - oldLength + (b - a);
        if (inserted >= 0) {
            const EditRange candidate{a, b, a + inserted};
            if (fits(oldText, newText, candidate))
                return candidate;
        }
    } else if (oldSelection.isValid()) {
        const int a = oldSelection.start;
        if (newLength < oldLength) {
            const int o = newSelection.isValid() ? std::min(newSelection.start, newSelection.end)
                                                 : a + newLength - oldLength;
            if (a >= o) {
                // Backspace at the end of "abc" moves the caret from 3 to 2 and gives {2, 3, 2}.
                // Deleting forwards leaves the caret in place, so this candidate is empty, does
                // not fit and the comparison below decides.
                const EditRange candidate{o, a, o};
                if (fits(oldText, newText, candidate))
                    return candidate;
            }
        } else {
            // The caret settles what the texts cannot: an "a" typed at the start of "aa" gives {0,
            // 0, 1}, where the comparison would give {2, 2, 3}.
            const EditRange candidate{a, a, a + newLength - oldLength};
            if (fits(oldText, newText, candidate))
                return candidate;
        }
    }
    int start = 0;
    while (start < oldLength && start < newLength && oldText.at(start) == newText.at(start))
        ++start;
    int oldEnd = oldLength;
    int newEnd = newLength;
    // Stopping at start keeps the suffix from overlapping the prefix: "aa" to "a" gives {1, 2, 1}.
    while (oldEnd > start && newEnd > start && oldText.at(oldEnd - 1) == newText.at(newEnd - 1)) {
        --oldEnd;
        --newEnd;
    }
    return {start, oldEnd, newEnd};
}

QList<MentionSpan> spansAfterEdit(const QList<MentionSpan> &spans, const EditRange &edit)
{
    QList<MentionSpan> kept;
    for (MentionSpan span : spans) {
        // Touching an edge is not a hit: for a span from 3 to 6, an insertion at 6 leaves it, one
        // at 3 moves it, and one at 4 drops it.
        if (span.end <= edit.start) {
            kept.append(span);
        } else if (span.start >= edit.oldEnd) {
            span.start += edit.newEnd - edit.oldEnd;
            span.end += edit.newEnd - edit.oldEnd;
            kept.append(span);
        }
    }
    return kept;
}

} // namespace mention_text
