#pragma once
// The stored form of mentions: the link markup a mention is written as ("[@Anna](person:7)") and
// a text with its mentions' labels replaced by their markup.

#include "app/components/mention_text/state/mention_painting.h"

namespace mention_text {

// "[@" title "](" type ":" id ")", "[[[" title "]]](" type ":" id ")" or "[#" title "](" ...
[[nodiscard]] QString mentionMarkup(const QString &id, const QString &title, const QString &type,
                                    MentionTriggerType form = MentionTriggerType::at);

// The text with each span's label replaced by its markup. A span whose label still stands at
// its own offsets is replaced there, otherwise the free occurrence nearest its old place; each
// occurrence serves one span, and a label found nowhere is skipped (the text stays as typed).
[[nodiscard]] QString applyMentionMarkup(const QString &text, QList<MentionSpan> spans);

} // namespace mention_text
