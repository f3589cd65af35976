/*
 * Turns a year's task counts into heat levels and paints them as month tiles, with figures above
 * and legends below. setData() works out the levels once and stores them per month, so painting
 * looks up colours instead of counting. The geometry is a chain that starts from the widget's
 * width: column count, tile width, tile rectangle, cell side, cell rectangle. Painting, the height
 * given to layouts and mouse hit testing all take their sizes from that chain, so a change to one
 * step moves what is drawn and what is clicked together.
 */
#include "app/features/calendar/ui/year_heatmap_view.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/interaction/ui/targets.h"
#include "app/features/calendar/ui/flat_fills.h"
#include "toolkit/time/today.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace calendar {

namespace {

QColor faded(QColor color, qreal alpha)
{
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

// Five colours indexed by completed level: 0 is a faint text tint, 1 to 4 come from the green
// scale. A scale with fewer than four entries is filled up with the plain green. A level outside 0
// to 4 would index past the list in paintEvent().
QList<QColor> completedHeatColors(const theme::AppColors &colors)
{
    QList<QColor> scale{faded(colors.text, 0.04)};
    for (int i = 0; i < 4; ++i)
        scale.append(colors.greenScale.value(i, colors.green));
    return scale;
}

// Four colours, so scheduled levels must stay within 0 to 3.
QList<QColor> scheduledHeatColors(const theme::AppColors &colors)
{
    return {faded(colors.text, 0.04), faded(colors.slate, 0.25), faded(colors.slate, 0.5), faded(colors.slate, 0.8)};
}

} // namespace

YearHeatmapView::YearHeatmapView(std::function<void(const LocalDate &)> showDay,
                                 std::function<void(const LocalDate &)> showMonth, QWidget *parent)
    : QWidget(parent), m_showDay(std::move(showDay)), m_showMonth(std::move(showMonth))
{
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change on hover.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts ask heightForWidth() only when the size policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    static const char *const kLetters[] = {"M", "T", "W", "T", "F", "S", "S"};
    for (int c = 0; c < 7; ++c) {
        m_letters[c].setText(QString::fromLatin1(kLetters[c]));
        m_letters[c].setTextFormat(Qt::PlainText);
    }
}

// Must run again whenever the counts or the year change, because the stored levels are not updated
// elsewhere. Blank grid places are skipped, but a day keeps its index in the full grid, from which
// its row and column are later worked out.
void YearHeatmapView::setData(int year, YearHeatmapData data)
{
    m_year = year;
    m_data = std::move(data);
    for (int month = 1; month <= 12; ++month) {
        QList<DayCell> &cells = m_cells[month - 1];
        cells.clear();
        const QList<std::optional<LocalDate>> grid = monthGridCells(m_year, month);
        for (int i = 0; i < grid.size(); ++i) {
            if (!grid[i])
                continue;
            const QString key = grid[i]->toKey();
            cells.append({i, *grid[i], completedHeatLevel(m_data.completionCounts.value(key), m_data.rate),
                          scheduledHeatLevel(m_data.scheduledCounts.value(key))});
        }
    }
    updateGeometry();
    update();
}

// Fits as many 160-pixel tiles as the width allows, from one to four. The extra gap in the
// numerator is there because n tiles need only n - 1 gaps: 676 pixels give 688 / 172 = 4 columns,
// 675 give 3.
int YearHeatmapView::tileColumns(int width) const
{
    return std::clamp((width + kGap) / (160 + kGap), 1, 4);
}

// The 340 cap takes effect above 1396 pixels (4 × 340 + 36); tileRect() then centres the block in
// the space left over.
qreal YearHeatmapView::tileWidth(int width) const
{
    const int columns = tileColumns(width);
    return std::min<qreal>(340, (width - (columns - 1) * kGap) / qreal(columns));
}

// Rows are rounded up, and the final 16 + 24 leaves the gap above the legends and their own strip.
// At 720 pixels: 4 columns, 3 rows, tiles 171 by 180, so 64 + 540 + 24 + 40 = 668.
int YearHeatmapView::heightForWidth(int width) const
{
    const int columns = tileColumns(width);
    const int rows = (12 + columns - 1) / columns;
    const qreal tileHeight = tileWidth(width) / 0.95;
    return kStatsHeight + int(std::ceil(rows * tileHeight + (rows - 1) * kGap)) + 16 + 24;
}

QSize YearHeatmapView::sizeHint() const
{
    return {720, heightForWidth(720)};
}

// Takes a month from 1 to 12 and fills row by row. At 720 pixels June has index 5, so column 1,
// row 1, with its corner at (183, 256).
QRectF YearHeatmapView::tileRect(int month) const
{
    const int columns = tileColumns(width());
    const qreal w = tileWidth(width());
    const qreal h = w / 0.95;
    const qreal total = columns * w + (columns - 1) * kGap;
    const qreal left = (width() - total) / 2;
    const int index = month - 1;
    return {left + (index % columns) * (w + kGap), kStatsHeight + (index / columns) * (h + kGap), w, h};
}

// Takes off 8 pixels of padding on both sides and six gaps of 1.5 between seven cells. A 171-pixel
// tile gives 146 / 7, about 20.9.
qreal YearHeatmapView::cellSide() const
{
    return (tileRect(1).width() - 16 - 9) / 7;
}

bool YearHeatmapView::dayTapsEnabled() const
{
    return cellSide() >= interaction::touchTargetSize(this);
}

// The index counts blank places too: index 8 is the second column of the second row.
QRectF YearHeatmapView::dayCellRect(int month, int cellIndex) const
{
    const QRectF tile = tileRect(month);
    const qreal side = cellSide();
    const qreal left = tile.left() + 8;
    const qreal top = tile.top() + 8 + kTitleHeight + kLettersHeight;
    return {left + (cellIndex % 7) * (side + 1.5), top + (cellIndex / 7) * (side + 1.5), side, side};
}

// Gives nothing for blank places, the gaps between cells, and a tile's title or letters; a click
// there falls through to the month.
std::optional<LocalDate> YearHeatmapView::dayAt(const QPointF &point) const
{
    for (int month = 1; month <= 12; ++month) {
        if (!tileRect(month).contains(point))
            continue;
        const QList<std::optional<LocalDate>> cells = monthGridCells(m_year, month);
        for (int i = 0; i < cells.size(); ++i)
            if (cells[i] && dayCellRect(month, i).contains(point))
                return cells[i];
    }
    return std::nullopt;
}

void YearHeatmapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const theme::AppColors colors = theme::appColorsOf(this);
    const LocalDate today = toolkit::time::cachedToday();

