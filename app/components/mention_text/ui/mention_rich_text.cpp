/*
 * Lays out stored text with its mention links as coloured pills, paints it, and adds hover cards
 * and taps. A MentionRichLayout splits the text into segments, finds the query's matches in the
 * display text, then places cached word shapes through placeWords or falls back to a QTextLayout.
 * Later methods branch on m_glyphs to know which way was taken. The free functions share a static
 * cache of layouts, while MentionRichText keeps one layout and builds it again after a change. The
 * static tables have no locks, so the code must stay on the GUI thread.
 */
#include "app/components/mention_text/ui/mention_rich_text.h"

#include "app/components/entities/state/entity_kinds.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/mention_text/state/mention_spans.h"
#include "app/components/overlay/state/popover_layout.h"
#include "app/components/quick_find/state/entity_kinds.h"
#include "app/components/theme/ui/app_colors.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>

#include <chrono>
#include <cmath>

namespace mention_text {

namespace {

// A pill's stand-in in the layout: a letter (so the pill neither hangs past a line's end like a
// space nor collapses like an object character), drawn transparent and widened to the pill.
constexpr QChar kPlaceholder(u'X');
constexpr QChar kEllipsis(0x2026);
constexpr qreal kPillPadding = 5;
constexpr char32_t kArrowGlyph = 0xF57A; // arrow_forward

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// Sizes are whole logical pixels, already rounded up, so boxes that differ by a fraction can share
// one ground.
struct GroundKey {
    int width = 0;
    int height = 0;
    QRgb color = 0;
    qreal ratio = 1;
    bool operator==(const GroundKey &) const = default;
};

size_t qHash(const GroundKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.width, key.height, key.color, key.ratio);
}

// A pill's rounded ground, drawn once per size, colour and pixel ratio and then only copied: a
// list frame draws dozens of them. Null for an empty box.
QPixmap pillGround(const QSizeF &box, const QColor &color, qreal dpr)
{
    // Lives as long as the program and is bounded below. Pixmaps share their data, so a layout
    // that holds a copy keeps it when the table is emptied.
    static QHash<GroundKey, QPixmap> grounds;
    const QSize size(int(std::ceil(box.width())), int(std::ceil(box.height())));
    if (size.isEmpty())
        return {};
    const GroundKey key{size.width(), size.height(), color.rgba(), dpr};
    auto it = grounds.find(key);
    if (it == grounds.end()) {
        if (grounds.size() > 4000)
            grounds.clear();
        // The pixmap is made in device pixels and then told its ratio, so the drawing below works
        // in logical ones: a 41 by 18 box at ratio 2 gets 82 by 36 pixels.
        QPixmap ground(size * dpr);
        ground.setDevicePixelRatio(dpr);
        ground.fill(Qt::transparent);
        QPainter paint(&ground);
        paint.setRenderHint(QPainter::Antialiasing);
        paint.setPen(Qt::NoPen);
        paint.setBrush(color);
        paint.drawRoundedRect(QRectF(QPointF(0, 0), box), 4, 4);
        paint.end();
        it = grounds.insert(key, ground);
    }
    return *it;
}

qreal pixelRatioOf(const QPainter &p)
{
    return p.device() ? p.device()->devicePixelRatioF() : 1.0;
}

QFont pillFont(const theme::TextStyle &style, bool matched)
{
    QFont font = style.font();
    font.setWeight(QFont::Weight(matched ? 700 : 500));
    return font;
}

// The label's runs, shaped once; the width they take.
qreal shapeLabel(MentionPillBox &pill, const theme::TextStyle &style)
{
    const QFont plain = pillFont(style, false);
    const QFont bold = pillFont(style, true);
    qreal x = 0;
    for (const quick_find::TextSpan &piece : quick_find::buildHighlightedSpans(pill.label, pill.matches)) {
        QStaticText text(piece.text);
        text.setTextFormat(Qt::PlainText);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
        // Prepared with the font that paint() sets for the run; another font there would make the
        // static text lay itself out again.
        text.prepare(QTransform(), piece.matched ? bold : plain);
        pill.runs.append({text, piece.matched, x});
        x += text.size().width();
    }
    return x;
}

// One piece of the text in order: plain text, or a link standing as its pill.
struct Segment {
    QString display;
    std::optional<MentionSpan> span;
};

// "Hi [@Anna](person:7)!" gives "Hi ", the pill "@Anna" and "!". Joined, the displays form the
// text that matches are searched in, so their order and lengths define the match offsets.
QList<Segment> segmentsOf(const QString &text)
{
    QList<Segment> out;
    qsizetype from = 0;
    for (const MentionSpan &span : parseMentionSpans(text)) {
        // Links that touch, or one at the very start, leave no empty segment between them.
        if (span.start > from)
            out.append({text.mid(from, span.start - from), std::nullopt});
        // A pill starts with "@" for all three link forms, unlike displayText(), which follows the
        // form.
        out.append({QLatin1Char('@') + stripUnpairedSurrogates(span.title), span});
        from = span.end;
    }
    if (from < text.size())
        out.append({text.mid(from), std::nullopt});
    return out;
}

// Each line takes the style's line height when that is more than the font's own, the text
// centred in it, so a painted row keeps its line pitch.
qreal layOut(QTextLayout &layout, qreal width, int maxLines, qreal pitch, int *lines = nullptr, bool *more = nullptr)
{
    layout.beginLayout();
    qreal y = 0;
    int count = 0;
    bool overflow = false;
    while (true) {
        // A line beyond maxLines is created on purpose: it is the only sign that text is left
        // over. Its far negative y marks it, and lineCount() and the pill boxes skip lines with a
        // negative y.
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        if (count == maxLines) {
            overflow = true;
            line.setLineWidth(width);
            line.setPosition(QPointF(0, -1e6)); // laid out only to learn that the text goes on
            break;
        }
        line.setLineWidth(width);
        const qreal height = std::max(line.height(), pitch);
        line.setPosition(QPointF(0, y + (height - line.height()) / 2));
        y += height;
        ++count;
    }
    layout.endLayout();
    if (lines)
        *lines = count;
    if (more)
        *more = overflow;
    return y;
}

} // namespace

// ---- word shapes ----------------------------------------------------------------------------

