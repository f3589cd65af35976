#pragma once
// How a text field that takes mentions paints its text: each inserted mention that still reads
// as it was inserted is a tinted, semi-bold run; each highlight range (the quick-add title's
// recognised phrases) is a semi-bold run in its own colour. The result is a list of format runs
// over the text that a field hands to its QTextLayout; none means "paint as a plain field".

#include <QColor>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <functional>
#include <optional>

namespace mention_text {

enum class MentionTriggerType { at, hash, wikiLink };

// One inserted mention: the item it names and where its display text sits in the field's text
// (UTF-16 offsets, end exclusive).
struct MentionSpan {
    QString entityId;
    QString entityType; // the kind's wire name: "person", "task", ...
    QString title;
    qsizetype start = 0;
    qsizetype end = 0;
    MentionTriggerType form = MentionTriggerType::at;

    // "[[" + title + "]]", "#" + title, or "@" + title.
    [[nodiscard]] QString displayText() const;
    // The offsets fit the text and the text there still reads as the display text.
    [[nodiscard]] bool matchesText(const QString &text) const;

    friend bool operator==(const MentionSpan &, const MentionSpan &) = default;
};

// A run painted in its own colour; the tap action is the field's, painting ignores it.
struct HighlightRange {
    qsizetype start = 0;
    qsizetype end = 0;
    QColor color;
    std::function<void()> onTap;

    // Offsets and colour: a field repaints only when these change.
    friend bool operator==(const HighlightRange &a, const HighlightRange &b)
    {
        return a.start == b.start && a.end == b.end && a.color == b.color;
    }
};

// Every unpaired UTF-16 surrogate replaced by U+FFFD, so length and offsets stay as they were.
[[nodiscard]] QString stripUnpairedSurrogates(const QString &text);

// The mentions, in list order, that still match the text.
[[nodiscard]] QList<MentionSpan> validMentions(const QString &text,
                                               const QList<MentionSpan> &mentions);

struct MentionPainting {
    QString text; // the text as painted (unpaired surrogates replaced)
    // Consecutive runs covering the whole text, each with its complete format.
    QList<QTextLayout::FormatRange> runs;
};

// None when both lists are empty: the field paints as an ordinary one (composing mark
// included). Otherwise the runs; stale mention offsets and highlights outside the text never
// fail, they are painted like the text around them. `textColor` is the theme's text colour,
// which mentions take.
[[nodiscard]] std::optional<MentionPainting>
paintMentionText(const QString &text, const QList<MentionSpan> &mentions,
                 const QList<HighlightRange> &highlights, const QTextCharFormat &base,
                 const QColor &textColor);

} // namespace mention_text
