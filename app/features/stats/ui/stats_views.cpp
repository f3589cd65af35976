/*
 * Paints the statistics page's tiles, range switch, row list and empty card directly with
 * QPainter, and handles their mouse, key and tooltip events. Tiles, range buttons and rows each
 * have one geometry function (tileRect, buttonRect, rowRect) that both hit testing and painting
 * use, so a change there moves what is drawn and what reacts together. New tiles or rows arrive
 * through a setter, which stores them, asks the layout for a new height and repaints. Input in the
 * switch or the list ends in pressButton, which runs a callback given by the caller. Painting
 * reads the theme colours each time and changes no widget state.
 */
#include "app/features/stats/ui/stats_views.h"

#include "app/components/charts/state/chart_palette.h"
#include "app/components/charts/ui/card_decoration.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/structure/ui/tabular_count.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/stats/state/stats_ranges.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace stats {

namespace {

// The tile metrics are shared by tileHeight, valueSizeOf and paintEvent. Changing the spacing in
// one of them without the others makes the content outgrow its tile or leaves a gap.
constexpr qreal kTilePadding = 14;
constexpr qreal kValueSize = 26;
constexpr qreal kIconSize = 18;
const QColor kLeadColour(0xE2, 0x72, 0x5B);

// Colour for a tile's value and, unless the tone is none, for its icon. The lead colour is the
// same in every theme, while the others follow the theme. StatTone::none leaves the switch and
// gets the plain text colour.
QColor toneColour(StatTone tone, const theme::AppColors &colors)
{
    switch (tone) {
    case StatTone::positive: return colors.green;
    case StatTone::lead: return kLeadColour;
    case StatTone::attention: return colors.amber;
    case StatTone::none: break;
    }
    return colors.text;
}

// The 1.15 line height is repeated as kValueSize * 1.15 in tileHeight and in drawValue, so the
// three have to stay equal.
theme::TextStyle valueStyle(qreal size, const QColor &colour)
{
    return theme::TextStyle{size, 800, 0, 1.15, colour};
}

// The colour stays empty because only the font and line height are used; the painter's pen
// supplies the colour.
const theme::TextStyle kTileLabel{12, 500, 0, 1.3, {}};

// A widget without a theme gets the palette for a theme that is not dark, since the null check
// makes the flag false.
charts::ChartPalette paletteAt(const QWidget *widget)
{
    const theme::Theme *theme = theme::themeOf(widget);
    return charts::ChartPalette::of(theme::appColorsOf(widget), theme && theme->isDark());
}

} // namespace

// ---- tiles ---------------------------------------------------------------------------------

