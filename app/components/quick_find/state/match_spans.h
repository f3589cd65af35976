#pragma once
// Where a typed query occurs in a text, and the text cut into runs drawn bold where it matched.

#include <QList>
#include <QString>

namespace quick_find {

struct MatchRange {
    qsizetype start = 0;
    qsizetype end = 0; // exclusive

    friend bool operator==(const MatchRange &, const MatchRange &) = default;
};

struct TextSpan {
    QString text;
    bool matched = false;

    friend bool operator==(const TextSpan &, const TextSpan &) = default;
};

// Every case-insensitive occurrence, searching on from the end of each; empty when either is.
[[nodiscard]] QList<MatchRange> findMatchRanges(const QString &text, const QString &query);
// The text in order as runs, the given ranges marked as matched.
[[nodiscard]] QList<TextSpan> buildHighlightedSpans(const QString &text, const QList<MatchRange> &ranges);

} // namespace quick_find
