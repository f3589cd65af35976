/*
 * Turns a task or note of a list into a RowGeometry, then paints the item and answers pointer hits
 * from that same geometry. layOut, layOutCard and layOutNoteCard do the measuring, wrapping and
 * shaping of text; paint, paintCard and paintNoteCard draw from the stored rectangles, so each
 * must be given the geometry of its own layout method, made for the same item and decor. parts,
 * hitAt and noteParts read those rectangles too, which keeps clickable areas where things are
 * drawn. Chip colours are chosen at layout time and kept in the geometry, while the other colours
 * are read while painting. The fonts and the glyph cache belong to the painter and are shared by
 * the three kinds of item.
 */
#include "app/features/task_lists/ui/task_row_painter.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/entities/state/entity_route.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/mention_text/state/mention_spans.h"
#include "app/components/mention_text/ui/mention_rich_text.h"
#include "app/components/motion/state/burst_rules.h"
#include "app/components/motion/state/check_mark.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/state/tokens.h"
#include "app/core/services/mention_text.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/task_lists/state/card_detail_line.h"
#include "app/features/task_lists/state/row_text.h"
#include "toolkit/time/clock.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QEasingCurve>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace task_lists {

using models::DeadlineUrgency;
using models::TaskPriority;

namespace {

// The painted box is inset from the item's edges, so neighbouring rows show a gap of 2 + 2 = 4 px
// between their boxes although the rows themselves touch.
constexpr qreal kBoxInsetX = 8;
constexpr qreal kBoxInsetY = 2;
constexpr qreal kContentX = 20; // the box's inset and the content's own
constexpr qreal kContentY = 10;
constexpr qreal kHandleSlot = 20;
// The width is also the side of the square that takes clicks: the 28 px check area with 8 px added
// on each side, 28 + 16 = 44.
constexpr qreal kCheckSlotWidth = 44;
constexpr qreal kCheckSlotHeight = 28;
constexpr qreal kCheckSize = 20;
constexpr qreal kMainGap = 8;
// Kept just under 4 so that one title line with its padding, 20 + 2 * 3.99 = 27.98, does not
// exceed the 28 px check slot and a one-line row keeps its height.
constexpr qreal kTitlePad = 3.99;
constexpr qreal kTitleLine = 20; // 14 px at a line height of 1.43
constexpr qreal kChipHeight = 20;
constexpr qreal kChipRunGap = 4;
constexpr qreal kChipGap = 8;
constexpr qreal kDescriptionLine = 16;
constexpr qreal kPlaceMaxWidth = 140;
constexpr qreal kButtonSize = 28;

// Stands in where a priority has no colour of its own, and tints find marks and search matches as
// well, so a change here reaches all of these.
const QColor kCoral(0xE2, 0x72, 0x5B);
const QColor kSage(0x7A, 0x85, 0x60);
const QColor kPastDeadline(0xB0, 0x43, 0x2A);
const QColor kApproaching(0xD9, 0x9C, 0x3B);

// Glyphs are held as char32_t because some code points below, such as 0xF01EA, do not fit in 16
// bits.
constexpr char32_t kHandleGlyph = 0xE207;
constexpr char32_t kScheduleGlyph = 0xE23E;
constexpr char32_t kPriorityGlyph = 0xE28E;
constexpr char32_t kMoveGlyph = 0xE2C7;
constexpr char32_t kMoreGlyph = 0xE402;
constexpr char32_t kRepeatGlyph = 0xE51F;
constexpr char32_t kReminderGlyph = 0xF237;
constexpr char32_t kSubtaskGlyph = 0xF01EA;
constexpr char32_t kProgressGlyph = 0xEE36;
constexpr char32_t kCheckGlyph = 0xE156;
constexpr char32_t kDeadlineGlyph = 0xF07B;

// The given alpha multiplies the colour's own instead of replacing it: 0.5 on a colour that is
// already half transparent gives 0.25. A factor outside 0 to 1 is clamped first.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(std::clamp(alpha, 0.0, 1.0) * color.alphaF());
    return color;
}

// Straight interpolation of the four channels, alpha included: t = 0 gives a, t = 1 gives b, and t
// = 0.25 on a channel going from 0.2 to 0.6 gives 0.3. Clamping t keeps an animation value that
// overshoots from leaving the range between the two colours.
QColor mix(const QColor &a, const QColor &b, qreal t)
{
    t = std::clamp(t, 0.0, 1.0);
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    return QColor::fromRgbF(float(x.redF() + (y.redF() - x.redF()) * t),
                            float(x.greenF() + (y.greenF() - x.greenF()) * t),
                            float(x.blueF() + (y.blueF() - x.blueF()) * t),
                            float(x.alphaF() + (y.alphaF() - x.alphaF()) * t));
}

// Goes through theme::TextStyle, the type the mention layouts take too, so plain text and text
// with pills get their fonts by the same route.
QFont fontOf(qreal size, int weight, qreal letterSpacing = 0)
{
    theme::TextStyle style;
    style.size = size;
    style.weight = weight;
    style.letterSpacing = letterSpacing;
    return style.font();
}

// Shapes lines ahead of painting and keeps their order, so index i of the result belongs to
// lines[i]. A QStaticText does not carry its font: it must be drawn with the painter set to the
// font given here, or Qt lays the text out again at paint time.
QList<QStaticText> shapedLines(const QStringList &lines, const QFont &font)
{
    QList<QStaticText> shaped;
    shaped.reserve(lines.size());
    for (const QString &line : lines) {
        QStaticText text(line);
        // Without this QStaticText guesses the format, and a title that looks like HTML would be
        // rendered as rich text instead of being shown as typed.
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), font);
        shaped.append(text);
    }
    return shaped;
}

// These kinds use the 11 px font and 11 px icons, the others 12 px. Layout code must measure a
// chip's text with the matching metrics, since chipFont and paintChips both decide by this test.
bool isSmallChip(const RowGeometry::Chip &chip)
{
    return chip.kind == RowGeometry::Chip::Kind::deadline || chip.kind == RowGeometry::Chip::Kind::parent
        || chip.kind == RowGeometry::Chip::Kind::tag;
}

// A line at its baseline, through its shaped form when the geometry has it.
void drawLine(QPainter &p, QPointF baseline, const QString &line, const QList<QStaticText> &shaped,
              qsizetype i, qreal ascent)
{
    // drawStaticText takes the top left corner and drawText the baseline, hence the ascent is
    // subtracted for the shaped form only. With a baseline at 24.5 and an ascent of 13 the shaped
    // line is placed at 11.5.
    if (i < shaped.size())
        p.drawStaticText(QPointF(baseline.x(), baseline.y() - ascent), shaped[i]);
    else
        p.drawText(baseline, line);
}

