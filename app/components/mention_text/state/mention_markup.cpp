/*
 * Turns plain text and its mention spans into markup that carries each mention's title, type and
 * id. Spans whose label is still in place claim it first, moved ones then look for another
 * occurrence, and the replacing comes last. A span that finds no place adds no markup.
 */
#include "app/components/mention_text/state/mention_markup.h"

#include <algorithm>

namespace mention_text {

QString mentionMarkup(const QString &id, const QString &title, const QString &type,
                      MentionTriggerType form)
{
    // With title Ann, type user and id 7 the forms are [@Ann](user:7), [#Ann](user:7) and
    // [[[Ann]]](user:7).
    const QString target = QStringLiteral("](") + type + QLatin1Char(':') + id + QLatin1Char(')');
    switch (form) {
    case MentionTriggerType::wikiLink: return QStringLiteral("[[[") + title + QStringLiteral("]]") + target;
    case MentionTriggerType::hash: return QStringLiteral("[#") + title + target;
    case MentionTriggerType::at: break;
    }
    return QStringLiteral("[@") + title + target;
}

QString applyMentionMarkup(const QString &text, QList<MentionSpan> spans)
{
    // The places below keep pointers into this list, so it must not be changed after the sort.
    std::stable_sort(spans.begin(), spans.end(),
                     [](const MentionSpan &a, const MentionSpan &b) { return a.start > b.start; });
    // Where each span's label stands in the text, chosen before anything is replaced so that no
    // two spans take the same occurrence and none lands inside another's markup.
    struct Place {
        qsizetype at;
        qsizetype length;
        const MentionSpan *span;
    };
    QList<Place> places;
    // Ranges exclude their end: a label starting at 5 does not collide with one that covers 2 to
    // 5.
    const auto free = [&](qsizetype at, qsizetype length) {
        for (const Place &p : places)
            if (at < p.at + p.length && p.at < at + length)
                return false;
        return true;
    };
    QList<const MentionSpan *> unplaced;
    for (const MentionSpan &span : spans) {
        // Matching spans go first so that a moved one cannot take their label. A duplicate span
        // finds its place taken and joins the search.
        if (span.matchesText(text) && free(span.start, span.end - span.start))
            places.append({span.start, span.end - span.start, &span});
        else
            unplaced.append(&span);
    }
    // A span whose text moved: the free occurrence of its label nearest its old place.
    for (const MentionSpan *span : unplaced) {
        const QString label = span->displayText();
        qsizetype best = -1;
        for (qsizetype at = text.indexOf(label); at >= 0; at = text.indexOf(label, at + 1)) {
            if (!free(at, label.size()))
                continue;
            // For an old place of 10 and free occurrences at 4 and 13, the distances are 6 and 3,
            // so 13 wins. On a tie the earlier one stays.
            if (best < 0 || std::abs(at - span->start) < std::abs(best - span->start))
                best = at;
        }
        if (best >= 0)
            places.append({best, label.size(), span});
    }
    // Replacing from the back keeps the remaining positions valid: markup put in at 10 does not
    // move a label at 2.
    std::sort(places.begin(), places.end(), [](const Place &a, const Place &b) { return a.at > b.at; });
    QString out = text;
    for (const Place &p : places)
        out.replace(p.at, p.length,
                    mentionMarkup(p.span->entityId, p.span->title, p.span->entityType, p.span->form));
    return out;
}

} // namespace mention_text
