/*
 * Turns a field's text, its mentions and its highlight ranges into format runs that cover the text
 * without a gap or an overlap. paintMentionText replaces lone surrogates one for one, so the
 * callers' offsets still fit, keeps the spans that matchesText accepts and notes each range with
 * an index into Formats. It then cuts the text at the range edges and gives each piece the format
 * of the first range covering it, so the order in which ranges are added is their priority.
 */
#include "app/components/mention_text/state/mention_painting.h"

#include "app/components/entities/state/entity_kinds.h"

#include <QFont>
#include <QVarLengthArray>

#include <algorithm>

namespace mention_text {

namespace {

constexpr double kMentionTint = 0.12;
constexpr int kRunWeight = QFont::Medium; // 500

struct StyleRange {
    qsizetype start;
    qsizetype end;
    int format; // index into the formats made for this painting
};

// Formats are made once per kind and per colour, then shared by every run that uses them.
class Formats {
public:
    explicit Formats(const QTextCharFormat &base) : m_base(base) {}

    int mention(const QString &kind, const QColor &textColor)
    {
        for (const auto &[key, index] : m_byKind)
            if (key == kind)
                return index;
        QTextCharFormat format = m_base;
        // The kind's own alpha is scaled, not replaced: an opaque colour ends at 0.12, a half
        // transparent one at 0.06.
        QColor tint = entities::entityKindColor(kind);
        tint.setAlphaF(float(tint.alphaF() * kMentionTint));
        format.setBackground(tint);
        format.setFontWeight(kRunWeight);
        format.setForeground(textColor);
        return remember(m_byKind, kind, std::move(format));
    }

    int highlight(const QColor &color)
    {
        // The 64-bit form keeps 16 bits a channel, so two colours that differ by less than an
        // 8-bit step still get formats of their own.
        const QString key = QString::number(color.rgba64());
        for (const auto &[known, index] : m_byColor)
            if (known == key)
                return index;
        QTextCharFormat format = m_base;
        format.setFontWeight(kRunWeight);
        format.setForeground(color);
        return remember(m_byColor, key, std::move(format));
    }

    [[nodiscard]] const QTextCharFormat &at(int index) const
    {
        // A negative index stands for text that no range covers.
        return index < 0 ? m_base : m_formats[index];
    }

private:
    // Hands out an index, not a reference, because m_formats may move its elements when it grows.
    int remember(QList<std::pair<QString, int>> &table, const QString &key, QTextCharFormat format)
    {
        m_formats.push_back(std::move(format));
        const int index = int(m_formats.size()) - 1;
        table.push_back({key, index});
        return index;
    }

    QTextCharFormat m_base;
    QList<QTextCharFormat> m_formats;
    QList<std::pair<QString, int>> m_byKind;
    QList<std::pair<QString, int>> m_byColor;
};

} // namespace

QString MentionSpan::displayText() const
{
    switch (form) {
    case MentionTriggerType::wikiLink:
        return QStringLiteral("[[") + title + QStringLiteral("]]");
    case MentionTriggerType::hash:
        return QLatin1Char('#') + title;
    case MentionTriggerType::at:
        break;
    }
    return QLatin1Char('@') + title;
}

bool MentionSpan::matchesText(const QString &text) const
{
    // These checks must come before sliced(), which needs offsets inside the text. An empty or
    // reversed span is refused here too.
    if (start < 0 || start >= end || end > text.size())
        return false;
    return QStringView(text).sliced(start, end - start) == displayText();
}

QString stripUnpairedSurrogates(const QString &text)
{
    const qsizetype n = text.size();
    QString out;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        bool unpaired = false;
        if (c.isHighSurrogate()) {
            if (i + 1 < n && text[i + 1].isLowSurrogate()) {
                // Stepping over the low half matters: the next round would otherwise take it for a
                // lone one and replace it.
                ++i; // a pair: both stay
                continue;
            }
            unpaired = true;
        } else if (c.isLowSurrogate()) {
            unpaired = true;
        }
        if (!unpaired)
            continue;
        if (out.isNull())
            out = text; // copied only when something changes
        out[i] = QChar::ReplacementCharacter;
    }
    // A null `out` means that nothing was replaced, so the caller's string comes back without a
    // copy of its characters.
    return out.isNull() ? text : out;
}