// A tint under every place the line holds `needle`, case aside; `x` is where the line starts.
void markMatches(QPainter &p, const QString &line, const QString &needle, const QFontMetricsF &metrics, qreal x,
                 const QRectF &band, const QColor &tint)
{
    // An empty needle is found at every position and advances the search by nothing, so the loop
    // below would not end.
    if (needle.isEmpty())
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    // The search resumes after the whole match, so matches do not overlap: "aa" in "aaa" is marked
    // once.
    for (qsizetype at = line.indexOf(needle, 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(needle, at + needle.size(), Qt::CaseInsensitive)) {
        // The start is the width of the text before the match, so metrics must belong to the font
        // the line is drawn in. A bold line measured with the regular font would have its tints
        // drift to the left.
        const qreal left = x + metrics.horizontalAdvance(line.left(at));
        const qreal width = metrics.horizontalAdvance(line.mid(at, needle.size()));
        // One pixel is added on each side. Just the top and height of band are used, which is why
        // callers pass a band of zero width.
        p.drawRoundedRect(QRectF(left - 1, band.top(), width + 2, band.height()), 3, 3);
    }
}

// The title as shown: each link as "@" and its label, with where each one lies.
struct DisplayTitle {
    QString text;
    struct Span {
        // Offsets into text, not into the stored string, with end one past the last character.
        qsizetype start = 0;
        qsizetype end = 0;
        // Empty when the linked item has no route; such a link is shown but gets no clickable
        // area.
        QString route;
    };
    QList<Span> spans;
};

// Copies the stored title piece by piece, replacing each link with its handle and noting where the
// handle landed. If five characters precede a link whose handle is four long, its span is 5 to 9,
// however long the link was in the stored form.
DisplayTitle displayTitle(const QString &stored)
{
    DisplayTitle out;
    // A quick test that spares titles without links the parse; they are returned unchanged with no
    // spans.
    if (!stored.contains(QStringLiteral("]("))) {
        out.text = stored;
        return out;
    }
    qsizetype from = 0;
    for (const services::MentionLink &link : services::parseMentionLinks(stored)) {
        out.text += stored.mid(from, link.start - from);
        DisplayTitle::Span span;
        // Read before and after the handle is appended, so the span covers the handle alone and
        // not the text around it.
        span.start = out.text.size();
        out.text += services::mentionHandle(link.label);
        span.end = out.text.size();
        span.route = entities::entityRoutePath(link.entityType, link.entityId).value_or(QString());
        out.spans.append(span);
        // Continues behind the link in the stored text. This relies on the links coming in the
        // order in which they stand, without overlap.
        from = link.end;
    }
    out.text += stored.mid(from);
    return out;
}

// A stored text with item links laid out with their pills; none for a text without links.
std::shared_ptr<const mention_text::MentionRichLayout> pillLayout(const QString &stored, const theme::TextStyle &style,
                                                                  qreal width, int lines, const QString &query)
{
    // The substring test is cheap and rules out most plain texts; parsing then settles the ones
    // that contain "](" without being a link. A null result tells the layout and paint code to use
    // the plain wrapped lines instead.
    if (!stored.contains(QStringLiteral("](")) || mention_text::parseMentionSpans(stored).isEmpty())
        return nullptr;
    return std::make_shared<const mention_text::MentionRichLayout>(stored, style, query, width, lines);
}

// The start of a note's linked text, as much as two lines of a card can show, never cut inside a
// link.
QString linkedPreview(const QString &text)
{
    // Counted in characters as shown, not as stored: a link counts with its label and one more
    // character, whatever the length of its target.
    constexpr qsizetype kShown = 400;
    if (text.size() <= kShown)
        return text;
    qsizetype shown = 0;
    qsizetype from = 0;
    for (const services::MentionLink &link : services::parseMentionLinks(text)) {
        // The limit falls in the plain text before this link, so the loop stops and the cut at the
        // end lands at or before the link's first character.
        if (shown + (link.start - from) >= kShown)
            break;
        // Suppose the first link spans 100 to 180 and has a label of 9 characters: shown becomes
        // 110 and from 180. With no further link the result is the first 180 + 290 = 470 stored
        // characters.
        shown += link.start - from + link.label.size() + 1;
        from = link.end;
        // The limit was reached inside this link, so the text is cut right behind it and the link
        // stays whole.
        if (shown >= kShown)
            return text.left(from);
    }
    // A length beyond the end is fine for left(), which then returns the whole text.
    return text.left(from + std::max<qsizetype>(0, kShown - shown));
}

// The pills with a screen of their own, as links at `origin`.
void addPillLinks(RowGeometry &g, const mention_text::MentionRichLayout &layout, QPointF origin)
{
    // Pill boxes are relative to their own layout, so origin must be the point the layout is later
    // painted at; otherwise the links lie beside the pills.
    for (const mention_text::MentionPillBox &pill : layout.pills()) {
        const std::optional<QString> route = entities::entityRoutePath(pill.span.entityType, pill.span.entityId);
        // A pill without an area or without a route is still painted with its layout but cannot be
        // clicked.
        if (!pill.box.isEmpty() && route)
            g.links.append({pill.box.translated(origin), *route, pill.span});
    }
}

// The row title's style: 14 px, weight 500, on the row's 20 px lines; the colour is the pen's.
theme::TextStyle titleStyle(bool struck)
{
    // Size, weight and letter spacing repeat those of m_titleFont and have to change together with
    // it, or titles with pills would look different from plain ones. The line height is a factor
    // of the font size, 20 / 14, which brings the lines back to 20 px.
    theme::TextStyle style{14, 500, -0.07, kTitleLine / 14, QColor(), false};
    style.strikeOut = struck;
    return style;
}

void paintPills(QPainter &p, const mention_text::MentionRichLayout &layout, QPointF origin, const QColor &color)
{
    // The styles used for these layouts hold an invalid colour, so the pen has to be set before
    // the layout paints.
    p.setPen(color);
    layout.paint(p, origin);
}

// At most two lines, the second cut with an ellipsis.
void wrapTwoLines(const QString &text, const QFont &font, qreal width, QStringList &lines,
                  QList<qreal> &widths, QList<qsizetype> *starts = nullptr)
{
    // Results are appended to lines and widths without clearing them, so callers pass empty lists.
    // At least one entry is added to both, even for an empty text, and callers rely on that when
    // they take first() or the largest width.
    const QFontMetricsF metrics(font);
    const qreal full = metrics.horizontalAdvance(text);
    // Text that fits is kept as it is. With no width at all there is nothing to wrap into: the
    // text is kept whole in one line and its width is recorded as 0.
    if (full <= width || width <= 0) {
        lines << text;
        widths << std::min(full, std::max(width, 0.0));
        if (starts)
            *starts << 0;
        return;
    }
    // The layout serves just to find where the first line breaks; the second line is whatever
    // remains, so a single createLine call is enough.
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks between words where possible, but inside a word that is longer than the line, such as
    // a long address, instead of letting it run past the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    const qsizetype firstEnd = first.textStart() + first.textLength();
    layout.endLayout();
    const QString one = text.left(firstEnd);
    // The first line ends with the space it broke at, which would otherwise count towards its
    // width.
    lines << one.trimmed();
    widths << std::min(metrics.horizontalAdvance(one.trimmed()), width);
    if (starts)
        *starts << 0;
    const QString rest = text.mid(firstEnd);
    // Nothing but whitespace behind the break gives no second line, so trailing blanks do not make
    // a row taller.
    if (!rest.trimmed().isEmpty()) {
        // The whole remainder is elided to one line, so a text that would need five lines still
        // ends in an ellipsis on its second.
        const QString two = metrics.elidedText(rest.trimmed(), Qt::ElideRight, width);
        lines << two;
        widths << metrics.horizontalAdvance(two);
        if (starts)
            *starts << firstEnd;
    }
}

} // namespace

// ---- glyphs -----------------------------------------------------------------------------

const QPixmap &GlyphCache::glyph(char32_t codePoint, int size, const QColor &color, qreal dpr)
{
    // The key holds each input that changes the pixels. Leaving out the pixel ratio, for instance,
    // would reuse a 1x pixmap on a 2x screen and look blurred.
    const QString key = QString::number(quint32(codePoint)) + QLatin1Char(':') + QString::number(size)
                      + QLatin1Char(':') + QString::number(color.rgba(), 16) + QLatin1Char(':')
                      + QString::number(dpr);
    auto it = m_pixmaps.find(key);
    if (it == m_pixmaps.end())
        it = m_pixmaps.insert(key, icons::pixmap(codePoint, size, color, dpr));
    // The reference points into the map, so callers draw with it before they ask for another
    // glyph.
    return *it;
}

// ---- painter ----------------------------------------------------------------------------

TaskRowPainter::TaskRowPainter(theme::AppColors colors)
    : m_colors(std::move(colors)), m_titleFont(fontOf(14, 500, -0.07)), m_chipFont(fontOf(12, 500)),
      m_deadlineFont(fontOf(11, 500)), m_descriptionFont(fontOf(12, 400)),
      m_glyphs(std::make_unique<GlyphCache>())
{
}

TaskRowPainter::~TaskRowPainter() = default;

void TaskRowPainter::setColors(theme::AppColors colors)
{
    // Geometries made earlier keep the old colours in their chips and have to be laid out again
    // after this call.
    m_colors = std::move(colors);
}

// A completed row drops its priority colour. Where the priority has none, the ring is faint here,
// while the fill in paintCheckbox falls back to coral, so the ring changes colour as the fill
// grows.
QColor TaskRowPainter::ringColor(const ListItem &item) const
{
    if (item.row.completedRow)
        return m_colors.textSubtle;
    if (const auto color = m_colors.priorityColor(item.task->priority))
        return *color;
    return m_colors.textFaint;
}

// Used for the ring and for the check mark inside it, so a higher priority thickens both. A
// completed row goes back to the thinnest ring whatever its priority.
qreal TaskRowPainter::ringWidth(const ListItem &item) const
{
    if (item.row.completedRow)
        return 1.5;
    switch (item.task->priority) {
    case TaskPriority::high:
        return 2.5;
    case TaskPriority::medium:
        return 2.0;
    default:
        return 1.5;
    }
}

// The same choice as the fill in paintCheckbox, so that the dots appear to come out of the filled
// circle.
QColor TaskRowPainter::burstColor(const ListItem &item) const
{
    return m_colors.priorityColor(item.task->priority).value_or(kCoral);
}

