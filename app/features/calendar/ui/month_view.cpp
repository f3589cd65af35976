/*
 * Paints a fixed grid of six weeks and turns mouse and key input into day selection. Cells are
 * known by an index from 0 to 41, counted row by row from m_gridStart; painting, hit testing,
 * labels and keys share that index and convert it to a date only when needed. The focus cell, the
 * hovered cell, the selected day and the day tapped last are separate states. Setters and input
 * handlers change the state and ask for a repaint, while clicks and the confirm keys both go
 * through tap(), which calls the owner's callbacks.
 */
#include "app/features/calendar/ui/month_view.h"

#include "app/components/events/state/event_agenda.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/task_views/task_views_module.h"
#include "toolkit/time/today.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace calendar {

namespace {

// Marks the widgets that the accessibility factory below should answer for, as the factory is
// asked about other objects too.
constexpr const char *kMonthGridProperty = "varnosetMonthGrid";

// A screen reader meets the painted grid as the table of days it is.
QAccessibleInterface *monthGridFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->property(kMonthGridProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Table);
    // Null lets Qt go on to its other factories for this object.
    return nullptr;
}

} // namespace

MonthView::MonthView(std::function<void(const LocalDate &)> select, std::function<void(const LocalDate &)> open,
                     QWidget *parent)
    : QWidget(parent), m_select(std::move(select)), m_open(std::move(open))
{
    // The factory serves the whole process, so the static makes just the first MonthView install
    // it.
    static const bool installed = [] {
        QAccessible::installFactory(monthGridFactory);
        return true;
    }();
    (void)installed;
    setProperty(kMonthGridProperty, true);
    // Without tracking, move events come only while a button is held, and the hover tint would not
    // follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Month"));
}

// Rebuilds the index base, so every index means another day once the month changes. The day tapped
// last is a date and is kept, so a tap on it after a month change still opens it.
void MonthView::setMonth(const LocalDate &focusedMonth, const LocalDate &selected)
{
    m_month = focusedMonth;
    m_selected = selected;
    m_gridStart = task_views::monthGridStart(focusedMonth);
    const qint64 selectedIndex = m_gridStart.daysUntil(selected);
    // Focus goes to the selected day if it lies in the 42 shown, else to the cell of
    // `focusedMonth` itself. A selected day 3 days before the grid start gives -3 and takes the
    // second way.
    m_focus = selectedIndex >= 0 && selectedIndex < 42 ? int(selectedIndex) : int(m_gridStart.daysUntil(focusedMonth));
    update();
}

void MonthView::setCounts(std::map<LocalDate, MonthCellCounts> counts)
{
    m_counts = std::move(counts);
    update();
}

LocalDate MonthView::dayAt(int index) const
{
    return m_gridStart.addDays(index);
}

// At a width of 350 a column is 50 wide, so index 9 is column 2 of row 1 and starts at x 100, y 22
// + 42 = 64. Widths stay fractional so the seven columns fill the widget exactly.
QRectF MonthView::cellRect(int index) const
{
    const qreal width = qreal(this->width()) / 7;
    return {(index % 7) * width, kLettersHeight + (index / 7) * qreal(kCellHeight), width, qreal(kCellHeight)};
}

// The inverse of cellRect(): at width 350 the point (120, 70) gives row 48 / 42 = 1 and column 2,
// so index 9. It returns -1 over the weekday letters and beyond the last row or column; the width
// check also keeps the division below from a zero.
int MonthView::indexAt(const QPointF &point) const
{
    if (point.y() < kLettersHeight || width() <= 0)
        return -1;
    const int row = int((point.y() - kLettersHeight) / kCellHeight);
    const int column = int(point.x() / (qreal(width()) / 7));
    return row >= 0 && row < 6 && column >= 0 && column < 7 ? row * 7 + column : -1;
}

// A day without an entry in m_counts is labelled with zero tasks and zero events.
QString MonthView::cellLabel(int index) const
{
    const LocalDate day = dayAt(index);
    const auto counts = m_counts.find(day);
    const int tasks = counts == m_counts.end() ? 0 : int(counts->second.priorities.size());
    const int events = counts == m_counts.end() ? 0 : counts->second.events;
    return monthDayCellLabel(day, day == toolkit::time::cachedToday(), tasks, events);
}

// The day is remembered after opening too, so a third tap opens it again; only a tap on another
// day starts over with a selection. Keyboard confirms count as taps here.
void MonthView::tap(const LocalDate &day)
{
    if (m_lastTapped == day) {
        if (m_open)
            m_open(day);
        return;
    }
    // Set before the callback runs, so code called from m_select already sees this day as the last
    // tapped.
    m_lastTapped = day;
    if (m_select)
        m_select(day);
}

QSize MonthView::sizeHint() const
{
    return {7 * 44, kLettersHeight + 6 * kCellHeight};
}