// Plain left-to-right text placed from shapes kept per word: each font's glyphs of the whole text
// merged, so a frame draws them in a call or two, and a text seen before is never shaped again.
struct WordGlyphLines {
    // One run per font over all lines. Glyphs and positions are gathered first and the QGlyphRun
    // is filled from them at the end of placeWords.
    struct Run {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        QGlyphRun run; // made once the glyphs are in
    };
    QList<Run> text;   // plain text, matches and the ellipsis
    QList<Run> labels; // pill labels, drawn over their ground
    QList<QLineF> strikes;
    qreal strikeWidth = 1;
    int lines = 0;
};

namespace {

// A piece of text in one font, shaped once: its glyphs from x 0 on the baseline, and the x of
// each character boundary.
struct ShapedPiece {
    QList<QGlyphRun> runs;
    QList<qreal> cursor; // one more than the text's length
    qreal width = 0;
};

QFont shapingFont(const theme::TextStyle &style, int weight)
{
    QFont font = style.font();
    // Strike-out is left out of the shapes because placeWords draws it as one line across words,
    // gaps and pills.
    font.setStrikeOut(false);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// The font itself is not compared, so fontKey must name everything that changes its glyphs.
// Callers take both from the same StyleMetrics.
std::shared_ptr<const ShapedPiece> shapedPiece(const QString &text, const QFont &font, const QString &fontKey)
{
    // Words repeat from title to title; a bound keeps the table from growing without end.
    static QHash<QString, std::shared_ptr<const ShapedPiece>> shapes;
    QString key;
    key.reserve(fontKey.size() + 1 + text.size());
    key += fontKey;
    // A separator keeps the font's key and the text apart, so that two different pairs cannot join
    // into one string.
    key += QChar(0);
    key += text;
    if (const auto it = shapes.constFind(key); it != shapes.constEnd())
        return *it;
    auto piece = std::make_shared<ShapedPiece>();
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough that the piece stays on its first line, the only one created.
    line.setLineWidth(1e7);
    layout.endLayout();
    const qreal ascent = line.ascent();
    for (QGlyphRun run : layout.glyphRuns()) {
        QList<QPointF> positions = run.positions();
        // The layout measures down from the line's top. Taking off the ascent puts the baseline at
        // y 0, so a piece can be placed by its baseline whatever its font.
        for (QPointF &point : positions)
            point.ry() -= ascent;
        run.setPositions(positions);
        piece->runs.append(run);
    }
    piece->cursor.reserve(text.size() + 1);
    // Runs up to and including the text's length, so even an empty text has one entry and back()
    // below has something to read.
    for (int i = 0; i <= text.size(); ++i)
        piece->cursor.append(line.cursorToX(i));
    piece->width = piece->cursor.back();
    // The whole table goes at once. Shapes still in use live on through the shared pointers their
    // holders have.
    if (shapes.size() > 20000)
        shapes.clear();
    shapes.insert(key, piece);
    return piece;
}

// What word placement needs of a style, measured once.
struct StyleMetrics {
    QString plainKey, mediumKey, boldKey;
    QFont plain, medium, bold;
    qreal ascent = 0, descent = 0, space = 0, placeholder = 0, strikeOut = 0, lineWidth = 1;
};

// The reference stays valid for the rest of the program: entries are held by pointer, so a growing
// table does not move them, and none is removed.
const StyleMetrics &styleMetrics(const theme::TextStyle &style)
{
    static QHash<QString, std::shared_ptr<StyleMetrics>> all;
    // Size, weight, letter spacing and italic make the key, for example "13|400|0|0", and a suffix
    // tells the three weights apart. Colour, line height and strike-out are absent because they do
    // not change the shapes.
    QString key = QString::number(style.size);
    for (const double number : {double(style.weight), style.letterSpacing, double(style.italic)}) {
        key += QLatin1Char('|');
        key += QString::number(number);
    }
    if (const auto it = all.constFind(key); it != all.constEnd())
        return **it;
    auto m = std::make_shared<StyleMetrics>();
    m->plain = shapingFont(style, style.weight);
    m->medium = shapingFont(style, 500);
    m->bold = shapingFont(style, 700);
    m->plainKey = key + QStringLiteral("|p");
    m->mediumKey = key + QStringLiteral("|m");
    m->boldKey = key + QStringLiteral("|b");
    const QFontMetricsF metrics(m->plain);
    m->ascent = metrics.ascent();
    m->descent = metrics.descent();
    m->space = metrics.horizontalAdvance(QLatin1Char(' '));
    // The same letter the QTextLayout way uses for a pill, measured so that pill widths can be
    // worked out alike in both.
    m->placeholder = metrics.horizontalAdvance(kPlaceholder);
    m->strikeOut = metrics.strikeOutPos();
    // Never thinner than one pixel, so a strike stays visible at small sizes.
    m->lineWidth = std::max<qreal>(metrics.lineWidth(), 1);
    all.insert(key, m);
    return *m;
}

// Text that word shapes place as it would be laid out: left to right, no breaks of its own.
bool placesFromWordShapes(QStringView text)
{
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirPDF:
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDI: return false;
        default: break;
        }
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == 0x2028 || u == 0x2029 || u == 0x00AD || u == 0x200B)
            return false;
    }
    return true;
}

// One thing on a line: a shaped piece, a pill or a space (where a line may break).
struct Atom {
    // Spaces are atoms of their own, since a line may break there and nowhere else. `pill` is an
    // index into the placement's pills, and `shape` is null for pills and spaces.
    enum class Kind { piece, pill, space } kind = Kind::piece;
    std::shared_ptr<const ShapedPiece> shape;
    bool bold = false;
    int pill = -1;
    qreal width = 0;
};

// The pieces of [from, to) of `text` cut where a match starts or ends (ranges `textOffset` ahead of
// the text's own offsets), each with whether it lies in a match.
template<typename Emit>
void cutAtMatches(const QString &text, qsizetype from, qsizetype to, qsizetype textOffset,
                  const QList<MatchRange> &matches, Emit &&take)
{
    // "planner" with a match at 0 to 4 yields "plan" inside and "ner" outside. If the text begins
    // at 10 of the display text, textOffset is 10 and the same match reads 10 to 14.
    qsizetype at = from;
    while (at < to) {
        bool inside = false;
        qsizetype next = to;
        for (const MatchRange &range : matches) {
            const qsizetype start = range.start - textOffset;
            const qsizetype end = range.end - textOffset;
            if (start <= at && at < end) {
                inside = true;
                // Whichever edge comes first ends the piece. Both candidates lie beyond `at`, so
                // each round moves on and overlapping ranges cannot stall the loop.
                next = std::min(next, end);
            } else if (start > at) {
                next = std::min(next, start);
            }
        }
        take(text.mid(at, next - at), inside);
        at = next;
    }
}

} // namespace

