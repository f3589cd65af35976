/*
 * Shows a habit's days as a row of tappable circles and writes the check-in or the clearing that a
 * tap stands for. The panel reads the habit's history, its check-ins and today's date, builds the
 * days from them and hands them to the strip. A tap goes the other way: the strip picks the
 * action, marks the day as pending and awaits a callback of the panel. The strip does not change
 * its own days after a write; the new state comes back through the panel's watches, and a day that
 * turned done then pops. Screen readers reach the same tap through one element per day.
 */
#include "app/features/habits/ui/habit_week_strip.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/painted_element_accessible.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/core/services/timezone_service.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/habits/state/habit_actions.h"
#include "app/features/habits/state/habit_progress.h"
#include "app/features/habits/state/habit_units.h"
#include "toolkit/async/detached.h"

#include <cmath>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <array>

namespace habits {

namespace ts = toolkit::state;

namespace {

constexpr int kStripLetterHeight = 16;
constexpr int kStripGap = 6;
constexpr int kStripCircle = 32;
// 16 + 6 + 32 + 4 = 58. The last 4 px leave room for the pop: at scale 1.15 the circle is 36.8 px
// wide and reaches 2.4 px below its resting edge.
constexpr int kStripHeight = kStripLetterHeight + kStripGap + kStripCircle + 4;

// Monday first, indexed by weekday() - 1.
const std::array<const char *, 7> kStripLetters{"M", "T", "W", "T", "F", "S", "S"};

// One day for assistive tools. It keeps only the index and reads the day from the strip at each
// call, so it follows setDays() without being rebuilt. While the strip has fewer days than the
// index it is invalid, and each answer checks that before it touches the list.
class DayAccessible final : public interaction::PaintedElementAccessible<HabitWeekStrip> {
public:
    DayAccessible(HabitWeekStrip *strip, int index) : PaintedElementAccessible(strip), m_index(index) {}

    bool isValid() const override { return m_owner && m_index < m_owner->days().size(); }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        const HabitWeekStripDay &day = m_owner->days().at(m_index);
        if (t == QAccessible::Name)
            return weekStripDayLabel(day);
        if (t == QAccessible::Description)
            return weekStripKey(day.date);
        return {};
    }
    QRect rect() const override { return isValid() ? onScreen(m_owner, m_owner->cellRect(m_index)) : QRect(); }
    QAccessible::Role role() const override
    {
        // A day before the habit is plain disabled text with no press action, matching tap(),
        // which ignores such days.
        return isValid() && m_owner->days().at(m_index).beforeHabit ? QAccessible::StaticText : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (isValid() && m_owner->days().at(m_index).beforeHabit)
            s.disabled = true;
        return s;
    }
    QStringList actionNames() const override
    {
        return isValid() && !m_owner->days().at(m_index).beforeHabit ? QStringList{pressAction()} : QStringList{};
    }

private:
    void press() override { m_owner->tap(m_index); }

    int m_index;
};

// The strip as a list with always seven children, even before setDays() has brought any days; the
// children without a day report themselves invalid. The children are registered with Qt and held
// by id, so the destructor has to delete them by that id.
class StripAccessible final : public QAccessibleWidget {
public:
    explicit StripAccessible(HabitWeekStrip *strip) : QAccessibleWidget(strip, QAccessible::List)
    {
        for (int i = 0; i < 7; ++i)
            m_days[std::size_t(i)] = QAccessible::registerAccessibleInterface(new DayAccessible(strip, i));
    }
    ~StripAccessible() override
    {
        for (const QAccessible::Id id : m_days)
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return 7; }
    QAccessibleInterface *child(int index) const override
    {
        return index >= 0 && index < 7 ? QAccessible::accessibleInterface(m_days[std::size_t(index)]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < 7; ++i)
            if (QAccessible::accessibleInterface(m_days[std::size_t(i)]) == child)
                return i;
        return -1;
    }

private:
    std::array<QAccessible::Id, 7> m_days{};
};

// Qt asks with the class name as the meta object spells it, namespace included. Renaming the class
// or its namespace without this string would drop the day elements without any build error. The
// null answer lets Qt go on to other factories.
QAccessibleInterface *stripFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("habits::HabitWeekStrip") && object && object->isWidgetType())
        return new StripAccessible(static_cast<HabitWeekStrip *>(object));
    return nullptr;
}

