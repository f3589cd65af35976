/*
 * Paints completions by hour, as a matrix of seven days by 24 hours under a legend line, and as a
 * single row of 24 cells. The matrix turns its cells into a grid once in setCells(); hit test,
 * accessible rectangles and painting all use geometryNow() plus the same offset for the line, so
 * they agree at the current width. Pointer and accessible presses go through select(), which swaps
 * the legend for a read-out. The strip keeps no selection and answers tooltips instead.
 */
#include "app/features/stats/ui/rhythm_views.h"

#include "app/components/charts/state/chart_palette.h"
#include "app/components/structure/ui/tabular_count.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace stats {

namespace {

const theme::TextStyle kAxis{9, 500, 0, 1.2, {}};
const theme::TextStyle kLine{12, 500, 0, 1.3, {}};

charts::ChartPalette paletteHere(const QWidget *widget)
{
    const theme::Theme *theme = theme::themeOf(widget);
    return charts::ChartPalette::of(theme::appColorsOf(widget), theme && theme->isDark());
}

// Step 0 has a colour of its own; steps 1 to ramp.size() use ramp entries 0 to size - 1, hence the
// minus one.
QColor stepColour(const charts::ChartPalette &palette, qint64 count, qint64 highest)
{
    const int step = intensityStep(count, highest, int(palette.ramp.size()));
    return step == 0 ? palette.emptyCell : palette.ramp[step - 1];
}

QString hourLabel(int hour)
{
    switch (hour) {
    case 0: return QStringLiteral("12a");
    case 6: return QStringLiteral("6a");
    case 12: return QStringLiteral("12p");
    case 18: return QStringLiteral("6p");
    default: return {};
    }
}

} // namespace

