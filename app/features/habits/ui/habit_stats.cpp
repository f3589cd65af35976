/*
 * Draws a habit's numbers as painted tiles and shows its day history as a heatmap. Both sections
 * keep a copy of the habit and fill again when setHabit() brings a newer one, when the habit's
 * history changes or when the day turns. A refill reads the current provider values afresh and
 * sets all its inputs, so it does not matter which of these came first. The tiles hold only the
 * strings handed to them and paint those.
 */
#include "app/features/habits/ui/habit_stats.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_view.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/core/services/timezone_service.h"
#include "app/features/habits/state/habit_page_rules.h"
#include "app/features/habits/state/habit_progress.h"
#include "app/features/habits/state/habit_rules.h"
#include "app/features/habits/state/habit_units.h"
#include "app/features/habits/ui/habit_history_grid.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>

namespace habits {

namespace ts = toolkit::state;

HabitStatTile::HabitStatTile(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HabitStatTile::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    setAccessibleName(m_inputs.spoken);
    update();
}

// Everything is placed from the top edge: the icon from 12 to 30, a 6 px gap, the line of the
// value, then the label 4 px below it. The font sizes are fixed pixels because sizeHint() gives a
// fixed height of 92; a larger font or gap has to fit into that.
void HabitStatTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    // Moved in by half a pixel: the 1 px border is centred on the path, so it stays inside the
    // widget and falls on whole pixels.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(card, 12, 12);
    painter.fillPath(path, colors.surface);
    painter.setPen(QPen(colors.border, 1));
    painter.drawPath(path);

    const qreal dpr = devicePixelRatioF();
    const int icon = 18;
    painter.drawPixmap((width() - icon) / 2, 12, icons::namedPixmap(m_inputs.icon, icon, colors.amber, dpr));

    QFont valueFont = font();
    valueFont.setPixelSize(20);
    valueFont.setBold(true);
    QFont unitFont = font();
    unitFont.setPixelSize(12);
    const QFontMetrics valueMetrics(valueFont);
    const QFontMetrics unitMetrics(unitFont);
    const QString unit = QLatin1Char(' ') + m_inputs.unit;
    const int valueWidth = valueMetrics.horizontalAdvance(m_inputs.value);
    const int total = valueWidth + unitMetrics.horizontalAdvance(unit);
    const int baseline = 12 + icon + 6 + valueMetrics.ascent();
    // Value and unit are centred as one piece, but start no further left than 8. At a width of
    // 120, a value of 12 px and a unit of 40 px give x = (120 - 52) / 2 = 34. When the two are too
    // wide only the unit is cut, to the room left before the right margin.
    int x = std::max(8, (width() - total) / 2);
    painter.setFont(valueFont);
    painter.setPen(colors.text);
    painter.drawText(QPoint(x, baseline), m_inputs.value);
    x += valueWidth;
    painter.setFont(unitFont);
    painter.setPen(colors.textMuted);
    painter.drawText(QPoint(x, baseline), unitMetrics.elidedText(unit, Qt::ElideRight, std::max(0, width() - 8 - x)));

    QFont labelFont = font();
    labelFont.setPixelSize(11);
    const QFontMetrics labelMetrics(labelFont);
    painter.setFont(labelFont);
    const QRect labelRect(6, baseline + valueMetrics.descent() + 4, width() - 12, labelMetrics.height());
    // Drawn with the muted pen still set from the unit.
    painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop,
                     labelMetrics.elidedText(m_inputs.label, Qt::ElideRight, labelRect.width()));
}

// ---- the three tiles ---------------------------------------------------------------------