// Moves ranges into the coordinates of one stretch and trims them to it: 3 to 9 against offset 5
// and length 10 becomes 0 to 4. A range that only touches the stretch, or misses it, is dropped.
QList<MatchRange> sliceMatchRanges(const QList<MatchRange> &ranges, qsizetype offset, qsizetype length)
{
    QList<MatchRange> out;
    const qsizetype end = offset + length;
    for (const MatchRange &range : ranges) {
        const qsizetype from = std::max(range.start, offset);
        const qsizetype to = std::min(range.end, end);
        if (to > from)
            out.append({from - offset, to - offset});
    }
    return out;
}

namespace {

struct WordPlacement {
    QList<MentionPillBox> pills;
    std::unique_ptr<WordGlyphLines> lines = std::make_unique<WordGlyphLines>();
    qreal height = 0;
    bool elided = false;
};

// Adds a placed piece to the run of its font. One piece can bring several fonts when the first
// lacks a character, hence the search per glyph run.
void addGlyphs(QList<WordGlyphLines::Run> &runs, const ShapedPiece &shape, QPointF at, qreal cutX = 1e9)
{
    for (const QGlyphRun &glyphRun : shape.runs) {
        const QRawFont font = glyphRun.rawFont();
        WordGlyphLines::Run *run = nullptr;
        for (WordGlyphLines::Run &held : runs)
            if (held.font == font)
                run = &held;
        if (!run) {
            runs.append({font, {}, {}, {}});
            // Taken after the append, because growing the list may move the runs held before.
            run = &runs.back();
        }
        const QList<quint32> glyphs = glyphRun.glyphIndexes();
        const QList<QPointF> positions = glyphRun.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            // cutX counts from the piece's own start, not from the line's. A glyph that begins at
            // the cut belongs to the part left out; the small slack absorbs rounding between
            // cursor and glyph positions.
            if (positions[i].x() >= cutX - 0.01)
                continue;
            run->glyphs.append(glyphs[i]);
            run->positions.append(positions[i] + at);
        }
    }
}