RhythmMatrix::RhythmMatrix(QWidget *parent) : QWidget(parent)
{
    // The factory has to be in place before Qt first asks for this widget's accessible interface,
    // since Qt keeps the one it made.
    installPaintedButtonsAccessible();
    setObjectName(QStringLiteral("rhythmMatrix"));
    // Without tracking, moves arrive only while a button is held, and the read-out would not
    // follow the pointer.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// A selection stays across new cells; its read-out then shows the new count, as lineText() looks
// it up on each call.
void RhythmMatrix::setCells(const QList<models::RhythmCell> &cells)
{
    m_grid = RhythmGrid::compute(cells);
    setAccessibleName(rhythmAccessibleLabel(m_grid));
    update();
}

int RhythmMatrix::heightForWidth(int width) const
{
    // Rounded up, so a fractional grid height does not lose its last row of pixels.
    return int(std::ceil(kLineHeight + kLineGap + RhythmGeometry::forWidth(width).height()));
}

QString RhythmMatrix::lineText() const
{
    if (m_selected)
        return rhythmReadout(m_selected->day, m_selected->hour,
                             m_grid.counts[std::size_t(m_selected->day)][std::size_t(m_selected->hour)]);
    return m_grid.highest > 0 ? QStringLiteral("Less More Peak %1 in an hour").arg(m_grid.highest)
                              : QStringLiteral("Less More");
}

std::optional<RhythmGeometry::Cell> RhythmMatrix::cellUnder(QPointF at) const
{
    // The grid starts below the line, so y is first shifted by 18 + 8 = 26: a pointer at y = 30 is
    // 4 into the grid.
    return geometryNow().cellAt(at.x(), at.y() - kLineHeight - kLineGap);
}

void RhythmMatrix::select(std::optional<RhythmGeometry::Cell> cell)
{
    // Moves within one cell end here and cause no repaint.
    if (cell == m_selected)
        return;
    m_selected = cell;
    update();
}

void RhythmMatrix::mouseMoveEvent(QMouseEvent *event)
{
    select(cellUnder(event->position()));
}

void RhythmMatrix::mousePressEvent(QMouseEvent *event)
{
    select(cellUnder(event->position()));
}

void RhythmMatrix::leaveEvent(QEvent *)
{
    select(std::nullopt);
}

// Makes each distinct text once and reuses it. The reference points into the hash, so use it
// before the next call, whose insert may move the entries.
const QStaticText &RhythmMatrix::textOf(const QString &text)
{
    auto found = m_texts.find(text);
    if (found == m_texts.end()) {
        QStaticText made(text);
        made.setTextFormat(Qt::PlainText);
        found = m_texts.insert(text, made);
    }
    return *found;
}

void RhythmMatrix::paintEvent(QPaintEvent *)
{
    ++m_paints;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const charts::ChartPalette palette = paletteHere(this);
    const RhythmGeometry geometry = geometryNow();

    // The line: the selected cell's read-out, else the legend with the peak at the right end.
    painter.setFont(kLine.font());
    painter.setPen(colors.textMuted);
    const QFontMetricsF metrics(kLine.font());
    // drawText() at a point takes the baseline, so ascent and descent are used to centre the words
    // in the 18-pixel line.
    const qreal baseline = (kLineHeight + metrics.ascent() - metrics.descent()) / 2;
    if (m_selected) {
        painter.drawText(QRectF(0, 0, width(), kLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(lineText(), Qt::ElideRight, width()));
    } else {
        qreal x = 0;
        painter.drawText(QPointF(x, baseline), QStringLiteral("Less"));
        x += metrics.horizontalAdvance(QStringLiteral("Less")) + 6;
        for (const QColor &step : palette.ramp) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(step);
            painter.drawRoundedRect(QRectF(x, (kLineHeight - 10) / 2, 10, 10), 2, 2);
            x += 13;
        }
        painter.setPen(colors.textMuted);
        painter.drawText(QPointF(x + 3, baseline), QStringLiteral("More"));
        if (m_grid.highest > 0) {
            const QString peak = QStringLiteral("Peak %1 in an hour").arg(m_grid.highest);
            // x is 3 past the last swatch and "More" starts 3 further on, so 16 leaves 13 clear
            // pixels before the peak, which is elided to the rest. The max below keeps a narrow
            // widget from asking for a negative width.
            const qreal room = width() - x - metrics.horizontalAdvance(QStringLiteral("More")) - 16;
            const QString shown = metrics.elidedText(peak, Qt::ElideRight, std::max(0.0, room));
            painter.drawText(QRectF(0, 0, width(), kLineHeight), Qt::AlignRight | Qt::AlignVCenter, shown);
        }
    }

    painter.translate(0, kLineHeight + kLineGap);
    const qreal s = geometry.cell;
    const qreal pitch = geometry.pitch();
    const qreal radius = geometry.radius();
    painter.setFont(kAxis.font());
    painter.setPen(palette.axisLabel);
    const QFontMetricsF axisMetrics(kAxis.font());
    for (int d = 0; d < 7; ++d) {
        const QStaticText &label = textOf(weekdayShortName(d));
        painter.drawStaticText(QPointF(0, d * pitch + (s - label.size().height()) / 2), label);
    }
    painter.setPen(Qt::NoPen);
    for (int d = 0; d < 7; ++d)
        for (int h = 0; h < 24; ++h) {
            painter.setBrush(stepColour(palette, m_grid.counts[std::size_t(d)][std::size_t(h)], m_grid.highest));
            painter.drawRoundedRect(QRectF(RhythmGeometry::kLabelColumn + h * pitch, d * pitch, s, s), radius, radius);
        }
    // Drawn after all the cells, since the outline reaches past its own cell and later neighbours
    // could paint over it.
    if (m_selected) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette.axisLabel, 1.5));
        const QRectF cell(RhythmGeometry::kLabelColumn + m_selected->hour * pitch, m_selected->day * pitch, s, s);
        painter.drawRoundedRect(cell.adjusted(-1.5, -1.5, 1.5, 1.5), radius, radius);
    }
    painter.setPen(palette.axisLabel);
    for (const int h : {0, 6, 12, 18})
        painter.drawStaticText(QPointF(RhythmGeometry::kLabelColumn + h * pitch, 7 * pitch + 3), textOf(hourLabel(h)));
    (void)axisMetrics;
}

