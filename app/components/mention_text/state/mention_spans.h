#pragma once
// The other direction of the mention markup (mention_markup.h): a stored text's links as the
// spans a mention-aware field holds. Inline, so that only its callers link the core's link
// parser: the quick-add core, its tool and the fuzz target write markup but never read it.

#include "app/components/mention_text/state/mention_painting.h"
#include "app/core/services/mention_text.h"

namespace mention_text {

// The text's links (the three forms) in text order: id, kind, title, the whole link's offsets
// and its form.
[[nodiscard]] inline QList<MentionSpan> parseMentionSpans(const QString &text)
{
    QList<MentionSpan> spans;
    for (const services::MentionLink &link : services::parseMentionLinks(text)) {
        MentionTriggerType form = MentionTriggerType::at;
        if (link.form == services::MentionForm::wikiLink)
            form = MentionTriggerType::wikiLink;
        else if (link.form == services::MentionForm::hash)
            form = MentionTriggerType::hash;
        spans.append(MentionSpan{link.entityId, link.entityType, link.label, link.start, link.end, form});
    }
    return spans;
}

// A stored text as a mention-aware field shows it: each link as its label ("@Ann", "#home",
// "[[Plan]]"), and the spans at the labels' offsets in that text.
struct MentionFieldText {
    QString text;
    QList<MentionSpan> spans;
};

[[nodiscard]] inline MentionFieldText mentionFieldText(const QString &stored)
{
    MentionFieldText out;
    qsizetype from = 0;
    for (MentionSpan span : parseMentionSpans(stored)) {
        out.text += stored.mid(from, span.start - from);
        from = span.end;
        const QString label = span.displayText();
        span.start = out.text.size();
        span.end = span.start + label.size();
        out.text += label;
        out.spans.append(span);
    }
    out.text += stored.mid(from);
    return out;
}

} // namespace mention_text