// Works from top to bottom: x is the left edge of the text column and y the bottom of what has
// been placed so far. item.task is dereferenced without a test, so the item must hold a task.
RowGeometry TaskRowPainter::layOut(const ListItem &item, const RowDecor &decor, qreal width,
                                   const LocalDate &today) const
{
    RowGeometry g;
    g.width = width;
    const models::Task &task = *item.task;
    const RowOptions &row = item.row;
    const qreal contentRight = width - kContentX;
    qreal x = kContentX;
    // The slot is reserved whenever the row can be moved, although the handle is painted only on
    // hover; otherwise the title would jump sideways under the pointer.
    if (row.reorderable || row.draggable) {
        g.handle = QRectF(x, kContentY, kHandleSlot, kCheckSlotHeight);
        x += kHandleSlot;
    }
    // The click area reaches 8 px beyond the visible area on each side. Without a handle it covers
    // 20 to 64 across and 2 to 46 down, around a check area of 28 to 56 and 10 to 38.
    g.checkHit = QRectF(x, kContentY - 8, kCheckSlotWidth, kCheckSlotWidth);
    g.checkArea = QRectF(x + 8, kContentY, kCheckSlotHeight, kCheckSlotHeight);
    // The text column starts at 20 + 44 + 8 = 72, or at 92 when a handle comes first.
    x += kCheckSlotWidth + kMainGap;
    const qreal mainWidth = std::max(0.0, contentRight - x);

    // The trailing part: the location chip, at the end of the first line.
    qreal titleWidth = mainWidth;
    if (decor.place && row.showLocation) {
        // The size comes from the module that also paints the chip, so the space reserved here
        // fits what paint draws there.
        const QSizeF chip = task_actions::taskLocationChipSize(*decor.place, kPlaceMaxWidth);
        g.placeText = decor.place->name;
        // Centred on the 28 px first line; a chip taller than that starts at the line's top
        // instead of moving up out of the row.
        g.place = QRectF(contentRight - chip.width(), kContentY + std::max(0.0, (kCheckSlotHeight - chip.height()) / 2),
                         chip.width(), chip.height());
        // The title gives up the chip's width on both of its lines, not just on the first. Chips
        // and description below still use the full main width.
        titleWidth = std::max(0.0, mainWidth - chip.width() - 8);
    }

    // Plain lines are prepared even for a title that will be painted with pills: their first width
    // is needed for the animated strike line.
    const DisplayTitle title = displayTitle(task.title);
    QList<qsizetype> starts;
    wrapTwoLines(title.text, m_titleFont, titleWidth, g.titleLines, g.titleLineWidths, &starts);
    QFont titleFont = m_titleFont;
    // Shaped with the same strike-out setting that paint uses, since the shaped text fits only a
    // painter with an equal font.
    titleFont.setStrikeOut(row.completedRow);
    g.titleText = shapedLines(g.titleLines, titleFont);
    const qreal titleTop = kContentY + kTitlePad;
    g.titlePills = pillLayout(task.title, titleStyle(row.completedRow), titleWidth, 2, decor.highlight);
    // A pill layout wraps by itself and may need another number of lines than the plain text, so
    // its own count sets the height when it exists.
    const int titleLineCount = g.titlePills ? std::max(1, g.titlePills->lineCount()) : int(g.titleLines.size());
    g.title = QRectF(x, titleTop, titleWidth, kTitleLine * titleLineCount);
    if (g.titlePills) {
        addPillLinks(g, *g.titlePills, g.title.topLeft());
    } else if (!title.spans.isEmpty()) {
        // Reached when displayTitle found links but no pill layout was made. The clickable areas
        // are then measured along the plain first line.
        const QFontMetricsF metrics(m_titleFont);
        const qsizetype firstLength = g.titleLines.first().size();
        for (const DisplayTitle::Span &span : title.spans) {
            if (span.route.isEmpty() || span.start >= firstLength)
                continue; // links on the cut second line are reached through the task's page
            // Measuring from the start of the title works because these links begin on the first
            // line, whose text starts at offset 0.
            const qreal left = metrics.horizontalAdvance(title.text.left(span.start));
            // A link that breaks over the line end is clickable up to the break: a span of 30 to
            // 42 on a first line of 36 characters ends at 36.
            const qreal right = metrics.horizontalAdvance(title.text.left(std::min(span.end, firstLength)));
            g.links.append({QRectF(x + left, titleTop, right - left, kTitleLine), span.route});
        }
    }
    // One title line gives the 28 px of the check slot and y = 38; two lines give 47.98 and y =
    // 57.98, so the second line pushes the chips down.
    const qreal block = std::max(kCheckSlotHeight, 2 * kTitlePad + kTitleLine * titleLineCount);
    qreal y = kContentY + block;

    // The detail line: a wrapping row of chips.
    const TaskListContext *context = row.context ? &*row.context : nullptr;
    const DetailLabels labels = detailLabels(task, context, row.completedRow, today);
    const bool empty = detailLineEmpty(task, labels, decor.hasSubtasks, !decor.tags.isEmpty());
    const QColor secondary = row.completedRow ? m_colors.textFaint : m_colors.textMuted;
    // The description is laid out inside this branch as well, so the verdict of detailLineEmpty
    // covers it along with the chips.
    if (!empty) {
        const QFontMetricsF chipMetrics(m_chipFont);
        const QFontMetricsF deadlineMetrics(m_deadlineFont);
        qreal cx = x;
        qreal cy = y + 2;
        qreal runs = 1;
        auto place = [&](RowGeometry::Chip chip, qreal chipWidth) {
            // The test on cx keeps the first chip of a run where it is: one wider than the column
            // is narrowed to fit instead of leaving an empty run above it. With a column of 200, a
            // chip of 120 followed by one of 90 would end at 128 + 90 = 218, so the second moves
            // down by 24.
            if (cx > x && cx + chipWidth > x + mainWidth) {
                cx = x;
                cy += kChipHeight + kChipRunGap;
                ++runs;
            }
            chip.rect = QRectF(cx, cy, std::min(chipWidth, mainWidth), kChipHeight);
            cx += chip.rect.width() + kChipGap;
            // Kind and bold must be set before place is called, because chipFont picks the font
            // for shaping from them.
            if (!chip.text.isEmpty())
                chip.shapedText = shapedLines({chip.text}, chipFont(chip)).first();
            g.chips.append(std::move(chip));
        };
        // A parent whose title is not at hand gives no chip, even though the task is a subtask.
        if (task.parentId && decor.parentTitle) {
            RowGeometry::Chip chip{RowGeometry::Chip::Kind::parent};
            chip.icon = kSubtaskGlyph;
            chip.color = secondary;
            // Links are reduced to plain text before cutting; eliding the stored form could cut
            // through a link and show its markup.
            const QString plain = services::mentionPlainText(*decor.parentTitle);
            chip.text = deadlineMetrics.elidedText(plain, Qt::ElideRight, 120);
            // 13 is the small icon, 11 px, and the 2 px gap that paintChips leaves behind it.
            place(chip, 13 + deadlineMetrics.horizontalAdvance(chip.text));
        }
        if (task.deadline) {
            RowGeometry::Chip chip{RowGeometry::Chip::Kind::deadline};
            chip.icon = kDeadlineGlyph;
            // The deadline's day is read in UTC, so it does not shift to the day before or after
            // with the viewer's time zone.
            chip.text = dates::relativeDayLabel(LocalDate::of(task.deadline->toUtc()), today);
            // Either sign of completion counts, the task's own time stamp or the row being shown
            // as completed.
            const DeadlineUrgency urgency = deadlineUrgency(task.deadline, task.completedAt.has_value()
                                                                               || row.completedRow,
                                                            today);
            qreal chipWidth = 14 + deadlineMetrics.horizontalAdvance(chip.text);
            // A filled chip needs 8 px of padding on each side, as paintChips starts its content 8
            // px in, plus 2 px to spare. A text of 40 px makes 14 + 40 + 18 = 72; unfilled it
            // would be 54.
            if (urgency == DeadlineUrgency::past) {
                chip.color = Qt::white;
                chip.fill = kPastDeadline;
                chipWidth += 16 + 2;
            } else {
                chip.color = urgency == DeadlineUrgency::approaching ? kApproaching : m_colors.textMuted;
            }
            place(chip, chipWidth);
        }
        if (labels.completion) {
            RowGeometry::Chip chip{RowGeometry::Chip::Kind::completion};
            chip.icon = kCheckGlyph;
            chip.text = *labels.completion;
            chip.color = secondary;
            place(chip, 16 + chipMetrics.horizontalAdvance(chip.text));
        }
        // A repeating task gets this chip even without a due label, so that its repeat icon is
        // shown.
        if (labels.due || task.isRecurring) {
            RowGeometry::Chip chip{RowGeometry::Chip::Kind::date};
            chip.icon = task.isRecurring ? kRepeatGlyph : 0;
            QStringList parts;
            if (labels.repeat)
                parts << *labels.repeat;
            if (labels.due)
                parts << *labels.due;
            // Parts that are absent are left out of the list, so no separator stands alone at
            // either end.
            chip.text = parts.join(QStringLiteral(" · "));
            chip.bold = labels.overdue;
            chip.dot = labels.overdue;
            chip.color = labels.overdue ? m_colors.accent : secondary;
            // parts turns this flag into a clickable area, so the date of a completed row cannot
            // be changed by a click on it.
            chip.tappable = !row.completedRow;
            // Bold text is wider than medium, so an overdue date must be measured in bold or its
            // end would not fit into the chip.
            QFont font = m_chipFont;
            font.setWeight(chip.bold ? QFont::Bold : QFont::Medium);
            const qreal textWidth = QFontMetricsF(font).horizontalAdvance(chip.text);
            // The extras repeat the steps of paintChips: 12 + 4 for the icon, a 4 px dot with a 4
            // px gap, and 4 px of padding on both sides when tappable. An overdue repeating date
            // with 60 px of text takes 16 + 8 + 60 + 8 = 92.
            place(chip, (chip.icon ? 16 : 0) + (chip.dot ? 8 : 0) + textWidth + (chip.tappable ? 8 : 0));
        }
        // Reminders of a finished task are not shown. The chip has an icon and no text, hence the
        // fixed width.
        if (!task.reminderOffsets.isEmpty() && !task.completedAt && !row.completedRow) {
            RowGeometry::Chip chip{RowGeometry::Chip::Kind::reminder};
            chip.icon = kReminderGlyph;
            chip.color = secondary;
            place(chip, 14);
        }
        if (decor.hasSubtasks) {
            RowGeometry::Chip chip{RowGeometry::Chip::Kind::subtasks};
            // The test on the total keeps 0/0 from counting as done, since 0 == 0 would otherwise
            // turn it green.
            const bool done = decor.subtasksTotal > 0 && decor.subtasksDone == decor.subtasksTotal;
            chip.icon = done ? kCheckGlyph : kProgressGlyph;
            chip.color = done ? m_colors.green : m_colors.textSubtle;
            chip.text = QString::number(decor.subtasksDone) + QLatin1Char('/')
                      + QString::number(decor.subtasksTotal);
            place(chip, 16 + chipMetrics.horizontalAdvance(chip.text));
        }
        // Three tags at the most, then a chip with the number left over: five tags give three
        // chips and "+2".
        const int shownTags = int(std::min<qsizetype>(3, decor.tags.size()));
        for (int i = 0; i < shownTags; ++i) {
            RowGeometry::Chip chip{RowGeometry::Chip::Kind::tag};
            chip.text = QLatin1Char('#') + decor.tags[i];
            chip.color = secondary;
            chip.fill = withAlpha(m_colors.text, 0.05);
            // 12 is the 6 px that paintChips insets a filled tag on the left, and the same on the
            // right.
            place(chip, 12 + deadlineMetrics.horizontalAdvance(chip.text));
        }
        if (decor.tags.size() > 3) {
            RowGeometry::Chip chip{RowGeometry::Chip::Kind::tag};
            chip.text = QLatin1Char('+') + QString::number(decor.tags.size() - 3);
            chip.color = secondary;
            chip.fill = withAlpha(m_colors.text, 0.05);
            place(chip, 12 + deadlineMetrics.horizontalAdvance(chip.text));
        }
        // Two runs add 2 + 40 + 4 = 46. If nothing was placed, y stays and leaves no blank strip
        // above the description.
        if (!g.chips.isEmpty())
            y += 2 + runs * kChipHeight + (runs - 1) * kChipRunGap;
        const QString excerpt = descriptionExcerpt(task.description);
        if (!excerpt.isEmpty()) {
            QList<qreal> widths;
            wrapTwoLines(excerpt, m_descriptionFont, mainWidth, g.description, widths);
            g.descriptionText = shapedLines(g.description, m_descriptionFont);
            g.descriptionRect = QRectF(x, y + 2, mainWidth, kDescriptionLine * g.description.size());
            y += 2 + g.descriptionRect.height();
        }
    }
    // Below the content come 8 px inside the box and the box's own inset. A row with one title
    // line and nothing else has y = 38 and is 48 high, with its box from 2 to 46. Rounding up
    // keeps the height a whole number of pixels.
    g.height = std::ceil(y + 8 + kBoxInsetY);
    g.box = QRectF(kBoxInsetX, kBoxInsetY, width - 2 * kBoxInsetX, g.height - 2 * kBoxInsetY);

    // The hover buttons, over the end of the first line (they do not move the title).
    if (!row.completedRow && !row.selectionMode) {
        // Listed from right to left, as bx moves left after each one. paint depends on that order:
        // it takes front() as the rightmost button and back() as the leftmost.
        const struct {
            RowPart part;
            const char *label;
        } buttons[] = {{RowPart::more, "More actions"},
                       {RowPart::move, "Move to location"},
                       {RowPart::priority, "Set priority"},
                       {RowPart::schedule, "Set due date"}};
        // With a width of 400 and no location chip the buttons start at 352, 324, 296 and 268; a
        // chip moves them all to end 4 px before it.
        qreal bx = (g.place.isValid() ? g.place.left() - 4 : contentRight) - kButtonSize;
        for (const auto &button : buttons) {
            RowHit hit;
            hit.part = button.part;
            hit.rect = QRectF(bx, kContentY, kButtonSize, kButtonSize);
            hit.label = QString::fromLatin1(button.label);
            g.buttons.push_back(hit);
            bx -= kButtonSize;
        }
    }
    return g;
}