QColor stripTint(QColor color, qreal alpha)
{
    color.setAlphaF(alpha * color.alphaF());
    return color;
}

// The points are shares of the circle's width, so the tick grows with the pop; the pen keeps its
// 2.2 px.
void paintCheck(QPainter &painter, const QRectF &circle, const QColor &color)
{
    const qreal s = circle.width();
    QPainterPath check;
    check.moveTo(circle.left() + s * 0.30, circle.top() + s * 0.52);
    check.lineTo(circle.left() + s * 0.44, circle.top() + s * 0.66);
    check.lineTo(circle.left() + s * 0.71, circle.top() + s * 0.37);
    painter.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(check);
}

} // namespace

HabitWeekStrip::HabitWeekStrip(Actions actions, QWidget *parent)
    : QWidget(parent), m_actions(std::move(actions)), m_pop(new QVariantAnimation(this))
{
    // A static local, so the factory is installed once however many strips are made.
    static const bool accessible = [] {
        QAccessible::installFactory(stripFactory);
        return true;
    }();
    (void)accessible;
    setObjectName(QStringLiteral("habitWeekStrip"));
    setAccessibleName(QStringLiteral("Last 7 days"));
    // Without tracking, move events come only while a button is held, and there would be no hover.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The peak of 1.15 comes at 120 ms, the dip to 0.96 at 225 ms.
    m_pop->setDuration(300);
    // Up, slightly under, back.
    m_pop->setKeyValues({{0.0, 1.0}, {0.4, 1.15}, {0.75, 0.96}, {1.0, 1.0}});
    connect(m_pop, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_popScale = value.toReal();
        update();
    });
    connect(m_pop, &QVariantAnimation::finished, this, [this] {
        m_popping = -1;
        m_popScale = 1;
        update();
    });
}

// Turns the guards of runs still waiting false, so they leave the strip alone when they resume.
HabitWeekStrip::~HabitWeekStrip()
{
    m_lifetime.end();
}

// A day pops only if the same date stood in the same cell before and was not done. The first
// filling and the shift to a new day therefore stay still. If several days turn done at once, the
// last one pops. The comparison has to come before m_days is replaced.
void HabitWeekStrip::setDays(const Habit &habit, QList<HabitWeekStripDay> days)
{
    int turnedDone = -1;
    for (int i = 0; i < days.size() && i < m_days.size(); ++i)
        if (days.at(i).date == m_days.at(i).date && days.at(i).done && !m_days.at(i).done)
            turnedDone = i;
    m_habit = habit;
    m_days = std::move(days);
    if (turnedDone >= 0) {
        // Set before stop(): stopping halfway does not emit finished, so the handler that resets
        // m_popping does not run here.
        m_popping = turnedDone;
        m_pop->stop();
        lifecycle::playOrSettle(*m_pop);
    }
    update();
}

QRect HabitWeekStrip::cellRect(int index) const
{
    // At least 1, so an empty strip does not divide by zero. Both edges are computed from the full
    // width, so cells meet without gaps and the last ends at the right edge: a width of 100 with 7
    // days gives edges 0, 14, 28, 42, 57, 71, 85, 100.
    const int count = std::max<int>(1, int(m_days.size()));
    const int left = width() * index / count;
    const int right = width() * (index + 1) / count;
    return QRect(left, 0, right - left, kStripHeight);
}

qreal HabitWeekStrip::cellScale(int index) const
{
    return index == m_popping ? m_popScale : 1.0;
}

QSize HabitWeekStrip::sizeHint() const
{
    return {7 * 44, kStripHeight};
}

QSize HabitWeekStrip::minimumSizeHint() const
{
    return {7 * 36, kStripHeight};
}

// The whole cell counts, letter included, not just the circle. The -1 for a miss can go straight
// to tap(), which ignores it.
int HabitWeekStrip::cellAt(QPoint at) const
{
    for (int i = 0; i < m_days.size(); ++i)
        if (cellRect(i).contains(at))
            return i;
    return -1;
}