    // Figures.
    struct Figure {
        QString value;
        const char *label;
        QColor color;
    };
    const Figure figures[] = {
        {QString::number(m_data.totalCompleted), "COMPLETED", colors.accent},
        {QString::number(m_data.currentStreak), "STREAK", colors.text},
        {QString::number(m_data.longestStreak), "BEST", colors.text},
        {QString::number(m_data.rate, 'f', 1), "AVG/DAY", colors.text},
    };
    QFont value = font();
    value.setPixelSize(22);
    value.setBold(true);
    QFont label = font();
    label.setPixelSize(10);
    const qreal figureWidth = std::min<qreal>(120, width() / 4.0);
    const qreal figuresLeft = (width() - 4 * figureWidth) / 2;
    painter.setFont(value);
    for (int i = 0; i < 4; ++i) {
        const QRectF box(figuresLeft + i * figureWidth, 6, figureWidth, 48);
        painter.setPen(figures[i].color);
        painter.drawText(QRectF(box.left(), box.top(), box.width(), 28), Qt::AlignCenter, figures[i].value);
    }
    painter.setFont(label);
    painter.setPen(colors.textMuted);
    for (int i = 0; i < 4; ++i) {
        const QRectF box(figuresLeft + i * figureWidth, 6, figureWidth, 48);
        painter.drawText(QRectF(box.left(), box.top() + 28, box.width(), 16), Qt::AlignCenter,
                         QString::fromLatin1(figures[i].label));
        if (i > 0)
            painter.fillRect(QRectF(box.left(), box.top() + 10, 1, 28), colors.border);
    }