StatTileGroup::StatTileGroup(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth only when the size policy says so. Without this the group
    // would not get its extra height when it wraps to two rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The breakpoint is the width below which three or more tiles wrap to two rows; without a value
// they stay in one row. Icons, tile count and breakpoint all affect the height, hence
// updateGeometry as well as update.
void StatTileGroup::setTiles(QList<StatTile> tiles, std::optional<int> breakpoint, bool labelFirst)
{
    m_tiles = std::move(tiles);
    m_breakpoint = breakpoint;
    m_labelFirst = labelFirst;
    updateGeometry();
    update();
}

// The comparison is strict: with a breakpoint of 480, a width of 479 gives two rows and 480 gives
// one. One or two tiles never wrap.
int StatTileGroup::rowsAt(int width) const
{
    return m_breakpoint && m_tiles.size() >= 3 && width < *m_breakpoint ? 2 : 1;
}

int StatTileGroup::rowCount() const
{
    return rowsAt(width());
}

// Height of one tile, the same for all of them. A single tile with an icon reserves the icon space
// in every tile, so values and labels line up. Two label lines are always counted, even when the
// labels are short. Without icons this is 28 + 29.9 + 4 = 61.9 pixels plus the two label lines;
// icons add 24.
qreal StatTileGroup::tileHeight() const
{
    const bool icons = std::any_of(m_tiles.begin(), m_tiles.end(), [](const StatTile &t) { return t.icon != 0 || !t.iconName.isEmpty(); });
    return kTilePadding * 2 + (icons ? kIconSize + 6 : 0) + kValueSize * 1.15 + 4 + kTileLabel.linePixels() * 2;
}

int StatTileGroup::heightForWidth(int width) const
{
    // Rounded up so that a fractional tile height does not cut off the last row.
    return int(std::ceil(tileHeight() * rowsAt(width)));
}

// With two rows the first takes the larger half, and each row divides the full width by its own
// count. Five tiles at width 300 give three of 100 pixels above two of 150, so columns need not
// line up between rows. The width is a parameter, but the row count must come from that same
// width. An empty list is covered by the divisor of at least 1.
QRectF StatTileGroup::tileRect(int index, int width) const
{
    const int rows = rowsAt(width);
    const int firstRow = rows == 1 ? int(m_tiles.size()) : int((m_tiles.size() + 1) / 2);
    const int row = index < firstRow ? 0 : 1;
    const int inRow = row == 0 ? firstRow : int(m_tiles.size()) - firstRow;
    const int column = row == 0 ? index : index - firstRow;
    const qreal w = qreal(width) / std::max(1, inRow);
    return QRectF(column * w, row * tileHeight(), w, tileHeight());
}

// Font size at which the value fits its tile on one line. The width is measured at full size and
// the size scaled by the ratio: a value 130 pixels wide in a 100 pixel box gets 26 * 100 / 130 =
// 20. It does not go below 8, so an extremely long value can still overrun. The colour is left
// empty because it does not affect the width.
qreal StatTileGroup::valueSizeOf(int index) const
{
    const QRectF box = tileRect(index, width()).adjusted(kTilePadding, 0, -kTilePadding, 0);
    const qreal natural = structure::tabularWidth(m_tiles[index].value, valueStyle(kValueSize, {}));
    return natural > box.width() && natural > 0 ? std::max(8.0, kValueSize * box.width() / natural) : kValueSize;
}

bool StatTileGroup::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        for (qsizetype i = 0; i < m_tiles.size(); ++i)
            if (tileRect(int(i), width()).contains(help->pos()) && !m_tiles[i].tooltip.isEmpty()) {
                QToolTip::showText(help->globalPos(), m_tiles[i].tooltip, this);
                return true;
            }
        // Over a tile without a tooltip, an earlier one is taken down. Returning true marks the
        // event as handled, so it does not travel on to the parent widget.
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void StatTileGroup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    charts::paintCardDecoration(painter, rect(), this);
    const bool icons = std::any_of(m_tiles.begin(), m_tiles.end(),
                                   [](const StatTile &t) { return t.icon != 0 || !t.iconName.isEmpty(); });
    const int rows = rowCount();
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const StatTile &tile = m_tiles[i];
        const QRectF box = tileRect(int(i), width());
        const QRectF inner = box.adjusted(kTilePadding, kTilePadding, -kTilePadding, -kTilePadding);
        qreal y = inner.top();
        const QColor colour = toneColour(tile.tone, colors);
        if (icons) {
            // Icons of neutral tiles are subtler than their value; the other tones use one colour
            // for both.
            const QColor tint = tile.tone == StatTone::none ? colors.textSubtle : colour;
            // A non-zero icon code wins over an icon name. A tile with neither draws nothing here
            // but still moves down, keeping its text level with its neighbours.
            if (tile.icon)
                painter.drawPixmap(QPointF(inner.left(), y), icons::pixmap(tile.icon, int(kIconSize), tint, devicePixelRatioF()));
            else if (!tile.iconName.isEmpty())
                painter.drawPixmap(QPointF(inner.left(), y),
                                   icons::namedPixmap(tile.iconName, int(kIconSize), tint, devicePixelRatioF()));
            y += kIconSize + 6;
        }
        const auto drawValue = [&] {
            const theme::TextStyle style = valueStyle(valueSizeOf(int(i)), colour);
            // A shrunken value is pushed down by 0.6 of the lost size, 3.6 pixels at size 20, so
            // that it sits near the baseline of full-size neighbours. The step after it uses the
            // full size whatever the value's own size, which keeps the following label at the same
            // height in all tiles.
            structure::drawTabular(painter, QPointF(inner.left(), y + (kValueSize - style.size) * 0.6), tile.value, style);
            y += kValueSize * 1.15 + 4;
        };
        const auto drawLabel = [&] {
            painter.setFont(kTileLabel.font());
            painter.setPen(colors.textMuted);
            const QFontMetricsF metrics(kTileLabel.font());
            const QRectF area(inner.left(), y, inner.width(), kTileLabel.linePixels() * 2);
            QString text = tile.label;
            // Eliding works on a single line, so the limit is the width of both lines together. In
            // a 100 pixel area, text wider than 200 is cut to 192 and then wrapped by the drawing
            // call.
            if (metrics.horizontalAdvance(text) > area.width() * 2)
                text = metrics.elidedText(text, Qt::ElideRight, area.width() * 2 - 8);
            painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
            y += kTileLabel.linePixels() * (m_labelFirst ? 1.2 : 2);
        };
        if (m_labelFirst) {
            drawLabel();
            drawValue();
        } else {
            drawValue();
            drawLabel();
        }
        // Dividers between neighbours of a row, and between the rows.
        if (box.right() < width() - 1)
            painter.fillRect(QRectF(box.right() - 0.5, box.top() + 12, 1, box.height() - 24), colors.border);
    }
    // The tiles are equally high, so the boundary between the rows lies exactly one tile height
    // down.
    if (rows == 2)
        painter.fillRect(QRectF(12, tileHeight() - 0.5, width() - 24, 1), colors.border);
}

