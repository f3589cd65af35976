/*
 * Draws the activity chart: a legend or read-out on top, then grid lines, value labels and two
 * bars per bucket. setInputs derives the buckets, axis and summary once, and painting, hit testing
 * and the accessible buttons all read those same members. Mouse events only move the highlight,
 * which triggers a repaint. When all counts are zero the widget becomes a shorter message box that
 * ignores the mouse and offers no buttons.
 */
#include "app/features/stats/ui/activity_chart.h"

#include "app/components/charts/state/chart_palette.h"
#include "app/components/structure/ui/tabular_count.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/stats/state/stats_ranges.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace stats {

namespace {

constexpr qreal kLegendHeight = 16;
// Room above the plot for the top value label.
constexpr qreal kLegendGap = 20;
constexpr qreal kEmptyHeight = 150;
const theme::TextStyle kSmall{9, 500, 0, 1.2, {}};
const theme::TextStyle kLegend{12, 500, 0, 1.3, {}};

// Indexes into m_texts, so the same string used in two roles gets an entry for each.
enum TextKey { kPeriodText = 0, kValueText = 1, kLegendText = 2 };

charts::ChartPalette paletteOf(const QWidget *widget)
{
    const theme::Theme *theme = theme::themeOf(widget);
    // A widget without a theme gets the light palette.
    return charts::ChartPalette::of(theme::appColorsOf(widget), theme && theme->isDark());
}

qreal barHeight(qint64 count, qint64 max)
{
    if (count <= 0)
        return 0;
    const qreal share = max > 0 ? std::clamp(qreal(count) / qreal(max), 0.0, 1.0) : 0.0;
    // Any count above zero is drawn at least 2 high, so one task beside hundreds still shows.
    return std::clamp(ActivityChart::kBaseline * share, 2.0, ActivityChart::kBaseline);
}

void topRoundedBar(QPainter &painter, const QRectF &rect, qreal radius, const QColor &color)
{
    QPainterPath path;
    // Limits the radius to what the bar can hold, so the corners cannot cross: a bar 2 high with
    // radius 2.5 gets 2. The bottom corners stay square on the baseline.
    const qreal r = std::min({radius, rect.width() / 2, rect.height()});
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.left(), rect.top() + r);
    path.quadTo(rect.topLeft(), QPointF(rect.left() + r, rect.top()));
    path.lineTo(rect.right() - r, rect.top());
    path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + r));
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    painter.fillPath(path, color);
}

} // namespace