void HabitWeekStrip::tap(int index)
{
    if (index < 0 || index >= m_days.size())
        return;
    const HabitWeekStripDay day = m_days.at(index);
    // A day whose write is still running takes no second tap; the other days stay free.
    if (day.beforeHabit || m_pending.contains(day.date))
        return;
    const WeekStripTap action = weekStripTap(m_habit, day);
    if (action.kind == WeekStripTap::Kind::none)
        return;
    // Only a check-in that completes the day gets the strong feedback and the sound; a partial one
    // or a clearing gets the light tap. There may be no audio service.
    if (action.kind == WeekStripTap::Kind::checkIn && action.completes) {
        interaction::haptics::impact();
        if (desktop::AudioService *audio = desktop::AudioService::current())
            audio->playBubble();
    } else {
        interaction::haptics::tap();
    }
    // Marked before run() is started: without a callback run() ends without waiting, and its
    // remove() must come after this insert. The key is the date, since the cells may have moved on
    // by the time the write ends.
    m_pending.insert(day.date);
    update();
    toolkit::async::runDetached(run(day.date, action), QStringLiteral("[HabitWeekStrip] tap"));
}

// Takes its arguments by value because it outlives the tap() that made them. The strip may be
// destroyed during the wait, so the guard is taken before it and checked before any member is
// touched again.
QCoro::Task<> HabitWeekStrip::run(LocalDate day, WeekStripTap action)
{
    const auto guard = m_lifetime.guard();
    if (action.kind == WeekStripTap::Kind::clear) {
        if (m_actions.clear)
            co_await m_actions.clear(day);
    } else if (m_actions.checkIn) {
        co_await m_actions.checkIn(day, action.amount);
    }
    if (!guard)
        co_return;
    m_pending.remove(day);
    update();
}

void HabitWeekStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QColor habitColor = displayColor(m_habit);
    QFont letterFont = font();
    letterFont.setPixelSize(12);
    QFont boldFont = letterFont;
    boldFont.setBold(true);
    for (int i = 0; i < m_days.size(); ++i) {
        const HabitWeekStripDay &day = m_days.at(i);
        const QRect cell = cellRect(i);
        const bool faint = day.notScheduled || day.beforeHabit;
        painter.setFont(day.isToday ? boldFont : letterFont);
        painter.setPen(faint ? colors.textFaint : colors.textMuted);
        // The letter follows the date, not the cell, so the row can start on any weekday: weekday
        // 3 picks index 2, W.
        painter.drawText(QRect(cell.left(), 0, cell.width(), kStripLetterHeight), Qt::AlignCenter,
                         QString::fromLatin1(kStripLetters[std::size_t(day.date.weekday() - 1)]));

        const qreal scale = cellScale(i);
        const qreal side = kStripCircle * scale;
        // QRect::center() gives a whole pixel, hence the half: a cell from 0 with width 45 gives
        // 22.5. The centre does not depend on the scale, so the pop grows evenly to all sides.
        const QPointF centre(cell.center().x() + 0.5, kStripLetterHeight + kStripGap + kStripCircle / 2.0);
        const QRectF circle(centre.x() - side / 2, centre.y() - side / 2, side, side);
        const QRectF inner = circle.adjusted(0.75, 0.75, -0.75, -0.75);
        // Set after the letter is drawn, so only the circle of a pending day is dimmed, and put
        // back at the end of the loop for the next letter.
        painter.setOpacity(m_pending.contains(day.date) ? 0.6 : 1.0);
        // The order decides mixed cases: done wins over skipped, and a skipped day with a value
        // shows the dash, not its share.
        if (day.done) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(habitColor);
            painter.drawEllipse(inner);
            paintCheck(painter, circle, Qt::white);
        } else if (!day.skipped && day.value > 0) {
            const double target = m_habit.periodTarget;
            // Without a target there is no share to compute, so half stands in. A value of 3 of 8
            // gives 0.375, a tint of 0.18 + 0.37 * 0.375, about 0.32.
            const double f = target > 0 ? std::clamp(day.value / target, 0.0, 1.0) : 0.5;
            painter.setPen(Qt::NoPen);
            painter.setBrush(stripTint(habitColor, 0.18 + 0.37 * f));
            painter.drawEllipse(inner);
            // The share logged as an arc in the full colour: a faint tint alone reads as an empty
            // day, above all on a dark ground.
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(habitColor, 2, Qt::SolidLine, Qt::RoundCap));
            // Qt counts in sixteenths of a degree: the arc starts at the top, and the minus makes
            // it run clockwise. A share of 0.375 spans 2160 units, or 135 degrees. The floor of
            // 0.08 keeps a tiny share visible, at about 29 degrees.
            painter.drawArc(inner.adjusted(1, 1, -1, -1), 90 * 16, -int(std::round(std::max(f, 0.08) * 360 * 16)));
        } else if (!day.skipped) {
            painter.setBrush(day.beforeHabit ? QBrush(Qt::NoBrush) : QBrush(colors.backgroundSunken));
            painter.setPen(QPen(day.beforeHabit ? stripTint(colors.border, 0.5) : colors.border, 1));
            painter.drawEllipse(inner);
        } else {
            painter.setBrush(colors.backgroundSunken);
            painter.setPen(QPen(colors.border, 1));
            painter.drawEllipse(inner);
            painter.setPen(colors.textMuted);
            painter.setFont(boldFont);
            painter.drawText(circle, Qt::AlignCenter, QStringLiteral("–"));
        }
        // Comes on top of whichever state was drawn above, as today can be any of them.
        if (day.isToday) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(habitColor, 2));
            painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
        }
        if (i == m_hovered && !day.beforeHabit) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.hoverOverlay);
            painter.drawEllipse(circle);
        }
        painter.setOpacity(1.0);
    }
}

