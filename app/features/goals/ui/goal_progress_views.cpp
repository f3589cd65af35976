/*
 * Draws how far a goal has come: a card with value, bar and percentage, and a log with a line
 * chart above its rows. setGoal and setEntries keep copies of what they get and derive the
 * fraction, scale and height from it, so they have to be called again after the goal changes. The
 * log holds its entries oldest first; the chart reads them in that order and the rows run
 * backwards, newest on top. The height summed up in setEntries and the steps down the page in
 * paintEvent use the same constants and must stay equal.
 */
#include "app/features/goals/ui/goal_progress_views.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/goals/state/goal_page_rules.h"
#include "app/features/goals/state/goal_values.h"
#include "toolkit/time/clock.h"

#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <limits>

namespace goals {

namespace {

constexpr char32_t kLogAdd = 0xE145;
// Measures in pixels shared by setEntries, which adds them up, and paintEvent, which walks down by
// them. Changing one here keeps both in step; a literal in only one place would cut off the last
// rows or leave a gap.
constexpr int kLogCardPadding = 16;
constexpr int kLogChartHeight = 72;
constexpr int kLogTitleHeight = 28;
constexpr int kLogRowPlain = 48;
constexpr int kLogRowNoted = 66;

// The switch has no default, so a compiler can warn when a tone is added without a colour. The
// return after it covers a value outside the enumerators.
QColor logToneColor(const theme::AppColors &colors, ValueTone tone)
{
    switch (tone) {
    case ValueTone::text:
        return colors.text;
    case ValueTone::accent:
        return colors.accent;
    case ValueTone::completion:
        return colors.green;
    case ValueTone::muted:
        return colors.textMuted;
    }
    return colors.text;
}

// Only the exposed stretch of a long card: outlining the whole of a 2,000-row card cost most of
// a repaint. The stretch runs past the exposed area so its own ends stay out of sight.
void paintLogCard(QPainter &painter, const QRectF &rect, const QRect &exposed, const theme::AppColors &colors)
{
    constexpr qreal kRadius = 12;
    // Two radii, 24 px, are added around the exposed area. For a card starting at 28 and an
    // exposed stretch from 1000 to 1100, top is 976 and bottom 1125.
    const qreal top = std::max(rect.top(), exposed.top() - 2 * kRadius);
    const qreal bottom = std::min(rect.bottom() + 1, exposed.bottom() + 1 + 2 * kRadius);
    // Nothing of the card is near the exposed area, for example when only y 0 to 2 is repainted
    // and the card starts at 28: bottom is then 27 and top 28.
    if (bottom <= top)
        return;
    const QRectF stretch(rect.left(), top, rect.width(), bottom - top);
    painter.save();
    painter.setClipRect(stretch);
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(colors.surface);
    // Where the stretch begins or ends inside the card, the rectangle is drawn 24 px further than
    // the clip, so its rounded corners and cross border fall outside and only the straight sides
    // show. In the example above it starts at 952 while the clip starts at 976. At the card's real
    // top it starts there and the corners are visible.
    painter.drawRoundedRect(QRectF(stretch.left(), top > rect.top() ? top - 2 * kRadius : top, stretch.width(),
                                   bottom - top + (top > rect.top() ? 2 * kRadius : 0)
                                       + (bottom < rect.bottom() + 1 ? 2 * kRadius : 0))
                                .adjusted(0.5, 0.5, -0.5, -0.5),
                            kRadius, kRadius);
    // Takes back the clip, which would otherwise cut what the caller paints next, and gives back
    // the caller's pen. The message for an empty log relies on that pen.
    painter.restore();
}

// A painted heading with the same height, font and distance from the bottom as the title that
// GoalProgressLog draws for itself, so headings of both kinds line up.
class LogSectionTitle final : public QWidget {
public:
    LogSectionTitle(QString text, QWidget *parent) : QWidget(parent), m_text(std::move(text))
    {
        setFixedHeight(kLogTitleHeight);
        setAccessibleName(m_text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(theme::TextStyle{11, 700, 1.2}.font());
        painter.setPen(theme::appColorsOf(this).textMuted);
        painter.drawText(rect().adjusted(0, 0, 0, -6), Qt::AlignLeft | Qt::AlignBottom, m_text);
    }

private:
    QString m_text;
};

} // namespace

// The class is local to this file, so callers get a plain QWidget. It belongs to the parent, or to
// the caller if that is null.
QWidget *goalSectionTitle(const QString &text, QWidget *parent)
{
    return new LogSectionTitle(text, parent);
}

// Draws the values from left to right at equal distances, whatever time lay between them. Fewer
// than two make no line, and the step below divides by the count less one, so they return early.
void paintGoalProgressChart(QPainter &painter, const QRectF &rect, const QList<double> &values, double scale,
                            const QColor &color)
{
    if (values.size() < 2 || rect.width() <= 0 || rect.height() <= 0)
        return;
    // More values than room: each column of 3 px keeps its highest value, so a long log draws
    // no more points than the eye can tell apart.
    const auto columns = qsizetype(std::max(2.0, rect.width() / 3));
    QList<double> points;
    const QList<double> *drawn = &values;
    if (values.size() > columns) {
        // Starting from minus infinity lets the first value of a column win even if it is
        // negative, which a start of 0 would not.
        points.fill(-std::numeric_limits<double>::infinity(), columns);
        for (qsizetype i = 0; i < values.size(); ++i) {
            // Spreads the indices so that the first value falls in the first column and the last
            // in the last. With 2,000 values and 100 columns, index 20 gives 20 * 99 / 1999 = 0,
            // index 21 gives 1 and index 1999 gives 99.
            const qsizetype at = i * (columns - 1) / (values.size() - 1);
            points[at] = std::max(points[at], values[i]);
        }
        points.removeIf([](double v) { return std::isinf(v); });
        drawn = &points;
    }
    const double step = rect.width() / double(drawn->size() - 1);
    QPainterPath line;
    for (qsizetype i = 0; i < drawn->size(); ++i) {
        // A maximum of 0 (or a value that is not a number) draws at the bottom, never at NaN.
        const double ratio = scale > 0 ? (*drawn)[i] / scale : 0.0;
        // A value of 30 on a scale of 40 gives 0.75, which in a chart 72 px high lies 54 px above
        // the bottom. Values beyond the scale stay at the top edge and negative ones at the
        // bottom. The test for finite numbers comes first because std::clamp would hand a NaN
        // through.
        const double share = std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : (ratio > 0 ? 1.0 : 0.0);
        const QPointF point(rect.left() + double(i) * step, rect.bottom() - share * rect.height());
        if (i == 0)
            line.moveTo(point);
        else
            line.lineTo(point);
    }
    // Read from the open line, whose end is the newest value. The area is a copy that goes on to
    // the bottom corners, so the fill is closed while the stroke gets no edge along the sides and
    // the base.
    const QPointF last = line.currentPosition();
    QPainterPath area = line;
    area.lineTo(rect.right(), rect.bottom());
    area.lineTo(rect.left(), rect.bottom());
    area.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = color;
    fill.setAlphaF(0.10f);
    painter.fillPath(area, fill);
    painter.setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The dot reaches 3.5 px beyond the chart's right edge, so the caller has to leave some
    // padding around the rectangle, as the log does.
    painter.drawEllipse(last, 3.5, 3.5);
    painter.restore();
}

// ---- card ------------------------------------------------------------------------------------

GoalProgressCard::GoalProgressCard(std::function<void()> onUpdate, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("goalProgressCard"));
    setFixedHeight(124);
    m_update = new QPushButton(QStringLiteral("Update"), this);
    m_update->setObjectName(QStringLiteral("goalProgressUpdate"));
    m_update->setAccessibleName(QStringLiteral("Update progress"));
    m_update->setIcon(icons::icon(kLogAdd, 16, theme::appColorsOf(this).text));
    theme::setButtonVariant(m_update, theme::ButtonVariant::outlined);
    m_update->setCursor(Qt::PointingHandCursor);
    m_update->setFixedHeight(32);
    connect(m_update, &QPushButton::clicked, this, [onUpdate = std::move(onUpdate)] {
        if (onUpdate)
            onUpdate();
    });
}

QString GoalProgressCard::percentText() const
{
    return QString::number(m_percent) + QStringLiteral("% complete");
}

void GoalProgressCard::setGoal(const models::Goal &goal)
{
    // One point in time serves both the fraction and the texts, so they cannot disagree about the
    // moment they describe.
    const toolkit::time::Timestamp now = toolkit::time::clock().now();
    m_goal = goal;
    m_fraction = goalProgressFraction(goal, now);
    m_percent = progressPercentShown(m_fraction);
    const ProgressValueTexts texts = progressValueTexts(goal, m_fraction >= 1, now);
    m_large = texts.large;
    m_small = texts.small;
    const QString &type = goal.goalType;
    // Only these three types get the button. For the others it is hidden, while the card keeps its
    // fixed height.
    m_update->setVisible(type == QLatin1String("currency") || type == QLatin1String("numeric")
                         || type == QLatin1String("percentage"));
    setAccessibleName(m_large + QLatin1Char(' ') + m_small + QStringLiteral(", ") + percentText());
    update();
}

void GoalProgressCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // On the percent line, below the bar.
    const int width = std::max(88, m_update->sizeHint().width());
    // The button keeps the card's padding to the right and below. In a card 320 px wide and 124
    // high, a button of 88 px lies at x 216 and y 76.
    m_update->setGeometry(this->width() - kLogCardPadding - width, height() - kLogCardPadding - 32, width, 32);
}

void GoalProgressCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    paintLogCard(painter, rect(), rect(), colors);
    const toolkit::time::Timestamp now = toolkit::time::clock().now();
    // The texts are worked out again with the present time and also bring the tones and weight,
    // which setGoal does not keep. The fraction and percentage stay as setGoal left them.
    const ProgressValueTexts texts = progressValueTexts(m_goal, m_fraction >= 1, now);
    const QRect inner = rect().adjusted(kLogCardPadding, kLogCardPadding, -kLogCardPadding, -kLogCardPadding);

    const QFont largeFont = theme::TextStyle{28, 700}.font();
    QFont smallFont = theme::TextStyle{14, texts.smallBold ? 600 : 400}.font();
    const QFontMetrics large(largeFont);
    // Large and small text are both drawn from this baseline, so they stand on one line despite
    // their sizes. The bar is placed from it too and moves along if the large font changes.
    const int baseline = inner.top() + large.ascent();
    painter.setFont(largeFont);
    painter.setPen(logToneColor(colors, texts.largeTone));
    const QString largeText = large.elidedText(texts.large, Qt::ElideRight, inner.width());
    painter.drawText(QPoint(inner.left(), baseline), largeText);
    if (!texts.small.isEmpty()) {
        painter.setFont(smallFont);
        painter.setPen(logToneColor(colors, texts.smallTone));
        // Measured from the elided large text, not the full one. If that fills the line, no room
        // is left and the limit of 0 keeps the width from going negative.
        const int x = inner.left() + large.horizontalAdvance(largeText) + 6;
        painter.drawText(QPoint(x, baseline),
                         QFontMetrics(smallFont).elidedText(texts.small, Qt::ElideRight, std::max(0, inner.right() - x)));
    }
    // The bar.
    const QRectF track(inner.left(), baseline + 14, inner.width(), 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(goalProgressTrackColor(colors));
    painter.drawRoundedRect(track, 4, 4);
    // NaN is turned into 0 before the clamp, and progress over 100 % fills the track without
    // running past it.
    const double fraction = std::clamp(std::isnan(m_fraction) ? 0.0 : m_fraction, 0.0, 1.0);
    if (fraction > 0) {
        painter.setBrush(goalProgressColor(colors, fraction));
        // At least 8 px wide, twice the corner radius, so that a small share still shows as a
        // round dot: 0.5 % of 288 px would be only 1.44. A fraction of 0 draws nothing.
        painter.drawRoundedRect(QRectF(track.left(), track.top(), std::max(8.0, track.width() * fraction), 8), 4, 4);
    }
    painter.setFont(theme::TextStyle{12, 500}.font());
    painter.setPen(colors.textMuted);
    const QRect percentRow(inner.left(), int(track.bottom()) + 8, inner.width() / 2, inner.bottom() - int(track.bottom()) - 8);
    painter.drawText(percentRow, Qt::AlignLeft | Qt::AlignVCenter, percentText());
}

