/*
 * Finds the query's matches and cuts the text at their edges, so that the runs joined together
 * give the text back. For "banana" and "an" the ranges are 1–3 and 3–5, and the runs "b", "an",
 * "an", "a".
 */
#include "app/components/quick_find/state/match_spans.h"

#include <algorithm>

namespace quick_find {

QList<MatchRange> findMatchRanges(const QString &text, const QString &query)
{
    QList<MatchRange> out;
    if (text.isEmpty() || query.isEmpty())
        return out;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(query, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        out.append({at, at + query.size()});
        from = at + query.size();
    }
    return out;
}

QList<TextSpan> buildHighlightedSpans(const QString &text, const QList<MatchRange> &ranges)
{
    QList<TextSpan> out;
    qsizetype at = 0;
    for (const MatchRange &range : ranges) {
        // Clamping to `at` keeps overlapping ranges from repeating text: after 0–3, a range 2–5
        // adds only 3–5.
        const qsizetype start = std::clamp(range.start, at, text.size());
        const qsizetype end = std::clamp(range.end, start, text.size());
        if (start > at)
            out.append({text.mid(at, start - at), false});
        if (end > start)
            out.append({text.mid(start, end - start), true});
        at = end;
    }
    if (at < text.size())
        out.append({text.mid(at), false});
    return out;
}

} // namespace quick_find