ActivityChart::ActivityChart(QWidget *parent) : QWidget(parent)
{
    installPaintedButtonsAccessible();
    setObjectName(QStringLiteral("activityChart"));
    // Without tracking, move events arrive only while a button is held, and hovering would
    // highlight nothing.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ActivityChart::setInputs(const models::TaskHistoryData &history, models::StatsRange range)
{
    // The flag is needed because a first input equal to the members' initial values would
    // otherwise be skipped, leaving the name unset.
    if (m_hasInputs && history == m_history && range == m_range)
        return;
    m_hasInputs = true;
    m_history = history;
    m_range = range;
    // The order matters: the axis and the summary are made from the buckets, and isEmptyState
    // reads them too.
    m_buckets = bucketize(history);
    m_axis = niceAxis(m_buckets);
    m_summary = describe(m_buckets, range);
    setAccessibleName(isEmptyState() ? QStringLiteral("Nothing completed ") + rangePhrase(range) : m_summary);
    // The size hint differs between the empty message and the chart, so the layout has to ask
    // again.
    updateGeometry();
    update();
}

bool ActivityChart::isEmptyState() const
{
    // True for an empty list as well. A period with tasks created but none completed is not empty
    // and gets the chart.
    return std::all_of(m_buckets.begin(), m_buckets.end(),
                       [](const ActivityBucket &b) { return b.created == 0 && b.completed == 0; });
}

QString ActivityChart::legendText() const
{
    // setInputs leaves the highlight alone, so the index can lie past the end of a new, shorter
    // list.
    if (!m_highlight || *m_highlight >= m_buckets.size())
        return QStringLiteral("Completed  Created");
    const ActivityBucket &bucket = m_buckets[*m_highlight];
    return QStringLiteral("%1: %2 completed, %3 created").arg(bucket.longLabel).arg(bucket.completed).arg(bucket.created);
}

QSize ActivityChart::sizeHint() const
{
    return {480, int(isEmptyState() ? kEmptyHeight : kLegendHeight + kLegendGap + kPlotHeight)};
}

QRectF ActivityChart::plotRect() const
{
    return QRectF(0, kLegendHeight + kLegendGap, width(), kPlotHeight);
}

qreal ActivityChart::slotWidth() const
{
    return m_buckets.isEmpty() ? 0 : (width() - kValueStrip) / qreal(m_buckets.size());
}

std::optional<int> ActivityChart::bucketAt(qreal x) const
{
    const qreal a = slotWidth();
    // A widget no wider than the value strip has slots of zero or negative width, which must not
    // reach the division.
    if (x < kValueStrip || a <= 0)
        return std::nullopt;
    // With slots 40 wide, a point 100 past the strip is in bucket 2. At the far right edge the
    // result equals the bucket count, which the next line turns away.
    const int index = int(std::floor((x - kValueStrip) / a));
    return index >= 0 && index < m_buckets.size() ? std::optional(index) : std::nullopt;
}

void ActivityChart::setHighlight(std::optional<int> index)
{
    // Mouse moves come in quick succession; only a change of bucket costs a repaint.
    if (index == m_highlight)
        return;
    m_highlight = index;
    update();
}

const QStaticText &ActivityChart::textOf(const QString &text, int key)
{
    // Lays each string out once and reuses it in later paints. The returned reference points into
    // the cache, and the callers here draw it before the next insert.
    auto found = m_texts[key].find(text);
    if (found == m_texts[key].end()) {
        QStaticText staticText(text);
        staticText.setTextFormat(Qt::PlainText);
        staticText.setPerformanceHint(QStaticText::AggressiveCaching);
        found = m_texts[key].insert(text, staticText);
    }
    return *found;
}

void ActivityChart::paintEvent(QPaintEvent *)
{
    ++m_paints;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const charts::ChartPalette palette = paletteOf(this);
    if (isEmptyState()) {
        theme::TextStyle title{14, 600, 0, 1.3, colors.text};
        theme::TextStyle note{13, 400, 0, 1.3, colors.textMuted};
        painter.setFont(title.font());
        painter.setPen(colors.text);
        const QRectF box(0, 0, width(), kEmptyHeight);
        // Cutting 22 from the bottom lifts this line's centre by 11, and cutting 22 from the top
        // lowers the note's by 11, so the two sit 22 apart.
        painter.drawText(box.adjusted(0, 0, 0, -22), Qt::AlignCenter, QStringLiteral("Nothing completed ") + rangePhrase(m_range));
        painter.setFont(note.font());
        painter.setPen(colors.textMuted);
        painter.drawText(box.adjusted(0, 22, 0, 0), Qt::AlignCenter, QStringLiteral("Finish a task and it lands here."));
        return;
    }

    // The legend, or the read-out of the highlighted bucket in its place.
    painter.setFont(kLegend.font());
    painter.setPen(colors.textMuted);
    if (m_highlight && *m_highlight < m_buckets.size()) {
        const ActivityBucket &bucket = m_buckets[*m_highlight];
        qreal x = 0;
        // Draws one piece at x and moves x past it. Each kind of piece must be measured the way it
        // is drawn, or the next one would overlap it or leave a gap.
        const auto put = [&](const QString &text, bool digits) {
            if (digits) {
                structure::drawTabular(painter, QPointF(x, 0), text, kLegend.withColor(colors.textMuted));
                x += structure::tabularWidth(text, kLegend);
            } else {
                // drawText at a point takes the baseline, hence the text size plus one and not 0.
                painter.drawText(QPointF(x, kLegend.size + 1), text);
                x += painter.fontMetrics().horizontalAdvance(text);
            }
        };
        put(bucket.longLabel + QStringLiteral(": "), false);
        put(QString::number(bucket.completed), true);
        put(QStringLiteral(" completed, "), false);
        put(QString::number(bucket.created), true);
        put(QStringLiteral(" created"), false);
    } else {
        qreal x = 0;
        for (const auto &[label, color] : {std::pair{QStringLiteral("Completed"), palette.completed},
                                           std::pair{QStringLiteral("Created"), palette.created}}) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawRoundedRect(QRectF(x, 3, 10, 10), 2, 2);
            painter.setPen(colors.textMuted);
            painter.drawStaticText(QPointF(x + 16, 0), textOf(label, kLegendText));
            // 16 for the swatch and its gap, the label's width, then 16 before the next entry.
            x += 16 + painter.fontMetrics().horizontalAdvance(label) + 16;
        }
    }

    // From here on y = 0 is the top of the plot, so anything placed in widget coordinates has to
    // be drawn before this.
    painter.translate(0, plotRect().top());
    const qreal w = width();
    const qreal a = slotWidth();
    const auto yOf = [&](qint64 value) {
        // y grows downward: the axis maximum lands at 0, zero at kBaseline and half the maximum
        // midway.
        return m_axis.max > 0 ? kBaseline - kBaseline * std::clamp(qreal(value) / qreal(m_axis.max), 0.0, 1.0) : kBaseline;
    };
    painter.setFont(kSmall.font());
    const qreal digitHeight = painter.fontMetrics().ascent();
    for (const qint64 tick : m_axis.ticks) {
        const qreal y = yOf(tick);
        painter.fillRect(QRectF(kValueStrip, y, w - kValueStrip, 1), palette.grid);
        const QString label = QString::number(tick);
        const QStaticText &text = textOf(label, kValueText);
        painter.setPen(palette.axisLabel);
        // Right-aligned to end at x = 21. Taking off the ascent puts the digits' baseline 4.5
        // above the grid line.
        painter.drawStaticText(QPointF(21 - text.size().width(), y - 4.5 - digitHeight), text);
    }
    // Painted after the grid and before the bars, so the band lies behind them.
    if (m_highlight && *m_highlight < m_buckets.size())
        painter.fillRect(QRectF(kValueStrip + *m_highlight * a, 0, a, kBaseline), palette.grid);
    // A slot of 50 gives a created bar 36 wide and a completed bar of about 20 inside it; a slot
    // of 6 gives about 4.3 and 2.4, with the smaller radius.
    const qreal wc = std::clamp(0.72 * a, 2.0, 40.0);
    const qreal wd = std::clamp(0.56 * wc, 2.0, 24.0);
    const qreal radius = wd >= 5 ? 2.5 : 1;
    // Shows at most about eight period labels: 12 buckets label every second one. The empty state
    // has already returned, so this is at least 1 and the remainder below never divides by zero.
    const int every = int(std::ceil(qreal(m_buckets.size()) / 8));
    for (qsizetype j = 0; j < m_buckets.size(); ++j) {
        const ActivityBucket &bucket = m_buckets[j];
        const qreal centre = kValueStrip + (qreal(j) + 0.5) * a;
        // Both bars start at the baseline and share a centre. The wider created bar goes first, or
        // it would cover the completed one.
        if (const qreal h = barHeight(bucket.created, m_axis.max); h > 0)
            topRoundedBar(painter, QRectF(centre - wc / 2, kBaseline - h, wc, h), radius, palette.created);
        if (const qreal h = barHeight(bucket.completed, m_axis.max); h > 0)
            topRoundedBar(painter, QRectF(centre - wd / 2, kBaseline - h, wd, h), radius, palette.completed);
        // The highlighted bucket is labelled even when its turn is skipped.
        if (j % every == 0 || m_highlight == j) {
            const QStaticText &text = textOf(bucket.shortLabel, kPeriodText);
            painter.setPen(palette.axisLabel);
            painter.drawStaticText(QPointF(centre - text.size().width() / 2, 155), text);
        }
    }
}