QList<MentionSpan> validMentions(const QString &text, const QList<MentionSpan> &mentions)
{
    QList<MentionSpan> out;
    for (const MentionSpan &mention : mentions)
        if (mention.matchesText(text))
            out.push_back(mention);
    return out;
}

std::optional<MentionPainting> paintMentionText(const QString &text,
                                                const QList<MentionSpan> &mentions,
                                                const QList<HighlightRange> &highlights,
                                                const QTextCharFormat &base,
                                                const QColor &textColor)
{
    if (mentions.isEmpty() && highlights.isEmpty())
        return std::nullopt;
    MentionPainting painting;
    painting.text = stripUnpairedSurrogates(text);
    const qsizetype length = painting.text.size();

    Formats formats(base);
    QVarLengthArray<StyleRange, 32> ranges;
    // Mentions first, by start: with their higher priority and earlier place they win every
    // overlap, so the first range that covers a piece is the one to paint it with.
    QVarLengthArray<const MentionSpan *, 16> valid;
    for (const MentionSpan &mention : mentions)
        if (mention.matchesText(painting.text))
            valid.push_back(&mention);
    // Stable, so that mentions with the same start keep their list order. The pointers refer to
    // the caller's list, which outlives this call.
    std::stable_sort(valid.begin(), valid.end(),
                     [](const MentionSpan *a, const MentionSpan *b) { return a->start < b->start; });
    for (const MentionSpan *mention : valid)
        ranges.push_back({mention->start, mention->end,
                          formats.mention(mention->entityType, textColor)});
    for (const HighlightRange &highlight : highlights) {
        const qsizetype s = std::clamp<qsizetype>(highlight.start, 0, length);
        // The lower bound is s, which keeps the clamp's bounds in order for a reversed range: 5 to
        // 2 becomes 5 to 5 and is skipped. In a text of 10, 8 to 14 becomes 8 to 10.
        const qsizetype e = std::clamp<qsizetype>(highlight.end, s, length);
        if (s >= e)
            continue;
        ranges.push_back({s, e, formats.highlight(highlight.color)});
    }

    if (ranges.isEmpty()) {
        // Reached when no range survived, also for an empty text. The result is still a painting,
        // with one base run over the whole length.
        painting.runs.push_back({0, int(length), base});
        return painting;
    }

    // With length 10, a mention at 2 to 5 and a highlight at 4 to 8, the cuts are 0, 2, 4, 5, 8,
    // 10. The runs become 0 to 2 base, 2 to 5 mention, 5 to 8 highlight and 8 to 10 base.
    QVarLengthArray<qsizetype, 64> cuts;
    cuts.push_back(0);
    cuts.push_back(length);
    for (const StyleRange &range : ranges) {
        cuts.push_back(range.start);
        cuts.push_back(range.end);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    painting.runs.reserve(cuts.size() - 1);
    // Neither a format index nor the -1 of uncovered text, so the first piece opens a run and
    // back() is not called on an empty list.
    int previous = -2;
    for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
        const qsizetype a = cuts[i];
        const qsizetype b = cuts[i + 1];
        int format = -1;
        for (const StyleRange &range : ranges) {
            // Each range edge is a cut, so a range covers a piece wholly or not at all.
            if (range.start <= a && range.end >= b) {
                format = range.format;
                break;
            }
        }
        // Neighbouring pieces in one format paint as one run.
        if (format == previous) {
            painting.runs.back().length += int(b - a);
            continue;
        }
        painting.runs.push_back({int(a), int(b - a), formats.at(format)});
        previous = format;
    }
    return painting;
}

} // namespace mention_text
