/*
 * Lays out one line of text with the query's matches in bold and shortens it to a width. Both
 * shownText and draw go through fit, so the reported text is the text painted. Measuring uses the
 * same font and bold ranges as painting, because bold letters are usually wider and a plain
 * measure could let the line overflow.
 */
#include "app/components/quick_find/ui/highlighted_match_text.h"

#include "app/components/quick_find/state/match_spans.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace quick_find {
namespace {

constexpr QChar kEllipsis(0x2026);

struct Laid {
    QString text;
    QList<QTextLayout::FormatRange> formats;
};

QFont plainFont(const HighlightedMatchText &t)
{
    QFont font = t.style.font();
    font.setStrikeOut(t.struck);
    return font;
}

QList<QTextLayout::FormatRange> boldRanges(const HighlightedMatchText &t, const QString &text)
{
    QList<QTextLayout::FormatRange> out;
    if (t.query.isEmpty())
        return out;
    QTextCharFormat bold;
    bold.setFontWeight(700);
    // Spans carry no position, but together they cover the whole text, so the running sum of their
    // lengths is the start of the next one.
    qsizetype at = 0;
    for (const TextSpan &span : buildHighlightedSpans(text, findMatchRanges(text, t.query))) {
        if (span.matched)
            out.append({int(at), int(span.text.size()), bold});
        at += span.text.size();
    }
    return out;
}

qreal naturalWidth(const QString &text, const QFont &font, const QList<QTextLayout::FormatRange> &formats)
{
    QTextLayout layout(text, font);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough that the text is not wrapped and its full width can be measured.
    line.setLineWidth(1e7);
    layout.endLayout();
    return line.naturalTextWidth();
}

// Cut from the end until the text and the ellipsis fit; matches keep their weight.
Laid fit(const HighlightedMatchText &t, qreal width)
{
    const QFont font = plainFont(t);
    if (naturalWidth(t.text, font, boldRanges(t, t.text)) <= width)
        return {t.text, boldRanges(t, t.text)};
    QTextLayout layout(t.text, font);
    layout.setFormats(boldRanges(t, t.text));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e7);
    layout.endLayout();
    const qreal room = width - QFontMetricsF(font).horizontalAdvance(kEllipsis);
    // With no room beside the ellipsis the cut is 0 and the ellipsis stands alone.
    int cut = room > 0 ? line.xToCursor(room, QTextLine::CursorBetweenCharacters) : 0;
    // xToCursor picks the nearest gap between characters, which can lie just past the room, so the
    // cut steps back until it fits.
    while (cut > 0 && line.cursorToX(cut) > room)
        --cut;
    QString kept = t.text.left(cut);
    // Trailing spaces go, so that the ellipsis follows the last word directly.
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    cut = int(kept.size());
    const QString shown = kept + kEllipsis;
    // The bold ranges of the full text, clipped to what is shown (matches only in the kept part).
    QList<QTextLayout::FormatRange> formats;
    // Searching the shortened text again would lose a match that the cut splits. With a match at
    // 8–14 and a cut at 10, the length drops from 6 to 2 and those two letters stay bold.
    for (QTextLayout::FormatRange range : boldRanges(t, t.text)) {
        if (range.start >= cut)
            continue;
        range.length = std::min(range.length, cut - range.start);
        formats.append(range);
    }
    return {shown, formats};
}

} // namespace

QString HighlightedMatchText::shownText(qreal width) const
{
    return fit(*this, width).text;
}

void HighlightedMatchText::draw(QPainter &painter, const QRectF &box) const
{
    const Laid laid = fit(*this, box.width());
    QTextLayout layout(laid.text, plainFont(*this));
    layout.setFormats(laid.formats);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(box.width());
    layout.endLayout();
    painter.save();
    if (style.color.isValid())
        painter.setPen(style.color);
    // Half of the spare height goes above the line: a 16-high line in a 20-high box starts 2 below
    // its top.
    layout.draw(&painter, QPointF(box.left(), box.top() + (box.height() - line.height()) / 2));
    painter.restore();
}

} // namespace quick_find