void ActivityChart::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // Leaving the plot for the legend or the value strip clears the highlight too.
    setHighlight(isEmptyState() || !plotRect().contains(at) ? std::nullopt : bucketAt(at.x()));
}

void ActivityChart::mousePressEvent(QMouseEvent *event)
{
    if (isEmptyState())
        return;
    const std::optional<int> index = bucketAt(event->position().x());
    // A press on the highlighted bucket clears it, and so does one on the value strip, where there
    // is no bucket. Only x counts here, so the height of the press does not matter.
    setHighlight(index && index == m_highlight ? std::nullopt : index);
}

void ActivityChart::leaveEvent(QEvent *)
{
    setHighlight(std::nullopt);
}

int ActivityChart::buttonCount() const
{
    // Buckets may exist with all counts at zero; none are offered while the message is shown.
    return isEmptyState() ? 0 : int(m_buckets.size());
}

QString ActivityChart::buttonName(int index) const
{
    // The index is not checked here and must be from 0 to buttonCount() - 1.
    const ActivityBucket &bucket = m_buckets[index];
    return QStringLiteral("%1: %2 completed, %3 created").arg(bucket.longLabel).arg(bucket.completed).arg(bucket.created);
}

QRect ActivityChart::buttonRect(int index) const
{
    const qreal a = slotWidth();
    // In widget coordinates, so the plot's top is added. Rounding outward covers the whole slot,
    // and neighbours may share a pixel column.
    return QRectF(kValueStrip + index * a, plotRect().top(), a, kPlotHeight).toAlignedRect();
}

} // namespace stats