// ---- log -------------------------------------------------------------------------------------

GoalProgressLog::GoalProgressLog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("goalProgressLog"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Prepares all that painting and sizeHint need. The order counts: the values are filled from the
// sorted entries, the scale comes from the values, and the height is added up last.
void GoalProgressLog::setEntries(const models::Goal &goal, QList<models::GoalProgressEntry> entries)
{
    m_goal = goal;
    const auto older = [](const models::GoalProgressEntry &a, const models::GoalProgressEntry &b) {
        return a.recordedAt.microsecondsSinceEpoch() < b.recordedAt.microsecondsSinceEpoch();
    };
    // The server sends the log in order already.
    if (!std::is_sorted(entries.cbegin(), entries.cend(), older))
        std::stable_sort(entries.begin(), entries.end(), older);
    m_sorted = std::move(entries);
    m_values.clear();
    m_values.reserve(m_sorted.size());
    for (const models::GoalProgressEntry &entry : m_sorted)
        m_values.append(entry.value);
    m_scale = progressLogScale(m_values, goal.targetValue);
    int height = kLogTitleHeight;
    if (m_sorted.isEmpty()) {
        height += 56;
    } else {
        // With a chart and three entries, one of them with a note, the height is 28 + 104 + 48 +
        // 48 + 66 + 4 = 298. The last 4 px are spare room below the bottom row. An empty log takes
        // 28 + 56 = 84.
        height += drawsChart() ? kLogChartHeight + kLogCardPadding * 2 : 0;
        for (const models::GoalProgressEntry &entry : m_sorted)
            height += rowHeight(entry);
        height += 4;
    }
    m_height = height;
    setFixedHeight(m_height);
    setAccessibleName(QStringLiteral("Progress log, %1 entries").arg(m_sorted.size()));
    updateGeometry();
    update();
}

int GoalProgressLog::rowHeight(const models::GoalProgressEntry &entry) const
{
    // An empty note counts as no note. paintEvent makes the same test when it places the texts, so
    // both have to change together.
    return entry.note && !entry.note->isEmpty() ? kLogRowNoted : kLogRowPlain;
}

QSize GoalProgressLog::sizeHint() const
{
    return {320, m_height};
}

int GoalProgressLog::dividerCount() const
{
    const auto rows = int(m_sorted.size());
    // Follows the rule for the lines in paintEvent: with a chart the top row is divided from it as
    // well, so three rows have three lines, and without one they have two. The limit of 0 covers
    // an empty log.
    return drawsChart() ? rows : std::max(0, rows - 1);
}

// Gives the rows as they are painted, newest first, each with value, note and day, but not elided.
// A missing note becomes an empty string, so each row has three texts.
QList<QStringList> GoalProgressLog::rowTexts() const
{
    // Both this day and those of the entries are taken in local time, so the label changes at the
    // user's midnight.
    const toolkit::time::LocalDate today = toolkit::time::LocalDate::of(toolkit::time::clock().now().toLocal());
    QList<QStringList> rows;
    for (auto it = m_sorted.crbegin(); it != m_sorted.crend(); ++it)
        rows.append({formatProgressEntryValue(m_goal, it->value), it->note.value_or(QString()),
                     dates::relativeDayLabel(toolkit::time::LocalDate::of(it->recordedAt.toLocal()), today)});
    return rows;
}

void GoalProgressLog::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.setFont(theme::TextStyle{11, 700, 1.2}.font());
    painter.setPen(colors.textMuted);
    painter.drawText(QRect(0, 0, width(), kLogTitleHeight - 6), Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("PROGRESS LOG"));
    const QRect card(0, kLogTitleHeight, width(), height() - kLogTitleHeight);
    paintLogCard(painter, card, event->rect(), colors);
    if (m_sorted.isEmpty()) {
        painter.setFont(theme::TextStyle{13, 400}.font());
        painter.drawText(card.adjusted(kLogCardPadding, 0, -kLogCardPadding, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Use Update above to record your first entry."));
        return;
    }
    int y = card.top();
    if (drawsChart()) {
        paintGoalProgressChart(painter,
                               QRectF(card.left() + kLogCardPadding, y + kLogCardPadding,
                                      card.width() - 2 * kLogCardPadding, kLogChartHeight),
                               m_values, m_scale, colors.green);
        y += kLogChartHeight + kLogCardPadding * 2;
    }
    const toolkit::time::LocalDate today = toolkit::time::LocalDate::of(toolkit::time::clock().now().toLocal());
    const QFont valueFont = theme::TextStyle{14, 600}.font();
    const QFont noteFont = theme::TextStyle{13, 400}.font();
    const QFont dayFont = theme::TextStyle{12, 400}.font();
    const QRect dirty = event->rect();
    bool first = true;
    for (auto it = m_sorted.crbegin(); it != m_sorted.crend(); ++it) {
        const int h = rowHeight(*it);
        const QRect row(card.left() + kLogCardPadding, y, card.width() - 2 * kLogCardPadding, h);
        // Only a first row directly under the card's edge goes without a line. The flag is cleared
        // and y moved on before the check for exposure, so skipped rows still count and those
        // below keep their place.
        const bool divided = !(first && !drawsChart());
        first = false;
        y += h;
        if (row.bottom() < dirty.top() || row.top() > dirty.bottom())
            continue; // a long log paints only what is exposed
        if (divided) {
            painter.setPen(QPen(colors.border, 1));
            painter.drawLine(QPointF(row.left(), row.top() + 0.5), QPointF(row.right(), row.top() + 0.5));
        }
        const QString day = dates::relativeDayLabel(toolkit::time::LocalDate::of(it->recordedAt.toLocal()), today);
        painter.setFont(dayFont);
        painter.setPen(colors.textMuted);
        const int dayWidth = QFontMetrics(dayFont).horizontalAdvance(day);
        painter.drawText(QRect(row.right() - dayWidth, row.top(), dayWidth, h), Qt::AlignRight | Qt::AlignVCenter, day);
        // The day is measured first and shown in full; value and note share the rest and are
        // elided. In a row of 288 px with a day of 60 px they get 216.
        const int textWidth = std::max(0, row.width() - dayWidth - 12);
        const bool noted = it->note && !it->note->isEmpty();
        painter.setFont(valueFont);
        painter.setPen(colors.text);
        // With a note the value takes 12 to 32 and the note 34 to 54 of the 66 px, which leaves 12
        // px above and below. Without one the value is centred in the row.
        const QRect valueRect(row.left(), row.top() + (noted ? 12 : 0), textWidth, noted ? 20 : h);
        painter.drawText(valueRect, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(valueFont).elidedText(formatProgressEntryValue(m_goal, it->value), Qt::ElideRight, textWidth));
        if (noted) {
            painter.setFont(noteFont);
            painter.setPen(colors.textMuted);
            painter.drawText(QRect(row.left(), row.top() + 34, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetrics(noteFont).elidedText(*it->note, Qt::ElideRight, textWidth));
        }
    }
}

} // namespace goals