// Lines from word shapes: breaks only at spaces, pills whole, the last line cut with "…" when
// text is left over. False for a word or pill wider than the line (the text layout breaks it).
std::optional<WordPlacement> placeWords(const QList<Segment> &segments, const QList<MatchRange> &matches,
                                        const theme::TextStyle &style, qreal width, int maxLines)
{
    const StyleMetrics &m = styleMetrics(style);
    WordPlacement out;
    QList<Atom> atoms;
    qsizetype displayAt = 0;
    for (const Segment &segment : segments) {
        const qsizetype length = segment.display.size();
        if (segment.span) {
            // Matches are stored relative to the label. The static text runs stay empty, as this
            // way draws labels from glyphs.labels.
            MentionPillBox box{*segment.span, segment.display, {}, sliceMatchRanges(matches, displayAt, length), {}};
            qreal labelWidth = 0;
            cutAtMatches(segment.display, 0, length, 0, box.matches, [&](const QString &piece, bool bold) {
                labelWidth += shapedPiece(piece, bold ? m.bold : m.medium, bold ? m.boldKey : m.mediumKey)->width;
            });
            // As wide as the text layout makes its stand-in, so both ways place a pill alike.
            const qreal pill = m.placeholder + std::ceil(labelWidth + 2 * kPillPadding - m.placeholder);
            atoms.append({Atom::Kind::pill, nullptr, false, int(out.pills.size()), pill});
            out.pills.append(std::move(box));
        } else {
            qsizetype at = 0;
            while (at < length) {
                if (segment.display.at(at) == u' ') {
                    atoms.append({Atom::Kind::space, nullptr, false, -1, m.space});
                    ++at;
                    continue;
                }
                qsizetype end = at;
                while (end < length && segment.display.at(end) != u' ')
                    ++end;
                // A partly matched word becomes several atoms. With no space between them, the
                // line loop below still treats them as one unbreakable chunk.
                cutAtMatches(segment.display, at, end, displayAt, matches, [&](const QString &piece, bool bold) {
                    auto shape = shapedPiece(piece, bold ? m.bold : m.plain, bold ? m.boldKey : m.plainKey);
                    const qreal w = shape->width;
                    atoms.append({Atom::Kind::piece, std::move(shape), bold, -1, w});
                });
                at = end;
            }
        }
        displayAt += length;
    }

    // The x is measured from the line's left edge. cutX is measured from the atom's left edge, and
    // its huge default means that nothing is cut.
    struct Placed {
        qsizetype atom;
        qreal x;
        qreal cutX = 1e9;
    };
    QList<QList<Placed>> lines(1);
    qreal x = 0;
    qsizetype i = 0;
    bool more = false;
    while (i < atoms.size()) {
        // Each round takes the spaces at i and the chunk after them. They are measured apart
        // because the spaces count only if the chunk stays on this line.
        qreal spaces = 0;
        qsizetype j = i;
        while (j < atoms.size() && atoms[j].kind == Atom::Kind::space)
            spaces += atoms[j++].width;
        if (j == atoms.size())
            break; // trailing spaces take no room
        // What stands between two spaces moves as one, so a pill followed by a comma is not parted
        // from it.
        qreal chunk = 0;
        qsizetype k = j;
        while (k < atoms.size() && atoms[k].kind != Atom::Kind::space)
            chunk += atoms[k++].width;
        // Gives up before any result is handed out; the constructor then uses the text layout,
        // which can break inside a word.
        if (chunk > width)
            return std::nullopt;
        // The first chunk of the text goes on the first line even if leading spaces push it past
        // the width, so no empty line opens the text.
        const bool first = lines.size() == 1 && lines.back().isEmpty();
        // With width 100, x at 70, a space of 4 and a chunk of 30 the sum is 104: the chunk starts
        // a new line at 0 and the space disappears.
        if (!first && x + spaces + chunk > width) {
            if (lines.size() == maxLines) {
                // Set only when a chunk is really left over, so text that exactly fills its last
                // line gets no ellipsis.
                more = true;
                break;
            }
            lines.append(QList<Placed>());
            x = 0;
        } else {
            x += spaces;
        }
        for (qsizetype a = j; a < k; ++a) {
            lines.back().append({a, x});
            x += atoms[a].width;
        }
        i = k;
    }

    std::shared_ptr<const ShapedPiece> ellipsis;
    if (more) {
        // Room for "…" at the end of the last line: whole pieces go, then the last one is cut.
        ellipsis = shapedPiece(QString(kEllipsis), m.plain, m.plainKey);
        QList<Placed> &last = lines.back();
        // With width 100 and an ellipsis of 10 the room is 90. A piece at 80 with boundaries 0, 5,
        // 11, 15 ends at 91 if cut at 11, so it is cut at 5 and the ellipsis follows at 85.
        const qreal room = width - ellipsis->width;
        while (!last.isEmpty()) {
            Placed &placed = last.back();
            const Atom &atom = atoms[placed.atom];
            if (placed.x + atom.width <= room)
                break;
            // Pills are not cut: one that does not fit is removed whole, and the atom before it is
            // tried next.
            if (atom.kind == Atom::Kind::piece) {
                const QList<qreal> &cursor = atom.shape->cursor;
                qsizetype keep = cursor.size() - 1;
                while (keep > 0 && placed.x + cursor[keep] > room)
                    --keep;
                // If not even one character fits, the piece is removed. The line may become empty,
                // and the ellipsis then stands alone at 0.
                if (keep > 0) {
                    placed.cutX = cursor[keep];
                    break;
                }
            }
            last.removeLast();
        }
        out.elided = true;
    }

    const qreal pitch = std::max(m.ascent + m.descent, style.linePixels());
    WordGlyphLines &glyphs = *out.lines;
    // Tells which pills made it onto a line. The removal below goes from the back, so the indexes
    // still to be looked at keep their meaning.
    QList<bool> shown(out.pills.size(), false);
    for (qsizetype l = 0; l < lines.size(); ++l) {
        // With ascent 12, descent 4 and pitch 20 the first baseline is at 2 + 12 = 14 and the
        // second at 34.
        const qreal baseline = l * pitch + (pitch - m.ascent - m.descent) / 2 + m.ascent;
        qreal end = 0;
        for (const Placed &placed : lines[l]) {
            const Atom &atom = atoms[placed.atom];
            if (atom.kind == Atom::Kind::piece) {
                addGlyphs(glyphs.text, *atom.shape, QPointF(placed.x, baseline), placed.cutX);
                end = placed.x + std::min(atom.width, placed.cutX);
            } else if (atom.kind == Atom::Kind::pill) {
                MentionPillBox &pill = out.pills[atom.pill];
                // One pixel taller than the font above and below. The text layout way uses the
                // same formula, so a pill has the same height in both.
                pill.box = QRectF(placed.x, baseline - m.ascent - 1, atom.width, m.ascent + m.descent + 2);
                qreal lx = placed.x + kPillPadding;
                // Cuts and fonts must be the ones the label was measured with above, or the label
                // no longer fills the pill's width.
                cutAtMatches(pill.label, 0, pill.label.size(), 0, pill.matches, [&](const QString &piece, bool bold) {
                    const auto shape = shapedPiece(piece, bold ? m.bold : m.medium, bold ? m.boldKey : m.mediumKey);
                    addGlyphs(glyphs.labels, *shape, QPointF(lx, baseline));
                    lx += shape->width;
                });
                shown[atom.pill] = true;
                end = placed.x + atom.width;
            }
        }
        if (ellipsis && l == lines.size() - 1) {
            addGlyphs(glyphs.text, *ellipsis, QPointF(end, baseline));
            end += ellipsis->width;
        }
        // One stroke from the line's start to the end of its last atom or ellipsis, passing over
        // pills as well.
        if (style.strikeOut && end > 0)
            glyphs.strikes.append(QLineF(0, baseline - m.strikeOut, end, baseline - m.strikeOut));
    }
    glyphs.strikeWidth = m.lineWidth;
    // Pills cut off by the ellipsis are not shown.
    for (qsizetype p = out.pills.size() - 1; p >= 0; --p)
        if (!shown[p])
            out.pills.removeAt(p);
    // The glyph runs are filled last, when no more glyphs can join a font's lists.
    for (QList<WordGlyphLines::Run> *runs : {&glyphs.text, &glyphs.labels})
        for (WordGlyphLines::Run &run : *runs) {
            run.run.setRawFont(run.font);
            run.run.setGlyphIndexes(run.glyphs);
            run.run.setPositions(run.positions);
        }
    glyphs.lines = int(lines.size());
    out.height = pitch * lines.size();
    return out;
}

} // namespace