QString RhythmMatrix::buttonName(int index) const
{
    // Buttons run row by row: index 30 is day 1, hour 6, and buttonSelected() packs them back as 1
    // * 24 + 6.
    const int day = index / 24, hour = index % 24;
    return rhythmReadout(day, hour, m_grid.counts[std::size_t(day)][std::size_t(hour)]);
}

QRect RhythmMatrix::buttonRect(int index) const
{
    const RhythmGeometry geometry = geometryNow();
    const int day = index / 24, hour = index % 24;
    // Repeats the sums of paintEvent() with the line's offset added; toAlignedRect() moves
    // fractional edges outward, so the whole cell is covered.
    return QRectF(RhythmGeometry::kLabelColumn + hour * geometry.pitch(),
                  kLineHeight + kLineGap + day * geometry.pitch(), geometry.cell, geometry.cell)
        .toAlignedRect();
}

bool RhythmMatrix::buttonSelected(int index) const
{
    return m_selected && m_selected->day * 24 + m_selected->hour == index;
}

void RhythmMatrix::pressButton(int index)
{
    select(RhythmGeometry::Cell{index / 24, index % 24});
}

HourlyStrip::HourlyStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("hourlyStrip"));
    setAccessibleName(QStringLiteral("Completions by hour of day."));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Starts from zeros, so hours absent from the list count as none. Hours outside 0 to 23 are
// skipped, as they would index past the array; of two points for one hour the later wins.
void HourlyStrip::setHours(const QList<models::HourlyDataPoint> &hours)
{
    m_counts = {};
    m_highest = 0;
    for (const models::HourlyDataPoint &point : hours)
        if (point.hour >= 0 && point.hour < 24)
            m_counts[std::size_t(point.hour)] = point.tasksCompleted;
    for (const qint64 count : m_counts)
        m_highest = std::max(m_highest, count);
    // sizeHint() depends on m_highest, so the layout must ask again.
    updateGeometry();
    update();
}

QRectF HourlyStrip::cellRect(int hour) const
{
    // 24 cells and 23 gaps of 2 fill the width: 600 pixels give (600 - 46) / 24, about 23.1 a
    // cell, with the height held to 22.
    const qreal side = (width() - 23 * 2.0) / 24;
    return QRectF(hour * (side + 2), 22, side, std::min(side, 22.0));
}

bool HourlyStrip::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_highest > 0) {
        const auto *help = static_cast<QHelpEvent *>(event);
        for (int h = 0; h < 24; ++h)
            if (cellRect(h).contains(help->pos())) {
                QToolTip::showText(help->globalPos(),
                                   QStringLiteral("%1: %2 completed").arg(formatHourOfDay(h)).arg(m_counts[std::size_t(h)]),
                                   this);
                return true;
            }
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void HourlyStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const charts::ChartPalette palette = paletteHere(this);
    painter.setFont(kLine.font());
    painter.setPen(colors.textMuted);
    if (m_highest == 0) {
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("No completions in this period yet."));
        return;
    }
    painter.drawText(QRectF(0, 0, width(), 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("By hour of day"));
    painter.setPen(Qt::NoPen);
    for (int h = 0; h < 24; ++h) {
        painter.setBrush(stepColour(palette, m_counts[std::size_t(h)], m_highest));
        painter.drawRoundedRect(cellRect(h), 2, 2);
    }
    painter.setFont(kAxis.font());
    painter.setPen(palette.axisLabel);
    for (const int h : {0, 6, 12, 18}) {
        const QRectF cell = cellRect(h);
        // The label box is 40 wide whatever the cell's width, so the text can run on under the
        // next cells. At full height the cells end at 44, and 44 + 4 + 14 = 62 stays within the 72
        // of sizeHint().
        painter.drawText(QRectF(cell.left(), cell.bottom() + 4, 40, 14), Qt::AlignLeft | Qt::AlignTop, hourLabel(h));
    }
}

} // namespace stats