// Only the width may shrink, from 44 to 32 a column; the height stays 22 + 6 * 42 = 274 because
// rows don't scale.
QSize MonthView::minimumSizeHint() const
{
    return {7 * 32, kLettersHeight + 6 * kCellHeight};
}

void MonthView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const LocalDate today = toolkit::time::cachedToday();
    QFont letters = font();
    letters.setPixelSize(11);
    letters.setBold(true);
    painter.setFont(letters);
    painter.setPen(colors.textMuted);
    static const char *const kLetters[] = {"M", "T", "W", "T", "F", "S", "S"};
    const qreal columnWidth = qreal(width()) / 7;
    for (int c = 0; c < 7; ++c)
        painter.drawText(QRectF(c * columnWidth, 0, columnWidth, kLettersHeight), Qt::AlignCenter,
                         QString::fromLatin1(kLetters[c]));
    QFont number = font();
    number.setPixelSize(13);
    number.setBold(true);
    painter.setFont(number);
    for (int i = 0; i < 42; ++i) {
        const LocalDate day = dayAt(i);
        const QRectF cell = cellRect(i).adjusted(1, 1, -1, -1);
        // The year is compared too, since the grid can run over into a neighbouring year around
        // December and January.
        const bool inMonth = day.year() == m_month.year() && day.month() == m_month.month();
        // Selection wins over hover, so a selected cell shows no hover tint.
        if (day == m_selected) {
            painter.setPen(QPen(colors.borderStrong, 1));
            painter.setBrush(colors.surface);
            painter.drawRoundedRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        } else if (i == m_hover) {
            QColor hover = colors.text;
            hover.setAlphaF(0.03f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(hover);
            painter.drawRoundedRect(cell, 6, 6);
        }
        const auto counts = m_counts.find(day);
        const bool hasDots = counts != m_counts.end() && (!counts->second.priorities.isEmpty() || counts->second.events > 0);
        // The inset cell is 40 high. Without dots the 24 high badge is centred at 8; with dots it
        // moves up to 5, leaving the dots rows 32 to 37.
        const qreal badgeTop = cell.top() + (hasDots ? 5 : (cell.height() - 24) / 2);
        const QRectF badge(cell.center().x() - 12, badgeTop, 24, 24);
        if (day == today) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.accent);
            painter.drawEllipse(badge);
            painter.setPen(Qt::white);
        } else {
            painter.setPen(inMonth ? colors.text : colors.textFaint);
        }
        painter.drawText(badge, Qt::AlignCenter, QString::number(day.day()));
        if (hasDots) {
            const QList<DayDot> dots = dayDots(counts->second.priorities, counts->second.events);
            // Three dots take 3 * 5 + 2 * 3 = 21, and each step of 8 below is one dot and its gap.
            const qreal rowWidth = dots.size() * 5 + (dots.size() - 1) * 3;
            qreal x = cell.center().x() - rowWidth / 2;
            painter.setOpacity(inMonth ? 1 : 0.45);
            painter.setPen(Qt::NoPen);
            for (const DayDot &dot : dots) {
                painter.setBrush(dot ? colors.priorityColor(*dot).value_or(colors.textFaint) : QColor(events::kSlate));
                painter.drawEllipse(QRectF(x, badge.bottom() + 3, 5, 5));
                x += 8;
            }
            // Opacity lasts on the painter, so without this reset the focus ring and the following
            // cells would be faded too.
            painter.setOpacity(1);
        }
        // Drawn last so that neither the selection fill nor the badge covers the ring.
        if (hasFocus() && i == m_focus) {
            painter.setPen(QPen(colors.accent, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(cell.adjusted(1, 1, -1, -1), 6, 6);
        }
    }
}

void MonthView::mouseMoveEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position());
    // Moves within one cell change nothing on screen, so they cause no repaint.
    if (index != m_hover) {
        m_hover = index;
        update();
    }
}

void MonthView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hover = -1;
    update();
}

void MonthView::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position());
    if (index < 0 || event->button() != Qt::LeftButton)
        return;
    // A click moves the keyboard focus cell as well, so the arrows continue from the clicked day.
    m_focus = index;
    tap(dayAt(index));
}

void MonthView::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -7;
        break;
    case Qt::Key_Down:
        step = 7;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        tap(dayAt(m_focus));
        return;
    default:
        // The base class ignores keys it has no use for, which lets the parent handle them.
        QWidget::keyPressEvent(event);
        return;
    }
    const int next = m_focus + step;
    // A step that leaves the grid is dropped: focus 38 plus 7 is 45, so Down does nothing there.
    // Left from index 7 goes to 6, the end of the row above.
    if (next >= 0 && next < 42) {
        m_focus = next;
        setAccessibleDescription(cellLabel(m_focus));
        update();
    }
}

bool MonthView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = indexAt(help->pos());
        // The tip appears only where the next tap would open the day. Before any tap m_lastTapped
        // is empty and equals no day.
        if (index >= 0 && m_lastTapped == dayAt(index))
            QToolTip::showText(help->globalPos(), QStringLiteral("Open day"), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace calendar
