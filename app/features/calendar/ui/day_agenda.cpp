/*
 * Lays out and paints one day's agenda from the top down: header, optional banner, event rows,
 * then tasks. Tasks are either painted here or handed to a shared child widget, and
 * paintedRowCount tells painting and hit testing where this widget's own rows end. The vertical
 * positions build on rowsTop, so a banner moves everything below it at once. Setters store their
 * data, place the child widgets again where needed, and ask for a new layout and repaint.
 */
#include "app/features/calendar/ui/day_agenda.h"

#include "app/components/events/state/event_agenda.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/core/services/mention_text.h"
#include "app/features/calendar/state/calendar_events.h"
#include "app/features/calendar/state/date_skeletons.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

namespace calendar {

DayAgenda::DayAgenda(std::function<void(const models::Task &)> openTask,
                     std::function<void(const models::GoogleCalendarEvent &)> openEvent, QWidget *parent)
    : QWidget(parent), m_openTask(std::move(openTask)), m_openEvent(std::move(openEvent))
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DayAgenda::setDay(const toolkit::time::LocalDate &day)
{
    m_day = day;
    showTaskRows();
    update();
}

void DayAgenda::setTaskRows(AgendaTaskRows rows)
{
    m_rows = std::move(rows);
    if (!m_rows.widget)
        return;
    m_rows.widget->setParent(this);
    // The child sets its own height, so its resize events are the signal that the agenda's size
    // hint has changed.
    m_rows.widget->installEventFilter(this);
    showTaskRows();
}

// The child is filled before it is placed, because placing reads the height it has by then. A
// height that changes later comes in through eventFilter.
void DayAgenda::showTaskRows()
{
    if (!m_rows.widget)
        return;
    m_rows.widget->setVisible(!m_tasks.isEmpty());
    if (m_rows.show)
        m_rows.show(m_day, m_tasks);
    placeTaskRows();
    updateGeometry();
}

void DayAgenda::placeTaskRows()
{
    // The extra pixel leaves room for the divider. With three events and no banner the child
    // starts at 36 + 120 + 1 = 157. Its height is passed back unchanged; only position and width
    // are set here.
    if (m_rows.widget)
        m_rows.widget->setGeometry(0, rowsTop() + int(m_events.size()) * kRowHeight + 1, width(),
                                   m_rows.widget->height());
}

bool DayAgenda::eventFilter(QObject *watched, QEvent *event)
{
    // The rows grow and shrink with their tasks; the agenda follows.
    if (watched == m_rows.widget && event->type() == QEvent::Resize) {
        updateGeometry();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void DayAgenda::setEvents(QList<models::GoogleCalendarEvent> events)
{
    // Row numbers index this ordered list directly, so painting, hovering and clicking agree on
    // which event a row is.
    m_events = events::orderEventsForAgenda(std::move(events));
    placeTaskRows();
    updateGeometry();
    update();
}

void DayAgenda::setTasks(QList<models::Task> tasks)
{
    m_tasks = std::move(tasks);
    showTaskRows();
    updateGeometry();
    update();
}

void DayAgenda::setBannerShown(bool shown)
{
    m_banner = shown;
    placeBanner();
    placeTaskRows();
    updateGeometry();
    update();
}

void DayAgenda::setBanner(QWidget *banner)
{
    m_bannerWidget = banner;
    banner->setParent(this);
    placeBanner();
}

int DayAgenda::rowsTop() const
{
    if (!m_banner || !m_bannerWidget)
        return kHeaderHeight;
    // A banner with wrapping text is taller when narrow, so its height is asked for the real
    // width. Before the first layout the width may be 0, and the size hint stands in.
    const int banner = m_bannerWidget->hasHeightForWidth() && width() > 0 ? m_bannerWidget->heightForWidth(width())
                                                                          : m_bannerWidget->sizeHint().height();
    return kHeaderHeight + banner;
}

void DayAgenda::placeBanner()
{
    // While the banner is switched off, rowsTop equals the header height and the banner gets a
    // height of 0.
    if (m_bannerWidget)
        m_bannerWidget->setGeometry(0, kHeaderHeight, width(), rowsTop() - kHeaderHeight);
}

void DayAgenda::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBanner();
    placeTaskRows();
}

bool DayAgenda::showsNothingScheduled() const
{
    return rowCount() == 0 && !m_banner;
}

QSize DayAgenda::sizeHint() const
{
    const int rows = m_rows.widget && !m_tasks.isEmpty() ? m_rows.widget->height() + 1 : 0;
    // An empty day still reserves one row for its text: 36 + 40 + 8 = 84. Two events over a task
    // widget 80 high need 36 + 80 + 81 + 8 = 205.
    return {320, rowsTop() + std::max(showsNothingScheduled() ? 1 : 0, paintedRowCount()) * kRowHeight + rows + 8};
}

int DayAgenda::rowAt(const QPointF &point) const
{
    // Tested before the division, which rounds towards zero: with rows from 36, y 30 would give -6
    // / 40 = 0 and count as the first row.
    if (point.y() < rowsTop())
        return -1;
    const int row = int((point.y() - rowsTop()) / kRowHeight);
    return row < paintedRowCount() ? row : -1;
}

QRectF DayAgenda::openLinkRect(int row) const
{
    // Used for both painting and clicking, so the two can't drift apart. The right edge is width -
    // 170 + 162, which keeps a margin of 8; row 1 without a banner spans y 84 to 108.
    return {width() - 170.0, rowsTop() + row * qreal(kRowHeight) + 8, 162, kRowHeight - 16.0};
}

void DayAgenda::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    QFont heading = font();
    heading.setPixelSize(13);
    heading.setBold(true);
    painter.setFont(heading);
    painter.setPen(colors.text);
    painter.drawText(QRectF(8, 0, width() - 16, kHeaderHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     longWeekdayMonthDay(m_day));
    QFont body = font();
    body.setPixelSize(13);
    QFont small = font();
    small.setPixelSize(11);
    if (showsNothingScheduled()) {
        painter.setFont(body);
        painter.setPen(colors.textMuted);
        painter.drawText(QRectF(8, rowsTop(), width() - 16, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Nothing scheduled"));
        return;
    }
    if (m_rows.widget && !m_events.isEmpty() && !m_tasks.isEmpty()) {
        // The divider between the last event and the shared task rows.
        const qreal y = rowsTop() + m_events.size() * qreal(kRowHeight) + 0.5;
        painter.setPen(QPen(colors.border, 1));
        painter.drawLine(QPointF(8, y), QPointF(width() - 8, y));
    }
    for (int row = 0; row < paintedRowCount(); ++row) {
        const QRectF box(0, rowsTop() + row * qreal(kRowHeight), width(), kRowHeight);
        if (row == m_hover) {
            QColor hover = colors.text;
            hover.setAlphaF(0.03f);
            painter.fillRect(box, hover);
        }
        if (row > 0) {
            painter.setPen(QPen(colors.border, 1));
            painter.drawLine(QPointF(8, box.top() + 0.5), QPointF(width() - 8, box.top() + 0.5));
        }
        QString title;
        QString time;
        QColor dot;
        if (row < m_events.size()) {
            const models::GoogleCalendarEvent &event = m_events[row];
            title = models::eventDisplayTitle(event);
            time = models::isAllDayEvent(event) ? QStringLiteral("All day") : events::compactEventTime(event);
            dot = events::compactEventColor(event);
        } else {
            // Reached only without the shared task widget, since the loop otherwise ends with the
            // events. After three events, row 4 is m_tasks[1].
            const models::Task &task = m_tasks[row - m_events.size()];
            title = services::mentionPlainText(task.title);
            dot = colors.priorityColor(task.priority).value_or(colors.textFaint);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot);
        painter.drawEllipse(QPointF(16, box.center().y()), 4, 4);
        painter.setFont(small);
        painter.setPen(colors.textMuted);
        painter.drawText(QRectF(28, box.top(), 56, box.height()), Qt::AlignLeft | Qt::AlignVCenter, time);
        const bool link = row < m_events.size() && row == m_hover && m_events[row].htmlLink;
        // The title gives way to the link while it shows. At width 320 the link starts at 150, so
        // the title runs from 88 to 142.
        const qreal right = link ? openLinkRect(row).left() - 8 : width() - 8;
        painter.setFont(body);
        painter.setPen(colors.text);
        const QRectF text(88, box.top(), right - 88, box.height());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(title, Qt::ElideRight, int(text.width())));
        if (link) {
            painter.setFont(small);
            painter.setPen(colors.accent);
            painter.drawText(openLinkRect(row), Qt::AlignRight | Qt::AlignVCenter,
                             QStringLiteral("Open in Google Calendar"));
        }
    }
}

void DayAgenda::mouseMoveEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position());
    setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Repaints only when the pointer enters another row, not on every move within one.
    if (row != m_hover) {
        m_hover = row;
        update();
    }
}

void DayAgenda::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // No move event arrives once the pointer has left, so the highlight and the link are cleared
    // here.
    m_hover = -1;
    update();
}

void DayAgenda::mouseReleaseEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position());
    if (row < 0 || event->button() != Qt::LeftButton)
        return;
    if (row < m_events.size()) {
        // The link takes clicks only while it shows, that is while the row is hovered.
        if (m_events[row].htmlLink && row == m_hover && openLinkRect(row).contains(event->position())) {
            if (m_openEvent)
                m_openEvent(m_events[row]);
        } else if (m_eventMenu) {
            const QRectF box(0, rowsTop() + row * qreal(kRowHeight), width(), kRowHeight);
            m_eventMenu(m_events[row], mapToGlobal(box.center().toPoint()));
        }
        return;
    }
    // rowAt stops at the painted rows, so a task index is reached only when the agenda paints its
    // tasks itself; the shared widget gets its own clicks.
    if (m_openTask)
        m_openTask(m_tasks[row - m_events.size()]);
}

void DayAgenda::contextMenuEvent(QContextMenuEvent *event)
{
    const int row = rowAt(event->pos());
    if (row < 0 || row >= m_events.size() || !m_eventMenu)
        return;
    event->accept();
    m_eventMenu(m_events[row], event->globalPos());
}

} // namespace calendar