// ---- range selector ------------------------------------------------------------------------

RangeSelector::RangeSelector(std::function<void(models::StatsRange)> onPick, QWidget *parent)
    : QWidget(parent), m_onPick(std::move(onPick))
{
    installPaintedButtonsAccessible();
    setObjectName(QStringLiteral("rangeSelector"));
    setAccessibleName(QStringLiteral("Time range"));
    setFocusPolicy(Qt::StrongFocus);
    // Hover needs move events while no button is held, which Qt sends only with mouse tracking on.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Parented to the widget, so the animation cannot outlive the members its handler writes.
    m_slide = new QVariantAnimation(this);
    // m_fillAt is the fill's position in button units, not pixels: 1.5 is halfway between the
    // second and third button. A resize during the slide therefore needs no correction.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_fillAt = value.toReal();
        update();
    });
}

// Moves the fill and the keyboard focus to a range without calling m_onPick, so the owner can call
// it to mirror its state without causing a loop. The enum value is used as the position, so the
// values must run 0 to 3 in the order of kStatsRanges.
void RangeSelector::setSelected(models::StatsRange range)
{
    const int to = int(range);
    // The first range stands in place; later ones slide the fill over.
    if (!std::exchange(m_placed, true) || (range == m_selected && m_slide->state() != QAbstractAnimation::Running)) {
        m_selected = range;
        m_focusIndex = to;
        m_fillAt = to;
        update();
        return;
    }
    m_selected = range;
    m_focusIndex = to;
    // Restarting from m_fillAt lets a change in mid-slide continue from where the fill is now
    // instead of jumping back to a button.
    m_slide->stop();
    m_slide->setStartValue(m_fillAt);
    // Both ends have to hold the same type for QVariantAnimation to interpolate, hence the
    // conversion from int to qreal.
    m_slide->setEndValue(qreal(to));
    lifecycle::playOrSettle(*m_slide, theme::tokensOf(this).motion.selection);
    update();
}

QString RangeSelector::buttonName(int index) const
{
    return longLabel(kStatsRanges[std::size_t(index)]);
}