    // Opaque fills over the tile's surface (see flat_fills.h).
    QList<QColor> completed = completedHeatColors(colors);
    QList<QColor> scheduled = scheduledHeatColors(colors);
    for (QColor &color : completed)
        color = flatColor(colors.surface, color);
    for (QColor &color : scheduled)
        color = flatColor(colors.surface, color);
    const QColor edge = flatColor(colors.background, colors.border);
    const QColor currentEdge = flatColor(colors.background, colors.borderStrong);
    const QColor letterColor = faded(colors.textMuted, 0.7);
    QFont title = font();
    title.setPixelSize(11);
    title.setBold(true);
    QFont letters = font();
    letters.setPixelSize(8);
    const QFontMetricsF letterMetrics(letters);
    const qreal side = cellSide();
    for (int month = 1; month <= 12; ++month) {
        // Rounded to whole pixels for the box and title, while the cells below are placed from the
        // unrounded rectangle.
        const QRectF tile = tileRect(month).toRect();
        const bool current = m_year == today.year() && month == today.month();
        fillRoundedBox(painter, tile, 8, current ? currentEdge : edge);
        // The border is the outer box showing around a smaller one. Taking the inset off the
        // radius too keeps the two corners concentric.
        const qreal inset = current ? 1.5 : 1;
        fillRoundedBox(painter, tile.adjusted(inset, inset, -inset, -inset), 8 - inset, colors.surface);
        painter.setFont(title);
        painter.setPen(current ? colors.text : colors.textMuted);
        painter.drawText(QRectF(tile.left() + 8, tile.top() + 6, tile.width() - 16, kTitleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, dates::monthLabel(month));
        painter.setFont(letters);
        painter.setPen(letterColor);
        for (int c = 0; c < 7; ++c) {
            const QRectF cell = dayCellRect(month, c);
            const QSizeF size = m_letters[c].size();
            painter.drawStaticText(QPointF(cell.center().x() - size.width() / 2,
                                           cell.top() - kLettersHeight + (kLettersHeight - letterMetrics.height()) / 2),
                                   m_letters[c]);
        }
        // Repeats the arithmetic of dayCellRect() from one origin instead of working out the tile
        // again for each day. The two must stay in step, or clicks would miss the painted cells.
        const QRectF first = dayCellRect(month, 0);
        for (const DayCell &cell : m_cells[month - 1]) {
            // Today counts as past here and shows completed work; later days show what is
            // scheduled.
            const QColor &fill = cell.day <= today ? completed[cell.completedLevel] : scheduled[cell.scheduledLevel];
            const QRectF box(first.left() + (cell.index % 7) * (side + 1.5), first.top() + (cell.index / 7) * (side + 1.5),
                             side, side);
            fillRoundedBox(painter, box, 2, fill);
            // The outline is centred on the cell's edge, so 0.75 pixels fall outside, within the
            // 1.5 gap, and the next cell does not cover them.
            if (cell.day == today) {
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setPen(QPen(colors.accent, 1.5));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(box, 2, 2);
                painter.setRenderHint(QPainter::Antialiasing, false);
            }
        }
    }

    // Legends.
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal legendTop = tileRect(12).bottom() + 16;
    painter.setFont(label);
    // Squares are 10 wide with a step of 12. The counts passed below, 5 and 3, must match the
    // colours drawn, or the legends go off centre.
    const auto legendWidth = [&](const QString &text, int squares) {
        return painter.fontMetrics().horizontalAdvance(text) + 6 + squares * 12;
    };
    const QString done = QStringLiteral("Completed");
    const QString due = QStringLiteral("Scheduled");
    const qreal total = legendWidth(done, 5) + 16 + legendWidth(due, 3);
    qreal x = (width() - total) / 2;
    // Moves the shared x along, so the second legend starts 16 pixels after the first.
    const auto drawLegend = [&](const QString &text, const QList<QColor> &scale) {
        painter.setPen(colors.textMuted);
        const int advance = painter.fontMetrics().horizontalAdvance(text);
        painter.drawText(QRectF(x, legendTop, advance, 14), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += advance + 6;
        for (const QColor &color : scale) {
            painter.setPen(QPen(faded(colors.textMuted, 0.2), 0.5));
            painter.setBrush(color);
            painter.drawRoundedRect(QRectF(x, legendTop + 2, 10, 10), 2, 2);
            x += 12;
        }
        x += 16;
    };
    drawLegend(done, completedHeatColors(colors));
    // Drops level 0, the same faint tint the completed legend already shows.
    drawLegend(due, scheduledHeatColors(colors).mid(1));
}

void YearHeatmapView::mouseMoveEvent(QMouseEvent *event)
{
    const bool onDay = dayTapsEnabled() && dayAt(event->position());
    bool onTile = false;
    for (int month = 1; month <= 12 && !onTile; ++month)
        onTile = tileRect(month).contains(event->position());
    setCursor(onDay || onTile ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Days are tried before tiles because cells lie inside them. A hit on a day returns even when no
// callback is set, so one click never opens both a day and its month.
void YearHeatmapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (dayTapsEnabled()) {
        if (const std::optional<LocalDate> day = dayAt(event->position())) {
            if (m_showDay)
                m_showDay(*day);
            return;
        }
    }
    for (int month = 1; month <= 12; ++month) {
        if (tileRect(month).contains(event->position())) {
            if (m_showMonth)
                m_showMonth(LocalDate(m_year, month, 1));
            return;
        }
    }
}

} // namespace calendar