MentionRichLayout::MentionRichLayout(const QString &text, const theme::TextStyle &style, const QString &query,
                                     qreal width, int maxLines)
    : m_style(style)
{
    // Both limits are at least 1 from here on, so a widget without a size yet still gets a valid
    // layout, and the line loops always have a first line.
    maxLines = std::max(maxLines, 1);
    width = std::max<qreal>(width, 1);
    const QList<Segment> segments = segmentsOf(stripUnpairedSurrogates(text));
    for (const Segment &segment : segments)
        m_display += segment.display;
    // Ranges come from a length-keeping case folding and are clamped to the display text.
    for (MatchRange range : quick_find::findMatchRanges(m_display, query.trimmed())) {
        range.start = std::clamp<qsizetype>(range.start, 0, m_display.size());
        range.end = std::clamp<qsizetype>(range.end, range.start, m_display.size());
        if (range.end > range.start)
            m_matches.append(range);
    }

    // The quick way is tried first. When placeWords returns nothing, m_pills, m_glyphs and
    // m_height are still untouched, and the slower way below starts from the same segments and
    // matches.
    if (placesFromWordShapes(m_display)) {
        if (std::optional<WordPlacement> placed = placeWords(segments, m_matches, style, width, maxLines)) {
            m_pills = std::move(placed->pills);
            m_glyphs = std::move(placed->lines);
            m_height = placed->height;
            m_elided = placed->elided;
            return;
        }
    }

    // The layout's text: plain parts as they are, each pill one placeholder as wide as the pill.
    QString laid;
    QList<QTextLayout::FormatRange> formats;
    QList<qsizetype> pillAt;
    // Two counts run side by side, since a pill is one character in `laid` but its whole label in
    // the display text: "Hi @Anna!" has 9 characters there and "Hi X!" has 5 here.
    qsizetype displayAt = 0;
    const QFontMetricsF metrics(style.font());
    for (const Segment &segment : segments) {
        const QList<MatchRange> matches = sliceMatchRanges(m_matches, displayAt, segment.display.size());
        if (segment.span) {
            MentionPillBox box{*segment.span, segment.display, {}, matches, {}};
            const qreal pill = shapeLabel(box, style) + 2 * kPillPadding;
            QTextCharFormat format;
            format.setForeground(Qt::transparent);
            // Letter spacing after the single placeholder is what widens it to the pill's width,
            // so the layout wraps the pill like one wide letter.
            format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            // Whole pixels: each distinct spacing is a font of its own to Qt, so few of them stay cached.
            format.setFontLetterSpacing(std::ceil(pill - metrics.horizontalAdvance(kPlaceholder)));
            formats.append({int(laid.size()), 1, format});
            // Kept in step with m_pills, one entry each and in rising order; the trimming and the
            // boxes below rely on it.
            pillAt.append(laid.size());
            m_pills.append(std::move(box));
            laid += kPlaceholder;
        } else {
            QTextCharFormat bold;
            bold.setFontWeight(700);
            // Must run before the segment is appended, while laid.size() is still the segment's
            // start.
            for (const MatchRange &range : matches)
                formats.append({int(laid.size() + range.start), int(range.end - range.start), bold});
            laid += segment.display;
        }
        displayAt += segment.display.size();
    }

    m_layout = std::make_unique<QTextLayout>(laid, style.font());
    m_layout->setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    int lines = 0;
    bool more = false;
    m_height = layOut(*m_layout, width, maxLines, style.linePixels(), &lines, &more);
    if (more && lines > 0) {
        // The last shown line ends in an ellipsis: cut its text until it and "…" fit.
        const QTextLine last = m_layout->lineAt(lines - 1);
        const int lastStart = last.textStart();
        const qreal room = width - metrics.horizontalAdvance(kEllipsis);
        // The rest of the text from the last line's start is laid on one very long line, so that
        // positions beyond the wrap can be measured. It needs the same formats, as pills and bold
        // matches change the widths.
        QTextLayout tail(laid.mid(lastStart), style.font());
        QList<QTextLayout::FormatRange> shifted;
        for (QTextLayout::FormatRange range : formats) {
            if (range.start + range.length <= lastStart)
                continue;
            // A range from 4 to 10 with the line starting at 6 keeps its part from 6 on: length 4,
            // start 0 in the tail.
            const int start = std::max(range.start, lastStart);
            range.length = range.start + range.length - start;
            range.start = start - lastStart;
            shifted.append(range);
        }
        tail.setFormats(shifted);
        tail.beginLayout();
        QTextLine one = tail.createLine();
        one.setLineWidth(1e7);
        tail.endLayout();
        // xToCursor picks the nearest boundary, which may lie past the room, so the loop after it
        // steps back until the text fits. A width smaller than the ellipsis leaves no room and
        // cuts at 0.
        int cut = room > 0 ? one.xToCursor(room, QTextLine::CursorBetweenCharacters) : 0;
        while (cut > 0 && one.cursorToX(cut) > room)
            --cut;
        // A cut between the halves of a surrogate pair would leave a lone one before the ellipsis.
        if (cut > 0 && laid.at(lastStart + cut - 1).isHighSurrogate())
            --cut;
        QString kept = laid.left(lastStart + cut);
        // Spaces before the ellipsis go, but not past the line's start, so the lines above keep
        // their text.
        while (kept.size() > lastStart && kept.back().isSpace())
            kept.chop(1);
        const qsizetype keep = kept.size();
        QList<QTextLayout::FormatRange> clipped;
        for (QTextLayout::FormatRange range : formats) {
            if (range.start >= keep)
                continue;
            // Ranges end where the kept text ends, so the ellipsis is neither bold nor, after a
            // pill, transparent.
            range.length = int(std::min<qsizetype>(range.length, keep - range.start));
            clipped.append(range);
        }
        // Both lists lose their last entry together. A pill behind the cut no longer has a
        // placeholder to take its box from.
        while (!pillAt.isEmpty() && pillAt.back() >= keep) {
            pillAt.removeLast();
            m_pills.removeLast();
        }
        // The shortened text is laid out anew with the same width and limit, and this layout's
        // height replaces the first one.
        m_layout = std::make_unique<QTextLayout>(kept + kEllipsis, style.font());
        m_layout->setFormats(clipped);
        m_layout->setTextOption(option);
        m_height = layOut(*m_layout, width, maxLines, style.linePixels());
        m_elided = true;
    }
    // Each pill's box: the placeholder's extent on its line, as tall as the text of the line.
    const qreal ascent = metrics.ascent();
    const qreal descent = metrics.descent();
    for (int i = 0; i < m_pills.size(); ++i) {
        const int at = int(pillAt.at(i));
        const QTextLine line = m_layout->lineForTextPosition(at);
        // Such a pill keeps its empty box, which paint() and pillAt() both skip.
        if (!line.isValid() || line.y() < 0)
            continue;
        const qreal left = line.cursorToX(at);
        const qreal right = line.cursorToX(at + 1);
        // Taken from the line's own ascent, which a fallback font can make larger than the
        // style's. The box is then built from the style's metrics, so pills on different lines are
        // equally tall.
        const qreal baseline = line.y() + line.ascent();
        m_pills[i].box = QRectF(left, baseline - ascent - 1, std::max<qreal>(0, right - left), ascent + descent + 2);
    }
}

// These stand here and not inline because a unique_ptr to WordGlyphLines needs the complete type
// to destroy it.
MentionRichLayout::~MentionRichLayout() = default;
MentionRichLayout::MentionRichLayout(MentionRichLayout &&) noexcept = default;
MentionRichLayout &MentionRichLayout::operator=(MentionRichLayout &&) noexcept = default;

