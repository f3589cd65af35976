#pragma once
// How the mentions of a field follow an edit of its plain text. The edit is read from the text
// and the selection before and after it, not from the document's change signal, which also
// fires for a change of formats alone: a mention the edit touches is dropped, one behind it
// moves, one before it stays.

#include "app/components/mention_text/state/mention_painting.h"

#include <QList>
#include <QStringView>

namespace mention_text {

// A selection's two ends; a caret has them equal, and -1 for none known.
struct TextSelection {
    int start = -1;
    int end = -1;
    [[nodiscard]] bool isValid() const { return start >= 0 && end >= 0; }
};

// The old text from `start` to `oldEnd` became the new text from `start` to `newEnd`.
struct EditRange {
    int start = 0;
    int oldEnd = 0;
    int newEnd = 0;
    friend bool operator==(const EditRange &, const EditRange &) = default;
};

// The selections say where the edit was; where they do not fit the texts, the common prefix
// and suffix do.
[[nodiscard]] EditRange editRangeOf(QStringView oldText, QStringView newText, TextSelection oldSelection,
                                    TextSelection newSelection);

[[nodiscard]] QList<MentionSpan> spansAfterEdit(const QList<MentionSpan> &spans, const EditRange &edit);

} // namespace mention_text