// Four equal buttons inside a 4 pixel margin: at width 408 each is 100 wide and the third starts
// at 204. toAlignedRect rounds outwards, so at fractional widths neighbours can share a pixel
// column.
QRect RangeSelector::buttonRect(int index) const
{
    const qreal w = (width() - 8) / 4.0;
    return QRectF(4 + index * w, 4, w, height() - 8).toAlignedRect();
}

bool RangeSelector::buttonSelected(int index) const
{
    return kStatsRanges[std::size_t(index)] == m_selected;
}

// The fill is moved before the callback runs, so the switch responds at once, whatever the
// callback then does.
void RangeSelector::pressButton(int index)
{
    // A tap sets the range even when it is the one shown; the state ignores an equal value.
    setSelected(kStatsRanges[std::size_t(index)]);
    if (m_onPick)
        m_onPick(kStatsRanges[std::size_t(index)]);
}

void RangeSelector::mousePressEvent(QMouseEvent *event)
{
    for (int i = 0; i < 4; ++i)
        if (buttonRect(i).contains(event->position().toPoint())) {
            pressButton(i);
            return;
        }
}

void RangeSelector::mouseMoveEvent(QMouseEvent *event)
{
    int hover = -1;
    for (int i = 0; i < 4; ++i)
        if (buttonRect(i).contains(event->position().toPoint()))
            hover = i;
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
}

void RangeSelector::leaveEvent(QEvent *)
{
    m_hover = -1;
    update();
}

// Left and Right move only the focus ring and stop at the ends; Space, Return or Enter picks the
// focused range. Browsing with the arrows thus does not trigger the callback for each range
// passed.
void RangeSelector::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        m_focusIndex = std::max(0, m_focusIndex - 1);
        update();
        return;
    case Qt::Key_Right:
        m_focusIndex = std::min(3, m_focusIndex + 1);
        update();
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pressButton(m_focusIndex);
        return;
    default:
        // The base class ignores the key, which lets the parent widget have it.
        QWidget::keyPressEvent(event);
    }
}

void RangeSelector::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    QColor track = colors.text;
    track.setAlphaF(0.05f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
    // The fill repeats the arithmetic of buttonRect with a fractional index, because it also
    // stands between buttons while sliding. The margin and the divisor must match in both places.
    const qreal w = (width() - 8) / 4.0;
    const QRectF fill(4 + m_fillAt * w, 4, w, height() - 8);
    painter.setBrush(colors.surface);
    painter.setPen(QPen(colors.border, 1));
    painter.drawRoundedRect(fill, 8, 8);
    for (int i = 0; i < 4; ++i) {
        const QRectF box = buttonRect(i);
        const bool on = buttonSelected(i);
        if (!on && i == m_hover) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.hoverOverlay);
            painter.drawRoundedRect(box, 8, 8);
        }
        // Weight and colour follow the selected range at once, while the fill may still be on its
        // way there.
        const theme::TextStyle style{13, on ? 700 : 500, 0, 1.3, on ? colors.text : colors.textMuted};
        const QString label = shortLabel(kStatsRanges[std::size_t(i)]);
        const qreal textWidth = structure::tabularWidth(label, style);
        const QFontMetricsF metrics(style.font());
        structure::drawTabular(painter, QPointF(box.center().x() - textWidth / 2, box.center().y() - metrics.height() / 2),
                               label, style);
        if (hasFocus() && i == m_focusIndex) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(colors.accent, 2));
            // The ring is inset by 1 because a 2 pixel pen is centred on its path; its outer edge
            // then meets the button's edge.
            painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 8, 8);
        }
    }
}

// ---- rows ----------------------------------------------------------------------------------

namespace {
constexpr qreal kRowsInset = 8;
const theme::TextStyle kRowTitle{14, 500, 0, 1.3, {}};
const theme::TextStyle kRowSmall{12, 500, 0, 1.3, {}};
} // namespace