int MentionRichLayout::lineCount() const
{
    if (m_glyphs)
        return m_glyphs->lines;
    int count = 0;
    // The extra line that layOut moved far up is still part of the layout and must not be counted.
    for (int i = 0; i < m_layout->lineCount(); ++i)
        count += m_layout->lineAt(i).y() >= 0 ? 1 : 0;
    return count;
}

// The point is relative to the layout's top left, so callers take off the origin they painted at.
// The result is an index into the pills, or -1 beside them.
int MentionRichLayout::pillAt(QPointF point) const
{
    for (int i = 0; i < m_pills.size(); ++i)
        if (!m_pills[i].box.isEmpty() && m_pills[i].box.contains(point))
            return i;
    return -1;
}

void MentionRichLayout::paint(QPainter &p, QPointF origin, int hoveredPill) const
{
    if (m_glyphs)
        return paintGlyphs(p, origin, hoveredPill);
    p.save();
    // A style without a colour draws in the pen the caller has set, so the pen is read before it
    // is changed.
    const QColor ink = m_style.color.isValid() ? m_style.color : p.pen().color();
    const qreal dpr = pixelRatioOf(p);
    p.setPen(ink);
    // The placeholders are drawn here too but are transparent; grounds and labels then go over
    // their places.
    m_layout->draw(&p, origin);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal ascent = QFontMetricsF(m_style.font()).ascent();
    const QFont plain = pillFont(m_style, false);
    const QFont bold = pillFont(m_style, true);
    const qreal labelAscent = QFontMetricsF(plain).ascent();
    for (int i = 0; i < m_pills.size(); ++i) {
        const MentionPillBox &pill = m_pills[i];
        if (pill.box.isEmpty())
            continue;
        const QRectF box = pill.box.translated(origin);
        if (const QPixmap &ground = pillGroundFor(i, i == hoveredPill, dpr); !ground.isNull())
            p.drawPixmap(box.topLeft(), ground);
        // A static text is placed by its top; the label's top lies an ascent above the baseline.
        const QPointF start(box.left() + kPillPadding, box.top() + 1 + ascent - labelAscent);
        p.setPen(ink);
        for (const MentionPillBox::Run &run : pill.runs) {
            p.setFont(run.matched ? bold : plain);
            p.drawStaticText(start + QPointF(run.x, 0), run.text);
        }
    }
    p.restore();
}

// Resting grounds are kept per layout, so a repaint does not even look in the shared table. The
// reference points into the layout and, for a hovered pill, holds until the next hovered one is
// asked for.
const QPixmap &MentionRichLayout::pillGroundFor(int pill, bool hovered, qreal dpr) const
{
    const auto groundOf = [&](int i, qreal alpha) {
        const QColor kind = entities::entityKindColor(m_pills[i].span.entityType);
        return pillGround(m_pills[i].box.size(), withAlpha(kind, alpha), dpr);
    };
    // Kept apart from m_grounds, so hovering does not disturb the resting grounds that the next
    // frame needs again.
    if (hovered) {
        m_hoveredGround = groundOf(pill, 0.3);
        return m_hoveredGround;
    }
    // A move to a screen with another pixel ratio makes all of them again, as does the first call.
    if (m_groundsRatio != dpr || m_grounds.size() != m_pills.size()) {
        m_grounds.clear();
        for (int i = 0; i < m_pills.size(); ++i)
            m_grounds.append(groundOf(i, 0.18));
        m_groundsRatio = dpr;
    }
    return m_grounds[pill];
}

// The order matters: text, then pill grounds, then the labels on them, then strikes over
// everything.
void MentionRichLayout::paintGlyphs(QPainter &p, QPointF origin, int hoveredPill) const
{
    const QPen pen = p.pen();
    const QColor ink = m_style.color.isValid() ? m_style.color : pen.color();
    p.setPen(ink);
    for (const WordGlyphLines::Run &run : m_glyphs->text)
        p.drawGlyphRun(origin, run.run);
    if (!m_pills.isEmpty()) {
        const qreal dpr = pixelRatioOf(p);
        for (int i = 0; i < m_pills.size(); ++i)
            if (const QPixmap &ground = pillGroundFor(i, i == hoveredPill, dpr); !ground.isNull())
                p.drawPixmap(m_pills[i].box.translated(origin).topLeft(), ground);
        for (const WordGlyphLines::Run &run : m_glyphs->labels)
            p.drawGlyphRun(origin, run.run);
    }
    if (!m_glyphs->strikes.isEmpty()) {
        p.setPen(QPen(ink, m_glyphs->strikeWidth));
        for (const QLineF &line : m_glyphs->strikes)
            p.drawLine(line.translated(origin));
    }
    // The pen is the only painter state changed here, so putting it back replaces a full save and
    // restore.
    p.setPen(pen);
}

namespace {

// Everything that shapes a layout; the strings are shared, not copied, so a frame's look-ups make
// no key text.
struct LayoutKey {
    QString text;
    QString query;
    qreal width = 0;
    int maxLines = 1;
    qreal size = 0;
    int weight = 0;
    qreal letterSpacing = 0;
    bool italic = false;
    QRgb color = 0;
    qreal lineHeight = 0;
    bool strikeOut = false;
    bool operator==(const LayoutKey &) const = default;
};

size_t qHash(const LayoutKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.query, key.width, key.maxLines, key.size, key.weight, key.letterSpacing,
                      key.italic, key.color, key.lineHeight, key.strikeOut);
}

// The layouts of the texts painted last, by everything that shapes them.
const MentionRichLayout &cachedLayout(const QString &text, const theme::TextStyle &style, const QString &query,
                                      qreal width, int maxLines)
{
    // Each layout costs 1, so up to 2048 are held and the least recently used go first. The cache
    // owns them, and a later insertion may delete the one returned here: use the reference at once
    // and do not keep it.
    static QCache<LayoutKey, MentionRichLayout> cache(2048);
    // Everything a layout is built from must be in the key. A field left out would let two
    // different requests share one result.
    LayoutKey key{text, query, width, maxLines, style.size, style.weight, style.letterSpacing, style.italic,
                  style.color.rgba(), style.lineHeight, style.strikeOut};
    if (const MentionRichLayout *held = cache.object(key))
        return *held;
    auto *made = new MentionRichLayout(text, style, query, width, maxLines);
    cache.insert(std::move(key), made);
    return *made;
}

} // namespace

