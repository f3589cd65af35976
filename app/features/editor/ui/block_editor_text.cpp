/*
 * Turns a block's node into what a QTextLayout needs, and paints the finished layout. displayOf
 * supplies the string, styleFor and fontOf the font, and formatsOf the format ranges together with
 * the chips that go over placeholders. They share one set of offsets, so a position in the node's
 * text is also a position in the layout. Once the lines are laid out, drawText paints the text
 * with its selection, then the chips, then the caret, and takes the last two places from chipBox
 * and caretBox.
 */
#include "app/features/editor/ui/block_editor_parts.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/features/editor/state/commands/block_kinds.h"
#include "app/features/editor/state/editor_setup.h"
#include "app/features/editor/ui/block_frames.h"

#include <QFontMetricsF>

#include <cmath>
#include <deque>
#include <tuple>

namespace editor::block_view {

using document::Json;
using document::Node;
using document::Path;
using document::Position;
using document::Selection;

// Data that is not an object, a missing key and a value that is not a number all give the
// fallback. The number is read as a double and cut toward zero, so 2.9 becomes 2.
int intOf(const Json &data, const char *key, int fallback)
{
    const Json *value = data.is_object() ? toolkit::json::member(data, key) : nullptr;
    return value && value->is_number() ? int(value->get<double>()) : fallback;
}

qreal numberOf(const Json &data, const char *key, qreal fallback)
{
    const Json *value = data.is_object() ? toolkit::json::member(data, key) : nullptr;
    return value && value->is_number() ? value->get<double>() : fallback;
}

// The display text: a line break typed with Shift+Enter shows as one.
QString displayOf(const Node &node)
{
    QString text = node.delta ? node.delta->plainText() : QString();
    // Each replacement swaps one UTF-16 unit for one. The lengths must stay equal, because
    // formats, carets and selections use the node's own offsets on this string.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // A token's placeholder shows as a space that a chip is drawn over: the shaper gives an
    // object character no width of its own.
    text.replace(QChar(document::kObjectReplacement), QChar(0x00A0));
    return text;
}

// A frame's own style wins over the block type. Headings come from a fixed table, and the rest
// share the editor's metrics, with italics for quotes.
theme::TextStyle styleFor(const Node &node, const EditorMetrics &m)
{
    if (auto own = frameTextStyle(node))
        return *own;
    if (node.type == "heading") {
        static const theme::TextStyle levels[] = {
            {28, 900, -0.7, 1.25, {}}, {22, 700, -0.33, 1.25, {}}, {18, 700, -0.09, 1.25, {}}, {16, 700, 0, 1.25, {}}};
        // The table has four entries, so the drawn level has to lie between 1 and 4: level 2 reads
        // index 1, the 22 px style.
        return levels[drawnHeadingLevel(node.data) - 1];
    }
    theme::TextStyle style{m.fontSize, 400, m.letterSpacing, m.lineHeight, {}};
    style.italic = node.type == "quote";
    return style;
}

// Reads a string of "0x" and hex digits as ARGB: "0x80FF0000" is red at alpha 128. Anything else
// gives an invalid colour, which callers test with isValid() to leave the format as it was.
QColor colorOfValue(const Json &value)
{
    if (!value.is_string())
        return {};
    const QString text = QString::fromStdString(value.get<std::string>());
    bool ok = false;
    const uint argb = text.startsWith(QLatin1String("0x")) ? text.mid(2).toUInt(&ok, 16) : 0;
    return ok ? QColor::fromRgba(argb) : QColor();
}

QFont chipFont()
{
    static const QFont font = theme::TextStyle{13, 500, 0, 1.3, {}}.font();
    return font;
}

// A style's font, made once: a QFont resolved afresh for every block layout was a tenth of a
// screen's scroll.
const QFont &fontOf(const theme::TextStyle &style)
{
    // A deque keeps its elements in place when it grows at the end, where a vector could move them
    // and break references already handed out. Line height is not in the key, so styles that
    // differ only there share a font.
    static std::deque<std::pair<std::tuple<qreal, int, qreal, bool>, QFont>> fonts; // references stay
    const auto key = std::tuple(style.size, int(style.weight), style.letterSpacing, style.italic);
    for (const auto &[known, font] : fonts)
        if (known == key)
            return font;
    fonts.emplace_back(key, style.font());
    return fonts.back().second;
}

// Walks the runs with a running offset and adds a range only where a run changes something. A node
// without a delta has no ranges. The chips pointer must not be null when a run can become a chip.
QList<QTextLayout::FormatRange> formatsOf(const Node &node, const QFont &base, const theme::AppColors &colors,
                                          std::vector<InlineChip> *chips)
{
    QList<QTextLayout::FormatRange> ranges;
    if (!node.delta)
        return ranges;
    int at = 0;
    const QFontMetricsF chipMetrics(chipFont());
    for (const document::TextRun &run : node.delta->runs()) {
        const int length = int(run.text.size());
        if (run.attributes && length == 1 && run.text.at(0) == QChar(document::kObjectReplacement)) {
            if (auto chip = decorateTextRun(*run.attributes, at, colors)) {
                // The placeholder keeps its one offset; the chip's width is room after it.
                QTextCharFormat format;
                format.setForeground(Qt::transparent);
                // Letter spacing adds to the character's own advance, so that advance is taken
                // off. With a label of 50, margins of 10 a side and a space of 4, the spacing is
                // 50 + 20 - 4 = 66 and the placeholder takes 70 in all.
                const qreal own = QFontMetricsF(base).horizontalAdvance(QChar(0x00A0));
                format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
                format.setFontLetterSpacing(chipMetrics.horizontalAdvance(chip->label)
                                            + 2 * (kChipInsideX + kChipOutside) - own);
                ranges.push_back({at, 1, format});
                chips->push_back(std::move(*chip));
                at += length;
                continue;
            }
        }
        if (run.attributes) {
            const Json &a = *run.attributes;
            QTextCharFormat format;
            if (commands::flagOf(a, "bold"))
                format.setFontWeight(QFont::Bold);
            if (commands::flagOf(a, "italic"))
                format.setFontItalic(true);
            if (commands::flagOf(a, "underline"))
                format.setFontUnderline(true);
            if (commands::flagOf(a, "strikethrough"))
                format.setFontStrikeOut(true);
            if (commands::flagOf(a, "code")) {
                format.setFontFamilies({QStringLiteral("monospace")});
                QFont code = base;
                code.setFamily(QStringLiteral("monospace"));
                // Code is set at nine tenths of the surrounding size and never below 1 px: 16 px
                // gives 14.4, rounded to 14.
                code.setPixelSize(std::max(1, int(std::lround(base.pixelSize() * 0.9))));
                format.setFont(code, QTextCharFormat::FontPropertiesSpecifiedOnly);
                format.setBackground(colors.backgroundSunken);
            }
            if (const Json *href = toolkit::json::member(a, "href"); href && href->is_string()) {
                format.setForeground(colors.accent);
                format.setFontUnderline(true);
            }
            // The explicit colours come after the link and code formats because a later call
            // replaces the earlier brush: a coloured link keeps its underline but loses the accent
            // colour.
            if (const Json *fc = toolkit::json::member(a, "font_color"); fc) {
                if (const QColor c = colorOfValue(*fc); c.isValid())
                    format.setForeground(c);
            }
            if (const Json *bg = toolkit::json::member(a, "bg_color"); bg) {
                if (const QColor c = colorOfValue(*bg); c.isValid())
                    format.setBackground(c);
            }
            if (format.propertyCount() > 0)
                ranges.push_back({at, length, format});
        }
        // The offset moves on for plain runs too, or later ranges would land too far left.
        at += length;
    }
    return ranges;
}

// A chip's box in its layout, vertically centred on its line; empty when the offset has no line.
QRectF chipBox(const QTextLayout &text, int offset)
{
    const QTextLine line = text.lineForTextPosition(offset);
    if (!line.isValid())
        return {};
    // From this offset to the next lies the placeholder with its added spacing. Taking
    // kChipOutside off both ends leaves the label and its inner margins.
    const qreal x0 = line.cursorToX(offset);
    const qreal x1 = line.cursorToX(offset + 1);
    const qreal height = QFontMetricsF(chipFont()).height() + 2 * kChipInsideY;
    return QRectF(x0 + kChipOutside, line.y() + (line.height() - height) / 2, x1 - x0 - 2 * kChipOutside, height);
}

// The 2 px caret at a text position, from the layout's origin.
QRectF caretBox(const QTextLayout &text, int at)
{
    const QTextLine line = text.lineForTextPosition(std::min(at, int(text.text().size())));
    if (!line.isValid())
        return QRectF(0, 0, 2, QFontMetricsF(text.font()).height());
    return QRectF(line.cursorToX(at), line.y(), 2, line.height());
}

// A text's selected part, its chips and the caret.
void drawText(QPainter &p, const QTextLayout &text, const std::vector<InlineChip> &chips, QPointF origin,
              const Path &path, const TextInk &ink, QVector<QTextLayout::FormatRange> extra)
{
    const auto &selection = ink.selection;
    const theme::AppColors &colors = ink.colors;
    // The part of the selection within this text.
    if (selection && !selection->isCollapsed()) {
        const Position &s = selection->start();
        const Position &e = selection->end();
        const qsizetype length = text.text().size();
        // The text is touched when its end is not before the selection's start and its beginning
        // is not after the selection's end.
        const bool after = document::compareInDocument(Position{path, length}, s) >= 0;
        const bool before = document::compareInDocument(Position{path, 0}, e) <= 0;
        if (after && before) {
            // An end that lies in another block is replaced by this text's own edge. For a
            // selection from block 0 offset 3 to block 2 offset 5, block 1 is marked whole and
            // block 2 from 0 to 5.
            const qsizetype from = s.path == path ? s.offset : 0;
            const qsizetype to = e.path == path ? e.offset : length;
            if (to > from) {
                QColor selectionColor = colors.text;
                selectionColor.setAlphaF(0.10f);
                QTextCharFormat format;
                format.setBackground(selectionColor);
                extra.push_back({int(from), int(to - from), format});
            }
        }
    }
    text.draw(&p, origin, extra, ink.dirty);
    if (!chips.empty()) {
        const Smooth smooth(p);
        // Inside this branch the name means the painter's saved pen and hides the parameter, which
        // the caret code below uses again.
        const QPen ink = p.pen();
        p.setFont(chipFont());
        for (const InlineChip &chip : chips) {
            const QRectF box = chipBox(text, chip.offset).translated(origin);
            if (box.isEmpty())
                continue;
            QColor fill = chip.color;
            fill.setAlphaF(0.12f);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(box, 4, 4);
            p.setPen(colors.text);
            p.drawText(box, Qt::AlignCenter, chip.label);
        }
        p.setPen(ink);
    }
    // The caret: 2 px; it blinks unless motion is reduced.
    if (ink.caretShown && selection && selection->head.path == path) {
        // While text is being composed the caret stands behind it, so the preedit's length is
        // added to the document offset.
        const int at = int(selection->head.offset) + ink.preeditLength;
        p.fillRect(caretBox(text, at).translated(origin), QColor::fromRgba(kCaret));
    }
}

} // namespace editor::block_view