// The order of the list is the order of precedence, because hitAt returns the first match. The
// hover buttons come first, as they lie over the end of the title and its links.
QList<RowHit> TaskRowPainter::parts(const RowGeometry &g, const ListItem &item, bool hovered,
                                    bool buttons) const
{
    QList<RowHit> out;
    const RowOptions &row = item.row;
    if (hovered && buttons)
        for (const RowHit &button : g.buttons)
            out.append(button);
    // The selection circle and the checkbox share a rectangle; the mode decides which of the two a
    // click there means.
    if (row.selectionMode)
        out.append({RowPart::selectionCircle, g.checkHit, {}, QStringLiteral("Select")});
    else
        out.append({RowPart::checkbox, g.checkHit, {},
                    checkboxSpokenLabel(item.task->completedAt || row.completedRow,
                                        item.task->priority)});
    if ((row.reorderable || row.draggable) && hovered)
        out.append({RowPart::handle, g.handle, {}, QStringLiteral("Drag to reorder")});
    if (g.place.isValid())
        out.append({RowPart::locationChip, g.place, {}, QStringLiteral("Open ") + g.placeText});
    // Links carry a route and their mention but no label.
    for (const RowGeometry::Link &link : g.links)
        out.append({RowPart::titleLink, link.rect, link.route, {}, link.mention});
    for (const RowGeometry::Chip &chip : g.chips)
        if (chip.tappable)
            out.append({RowPart::dateChip, chip.rect, {}, QStringLiteral("Set due date")});
    return out;
}

RowHit TaskRowPainter::hitAt(const RowGeometry &g, const ListItem &item, QPointF pos, bool hovered,
                             bool buttons) const
{
    // Pass the same hovered and buttons values as used for painting, or a click could land on a
    // button that is not visible.
    for (const RowHit &hit : parts(g, item, hovered, buttons))
        if (hit.rect.contains(pos))
            return hit;
    if (g.box.contains(pos))
        return {RowPart::body, g.box, {}, {}};
    // The narrow margins outside the box belong to no part, so a click between two rows hits
    // neither.
    return {};
}