void paintMentionRichText(QPainter &painter, const QRectF &rect, const QString &text, const theme::TextStyle &style,
                          const QString &query, int maxLines)
{
    // Only the rectangle's width and top left are used. Its height does not clip, so the caller
    // chooses maxLines to suit it.
    cachedLayout(text, style, query, rect.width(), maxLines).paint(painter, rect.topLeft());
}

std::optional<MentionSpan> mentionRichTextHit(const QRectF &rect, const QString &text, const theme::TextStyle &style,
                                              const QString &query, int maxLines, QPointF point)
{
    // Pass the same rectangle, style, query and line limit as for painting; otherwise the hit is
    // tested against pills placed differently from those on screen.
    const MentionRichLayout &layout = cachedLayout(text, style, query, rect.width(), maxLines);
    const int pill = layout.pillAt(point - rect.topLeft());
    if (pill < 0)
        return std::nullopt;
    // The span is returned as a copy, so it stays good when the cache drops the layout.
    return layout.pills().at(pill).span;
}

QPoint mentionHoverCardPosition(const QRectF &pill, const QSize &window, int cardHeight)
{
    // Has to equal MentionHoverCard::kWidth, or the card is not centred on its pill.
    constexpr int kWidth = 200;
    constexpr int kGap = 8;
    const qreal left = overlay::clampPopoverOffset(pill.center().x() - kWidth / 2.0, window.width(), kWidth);
    // The card goes above the pill unless the pill is near the window's top. A top of 100 and a
    // card of 56 give 100 - 8 - 56 = 36; a pill from 50 to 68 has its card below, at 76.
    const qreal top = pill.top() < 78 ? pill.bottom() + kGap : pill.top() - kGap - cardHeight;
    return {int(std::lround(left)), int(std::lround(top))};
}

// ---- hover card -----------------------------------------------------------------------------

class MentionHoverCard final : public QWidget {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 56;