StatsRowsCard::StatsRowsCard(QWidget *parent) : QWidget(parent)
{
    installPaintedButtonsAccessible();
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void StatsRowsCard::setRows(QList<StatsRow> rows)
{
    m_rows = std::move(rows);
    // The old hover index could point at a different row or past the end of the new list.
    m_hover = -1;
    updateGeometry();
    update();
}

// Height of one row, which has to match the vertical steps in paintEvent. It counts 8 pixels above
// and below the title line, 10 for a bar, and 4 plus a small line for a caption. With an 18 pixel
// title line, a bare row comes to 34 and is raised to 36, and one with a bar gets 44.
qreal StatsRowsCard::rowHeight(int index) const
{
    const StatsRow &row = m_rows[index];
    qreal h = 16 + kRowTitle.linePixels();
    if (row.bar)
        h += 10;
    if (!row.caption.isEmpty())
        h += 4 + kRowSmall.linePixels();
    return std::max(h, 36.0);
}

// Rows can differ in height, so the top is the sum of all rows before it. The index must be valid.
QRectF StatsRowsCard::rowRect(int index) const
{
    qreal y = kRowsInset;
    for (int i = 0; i < index; ++i)
        y += rowHeight(i);
    return QRectF(kRowsInset, y, width() - 2 * kRowsInset, rowHeight(index));
}

// The width is ignored because titles and captions are elided rather than wrapped.
int StatsRowsCard::heightForWidth(int) const
{
    qreal h = 2 * kRowsInset;
    for (int i = 0; i < m_rows.size(); ++i)
        h += rowHeight(i);
    return int(std::ceil(h));
}

// Returns -1 in the margin around the rows and for an empty list; pressButton and the hover code
// both accept that value.
int StatsRowsCard::rowAt(QPointF at) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (rowRect(i).contains(at))
            return i;
    return -1;
}

QString StatsRowsCard::buttonName(int index) const
{
    const StatsRow &row = m_rows[index];
    return row.accessibleLabel.isEmpty() ? row.title : row.accessibleLabel;
}

// Does nothing for -1 or for a row without an action. The callback is copied first because setRows
// called from inside it replaces m_rows, which would destroy the function and its captures while
// it is still running.
void StatsRowsCard::pressButton(int index)
{
    if (index >= 0 && index < m_rows.size() && m_rows[index].onTap) {
        const std::function<void()> tap = m_rows[index].onTap; // may rebuild the rows
        tap();
    }
}

