/*
 * Draws a habit's days as a grid and exposes them to assistive tools. setInputs() stores the
 * summaries by date, and painting, hit testing, labels and the accessible children all address a
 * day by one index, counted down each column from firstDay(). That index has no lasting meaning:
 * firstDay() and dayCount() come from the current width and m_today, so a resize or a new today
 * moves every index to another date. The press timer and the mouse handlers share m_pressed, which
 * is -1 when no day is held.
 */
#include "app/features/habits/ui/habit_history_grid.h"

#include "app/components/interaction/ui/painted_element_accessible.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/habits/state/habit_page_rules.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolTip>

namespace habits {

namespace {

// One day as a table cell. It keeps an index rather than a date, so it describes whichever day now
// has that index, and it turns invalid when the grid is gone or has become too narrow to hold the
// index.
class GridDayAccessible final : public interaction::PaintedElementAccessible<HabitHistoryGrid> {
public:
    GridDayAccessible(HabitHistoryGrid *grid, int index) : PaintedElementAccessible(grid), m_index(index) {}

    bool isValid() const override { return m_owner && m_index < m_owner->dayCount(); }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_owner->dayLabel(m_index) : QString();
    }
    QRect rect() const override { return isValid() ? onScreen(m_owner, m_owner->dayRect(m_index)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override { return {}; }
    QStringList actionNames() const override { return {}; }

private:
    void press() override {}

    int m_index;
};

// Only the days up to today are children; they are made when first asked for.
class GridAccessible final : public QAccessibleWidget {
public:
    explicit GridAccessible(HabitHistoryGrid *grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~GridAccessible() override
    {
        // The ids were registered by child(), so the day interfaces are deleted here along with
        // their table.
        for (const QAccessible::Id id : std::as_const(m_days))
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override
    {
        auto *grid = static_cast<HabitHistoryGrid *>(widget());
        // Adds 1 because today itself counts. With 6 columns starting on a Monday and today the
        // Wednesday of the last column, 37 days lie between them, so 38 of the 42 cells are
        // children. The clamp gives 0 when today is before the first day.
        return int(std::clamp<qint64>(grid->firstDay().daysUntil(grid->today()) + 1, 0, grid->dayCount()));
    }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        auto found = m_days.constFind(index);
        // Registering gives the interface an id that stays the same for later calls with this
        // index. The cache is mutable because Qt declares child() const.
        if (found == m_days.constEnd())
            found = m_days.insert(index, QAccessible::registerAccessibleInterface(
                                             new GridDayAccessible(static_cast<HabitHistoryGrid *>(widget()), index)));
        return QAccessible::accessibleInterface(*found);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Searches the children made so far; an interface that child() never handed out gives -1.
        for (auto it = m_days.constBegin(); it != m_days.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }

private:
    mutable QHash<int, QAccessible::Id> m_days;
};

QAccessibleInterface *gridFactory(const QString &className, QObject *object)
{
    // Qt offers an object's class names to the installed factories, so any other name must return
    // null to leave that widget to its own interface.
    if (className == QLatin1String("habits::HabitHistoryGrid") && object && object->isWidgetType())
        return new GridAccessible(static_cast<HabitHistoryGrid *>(object));
    return nullptr;
}

} // namespace

HabitHistoryGrid::HabitHistoryGrid(QWidget *parent) : QWidget(parent), m_hold(new QTimer(this))
{
    // A function-local static runs its initialiser once, so the factory is installed with the
    // first grid and not again for later ones.
    static const bool accessible = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    (void)accessible;
    setObjectName(QStringLiteral("habitHistoryGrid"));
    setAccessibleName(QStringLiteral("History"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_hold->setSingleShot(true);
    m_hold->setInterval(400);
    connect(m_hold, &QTimer::timeout, this, [this] {
        // A press on a day after today has an index but an empty label, so no tooltip appears.
        if (m_pressed >= 0 && !dayLabel(m_pressed).isEmpty())
            QToolTip::showText(mapToGlobal(dayRect(m_pressed).bottomLeft()), dayLabel(m_pressed), this);
    });
}

void HabitHistoryGrid::setInputs(const QList<models::HabitDaySummary> &days, double periodTarget,
                                 const LocalDate &today, const QColor &color)
{
    m_days.clear();
    // Keyed by date: if two summaries share a day, the later one in the list replaces the earlier.
    for (const models::HabitDaySummary &day : days)
        m_days.insert(day.day, day);
    m_target = periodTarget;
    m_today = today;
    m_color = color;
    update();
}

int HabitHistoryGrid::columns() const
{
    return historyGridColumns(width());
}

LocalDate HabitHistoryGrid::firstDay() const
{
    return historyGridStart(m_today, columns());
}

QRect HabitHistoryGrid::dayRect(int index) const
{
    // The index runs down a week before moving right. With 26 columns in 614 px, the cells take
    // 364 px and the other 250 px make 25 gaps of 10 px, so index 15 is column 2, row 1, at left
    // 48 and top 18. The last column then starts at 600 and ends flush with the right edge.
    const int count = columns();
    const int column = index / 7;
    const int row = index % 7;
    // Columns spread over the width with equal space between them.
    const qreal space = count > 1 ? qreal(std::max(0, width() - count * kCell)) / (count - 1) : 0;
    const int left = count > 1 ? int(column * (kCell + space)) : 0;
    return QRect(left, row * (kCell + kGap), kCell, kCell);
}

QString HabitHistoryGrid::dayLabel(int index) const
{
    const LocalDate day = dayAt(index);
    if (day > m_today)
        return {};
    const auto found = m_days.constFind(day);
    return historyGridDayLabel(day, found == m_days.constEnd() ? nullptr : &*found);
}

QSize HabitHistoryGrid::sizeHint() const
{
    // 26 columns of 18 px less the trailing gap make 464 px, and 7 rows make 122 px.
    return {26 * (kCell + kGap) - kGap, 7 * (kCell + kGap) - kGap};
}

QSize HabitHistoryGrid::minimumSizeHint() const
{
    return {6 * (kCell + kGap) - kGap, 7 * (kCell + kGap) - kGap};
}

int HabitHistoryGrid::indexAt(QPoint at) const
{
    // Returns -1 for a point in the gaps between cells. Days after today still match, though they
    // are not painted.
    const int count = dayCount();
    for (int i = 0; i < count; ++i)
        if (dayRect(i).contains(at))
            return i;
    return -1;
}

void HabitHistoryGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QList<QColor> &scale = colors.greenScale;
    const int count = dayCount();
    const LocalDate first = firstDay();
    for (int i = 0; i < count; ++i) {
        const LocalDate day = first.addDays(i);
        if (day > m_today)
            continue;
        // The half-pixel inset centres the 1 px border on whole pixels, which keeps it sharp.
        const QRectF cell = QRectF(dayRect(i)).adjusted(0.5, 0.5, -0.5, -0.5);
        const auto found = m_days.constFind(day);
        // Complete is tested first, so a finished day gets the last shade whatever its total. A
        // day with no summary or a zero total falls through to the bordered empty cell.
        if (found != m_days.constEnd() && found->complete && !scale.isEmpty()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(scale.last());
        } else if (found != m_days.constEnd() && found->total > 0 && scale.size() > 1) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(scale.at(historyGridShade(found->total, m_target, int(scale.size()))));
        } else {
            painter.setPen(QPen(colors.border, 1));
            painter.setBrush(colors.surface);
        }
        painter.drawRoundedRect(cell, 3, 3);
        // Drawn over the fill, so today stays marked in the habit's colour whatever its shade. The
        // further 0.25 px keeps the outer edge of the 1.5 px pen within the cell.
        if (day == m_today) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(m_color, 1.5));
            painter.drawRoundedRect(cell.adjusted(0.25, 0.25, -0.25, -0.25), 3, 3);
        }
    }
}

void HabitHistoryGrid::mousePressEvent(QMouseEvent *event)
{
    m_pressed = indexAt(event->position().toPoint());
    if (m_pressed >= 0)
        m_hold->start();
}

void HabitHistoryGrid::mouseReleaseEvent(QMouseEvent *)
{
    // A release before 400 ms stops the timer, so a short click shows no tooltip.
    m_hold->stop();
    m_pressed = -1;
}

} // namespace habits