    MentionHoverCard(MentionPillHover *owner, MentionSpan span, bool tappable, QWidget *window)
        : QWidget(window), m_owner(owner), m_span(std::move(span)), m_tappable(tappable)
    {
        setObjectName(QStringLiteral("mentionHoverCard"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        setFixedSize(kWidth, kHeight);
        if (m_tappable)
            setCursor(Qt::PointingHandCursor);
        setAccessibleName(stripUnpairedSurrogates(m_span.title));
    }

    [[nodiscard]] bool tappable() const { return m_tappable; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        const QColor kind = entities::entityKindColor(m_span.entityType);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side, so the 1 px border falls on whole pixels and stays inside
        // the widget.
        const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(colors.surface);
        p.drawRoundedRect(card, 10, 10);
        const QRectF square(10, (height() - 32) / 2.0, 32, 32);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(kind, 0.16));
        p.drawRoundedRect(square, 8, 8);
        const char32_t icon = entities::entityKindIcon(m_span.entityType);
        p.drawPixmap(QPointF(square.left() + 7, square.top() + 7), icons::pixmap(icon, 18, kind, devicePixelRatioF()));
        const qreal textLeft = square.right() + 10;
        // A tappable card leaves 34 px at the right for its arrow, which starts 28 px from the
        // edge; otherwise 12 px are enough.
        const qreal textRight = width() - (m_tappable ? 34 : 12);
        const QFont name = theme::TextStyle{13, 700, 0, 1.25, colors.text}.font();
        const QFont label = theme::TextStyle{11, 400, 0, 1.25, colors.textMuted}.font();
        p.setFont(name);
        p.setPen(colors.text);
        p.drawText(QRectF(textLeft, 9, textRight - textLeft, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(name).elidedText(stripUnpairedSurrogates(m_span.title), Qt::ElideRight,
                                                  textRight - textLeft));
        p.setFont(label);
        p.setPen(colors.textMuted);
        p.drawText(QRectF(textLeft, 29, textRight - textLeft, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   quick_find::entityKindLabel(m_span.entityType));
        if (m_tappable)
            p.drawPixmap(QPointF(width() - 28, (height() - 16) / 2.0),
                         icons::pixmap(kArrowGlyph, 16, colors.textMuted, devicePixelRatioF()));
    }
    // The pointer has reached the card, so the hiding that began when it left the pill is called
    // off. Leaving the card starts it again.
    void enterEvent(QEnterEvent *) override
    {
        if (m_owner)
            m_owner->cancelHide();
    }
    void leaveEvent(QEvent *) override
    {
        if (m_owner)
            m_owner->scheduleHide();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_tappable || !m_owner || event->button() != Qt::LeftButton)
            return;
        // Copied because tap() hides this card and marks it for deletion before it calls the
        // handler.
        const MentionSpan span = m_span;
        m_owner->tap(span); // deletes this card later
    }
    // Accepted so that the press does not go on to the window behind the card.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    QPointer<MentionPillHover> m_owner;
    MentionSpan m_span;
    bool m_tappable;
};

// ---- pill hover -----------------------------------------------------------------------------

MentionPillHover::MentionPillHover(QWidget *owner) : QObject(owner), m_owner(owner) {}

// The card is a child of the window, not of the owner, so it would otherwise stay after the owner
// is gone.
MentionPillHover::~MentionPillHover()
{
    hideCard();
}

void MentionPillHover::setOnTap(std::function<void(const MentionSpan &)> onTap)
{
    m_onTap = std::move(onTap);
}

QWidget *MentionPillHover::card() const
{
    return m_card;
}

void MentionPillHover::setHovered(std::optional<Pill> pill)
{
    // Pills are told apart by their key alone; -1 stands for none.
    const int key = pill ? pill->key : -1;
    if (key == hoveredKey()) {
        m_hovered = std::move(pill); // the same pill, perhaps moved with a scroll
        return;
    }
    if (m_hovered) {
        // Leaving a pill: its card goes after a moment, unless the pointer reaches it.
        m_showTimer.cancel();
        scheduleHide();
    }
    m_hovered = std::move(pill);
    if (m_hovered) {
        cancelHide();
        m_showTimer.start(std::chrono::milliseconds(kShowDelayMs), [this, key] {
            // Checked again when the timer ends, since the owner may have been hidden or the
            // pointer moved on during the delay.
            if (m_owner->isVisible() && hoveredKey() == key)
                showCard();
        });
    }
}

void MentionPillHover::tap(const MentionSpan &span)
{
    hideCard();
    if (m_onTap)
        m_onTap(span);
}

void MentionPillHover::showCard()
{
    if (m_card || !m_hovered)
        return;
    QWidget *overlay = m_owner->window();
    // An owner that is itself the window has nothing around it to carry the card, so none is
    // shown.
    if (!overlay || overlay == m_owner)
        return;
    // The pill's box is in the owner's coordinates and the card is placed in the window's, hence
    // the mapping.
    const QRectF inWindow(QPointF(m_owner->mapTo(overlay, QPoint(0, 0))) + m_hovered->box.topLeft(),
                          m_hovered->box.size());
    m_card = new MentionHoverCard(this, m_hovered->span, bool(m_onTap), overlay);
    m_card->move(mentionHoverCardPosition(inWindow, overlay->size(), MentionHoverCard::kHeight));
    m_card->show();
    m_card->raise();
}

void MentionPillHover::scheduleHide()
{
    m_hideTimer.start(std::chrono::milliseconds(kHideDelayMs), [this] { hideCard(); });
}

void MentionPillHover::cancelHide()
{
    m_hideTimer.cancel();
}

void MentionPillHover::hideCard()
{
    // Both timers stop, so that a pending show cannot bring the card back after this.
    m_showTimer.cancel();
    m_hideTimer.cancel();
    if (m_card) {
        m_card->hide();
        // Deleted later because this can run inside the card's own mouse event. Clearing the
        // pointer at once makes card() null and lets a new one be made.
        m_card->deleteLater();
        m_card = nullptr;
    }
}

// ---- widget ---------------------------------------------------------------------------------

MentionRichText::MentionRichText(QString text, theme::TextStyle style, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_style(std::move(style)), m_hover(new MentionPillHover(this))
{
    setObjectName(QStringLiteral("mentionRichText"));
    // Without tracking, moves arrive only while a button is held and no pill would ever be
    // hovered.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Screen readers get the text without link markup, as the pills are only painted and have no
    // widgets of their own. setText keeps this in step.
    setAccessibleName(services::mentionPlainText(m_text));
}

MentionRichText::~MentionRichText()
{
    // Done here, while the widget is still whole; m_hover itself is deleted later with the other
    // children.
    m_hover->hideCard();
}

void MentionRichText::setText(QString text)
{
    if (text == m_text)
        return;
    m_text = std::move(text);
    setAccessibleName(services::mentionPlainText(m_text));
    relayout();
}

void MentionRichText::setQuery(QString query)
{
    if (query == m_query)
        return;
    m_query = std::move(query);
    relayout();
}

void MentionRichText::setMaxLines(int lines)
{
    m_maxLines = std::max(lines, 1);
    relayout();
}

void MentionRichText::setOnMentionTap(std::function<void(const MentionSpan &)> onTap)
{
    m_hover->setOnTap(std::move(onTap));
}

void MentionRichText::relayout()
{
    // The layout is only dropped here and made again when next asked for. Several changes in a row
    // thus cost one layout, and updateGeometry() lets the parent ask for the new height.
    m_layout.reset();
    updateGeometry();
    update();
}

const MentionRichLayout &MentionRichText::richLayout() const
{
    if (!m_layout) {
        theme::TextStyle style = m_style;
        // The theme is looked up only for a style without a colour, so the layout does not depend
        // on the painter's pen.
        if (!style.color.isValid())
            style.color = theme::appColorsOf(this).text;
        m_layout.emplace(m_text, style, m_query, std::max(width(), 1), m_maxLines);
    }
    return *m_layout;
}

int MentionRichText::heightForWidth(int width) const
{
    // A temporary layout, as the width asked about is often not the current one. Rounding up keeps
    // the last line from losing part of a pixel.
    return int(std::ceil(MentionRichLayout(m_text, m_style, m_query, std::max(width, 1), m_maxLines).height()));
}

QSize MentionRichText::sizeHint() const
{
    // One line of practically endless width, built just for the display text. The advance is
    // measured in the plain font without pill padding or bold matches, and 24 px are added on top.
    const MentionRichLayout wide(m_text, m_style, m_query, 1e6, 1);
    const int width = int(std::ceil(QFontMetricsF(m_style.font()).horizontalAdvance(wide.displayText()))) + 24;
    return {width, heightForWidth(width)};
}

QSize MentionRichText::minimumSizeHint() const
{
    return {0, int(std::ceil(QFontMetricsF(m_style.font()).height()))};
}

void MentionRichText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    richLayout().paint(p, QPointF(0, 0), m_hovered);
}

void MentionRichText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout was wrapped for the old width; the next paint or mouse move builds it for the new
    // one.
    m_layout.reset();
}

void MentionRichText::mouseMoveEvent(QMouseEvent *event)
{
    // The text is painted at 0,0, so widget coordinates are layout coordinates.
    setHovered(richLayout().pillAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void MentionRichText::leaveEvent(QEvent *event)
{
    setHovered(-1);
    QWidget::leaveEvent(event);
}

void MentionRichText::mouseReleaseEvent(QMouseEvent *event)
{
    const int pill = richLayout().pillAt(event->position());
    // Anything but a left click on a tappable pill goes to the base class, so a parent such as a
    // clickable row can still receive it.
    if (pill >= 0 && m_hover->tappable() && event->button() == Qt::LeftButton) {
        m_hover->tap(richLayout().pills().at(pill).span);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void MentionRichText::setHovered(int pill)
{
    // Moves within one pill end here, so they cause no repaint and do not restart the card's
    // delay.
    if (pill == m_hovered)
        return;
    m_hovered = pill;
    std::optional<MentionPillHover::Pill> hovered;
    if (pill >= 0) {
        const MentionPillBox &box = richLayout().pills().at(pill);
        hovered = MentionPillHover::Pill{pill, box.box, box.span};
    }
    m_hover->setHovered(std::move(hovered));
    setCursor(pill >= 0 && m_hover->tappable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The hovered pill is painted with a stronger ground, so both entering and leaving need a
    // repaint.
    update();
}

} // namespace mention_text