void StatsRowsCard::mouseMoveEvent(QMouseEvent *event)
{
    const int hover = rowAt(event->position());
    if (hover != m_hover) {
        m_hover = hover;
        setCursor(hover >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void StatsRowsCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pressButton(rowAt(event->position()));
}

void StatsRowsCard::leaveEvent(QEvent *)
{
    m_hover = -1;
    update();
}

void StatsRowsCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const charts::ChartPalette palette = paletteAt(this);
    charts::paintCardDecoration(painter, rect(), this);
    const QFontMetricsF titleMetrics(kRowTitle.font());
    const QFontMetricsF smallMetrics(kRowSmall.font());
    for (int i = 0; i < m_rows.size(); ++i) {
        const StatsRow &row = m_rows[i];
        const QRectF box = rowRect(i);
        if (i == m_hover) {
            QColor hover = colors.text;
            hover.setAlphaF(0.03f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(hover);
            painter.drawRoundedRect(box, 8, 8);
        }
        const QRectF inner = box.adjusted(8, 8, -8, -8);
        qreal left = inner.left();
        qreal right = inner.right();
        const qreal lineTop = inner.top();
        const qreal lineHeight = kRowTitle.linePixels();
        // A "more" row is only its title and an arrow directly after the text. The continue skips
        // swatch, trailing text, badge, bar and caption.
        if (row.more) {
            painter.setFont(kRowSmall.font());
            painter.setPen(colors.textMuted);
            painter.drawText(QRectF(left, lineTop, inner.width() - 20, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, row.title);
            const qreal textEnd = left + smallMetrics.horizontalAdvance(row.title) + 4;
            painter.drawPixmap(QPointF(textEnd, lineTop + (lineHeight - 14) / 2),
                               icons::namedPixmap(QStringLiteral("arrow_forward"), 14, colors.textMuted, devicePixelRatioF()));
            continue;
        }
        if (row.swatch) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(*row.swatch);
            painter.drawRoundedRect(QRectF(left, lineTop + (lineHeight - 10) / 2, 10, 10), 2, 2);
            left += 18;
        }
        // The title line is filled from the right: trailing text, then badge, each moving the
        // right edge inwards, and the title gets what is left. With the edge at 300, trailing text
        // of 40 moves it to 250, and a 40 pixel badge then covers 210 to 250 and leaves the title
        // up to 202. Drawing the title earlier would give it the wrong width.
        if (!row.trailing.isEmpty()) {
            const theme::TextStyle style = kRowSmall.withColor(colors.textMuted);
            const qreal w = structure::tabularWidth(row.trailing, style);
            structure::drawTabular(painter, QPointF(right - w, lineTop + (lineHeight - smallMetrics.height()) / 2),
                                   row.trailing, style);
            right -= w + 10;
        }
        if (!row.badge.isEmpty()) {
            const qreal w = smallMetrics.horizontalAdvance(row.badge) + 14;
            const QRectF pill(right - w, lineTop + (lineHeight - 20) / 2, w, 20);
            painter.setPen(Qt::NoPen);
            QColor fill = colors.text;
            fill.setAlphaF(0.07f);
            painter.setBrush(fill);
            painter.drawRoundedRect(pill, 10, 10);
            painter.setFont(kRowSmall.font());
            painter.setPen(colors.textMuted);
            painter.drawText(pill, Qt::AlignCenter, row.badge);
            right -= w + 8;
        }
        painter.setFont(kRowTitle.font());
        painter.setPen(row.muted ? colors.textSubtle : colors.text);
        // On a narrow card the trailing parts can use up the whole line, so the width is held at
        // zero or more.
        painter.drawText(QRectF(left, lineTop, std::max(0.0, right - left), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(row.title, Qt::ElideRight, std::max(0.0, right - left)));
        qreal y = lineTop + lineHeight + 6;
        if (row.bar) {
            painter.fillRect(QRectF(inner.left(), y, inner.width(), 3), palette.track);
            // The share is limited to 0 to 1, so 1.3 fills the track without running past it; 0.25
            // of a 200 pixel track is 50. The track is drawn first and shows through where the
            // share ends.
            painter.fillRect(QRectF(inner.left(), y, inner.width() * std::clamp(*row.bar, 0.0, 1.0), 3),
                             row.barColor.value_or(palette.completed));
            y += 10;
        }
        if (!row.caption.isEmpty()) {
            painter.setFont(kRowSmall.font());
            painter.setPen(colors.textSubtle);
            // The caption starts 4 pixels below the title line, or 14 with a bar, which together
            // with the 8 pixel padding uses exactly the height rowHeight reserved.
            painter.drawText(QRectF(inner.left(), y - 2, inner.width(), kRowSmall.linePixels()), Qt::AlignLeft | Qt::AlignVCenter,
                             smallMetrics.elidedText(row.caption, Qt::ElideRight, inner.width()));
        }
    }
}

// ---- empty card ----------------------------------------------------------------------------

StatsEmptyCard::StatsEmptyCard(QString message, QWidget *parent) : QWidget(parent), m_message(std::move(message))
{
    setAccessibleName(m_message);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int StatsEmptyCard::heightForWidth(int) const
{
    // The message is drawn on one line without wrapping, so the height does not depend on the
    // width.
    return 52;
}

void StatsEmptyCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const theme::AppColors colors = theme::appColorsOf(this);
    charts::paintCardDecoration(painter, rect(), this);
    painter.setFont(theme::TextStyle{13, 400, 0, 1.3, {}}.font());
    painter.setPen(colors.textMuted);
    painter.drawText(QRectF(rect()).adjusted(16, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, m_message);
}

} // namespace stats