void HabitWeekStrip::mouseMoveEvent(QMouseEvent *event)
{
    const int over = cellAt(event->position().toPoint());
    const bool tappable = over >= 0 && !m_days.at(over).beforeHabit;
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Repaints only when the pointer changes cells, not on each move.
    if (over != m_hovered) {
        m_hovered = over;
        update();
    }
}

void HabitWeekStrip::leaveEvent(QEvent *)
{
    m_hovered = -1;
    update();
}

// The place of the release decides which day is tapped.
void HabitWeekStrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        tap(cellAt(event->position().toPoint()));
}

// ---- panel ------------------------------------------------------------------------------

namespace {

// The strip follows the habit's units, not the written copy.
QCoro::Task<> withoutAnswer(QCoro::Task<std::optional<Habit>> write)
{
    (void)co_await std::move(write);
}

} // namespace

HabitWeekStripPanel::HabitWeekStripPanel(ts::Container &container, Habit habit, QWidget *parent)
    : QWidget(parent), m_container(container), m_habit(std::move(habit)), m_watch(container)
{
    setObjectName(QStringLiteral("habitWeekStripPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ts::Container *held = &container;
    // The callbacks read m_habit when a tap comes, so they write with the copy last given to
    // setHabit(). Checking in answers with a habit, which is dropped so that both callbacks have
    // the same kind of task.
    m_strip = new HabitWeekStrip(
        {[this, held](LocalDate day, std::optional<double> amount) {
             return withoutAnswer(checkInWithToast(*held, m_habit, day, amount));
         },
         [this, held](LocalDate day) { return clearDayWithToast(*held, m_habit, day); }},
        this);
    layout->addWidget(m_strip);
    const QString id = m_habit.id;
    // Check-ins are watched besides the history because the skipped days are taken from them. Each
    // change rebuilds the whole strip.
    m_watch.on(services::todayAnchorProvider, [this](const LocalDate &) { rebuild(); });
    m_watch.on(habitHistoryProvider(id), [this](const auto &) { rebuild(); });
    m_watch.on(habitCheckinsProvider(id), [this](const auto &) { rebuild(); });
}

void HabitWeekStripPanel::setHabit(const Habit &habit)
{
    m_habit = habit;
    rebuild();
}

// A list without a value counts as empty, so the strip shows its days even before the loads end,
// and fills in as each one arrives.
void HabitWeekStripPanel::rebuild()
{
    const auto listOf = [](const auto &value) {
        using List = std::decay_t<decltype(value.value())>;
        return value.hasValue() ? value.value() : List{};
    };
    const QList<models::HabitDaySummary> history = listOf(m_container.read(habitHistoryProvider(m_habit.id)));
    const QList<models::HabitCheckin> records = listOf(m_container.read(habitCheckinsProvider(m_habit.id)));
    const LocalDate today = m_container.read(services::todayAnchorProvider);
    m_strip->setDays(m_habit, weekStripDays(m_habit, history, skippedDaysOf(records), today));
}

} // namespace habits