HabitStreakStats::HabitStreakStats(ts::Container &container, Habit habit, QWidget *parent)
    : QWidget(parent), m_container(container), m_habit(std::move(habit)), m_watch(container)
{
    setObjectName(QStringLiteral("habitStreakStats"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // A reference to the pointer, so the loop fills m_tiles itself; fill() uses all three without
    // a check.
    for (HabitStatTile *&tile : m_tiles) {
        tile = new HabitStatTile(this);
        row->addWidget(tile, 1);
    }
    // Bound to the id given at construction. setHabit() leaves this subscription as it is, so it
    // is for newer copies of the same habit.
    m_watch.on(habitHistoryProvider(m_habit.id), [this](const auto &) { fill(); });
    m_watch.on(services::todayAnchorProvider, [this](const LocalDate &) { fill(); });
}

void HabitStreakStats::setHabit(const Habit &habit)
{
    m_habit = habit;
    fill();
}

void HabitStreakStats::fill()
{
    const QString word = periodWord(m_habit);
    // A streak that is not set counts as 0.
    const qint64 current = m_habit.currentStreak.value_or(0);
    const qint64 longest = m_habit.longestStreak.value_or(0);
    const auto history = m_container.read(habitHistoryProvider(m_habit.id));
    // A failed or unfinished load counts nothing.
    const int recent = history.isData() ? completedInLastThirtyDays(history.value(), m_container.read(services::todayAnchorProvider))
                                        : 0;
    // Only exactly 1 is singular; 0 takes the plural.
    const QString times = recent == 1 ? QStringLiteral("time") : QStringLiteral("times");
    // The last string becomes the tile's accessible name, joining the label, value and unit that
    // are painted as separate texts.
    m_tiles[0]->setInputs({QStringLiteral("local_fire_department"), QString::number(current), streakUnit(word, current),
                           QStringLiteral("Current streak"),
                           QStringLiteral("Current streak, %1 %2").arg(current).arg(streakUnit(word, current))});
    m_tiles[1]->setInputs({QStringLiteral("emoji_events"), QString::number(longest), streakUnit(word, longest),
                           QStringLiteral("Longest streak"),
                           QStringLiteral("Longest streak, %1 %2").arg(longest).arg(streakUnit(word, longest))});
    m_tiles[2]->setInputs({QStringLiteral("calendar_month"), QString::number(recent), times, QStringLiteral("Last 30 days"),
                           QStringLiteral("Last 30 days, completed %1 %2").arg(recent).arg(times)});
}

// ---- history -----------------------------------------------------------------------------

HabitHistorySection::HabitHistorySection(ts::Container &container, Habit habit, QWidget *parent)
    : QWidget(parent), m_container(container), m_habit(std::move(habit)), m_watch(container)
{
    setObjectName(QStringLiteral("habitHistorySection"));
    m_stack = new QStackedLayout(this);
    m_placeholder = new loading::DelayedSkeleton(loading::skeletonBoxView(120), QStringLiteral("this habit's history"), this);
    m_empty = new QWidget(this);
    // The page for a failed load: with no height, the section takes no room.
    m_empty->setFixedHeight(0);
    m_grid = new HabitHistoryGrid(this);
    m_stack->addWidget(m_placeholder);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_grid);
    m_watch.on(habitHistoryProvider(m_habit.id), [this](const auto &) { fill(); });
    m_watch.on(services::todayAnchorProvider, [this](const LocalDate &) { fill(); });
}

void HabitHistorySection::setHabit(const Habit &habit)
{
    m_habit = habit;
    fill();
}

void HabitHistorySection::fill()
{
    const auto history = m_container.read(habitHistoryProvider(m_habit.id));
    QWidget *shown = m_placeholder;
    m_shown = Shown::loading;
    // The error is asked for first, so a failure shows the empty page whether or not a value is
    // there too. A load without an error or a value stays on the placeholder.
    if (history.hasError()) {
        shown = m_empty;
        m_shown = Shown::error;
    } else if (history.hasValue()) {
        m_grid->setInputs(history.value(), m_habit.periodTarget, m_container.read(services::todayAnchorProvider),
                          displayColor(m_habit));
        shown = m_grid;
        m_shown = Shown::grid;
    }
    m_stack->setCurrentWidget(shown);
    // The stack is as tall as what it shows.
    for (QWidget *page : {m_placeholder, m_empty, static_cast<QWidget *>(m_grid)})
        page->setSizePolicy(QSizePolicy::Preferred, page == shown ? QSizePolicy::Fixed : QSizePolicy::Ignored);
    // QStackedLayout takes the largest hint of its pages, and counts an ignored height as 0. That
    // leaves the shown page alone to set the height, and the layout around this widget has to be
    // told to ask again.
    updateGeometry();
}

} // namespace habits