// Paints from back to front: marks and fills, the checkbox and texts, then the hover buttons over
// the text, and the focus ring on top.
void TaskRowPainter::paint(QPainter &p, const ListItem &item, const RowDecor &decor,
                           const RowGeometry &g, const RowLook &look, const RowFrame &frame) const
{
    const RowOptions &row = item.row;
    p.setRenderHint(QPainter::Antialiasing, true);

    // Under everything: the find's mark, terracotta at 13 % for the current match, 5 % for others.
    if (decor.findMark != RowDecor::FindMark::none) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(kCoral, decor.findMark == RowDecor::FindMark::current ? 0.13 : 0.05));
        p.drawRoundedRect(g.box, 8, 8);
    }
    // The box: the completion tint, else pressed, hovered or open in the panel.
    QColor fill = Qt::transparent;
    // One fill is chosen, in order of importance, so the tints do not add up. While completing,
    // the tint follows the animation and even replaces the pressed look.
    if (look.completing)
        fill = withAlpha(kSage, 0.05 * frame.tint);
    else if (look.pressed)
        fill = withAlpha(m_colors.text, 0.06);
    else if (look.hovered)
        fill = withAlpha(m_colors.text, 0.03);
    else if (decor.activeInPanel)
        fill = m_colors.surfaceRaised;
    // A completion tint of 0 and an idle row both arrive here as fully transparent and need no
    // drawing.
    if (fill.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(g.box, 8, 8);
    }
    if (decor.activeInPanel && !look.completing) {
        p.setPen(QPen(m_colors.borderStrong, 1));
        p.setBrush(Qt::NoBrush);
        // Moving the edges in by half the pen's width keeps the 1 px line inside the box and puts
        // it on whole pixels.
        p.drawRoundedRect(g.box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    if (row.selectionMode && row.selected) {
        p.setPen(QPen(m_colors.border, 1));
        p.setBrush(withAlpha(m_colors.text, 0.04));
        p.drawRoundedRect(g.box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

    // Glyphs are rendered at the device's pixel ratio to stay sharp; without a device a ratio of 1
    // is assumed.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    if ((row.reorderable || row.draggable) && look.hovered && !row.selectionMode) {
        const QPixmap &handle = m_glyphs->glyph(kHandleGlyph, 16, m_colors.textSubtle, dpr);
        p.drawPixmap(QPointF(g.handle.center().x() - 8, g.handle.center().y() - 8), handle);
    }
    paintCheckbox(p, item, g, look, frame);

    // The title.
    const QColor secondary = row.completedRow ? m_colors.textFaint : m_colors.textMuted;
    const QColor titleColor = look.completing ? secondary
                            : row.completedRow ? m_colors.textSubtle
                                               : m_colors.text;
    // Must equal the font used for shaping in layOut, strike-out included, for the shaped lines to
    // be used as they are.
    QFont font = m_titleFont;
    font.setStrikeOut(row.completedRow);
    p.setFont(font);
    p.setPen(titleColor);
    const QFontMetricsF metrics(font);
    if (g.titlePills) {
        paintPills(p, *g.titlePills, g.title.topLeft(), titleColor);
    } else {
        for (qsizetype i = 0; i < g.titleLines.size(); ++i) {
            // Centres the text in its 20 px line: an ascent of 13 and a descent of 4 put the
            // baseline (20 + 13 - 4) / 2 = 14.5 below the line's top.
            const qreal baseline = g.title.top() + i * kTitleLine + (kTitleLine + metrics.ascent()
                                                                     - metrics.descent()) / 2;
            drawLine(p, QPointF(g.title.left(), baseline), g.titleLines[i], g.titleText, i, metrics.ascent());
        }
    }
    // Pills mark their own links; without them the links are shown by a thin underline 3 px above
    // the bottom of the line.
    if (!g.links.isEmpty() && !g.titlePills) {
        p.setPen(m_colors.slate);
        for (const RowGeometry::Link &link : g.links) {
            QPen underline(withAlpha(m_colors.slate, 0.5), 1);
            p.setPen(underline);
            p.drawLine(QPointF(link.rect.left(), link.rect.bottom() - 3),
                       QPointF(link.rect.right(), link.rect.bottom() - 3));
        }
    }
    // The line grows along the first title line: strike 0.5 on a title 120 px wide draws 60 px.
    // Once the row is shown as completed, the font's own strike-out takes over, so both are not
    // drawn together.
    if (look.completing && !row.completedRow && frame.strike > 0 && !g.titleLineWidths.isEmpty()) {
        const qreal mid = g.title.top() + kTitleLine / 2;
        p.setPen(QPen(secondary, 1));
        p.drawLine(QPointF(g.title.left(), mid),
                   QPointF(g.title.left() + frame.strike * g.titleLineWidths.first(), mid));
    }

    // The location chip.
    if (g.place.isValid() && decor.place)
        task_actions::paintTaskLocationChip(p, g.place, *decor.place, m_colors,
                                            look.hoveredPart == RowPart::locationChip);

    paintChips(p, g);
    if (!g.description.isEmpty()) {
        p.setFont(m_descriptionFont);
        p.setPen(secondary);
        const QFontMetricsF dm(m_descriptionFont);
        for (qsizetype i = 0; i < g.description.size(); ++i)
            drawLine(p,
                     QPointF(g.descriptionRect.left(),
                             g.descriptionRect.top() + i * kDescriptionLine
                                 + (kDescriptionLine + dm.ascent() - dm.descent()) / 2),
                     g.description[i], g.descriptionText, i, dm.ascent());
    }

    // The hover buttons, over the line's end on the row's own fill.
    if (look.hovered && look.showButtons && !g.buttons.empty()) {
        // Reaches from 12 px before the leftmost button to the end of the rightmost. With buttons
        // from 268 to 380 the strip is 256 to 380.
        const QRectF strip(g.buttons.back().rect.left() - 12, g.buttons.back().rect.top(),
                           g.buttons.front().rect.right() - g.buttons.back().rect.left() + 12,
                           kButtonSize);
        QLinearGradient fade(strip.left(), 0, strip.left() + 12, 0);
        // The row's hover fill is translucent, but the strip has to hide the title beneath it. So
        // the same tint is mixed into the background as a solid colour, 0.03 or 0.06 as for the
        // box.
        const QColor under = mix(m_colors.background, m_colors.text, look.pressed ? 0.06 : 0.03);
        // Fades from the strip's own colour at zero alpha, so the hue stays the same along the
        // gradient.
        fade.setColorAt(0, withAlpha(under, 0));
        fade.setColorAt(1, under);
        p.setPen(Qt::NoPen);
        p.setBrush(fade);
        p.drawRect(strip);
        for (const RowHit &button : g.buttons) {
            // The pen is still off from the strip, so the highlight gets no outline.
            if (look.hoveredPart == button.part) {
                p.setBrush(withAlpha(m_colors.text, 0.06));
                p.drawRoundedRect(button.rect.adjusted(2, 2, -2, -2), 6, 6);
            }
            const char32_t glyph = button.part == RowPart::schedule   ? kScheduleGlyph
                                 : button.part == RowPart::priority ? kPriorityGlyph
                                 : button.part == RowPart::move     ? kMoveGlyph
                                                                    : kMoreGlyph;
            const QPixmap &icon = m_glyphs->glyph(glyph, 16, m_colors.textSubtle, dpr);
            p.drawPixmap(QPointF(button.rect.center().x() - 8, button.rect.center().y() - 8), icon);
        }
    }

    if (look.focused) {
        // Inset by half the 2 px pen so the ring stays within the box.
        p.setPen(QPen(m_colors.accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(g.box.adjusted(1, 1, -1, -1), 8, 8);
    }
}

// Shared by rows and task cards; both layouts provide checkArea, whose middle is the centre of
// everything drawn here.
void TaskRowPainter::paintCheckbox(QPainter &p, const ListItem &item, const RowGeometry &g,
                                   const RowLook &look, const RowFrame &frame) const
{
    const QPointF centre = g.checkArea.center();
    if (item.row.selectionMode) {
        const qreal r = kCheckSize / 2;
        if (item.row.selected) {
            // The selection control's look: a completed task's check is the accent's.
            p.setPen(Qt::NoPen);
            p.setBrush(m_colors.text);
            p.drawEllipse(centre, r, r);
            QPainterPath mark;
            mark.moveTo(centre + QPointF(-4.5, 0.5));
            mark.lineTo(centre + QPointF(-1.5, 3.5));
            mark.lineTo(centre + QPointF(4.5, -3));
            p.setPen(QPen(m_colors.background, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(mark);
        } else {
            p.setPen(QPen(m_colors.textFaint, 1.5));
            p.setBrush(Qt::NoBrush);
            // Half the stroke is taken off the radius, so the outer edge of the empty circle is as
            // large as the filled one, 10 px from the centre.
            p.drawEllipse(centre, r - 0.75, r - 0.75);
        }
        // The selection circle ignores the animation frame and is drawn before the painter state
        // is saved, so leaving here needs no restore.
        return;
    }
    const qreal size = kCheckSize;
    const qreal stroke = ringWidth(item);
    const QColor ring = ringColor(item);
    const QColor fillColor = m_colors.priorityColor(item.task->priority).value_or(kCoral);
    p.save();
    // Moving the origin to the centre before scaling makes the circle grow and shrink around its
    // middle; in the other order it would slide away.
    p.translate(centre);
    p.scale(frame.pop, frame.pop);
    p.setPen(QPen(mix(ring, fillColor, frame.fill), stroke));
    p.setBrush(Qt::NoBrush);
    // A ring 2.5 px thick is drawn at a radius of 10 - 1.25 = 8.75, so its outer edge is at 10 for
    // every thickness.
    p.drawEllipse(QPointF(0, 0), size / 2 - stroke / 2, size / 2 - stroke / 2);
    if (frame.fill > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(fillColor);
        // Grows up to the ring's inner edge: 7.5 px for a 2.5 px ring, or 3.75 at half fill. At
        // full fill the ring has taken the fill colour too, and both read as one disc.
        const qreal r = (size / 2 - stroke) * frame.fill;
        p.drawEllipse(QPointF(0, 0), r, r);
    }
    // The one check of the checkbox and of "Mark complete", strokes as wide as the ring.
    const QPointF origin(-size / 2, -size / 2);
    // The faint check under the pointer is a preview and gives way as soon as the real one starts
    // to draw.
    if (look.checkboxHovered && frame.check <= 0) {
        p.setPen(QPen(withAlpha(ring, 0.35), stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(motion::checkMarkPath(size, 1, origin));
    } else if (frame.check > 0) {
        p.setPen(QPen(Qt::white, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // frame.check is passed as the progress of the path, so the mark is drawn bit by bit as it
        // rises towards 1.
        p.drawPath(motion::checkMarkPath(size, frame.check, origin));
    }
    p.restore();
}

// x moves right past padding, dot and icon to where the text starts. These steps are counted into
// the chip widths by the layout methods, so a change to a gap here must be made there as well.
void TaskRowPainter::paintChips(QPainter &p, const RowGeometry &g) const
{
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    for (const RowGeometry::Chip &chip : g.chips) {
        qreal x = chip.rect.left();
        const qreal mid = chip.rect.center().y();
        const bool small = isSmallChip(chip);
        // Chips without a background start flush at their left edge; a tappable one is moved in by
        // 4 px, half of the 8 px added for it at layout.
        if (chip.fill.isValid() && chip.fill.alpha() > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(chip.fill);
            p.drawRoundedRect(chip.rect, chip.kind == RowGeometry::Chip::Kind::tag ? 4 : 6,
                              chip.kind == RowGeometry::Chip::Kind::tag ? 4 : 6);
            x += chip.kind == RowGeometry::Chip::Kind::tag ? 6 : 8;
        } else if (chip.tappable) {
            x += 4;
        }
        if (chip.dot) {
            p.setPen(Qt::NoPen);
            p.setBrush(chip.color);
            p.drawRect(QRectF(x, mid - 2, 4, 4));
            x += 8;
        }
        if (chip.icon) {
            const int size = small ? 11 : 12;
            // Centred vertically on the chip; dividing by 2.0 keeps the half pixel of an 11 px
            // icon.
            p.drawPixmap(QPointF(x, mid - size / 2.0), m_glyphs->glyph(chip.icon, size, chip.color, dpr));
            x += size + (small ? 2 : 4);
        }
        if (!chip.text.isEmpty()) {
            const QFont font = chipFont(chip);
            p.setFont(font);
            p.setPen(chip.color);
            // One pixel is added to the right so that rounding does not count as overflow. Chips
            // from layOutCard have no shaped text and are drawn as plain text in this box.
            const QRectF box(x, chip.rect.top(), chip.rect.right() - x + 1, chip.rect.height());
            // A text wider than its box is clipped to it: that one is drawn as text.
            if (!chip.shapedText.text().isEmpty() && chip.shapedText.size().width() <= box.width())
                p.drawStaticText(QPointF(box.left(), box.top() + (box.height() - QFontMetricsF(font).height()) / 2),
                                 chip.shapedText);
            else
                p.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, chip.text);
        }
    }
}

// The one place that decides a chip's font, used for shaping and for painting; widths measured
// elsewhere must use the same size and weight.
QFont TaskRowPainter::chipFont(const RowGeometry::Chip &chip) const
{
    QFont font = isSmallChip(chip) ? m_deadlineFont : m_chipFont;
    if (chip.bold)
        font.setWeight(QFont::Bold);
    return font;
}

// The counterpart of layOut for a task card: it reserves no handle, makes no hover buttons and
// leaves the title unshaped, which is why paintCard draws its lines with drawText.
RowGeometry TaskRowPainter::layOutCard(const ListItem &item, const RowDecor &decor, qreal width,
                                       const LocalDate &today) const
{
    // The card's own insets: 4 left, 6 above and below, 10 right, and 6 px under the card.
    RowGeometry g;
    g.width = width;
    const models::Task &task = *item.task;
    const qreal right = width - 10;
    // The click area starts at -2, slightly above the item's top, because it keeps the full 44 px
    // around a check area that begins at 6.
    g.checkHit = QRectF(4, 6 - 8, kCheckSlotWidth, kCheckSlotWidth);
    g.checkArea = QRectF(4 + 8, 6, kCheckSlotHeight, kCheckSlotHeight);
    // The text column starts at 52, closer to the left than the 72 of a row.
    const qreal x = 4 + kCheckSlotWidth + 4;
    const qreal mainWidth = std::max(0.0, right - x);
    const DisplayTitle title = displayTitle(task.title);
    wrapTwoLines(title.text, m_titleFont, mainWidth, g.titleLines, g.titleLineWidths);
    // An empty query is passed, so search matches are not highlighted on task cards.
    g.titlePills = pillLayout(task.title, titleStyle(bool(task.completedAt) || item.row.completedRow), mainWidth, 2,
                              QString());
    const int titleLineCount = g.titlePills ? std::max(1, g.titlePills->lineCount()) : int(g.titleLines.size());
    g.title = QRectF(x, 6 + kTitlePad, mainWidth, kTitleLine * titleLineCount);
    if (g.titlePills)
        addPillLinks(g, *g.titlePills, g.title.topLeft());
    // One title line leaves y at 6 + 28 = 34.
    qreal y = 6 + std::max(kCheckSlotHeight, 2 * kTitlePad + kTitleLine * titleLineCount);
    const QString excerpt = descriptionExcerpt(task.description);
    if (!excerpt.isEmpty()) {
        // Up to four lines of 12 px at a line height of 1.3.
        QTextLayout layout(excerpt, m_descriptionFont);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        const QFontMetricsF metrics(m_descriptionFont);
        for (int i = 0; i < 4; ++i) {
            QTextLine line = layout.createLine();
            // An invalid line means the excerpt is used up, so shorter texts end with fewer than
            // four lines.
            if (!line.isValid())
                break;
            line.setLineWidth(mainWidth);
            QString text = excerpt.mid(line.textStart(), line.textLength()).trimmed();
            // When text remains behind the fourth line, that line is rebuilt from everything after
            // its start and elided, so the ellipsis shows that something was cut. A text that ends
            // exactly there keeps its line as wrapped.
            if (i == 3 && line.textStart() + line.textLength() < excerpt.size())
                text = metrics.elidedText(excerpt.mid(line.textStart()).trimmed(), Qt::ElideRight, mainWidth);
            g.description << text;
        }
        layout.endLayout();
        // Four lines take 64 px, and y moves on by 67 with the gap.
        g.descriptionRect = QRectF(x, y + 3, mainWidth, 16 * g.description.size());
        y += 3 + g.descriptionRect.height();
    }
    // The detail line: deadline, due date, repeat, duration and tags, then the place.
    const TaskListContext *context = item.row.context ? &*item.row.context : nullptr;
    // Which chips appear, and in what order, is decided by cardDetailLine; the loop below turns
    // them into sizes and colours.
    const CardDetailLine line = cardDetailLine(context, task, decor.tags, today);
    const QFontMetricsF deadlineMetrics(m_deadlineFont);
    const QFontMetricsF chipMetrics(m_chipFont);
    qreal cx = x;
    qreal cy = y + 6;
    bool any = false;
    // Wraps like the chips of a row, but with 4 px between chips instead of 8 and without shaping
    // their text.
    auto place = [&](RowGeometry::Chip chip, qreal chipWidth) {
        if (cx > x && cx + chipWidth > x + mainWidth) {
            cx = x;
            cy += kChipHeight + kChipRunGap;
        }
        chip.rect = QRectF(cx, cy, std::min(chipWidth, mainWidth), kChipHeight);
        cx += chip.rect.width() + 4;
        g.chips.append(std::move(chip));
        any = true;
    };
    for (const CardChip &c : line.chips) {
        switch (c.kind) {
        case CardChip::Kind::deadline: {
            RowGeometry::Chip chip{RowGeometry::Chip::Kind::deadline};
            chip.icon = c.icon;
            chip.text = c.text;
            // Past: solid; approaching: a light amber wash; otherwise the card's surface.
            if (c.urgency == DeadlineUrgency::past) {
                chip.color = Qt::white;
                chip.fill = kPastDeadline;
            } else if (c.urgency == DeadlineUrgency::approaching) {
                chip.color = m_colors.text;
                chip.fill = withAlpha(kApproaching, 0.12);
            } else {
                chip.color = m_colors.textSecondary;
                chip.fill = m_colors.surface;
            }
            // Padding of 8 on both sides around the 11 px icon, its 2 px gap and the text: 69 px
            // for a text of 40.
            place(chip, 8 + 13 + deadlineMetrics.horizontalAdvance(chip.text) + 8);
            break;
        }
        case CardChip::Kind::due: {
            RowGeometry::Chip chip{RowGeometry::Chip::Kind::date};
            chip.text = c.text;
            chip.color = c.tone == DueTone::overdue ? m_colors.accent
                       : c.tone == DueTone::today   ? m_colors.text
                                                    : m_colors.textSecondary;
            // Has neither icon nor fill and is not tappable, so the text starts at the chip's left
            // edge; the extra pixel guards its end against rounding.
            place(chip, chipMetrics.horizontalAdvance(chip.text) + 1);
            break;
        }
        case CardChip::Kind::repeat:
        case CardChip::Kind::duration: {
            // A duration borrows the reminder kind. For paintChips that means the larger font and
            // a 12 px icon, the same as for a repeat.
            RowGeometry::Chip chip{c.kind == CardChip::Kind::repeat ? RowGeometry::Chip::Kind::date
                                                                     : RowGeometry::Chip::Kind::reminder};
            chip.icon = c.icon;
            chip.text = c.text;
            chip.color = m_colors.textSubtle;
            // 16 is the icon with its gap; a chip without text stays at that width.
            place(chip, 16 + (c.text.isEmpty() ? 0 : chipMetrics.horizontalAdvance(c.text) + 1));
            break;
        }
        case CardChip::Kind::tag: {
            RowGeometry::Chip chip{RowGeometry::Chip::Kind::tag};
            chip.text = QLatin1Char('#') + c.text;
            chip.color = m_colors.textSubtle;
            chip.fill = withAlpha(m_colors.text, 0.05);
            place(chip, 12 + deadlineMetrics.horizontalAdvance(chip.text));
            break;
        }
        }
    }
    // cy already includes the wraps, so the bottom of the last run is enough and no count of runs
    // is needed.
    if (any)
        y = cy + kChipHeight;
    // The place gets a line of its own at the right edge, and only when the detail line allows it
    // as well as the row's options.
    if (decor.place && item.row.showLocation && line.showsPlace) {
        const QSizeF chip = task_actions::taskLocationChipSize(*decor.place, kPlaceMaxWidth);
        g.placeText = decor.place->name;
        g.place = QRectF(right - chip.width(), y + 6, chip.width(), chip.height());
        y += 6 + chip.height();
    }
    // The first 6 px are padding inside the card, the second the space beneath it. A card with
    // just one title line has y = 34 and is 46 high, and its box runs from 0.5 to 39.5.
    g.height = std::ceil(y + 6 + 6);
    g.box = QRectF(0.5, 0.5, width - 1, g.height - 6 - 1);
    return g;
}

void TaskRowPainter::paintCard(QPainter &p, const ListItem &item, const RowDecor &decor, const RowGeometry &g,
                               const RowLook &look, const RowFrame &frame) const
{
    const std::optional<task_actions::TaskPlace> &place = decor.place;
    const models::Task &task = *item.task;
    const bool done = task.completedAt.has_value() || item.row.completedRow;
    p.setRenderHint(QPainter::Antialiasing, true);
    if (!done) {
        // One soft shadow, stronger while hovered.
        QColor shadow = m_colors.shadowColor;
        // Replaces the alpha of the theme's shadow colour, unlike withAlpha, which would multiply
        // it.
        shadow.setAlphaF(look.hovered ? 0.10 : 0.06);
        p.setPen(Qt::NoPen);
        p.setBrush(shadow);
        // Painted before the card and shifted down by 1 px, or 2 while hovered, so just its lower
        // rim remains visible.
        p.drawRoundedRect(g.box.translated(0, look.hovered ? 2 : 1).adjusted(-0.5, 0, 0.5, 0.5), 8, 8);
    }
    QColor fill = look.hovered ? m_colors.surfaceRaised : m_colors.surface;
    // Mixed into the fill rather than laid over it as a translucent colour, so the shadow does not
    // shine through while the task is completing.
    if (look.completing)
        fill = mix(fill, kSage, 0.12 * frame.tint);
    p.setPen(QPen(m_colors.border, 0.5));
    p.setBrush(fill);
    p.drawRoundedRect(g.box, 8, 8);
    paintCheckbox(p, item, g, look, frame);
    const QColor titleColor = done ? m_colors.textSubtle : look.completing ? m_colors.textMuted : m_colors.text;
    QFont font = m_titleFont;
    font.setStrikeOut(done);
    p.setFont(font);
    p.setPen(titleColor);
    const QFontMetricsF metrics(font);
    // A title with links is painted by its layout; the others are placed line by line on the same
    // 20 px grid that set the title's height.
    if (g.titlePills)
        paintPills(p, *g.titlePills, g.title.topLeft(), titleColor);
    else
        for (qsizetype i = 0; i < g.titleLines.size(); ++i)
            p.drawText(QPointF(g.title.left(), g.title.top() + i * kTitleLine
                                                   + (kTitleLine + metrics.ascent() - metrics.descent()) / 2),
                       g.titleLines[i]);
    // Skipped for a finished task, whose title font is already struck out.
    if (look.completing && !done && frame.strike > 0 && !g.titleLineWidths.isEmpty()) {
        const qreal mid = g.title.top() + kTitleLine / 2;
        p.setPen(QPen(m_colors.textMuted, 1));
        p.drawLine(QPointF(g.title.left(), mid), QPointF(g.title.left() + frame.strike * g.titleLineWidths.first(), mid));
    }
    if (!g.description.isEmpty()) {
        p.setFont(m_descriptionFont);
        p.setPen(done ? m_colors.textFaint : m_colors.textSubtle);
        const QFontMetricsF dm(m_descriptionFont);
        for (qsizetype i = 0; i < g.description.size(); ++i)
            p.drawText(QPointF(g.descriptionRect.left(), g.descriptionRect.top() + i * 16 + (16 + dm.ascent() - dm.descent()) / 2),
                       g.description[i]);
    }
    paintChips(p, g);
    // The rectangle comes from the geometry and the content from decor, so both must be there.
    if (g.place.isValid() && place)
        task_actions::paintTaskLocationChip(p, g.place, *place, m_colors, look.hoveredPart == RowPart::locationChip);
    if (look.focused) {
        p.setPen(QPen(m_colors.accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(g.box.adjusted(1, 1, -1, -1), 8, 8);
    }
}

QRectF TaskRowPainter::burstBounds(const RowGeometry &g)
{
    // The dots fly up to 1.1 times the burst's size from its middle.
    const QPointF c = g.checkArea.center();
    // Half the side is 30: with a burst size of 20 the centres stay within 22, which leaves 8 px
    // for the dots' own radius. In a row the middle of the check area is 24 px from the top, so
    // this reaches 6 px above the row and the repainted area has to include that.
    return QRectF(c.x() - 30, c.y() - 30, 60, 60);
}

void TaskRowPainter::paintBurst(QPainter &p, const ListItem &item, const RowGeometry &g,
                                const RowFrame &frame, const std::vector<qreal> &directions) const
{
    // The burst exists strictly between 0 and 1, so a frame at rest before or after the animation
    // paints nothing.
    if (frame.burst <= 0 || frame.burst >= 1 || directions.empty())
        return;
    const QColor base = burstColor(item);
    const QPointF centre = g.checkArea.center();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    const QColor color = motion::burstColor(base, frame.burst);
    // Uses the size of the checkbox circle, so the dots' distances scale with it.
    for (const motion::BurstParticle &dot : motion::burstParticles(frame.burst, directions, kCheckSize)) {
        // Opacity differs from dot to dot, so the brush is set again for each.
        p.setBrush(withAlpha(color, dot.opacity));
        p.drawEllipse(centre + dot.centre, dot.radius, dot.radius);
    }
}

// ---- note cards --------------------------------------------------------------------------

namespace {

// Text on a note card starts 2 px lower than kContentY, which still positions the selection box
// and the menu button.
constexpr qreal kCardTop = 12;
constexpr qreal kPinSize = 16;
constexpr qreal kPreviewLine = 18;
constexpr qreal kMetaLine = 18;
constexpr qreal kMoreSize = 28;
constexpr qreal kCardBottom = 10;
constexpr qreal kLocationMaxWidth = 200;

} // namespace

// item.note must be set. The age of the last edit is turned into text here, so it moves on only
// when the card is laid out again with a later now.
RowGeometry TaskRowPainter::layOutNoteCard(const ListItem &item, const RowDecor &decor, qreal width,
                                           const toolkit::time::Timestamp &now) const
{
    RowGeometry g;
    g.width = width;
    const models::Note &note = *item.note;
    const RowOptions &row = item.row;
    const qreal right = width - kContentX;
    qreal x = kContentX;
    // The selection box takes the handle's place, so a card shows one or the other. It moves the
    // text from 20 to 20 + 28 + 8 = 56.
    if (row.selectionMode) {
        g.checkArea = QRectF(x, kContentY, kCheckSlotHeight, kCheckSlotHeight);
        g.checkHit = QRectF(x - 8, kContentY - 8, kCheckSlotWidth, kCheckSlotWidth);
        x += kCheckSlotHeight + kMainGap;
    } else if (row.reorderable || row.draggable) {
        // The row's handle sits in this gap, 14 px from the row's top.
        g.handle = QRectF(kContentX, 14, kHandleSlot, kCheckSlotHeight);
        // A movable card's text starts at 44, with or without hover, so the handle can fade in
        // without moving it.
        x += kHandleSlot + 4;
    }
    if (note.isPinned) {
        g.pin = QRectF(x, kCardTop + 2, kPinSize, kPinSize);
        x += kPinSize + 6;
    }
    // Room for the menu button is kept even while it is hidden, so the text does not rewrap on
    // hover. At a width of 400 with nothing on the left this is 380 - 20 - 32 = 328; in selection
    // mode there is no button and no reserve.
    const qreal textWidth = std::max(0.0, right - x - (row.selectionMode ? 0 : kMoreSize + 4));
    qreal y = kCardTop;
    const QString preview = models::notePlainTextPreview(note);
    if (!row.previewOnly) {
        const DisplayTitle title = displayTitle(models::noteDisplayTitle(note));
        const QFontMetricsF metrics(m_titleFont);
        // A note title has one line, so it is elided at once instead of wrapped.
        g.titleLines << metrics.elidedText(title.text, Qt::ElideRight, textWidth);
        g.titleLineWidths << metrics.horizontalAdvance(g.titleLines.first());
        g.titleText = shapedLines(g.titleLines, m_titleFont);
        g.title = QRectF(x, y, textWidth, kTitleLine);
        g.titlePills = pillLayout(models::noteDisplayTitle(note), titleStyle(false), textWidth, 1, decor.highlight);
        if (g.titlePills) {
            addPillLinks(g, *g.titlePills, g.title.topLeft());
        } else if (!title.spans.isEmpty()) {
            // Links are bold: the runs are placed one after another in their own fonts, cut at
            // the line's width.
            QFont bold = m_titleFont;
            bold.setWeight(QFont::Bold);
            const QFontMetricsF boldMetrics(bold);
            // Marks the end of the runs placed so far, in the item's coordinates.
            qreal rx = x;
            qsizetype from = 0;
            auto add = [&](const QString &text, bool link, const QString &route) {
                // An empty piece, as between two adjoining links, adds no run, and once the width
                // is used up the rest of the title is dropped.
                if (text.isEmpty() || rx >= x + textWidth)
                    return;
                const QFontMetricsF &m = link ? boldMetrics : metrics;
                // Each run is cut to the space that is left: with 100 px in total and 70 taken, a
                // link of 50 px is elided to 30.
                const QString shown = m.elidedText(text, Qt::ElideRight, x + textWidth - rx);
                const qreal w = m.horizontalAdvance(shown);
                g.titleRuns.append({shown, rx, link});
                // The clickable area is as wide as the text shown, so it does not reach past an
                // elided link. A link without a route stays bold but cannot be clicked.
                if (link && !route.isEmpty())
                    g.links.append({QRectF(rx, y, w, kTitleLine), route});
                rx += w;
            };
            for (const DisplayTitle::Span &span : title.spans) {
                add(title.text.mid(from, span.start - from), false, {});
                add(title.text.mid(span.start, span.end - span.start), true, span.route);
                from = span.end;
            }
            // What follows the last link is added as ordinary text.
            add(title.text.mid(from), false, {});
        }
        y += kTitleLine;
    }
    // The preview: only with both a title and text, or as the whole text of a preview-only card.
    QString body;
    if (row.previewOnly) {
        // Trimmed so that a note holding nothing but whitespace is treated as empty and gets the
        // placeholder.
        body = preview.trimmed();
        if (body.isEmpty()) {
            body = QStringLiteral("Nothing written yet");
            g.emptyPreview = true;
        }
    } else if (!note.title.trimmed().isEmpty() && !note.content.value_or(QString()).trimmed().isEmpty()) {
        body = preview;
    }
    if (!body.isEmpty()) {
        QList<qreal> widths;
        // simplified() turns line breaks and repeated blanks into single spaces, so the two lines
        // are filled with text and not used up by empty paragraphs.
        wrapTwoLines(services::mentionPlainText(body).simplified(), m_descriptionFont, textWidth, g.description,
                     widths);
        g.descriptionText = shapedLines(g.description, m_descriptionFont);
        if (!g.emptyPreview) {
            // The stored document's mentions name their items; the preview has only their names.
            const std::optional<QString> linked = models::noteLinkedText(note);
            // The linked form is used when the note has one, the plain body otherwise. It is
            // shortened before the layout is built, so a very long note costs no more than its
            // first few hundred characters.
            g.descriptionPills = pillLayout(linkedPreview((linked ? *linked : body).simplified()),
                                            theme::TextStyle{12, 400, 0, kPreviewLine / 12, QColor()}, textWidth, 2,
                                            decor.highlight);
        }
        // As for titles, the pill layout's own line count decides the height when it exists.
        const int previewLines =
            g.descriptionPills ? std::max(1, g.descriptionPills->lineCount()) : int(g.description.size());
        g.descriptionRect = QRectF(x, y + 2, textWidth, kPreviewLine * previewLines);
        if (g.descriptionPills)
            addPillLinks(g, *g.descriptionPills, g.descriptionRect.topLeft());
        y += 2 + g.descriptionRect.height();
    }
    // The meta line: the place (not the Inbox) and its dot, then the last edit.
    y += 4;
    const QFontMetricsF meta(m_chipFont);
    qreal mx = x;
    g.metaText = QStringLiteral("Updated ") + dates::relativeEditTime(note.updatedAt, now);
    qreal metaHeight = kMetaLine;
    if (decor.place && row.showLocation) {
        // The place wraps to a second line before it pushes the last edit off the card.
        const qreal separator = 8 + meta.horizontalAdvance(QStringLiteral("·")) + 8;
        // What remains on the line after the dot with its gap, the separator and the full edit
        // text. With a text width of 328, a separator of 20 and an edit text of 110 this is 186.
        const qreal room = textWidth - 12 - separator - meta.horizontalAdvance(g.metaText);
        QList<qreal> widths;
        // The name gets between 60 and 200 px. The lower bound keeps it readable when the edit
        // text leaves little or no room; that text is then the one to be shortened.
        wrapTwoLines(decor.place->name, m_chipFont, std::min(kLocationMaxWidth, std::max(60.0, room)), g.placeLines,
                     widths);
        g.placeText = g.placeLines.join(QLatin1Char(' '));
        // The dot and its gap take 12 px, then the wider of the lines counts. wrapTwoLines adds at
        // least one width, so there is a largest element to take.
        const qreal placeWidth = 6 + 6 + *std::max_element(widths.cbegin(), widths.cend());
        // A name on two lines makes the meta area 36 px high, while the edit text stays on the
        // first line.
        metaHeight = kMetaLine * g.placeLines.size();
        g.place = QRectF(mx, y, placeWidth, metaHeight);
        mx += placeWidth + separator;
    }
    // Starts behind the separator and has no width left if that point is past the right edge; the
    // text is cut to this width when painted.
    g.meta = QRectF(mx, y, std::max(0.0, right - mx), kMetaLine);
    y += metaHeight;
    // At most three tags: a card never shows "+N".
    const int shownTags = int(std::min<qsizetype>(3, decor.tags.size()));
    if (shownTags > 0) {
        const QFontMetricsF tagMetrics(m_deadlineFont);
        qreal cx = x;
        y += 4;
        for (int i = 0; i < shownTags; ++i) {
            RowGeometry::Chip chip{RowGeometry::Chip::Kind::tag};
            chip.text = QLatin1Char('#') + decor.tags[i];
            chip.color = m_colors.textMuted;
            chip.fill = withAlpha(m_colors.text, 0.05);
            // Tags do not wrap here: one that does not fit is narrowed to the space left, which
            // becomes 0 once the right edge is reached.
            const qreal chipWidth = std::min(12 + tagMetrics.horizontalAdvance(chip.text), std::max(0.0, right - cx));
            chip.rect = QRectF(cx, y, chipWidth, kChipHeight);
            // Shaped after the kind is set, since that is what selects the small font.
            chip.shapedText = shapedLines({chip.text}, chipFont(chip)).first();
            cx += chipWidth + kChipGap;
            g.chips.append(std::move(chip));
        }
        y += kChipHeight;
    }
    // A card with a title and one meta line reaches y = 12 + 20 + 4 + 18 = 54 and is 66 high.
    g.height = std::ceil(y + kCardBottom + kBoxInsetY);
    g.box = QRectF(kBoxInsetX, kBoxInsetY, width - 2 * kBoxInsetX, g.height - 2 * kBoxInsetY);
    if (!row.selectionMode) {
        RowHit more;
        more.part = RowPart::more;
        // Lies from 8 to 36 down the card, in the column that textWidth left free.
        more.rect = QRectF(right - kMoreSize, kContentY - 2, kMoreSize, kMoreSize);
        more.label = QStringLiteral("More options");
        g.buttons.push_back(more);
    }
    return g;
}

QList<RowHit> TaskRowPainter::noteParts(const RowGeometry &g, const ListItem &item, bool hovered) const
{
    QList<RowHit> out;
    const RowOptions &row = item.row;
    // While selecting, the circle is the single part, so links in the card cannot be opened by
    // mistake.
    if (row.selectionMode) {
        out.append({RowPart::selectionCircle, g.checkHit, {}, QStringLiteral("Select")});
        return out;
    }
    // Button and handle count only under the pointer; links are reported regardless.
    if (hovered)
        for (const RowHit &button : g.buttons)
            out.append(button);
    if ((row.reorderable || row.draggable) && hovered)
        out.append({RowPart::handle, g.handle, {}, QStringLiteral("Drag to reorder")});
    for (const RowGeometry::Link &link : g.links)
        out.append({RowPart::titleLink, link.rect, link.route, {}, link.mention});
    return out;
}

// Follows the geometry of layOutNoteCard and needs no animation frame, since a note is not
// completed; fading is driven by look.reveal.
void TaskRowPainter::paintNoteCard(QPainter &p, const ListItem &item, const RowDecor &decor, const RowGeometry &g,
                                   const RowLook &look) const
{
    const RowOptions &row = item.row;
    p.setRenderHint(QPainter::Antialiasing, true);
    if (decor.findMark != RowDecor::FindMark::none) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(kCoral, decor.findMark == RowDecor::FindMark::current ? 0.13 : 0.05));
        p.drawRoundedRect(g.box, 8, 8);
    }
    // Pressed wins over hovered, and one fill is drawn for both.
    if (look.pressed || look.hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(m_colors.text, look.pressed ? 0.06 : 0.03));
        p.drawRoundedRect(g.box, 8, 8);
    }
    if (row.selectionMode && row.selected) {
        p.setPen(QPen(m_colors.border, 1));
        p.setBrush(withAlpha(m_colors.text, 0.04));
        p.drawRoundedRect(g.box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    if (row.selectionMode) {
        // The selection box: a rounded square, filled and checked while selected.
        const QRectF box = g.checkArea.adjusted(5, 5, -5, -5);
        p.setPen(row.selected ? Qt::NoPen : QPen(m_colors.textFaint, 1.5));
        // A selected box is 28 - 10 = 18 px of solid coral without an outline; an unselected one
        // has the outline alone.
        p.setBrush(row.selected ? kCoral : Qt::transparent);
        p.drawRoundedRect(box, 4, 4);
        if (row.selected)
            p.drawPixmap(QPointF(box.center().x() - 8, box.center().y() - 8),
                         m_glyphs->glyph(kCheckGlyph, 16, Qt::white, dpr));
    } else if ((row.reorderable || row.draggable) && look.reveal > 0) {
        // The fade multiplies the opacity already set on the painter and puts it back afterwards,
        // so an item drawn half transparent stays so.
        const qreal opacity = p.opacity();
        p.setOpacity(opacity * look.reveal);
        p.drawPixmap(QPointF(g.handle.center().x() - 8, g.handle.center().y() - 8),
                     m_glyphs->glyph(kHandleGlyph, 16, m_colors.textSubtle, dpr));
        p.setOpacity(opacity);
    }
    if (g.pin.isValid())
        p.drawPixmap(g.pin.topLeft(), m_glyphs->glyph(char32_t(0xF00C9), int(kPinSize),
                                                      m_colors.textMuted, dpr));
    // Search matches in a title with pills are the layout's concern, as it was given the query;
    // the tints below are for plain titles.
    if (g.titlePills) {
        paintPills(p, *g.titlePills, g.title.topLeft(), m_colors.text);
    } else if (!g.titleLines.isEmpty()) {
        p.setFont(m_titleFont);
        p.setPen(m_colors.text);
        const QFontMetricsF metrics(m_titleFont);
        const qreal baseline = g.title.top() + (kTitleLine + metrics.ascent() - metrics.descent()) / 2;
        // Vertical extent of the tints, one pixel beyond the font's ascent and descent; the width
        // is not used.
        const QRectF band(0, baseline - metrics.ascent() - 1, 0, metrics.ascent() + metrics.descent() + 2);
        const QColor tint = withAlpha(kCoral, 0.22);
        if (g.titleRuns.isEmpty()) {
            // Tints come before the text so that the letters stay on top. markMatches switches the
            // pen off when it has something to look for, so the text colour is set again below.
            markMatches(p, g.titleLines.first(), decor.highlight, metrics, g.title.left(), band, tint);
            p.setPen(m_colors.text);
            drawLine(p, QPointF(g.title.left(), baseline), g.titleLines.first(), g.titleText, 0, metrics.ascent());
        } else {
            QFont bold = m_titleFont;
            bold.setWeight(QFont::Bold);
            const QFontMetricsF boldMetrics(bold);
            // The tints of all runs are drawn first: they extend a pixel beyond the match and
            // would otherwise cover the edge of the neighbouring run's text. A match that spans
            // two runs is not found, as each is searched by itself.
            for (const RowGeometry::Run &run : g.titleRuns)
                markMatches(p, run.text, decor.highlight, run.link ? boldMetrics : metrics, run.x, band, tint);
            for (const RowGeometry::Run &run : g.titleRuns) {
                p.setFont(run.link ? bold : m_titleFont);
                p.setPen(run.link ? kCoral : m_colors.text);
                p.drawText(QPointF(run.x, baseline), run.text);
            }
        }
    }
    if (g.descriptionPills) {
        paintPills(p, *g.descriptionPills, g.descriptionRect.topLeft(), m_colors.textSubtle);
    } else if (!g.description.isEmpty()) {
        QFont font = m_descriptionFont;
        // The placeholder is shown in italics but was shaped upright, which is why it is drawn
        // with drawText further down instead of its shaped form.
        font.setItalic(g.emptyPreview);
        p.setFont(font);
        p.setPen(g.emptyPreview ? m_colors.textFaint : m_colors.textSubtle);
        const QFontMetricsF dm(font);
        for (qsizetype i = 0; i < g.description.size(); ++i) {
            const QPointF baseline(g.descriptionRect.left(),
                                   g.descriptionRect.top() + i * kPreviewLine + (kPreviewLine + dm.ascent() - dm.descent()) / 2);
            // The placeholder is not the note's own text, so a search does not mark it.
            if (!g.emptyPreview && !decor.highlight.isEmpty()) {
                markMatches(p, g.description[i], decor.highlight, dm, baseline.x(),
                            QRectF(0, baseline.y() - dm.ascent() - 1, 0, dm.ascent() + dm.descent() + 2),
                            withAlpha(kCoral, 0.22));
                p.setPen(m_colors.textSubtle);
            }
            if (g.emptyPreview)
                p.drawText(baseline, g.description[i]);
            else
                drawLine(p, baseline, g.description[i], g.descriptionText, i, dm.ascent());
        }
    }
    p.setFont(m_chipFont);
    const QFontMetricsF meta(m_chipFont);
    // One baseline serves the place's first line, the separator and the edit text; a second place
    // line follows 18 px below.
    const qreal metaBaseline = g.meta.top() + (kMetaLine + meta.ascent() - meta.descent()) / 2;
    if (g.place.isValid() && decor.place) {
        p.setPen(Qt::NoPen);
        p.setBrush(decor.place->color.value_or(m_colors.textMuted));
        // The dot is centred on the first line, so it stays beside the name's beginning when the
        // name takes two lines.
        p.drawEllipse(QPointF(g.place.left() + 3, g.place.top() + kMetaLine / 2), 3, 3);
        p.setPen(m_colors.textMuted);
        for (qsizetype i = 0; i < g.placeLines.size(); ++i)
            p.drawText(QPointF(g.place.left() + 12, metaBaseline + i * kMetaLine), g.placeLines[i]);
        // The point stands 8 px behind the place, and the layout left another 8 px behind it
        // before the edit text starts.
        p.drawText(QPointF(g.place.right() + 8, metaBaseline), QStringLiteral("·"));
    }
    p.setPen(m_colors.textMuted);
    // Elided here because the geometry keeps the full text; with no width left it shrinks away
    // instead of running over the card's edge.
    p.drawText(QPointF(g.meta.left(), metaBaseline), meta.elidedText(g.metaText, Qt::ElideRight, g.meta.width()));
    paintChips(p, g);
    // Fades with look.reveal like the handle. In selection mode the layout makes no button, so
    // nothing is lost by skipping this.
    if (look.reveal > 0 && !row.selectionMode) {
        const qreal opacity = p.opacity();
        p.setOpacity(opacity * look.reveal);
        for (const RowHit &button : g.buttons) {
            if (look.hovered && look.hoveredPart == button.part) {
                p.setPen(Qt::NoPen);
                p.setBrush(withAlpha(m_colors.text, 0.06));
                p.drawRoundedRect(button.rect, 6, 6);
            }
            // 9 is half of the 18 px icon, which centres it in the button.
            p.drawPixmap(QPointF(button.rect.center().x() - 9, button.rect.center().y() - 9),
                         m_glyphs->glyph(kMoreGlyph, 18, m_colors.textMuted, dpr));
        }
        p.setOpacity(opacity);
    }
    if (look.focused) {
        p.setPen(QPen(m_colors.accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(g.box.adjusted(1, 1, -1, -1), 8, 8);
    }
}

} // namespace task_lists
