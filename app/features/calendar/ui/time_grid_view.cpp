/*
 * Shows one to fourteen days as a header of day cells and all-day chips above a scrolling hour
 * area, painted directly rather than built from a widget per item. TimeGridView holds the start
 * day, tasks, events, metrics and actions, and its two parts read them through m_grid. New data or
 * a new start goes through relayout, where both parts rebuild the lists they derive, and those
 * must match the view's data before the next paint or click. Painting, hit testing, keyboard focus
 * and accessibility share itemRect and the time ordering, and input ends in the action callbacks.
 */
#include "app/features/calendar/ui/time_grid_view.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/events/state/event_agenda.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/focus_visibility.h"
#include "app/core/services/mention_text.h"
#include "app/core/services/timezone_service.h"
#include "app/features/calendar/state/calendar_events.h"
#include "app/features/calendar/state/date_skeletons.h"
#include "app/features/calendar/ui/flat_fills.h"
#include "app/features/calendar/ui/time_grid_accessible.h"
#include "toolkit/time/today.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace calendar {

namespace {

constexpr QRgb kNowLine = 0xFFE2725B;
constexpr int kChipHeight = 22;
constexpr int kChipGap = 2;

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

QColor taskColor(const theme::AppColors &colors, const models::Task &task)
{
    return colors.priorityColor(task.priority).value_or(colors.textFaint);
}

QColor eventColor(const models::GoogleCalendarEvent &event)
{
    if (event.calendarColor) {
        const QColor color(*event.calendarColor);
        // A color string counts if it parses and has seven characters, as "#1a73e8" does. "red"
        // and "#abc" parse too but are too short, so they fall back to kSlate.
        if (color.isValid() && event.calendarColor->size() == 7)
            return color;
    }
    return QColor(events::kSlate);
}

QString itemTitle(const TimelineItem &item)
{
    // An item without an event must carry a task, because the task is dereferenced unchecked.
    return item.event ? models::eventDisplayTitle(*item.event) : services::mentionPlainText(item.task->title);
}

toolkit::time::LocalDate todayDate()
{
    return toolkit::time::cachedToday();
}

// QFont::key writes out every property; a grid's titles use a few fonts, so each is written once.
const QString &fontKey(const QFont &font)
{
    // Shared by every grid and searched in order. The returned reference points into this list, so
    // it holds only until a later call adds or clears entries; use it at once.
    static QList<std::pair<QFont, QString>> keys;
    for (const auto &[known, key] : keys)
        if (known == font)
            return key;
    // Bounds the list at sixteen fonts. Clearing costs no more than writing the keys again.
    if (keys.size() >= 16)
        keys.clear();
    keys.append({font, font.key()});
    return keys.last().second;
}

} // namespace

int TimeGridMetrics::columnAt(qreal x) const
{
    // The hour label gutter, and a grid without days, belong to no column.
    if (x < kGutter || days <= 0)
        return -1;
    // With columns 100 wide, an x 250 past the gutter gives 2.5 and so column 2. In a three-day
    // grid an x 300 past it gives 3, which is beyond the last column and returns -1.
    const int column = int((x - kGutter) / columnWidth());
    return column < days ? column : -1;
}

TimeGridView::TimeGridView(LocalDate start, int days, TimeGridActions actions, QWidget *parent)
    : QWidget(parent), m_start(start), m_actions(std::move(actions))
{
    // The clamp comes first because the hour height and compact mode derive from the clamped
    // count: 0 becomes 1 and 30 becomes 14. Three days still get the roomy look, four are compact.
    m_metrics.days = std::clamp(days, 1, 14);
    m_metrics.hourHeight = hourHeightFor(m_metrics.days);
    m_metrics.compact = m_metrics.days > 3;
    m_header = new TimeGridHeader(this);
    m_hours = new TimeGridHours(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    // The stretch gives the hour area the height that remains, while the header keeps to its size
    // hint.
    layout->addWidget(m_hours, 1);
}

TimeGridView::~TimeGridView() = default;

void TimeGridView::setStart(LocalDate start)
{
    if (start == m_start)
        return;
    // The tasks and events stay as they are; the rebuild picks the ones that fall on the new days.
    m_start = start;
    relayout();
}

void TimeGridView::setData(TasksByDayMap tasks, QList<models::GoogleCalendarEvent> events)
{
    // The header's chips hold pointers to the tasks of the old map, so the relayout below must run
    // before anything reads them again.
    m_tasks = std::move(tasks);
    m_events = std::move(events);
    relayout();
}

void TimeGridView::setBanner(QWidget *banner)
{
    // Index 1 lies between the header and the hour area. The cast holds because the constructor
    // installs a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, banner);
}

bool TimeGridView::allDayRowShown() const
{
    return m_header->allDayHeight() > 0;
}

void TimeGridView::relayout()
{
    m_header->rebuild();
    m_hours->rebuild();
}

void TimeGridView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_metrics.width != width()) {
        // The items keep their minutes and overlap columns; only their pixels follow the width.
        m_metrics.width = width();
        m_hours->viewport()->update();
        m_header->update();
    }
}

void TimeGridView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The opening scroll happens on the first show only; hiding and showing the grid again keeps
    // the place the user scrolled to.
    if (m_scrolled)
        return;
    m_scrolled = true;
    const LocalDate today = todayDate();
    // The period is half open: seven days from a Monday include the Sunday, but not the Monday
    // after.
    const bool todayShown = !(today < m_start) && today < m_start.addDays(m_metrics.days);
    const int hour = toolkit::time::LocalDateTime::of(toolkit::time::clock().now().toLocal()).hour;
    m_hours->scrollToHourAnimated(initialScrollHour(todayShown, hour));
}

// ---------------------------------------------------------------------------------------------

TimeGridHeader::TimeGridHeader(TimeGridView *grid) : QWidget(grid), m_grid(grid)
{
    installTimeGridAccessibility(this);
    setCursor(Qt::PointingHandCursor);
}

QRect TimeGridHeader::dayCellRect(int column) const
{
    const TimeGridMetrics &m = m_grid->m_metrics;
    return QRectF(m.columnLeft(column), 0, m.columnWidth(), kDayRowHeight).toRect();
}

int TimeGridHeader::dayCount() const
{
    return m_grid->m_metrics.days;
}

QString TimeGridHeader::dayCellLabel(int column) const
{
    const LocalDate day = m_grid->m_start.addDays(column);
    return longWeekdayMonthDay(day) + (day == todayDate() ? QStringLiteral(", today") : QString());
}

void TimeGridHeader::openDay(int column)
{
    // Actions are optional, and an unset one makes the press do nothing.
    if (m_grid->m_actions.showDay)
        m_grid->m_actions.showDay(m_grid->m_start.addDays(column));
}

// Collects the all-day chips per column: tasks without a due time first, then all-day events.
// Afterwards m_chips holds either one list per day or nothing at all, and allDayHeight reads the
// latter as no row.
void TimeGridHeader::rebuild()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    m_chips.clear();
    bool any = false;
    const int days = m_grid->m_metrics.days;
    QList<QList<Chip>> eventChips(days);
    for (const models::GoogleCalendarEvent &event : m_grid->m_events) {
        if (!models::isAllDayEvent(event))
            continue;
        // An event of several days gets a chip on each of its days within the period. If it lasts
        // three days and began the day before the start, its indexes are -1, 0 and 1, and the
        // first is dropped.
        for (const LocalDate &day : eventDaysOf(event))
            if (const qint64 index = m_grid->m_start.daysUntil(day); index >= 0 && index < days)
                eventChips[index].append({models::eventDisplayTitle(event), colors.slate, nullptr});
    }
    for (int i = 0; i < days; ++i) {
        const LocalDate day = m_grid->m_start.addDays(i);
        QList<Chip> chips;
        // Tasks with a due time are left out here. The chip keeps the address of the task inside
        // the view's map, which is what a click opens.
        if (auto it = m_grid->m_tasks.find(day); it != m_grid->m_tasks.end())
            for (const models::Task &task : it->second)
                if (!task.hasDueTime)
                    chips.append({services::mentionPlainText(task.title), taskColor(colors, task), &task});
        chips.append(eventChips[i]);
        any = any || !chips.isEmpty();
        m_chips.append(std::move(chips));
    }
    // Drops the empty per-day lists, so code that indexes m_chips by column has to check its size
    // first.
    if (!any)
        m_chips.clear();
    // The number of chips changes the size hint, and the layout has to be told or the header would
    // keep its old height.
    updateGeometry();
    update();
}

int TimeGridHeader::allDayHeight() const
{
    qsizetype most = 0;
    for (const QList<Chip> &chips : m_chips)
        most = std::max(most, chips.size());
    // The fullest column sets the height for the whole row: three chips give 3 * (22 + 2) + 6 = 78
    // pixels, and no chips give 0.
    return most > 0 ? int(most) * (kChipHeight + kChipGap) + 6 : 0;
}

QSize TimeGridHeader::sizeHint() const
{
    return {TimeGridMetrics::kGutter + 100, kDayRowHeight + allDayHeight()};
}

void TimeGridHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const TimeGridMetrics &m = m_grid->m_metrics;
    painter.fillRect(rect(), colors.surface);
    const LocalDate today = todayDate();
    QFont small = font();
    small.setPixelSize(11);
    QFont number = font();
    number.setPixelSize(14);
    number.setBold(true);
    for (int i = 0; i < m.days; ++i) {
        const LocalDate day = m_grid->m_start.addDays(i);
        const QRectF cell(m.columnLeft(i), 0, m.columnWidth(), kDayRowHeight);
        const bool isToday = day == today;
        painter.setFont(small);
        painter.setPen(isToday ? colors.accent : colors.textMuted);
        // A single day has the width for the full weekday name; more days get the short one.
        const QString name = m.days == 1 ? dates::weekdayName(day.weekday()) : dates::weekdayShortName(day.weekday());
        painter.drawText(QRectF(cell.left(), 6, cell.width(), 16), Qt::AlignCenter, name);
        const QRectF circle(cell.center().x() - 14, 24, 28, 28);
        if (isToday) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.accent);
            painter.drawEllipse(circle);
        }
        painter.setFont(number);
        // The number is drawn after the filled circle, in white on today's accent color.
        painter.setPen(isToday ? QColor(Qt::white) : colors.text);
        painter.drawText(circle, Qt::AlignCenter, QString::number(day.day()));
    }
    const int allDay = allDayHeight();
    if (allDay > 0) {
        const qreal top = kDayRowHeight;
        painter.fillRect(QRect(0, kDayRowHeight, width(), 1), colors.border);
        QFont label = font();
        label.setPixelSize(9);
        label.setBold(true);
        label.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
        painter.setFont(label);
        painter.setPen(colors.textFaint);
        // TextDontClip lets the label run over the edge of a narrow gutter instead of being cut.
        painter.drawText(QRectF(0, top + 4, TimeGridMetrics::kGutter, kChipHeight), Qt::AlignCenter | Qt::TextDontClip,
                         QStringLiteral("ALL DAY"));
        painter.setFont(small);
        for (int i = 0; i < int(m_chips.size()); ++i) {
            // Chips start 4 pixels below the day row and step by height plus gap.
            // mouseReleaseEvent turns the same numbers round to find the clicked chip, so change
            // both together.
            qreal y = top + 4;
            for (const Chip &chip : m_chips[i]) {
                const QRectF box(m.columnLeft(i) + 2, y, m.columnWidth() - 4, kChipHeight);
                painter.setPen(Qt::NoPen);
                painter.setBrush(withAlpha(chip.color, 0.15));
                painter.drawRoundedRect(box, 4, 4);
                painter.setBrush(chip.color);
                painter.drawRect(QRectF(box.left(), box.top(), 3, box.height()));
                painter.setPen(colors.text);
                const QRectF text = box.adjusted(7, 0, -4, 0);
                painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                                 painter.fontMetrics().elidedText(chip.title, Qt::ElideRight, int(text.width())));
                y += kChipHeight + kChipGap;
            }
        }
    }
    // Whole-pixel lines (see flat_fills.h).
    painter.fillRect(QRect(0, height() - 1, width(), 1), colors.border);
}

void TimeGridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    const TimeGridMetrics &m = m_grid->m_metrics;
    const int column = m.columnAt(event->position().x());
    if (column < 0)
        return;
    if (event->position().y() < kDayRowHeight) {
        openDay(column);
        return;
    }
    // The reverse of the painting: 30 pixels below the day row gives (30 - 4) / 24, so chip 1. The
    // cast rounds toward zero, so the 4 pixels above the first chip still count as chip 0, and the
    // gap under a chip belongs to that chip.
    const int index = int((event->position().y() - kDayRowHeight - 4) / (kChipHeight + kChipGap));
    if (column < m_chips.size() && index >= 0 && index < m_chips[column].size()) {
        const Chip &chip = m_chips[column][index];
        // Event chips carry a null task, so a click on one does nothing.
        if (chip.task && m_grid->m_actions.openTask)
            m_grid->m_actions.openTask(*chip.task);
    }
}

// ---------------------------------------------------------------------------------------------

TimeGridHours::TimeGridHours(TimeGridView *grid) : QAbstractScrollArea(grid), m_grid(grid)
{
    installTimeGridAccessibility(this);
    setObjectName(QStringLiteral("timeGridHours"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, Qt sends move events only while a button is held, and the hover highlight
    // would not follow the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // Every paint fills its exposed rectangle first: nothing to clear before it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

TimeGridHours::~TimeGridHours() = default;

// Derives items and looks for the current days. The hovered and focused items are remembered as
// strings, not pointers, so they survive the rebuild and match again if the same id is still
// there.
void TimeGridHours::rebuild()
{
    m_items.clear();
    // Cached titles are found by item id, and the cache check compares width, mode and line count
    // but not the text. Without this a renamed task would keep its old title.
    m_layouts.clear();
    m_looks.clear();
    const TimeGridMetrics &m = m_grid->m_metrics;
    // Each column reads only the events of its day.
    m_dayEvents = eventsByDayWithin(m_grid->m_events, m_grid->m_start, m.days);
    for (int i = 0; i < m.days; ++i) {
        const LocalDate day = m_grid->m_start.addDays(i);
        static const QList<models::Task> none;
        auto tasks = m_grid->m_tasks.find(day);
        static const QList<models::GoogleCalendarEvent> noEvents;
        auto events = m_dayEvents.find(day);
        // A day with no tasks or events still appends its list, so an index into m_items is always
        // the column number.
        m_items.append(timelineColumnItems(day, tasks == m_grid->m_tasks.end() ? none : tasks->second,
                                           events == m_dayEvents.end() ? noEvents : events->second));
    }
    const theme::AppColors colors = theme::appColorsOf(this);
    m_looks.clear();
    // m_looks mirrors m_items: the same column and index address an item and its look. paintItem
    // and itemLabel rely on that without checking.
    for (const QList<TimelineItem> &column : m_items) {
        QList<ItemLook> looks;
        looks.reserve(column.size());
        for (const TimelineItem &item : column)
            looks.append(lookOf(item, colors));
        m_looks.append(std::move(looks));
    }
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
    // The new period may have gained or lost today, so the current-time line is set up again.
    armNowTimer();
    viewport()->update();
}

void TimeGridHours::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A taller viewport leaves less to scroll. The range stops at zero when the whole day fits.
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
}

void TimeGridHours::scrollContentsBy(int, int)
{
    // No pixels are moved: the paint code subtracts the scroll value from every position, so a
    // full repaint shows the new offset.
    viewport()->update();
}

void TimeGridHours::scrollToHourAnimated(int hour)
{
    // The range is refreshed first, since a scroll bar limits its value to its range and a stale
    // one would cut the scroll short. With 60 pixels per hour, hour 8 aims at 480.
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
    lifecycle::scrollSmoothlyTo(*verticalScrollBar(), hour * m_grid->m_metrics.hourHeight,
                                std::chrono::milliseconds(300), theme::cubicCurve(0.0, 0.0, 0.58, 1.0));
}

// The result is in viewport coordinates with the scroll already subtracted, so mouse points and
// exposed rectangles compare with it directly. A pill is placed by its start minute alone; a block
// also takes its height from the segment.
QRectF TimeGridHours::itemRect(int column, const TimelineItem &item) const
{
    const TimeGridMetrics &m = m_grid->m_metrics;
    const qreal width = m.columnWidth();
    const QRectF box = item.kind == TimelineItem::Kind::taskPill
                           ? pointRect(item.segment.startMinute, item.column, width, m.hourHeight)
                           : segmentRect(item.segment, item.column, width, m.hourHeight);
    return box.translated(m.columnLeft(column), -verticalScrollBar()->value());
}

int TimeGridHours::todayColumn() const
{
    // Days before the start give a negative offset and days past the end one too large; both
    // become -1.
    const qint64 offset = m_grid->m_start.daysUntil(todayDate());
    return offset >= 0 && offset < m_grid->m_metrics.days ? int(offset) : -1;
}

void TimeGridHours::armNowTimer()
{
    // Cancelling first keeps a single timer pending however often rebuild calls this.
    m_nowTimer.cancel();
    if (todayColumn() < 0) {
        // The -1 marks a period without today, and paintEvent then draws no line.
        m_nowMinutes = -1;
        return;
    }
    const toolkit::time::Timestamp now = toolkit::time::clock().now().toLocal();
    const toolkit::time::LocalDateTime wall = toolkit::time::LocalDateTime::of(now);
    m_nowMinutes = wall.hour * 60 + wall.minute;
    // Waits until the next full minute: at 42.5 seconds past, the timer runs for 17.5 seconds.
    const std::int64_t intoMinute = now.microsecondsSinceEpoch() % 60'000'000;
    m_nowTimer.start(std::chrono::microseconds(60'000'000 - intoMinute), [this] {
        // The old minute is saved because arming again overwrites it. When midnight moves today
        // out of the period it changes from 1439 to -1, and that difference triggers the repaint
        // that removes the line.
        const int before = m_nowMinutes;
        armNowTimer();
        if (m_nowMinutes != before)
            viewport()->update();
    });
}

const QTextLayout &TimeGridHours::titleLayout(const TimelineItem &item, qreal width, int lines)
{
    // The first of two caches: one entry per item id in this grid, refilled when width, mode or
    // line count differ. The second, further down, is shared between grids and goes by what is
    // drawn.
    CachedLayout &cached = m_layouts[item.id];
    const bool compact = m_grid->m_metrics.compact;
    if (!cached.layout || cached.width != width || cached.compact != compact || cached.lines != lines) {
        QFont title = font();
        title.setPixelSize(compact ? 10 : 12);
        title.setBold(item.kind != TimelineItem::Kind::taskPill);
        // Completed tasks and events the user declined are struck out. The font is part of the
        // shared key, so a struck title never reuses the plain layout.
        title.setStrikeOut((item.task && item.task->completedAt) || (item.event && models::isDeclinedByUser(*item.event)));
        const QString text = itemTitle(item);
        // Shared by every grid: another period or mode shows mostly the same titles at the same
        // widths, and shaping them is the costly part of a first frame.
        static QHash<QString, std::shared_ptr<QTextLayout>> shaped;
        // The separator keeps neighboring fields apart: without it, width 1 with 21 lines and
        // width 12 with 1 line would both end in "121".
        const QString key = text + QChar(0x1F) + fontKey(title) + QChar(0x1F) + QString::number(width) + QChar(0x1F) +
                            QString::number(lines);
        // Looking up a missing key inserts a null pointer, which the next test takes as not yet
        // shaped. Shared ownership lets a grid go on using its layout after this table is cleared.
        std::shared_ptr<QTextLayout> &layout = shaped[key];
        if (!layout) {
            if (shaped.size() > 4096)
                shaped.clear(); // `layout` goes with it; the new one is stored anew below
            auto made = std::make_shared<QTextLayout>(text, title);
            // Keeps the shaped glyphs: without it every paint shapes the title again.
            made->setCacheEnabled(true);
            made->beginLayout();
            qreal y = 0;
            // Text that does not fit into the allowed lines is not laid out at all; the title ends
            // there without an ellipsis.
            for (int i = 0; i < lines; ++i) {
                QTextLine line = made->createLine();
                if (!line.isValid())
                    break;
                line.setLineWidth(std::max<qreal>(1, width));
                line.setPosition(QPointF(0, y));
                y += line.height();
            }
            made->endLayout();
            // The pointer is copied into the table before it is moved into the entry. In the other
            // order the table would store null.
            shaped[key] = made;
            cached = {width, compact, lines, std::move(made)};
        } else {
            cached = {width, compact, lines, layout};
        }
    }
    return *cached.layout;
}

// Works out what stays the same between rebuilds, so painting need not compute dates or format
// times.
TimeGridHours::ItemLook TimeGridHours::lookOf(const TimelineItem &item, const theme::AppColors &colors) const
{
    const TimeGridMetrics &m = m_grid->m_metrics;
    ItemLook look;
    if (item.event) {
        look.color = eventColor(*item.event);
        const std::optional<toolkit::time::Timestamp> start = events::calendarEventStart(*item.event);
        const std::optional<toolkit::time::Timestamp> end =
            item.event->end ? models::eventDateTimeInstant(*item.event->end) : std::nullopt;
        // An event with no usable start or end counts as 30 minutes.
        const qreal minutes = start && end ? start->microsecondsUntil(*end) / 60e6 : 30;
        // This is the height of the whole event, not of the part in this column. With 60 pixels
        // per hour, a 90-minute event gives 90 even where midnight leaves it a short piece, so
        // both pieces choose the same text layout.
        look.fullHeight = minutes / 60 * m.hourHeight;
        if (start)
            look.range = eventTimeRangeText(start->toLocal(), end ? std::optional(end->toLocal()) : std::nullopt);
    } else {
        look.color = taskColor(colors, *item.task);
        if (item.kind == TimelineItem::Kind::taskBlock) {
            // A task block must have both a duration and a due date, as they are dereferenced
            // unchecked here and below.
            look.fullHeight = qreal(*item.task->durationMinutes) / 60 * m.hourHeight;
            const toolkit::time::Timestamp start = services::toLocalTime(*item.task->dueDate);
            look.range = eventTimeRangeText(start, start.addSeconds(*item.task->durationMinutes * 60));
        } else {
            // A pill has no time span, so its height is fixed and its range stays empty.
            look.fullHeight = kPillHeight;
        }
    }
    return look;
}

void TimeGridHours::paintItem(QPainter &painter, const PaintFonts &fonts, const theme::AppColors &colors,
                              int column, int index)
{
    const TimelineItem &item = m_items[column][index];
    // Not const, because the shortened time range is cached in the look further down.
    ItemLook &look = m_looks[column][index];
    const TimeGridMetrics &m = m_grid->m_metrics;
    // Whole pixels: the fills stay opaque rectangles, only the corners are antialiased.
    const QRectF box(itemRect(column, item).toRect());
    // The comparison is by id alone, so an item shown under two days lights up in both.
    const bool hovered = m_hovered == item.id;
    const QColor &color = look.color;
    if (item.kind == TimelineItem::Kind::taskPill) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(flatColor(colors.background, color, hovered ? 0.25 : 0.15));
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.setBrush(color);
        painter.drawEllipse(QPointF(box.left() + 10, box.center().y()), 3, 3);
        // Antialiasing goes off again because the items and lines painted next expect whole-pixel
        // fills.
        painter.setRenderHint(QPainter::Antialiasing, false);
    } else {
        fillRoundedBox(painter, box, m.compact ? 3 : 6,
                       flatColor(colors.background, color, hovered ? 0.38 : 0.25));
        painter.fillRect(QRectF(box.left(), box.top(), item.event ? 3.5 : 3, box.height()), color);
    }
    const qreal fullHeight = look.fullHeight;
    const qreal left = item.kind == TimelineItem::Kind::taskPill ? 18 : 7;
    // Pills may use two lines, blocks only when higher than 40 pixels: at 60 pixels per hour, 45
    // minutes gives two lines and 30 minutes one.
    const int lines = item.kind == TimelineItem::Kind::taskPill ? 2 : fullHeight > 40 ? 2 : 1;
    const QRectF text = box.adjusted(left, 3, -4, -2);
    // Overlapping items in a narrow column can leave no space for text; the colored box is then
    // all that is drawn.
    if (text.width() < 1 || text.height() < 1)
        return;
    painter.setPen(colors.text);
    // The laid-out title can be taller than the box, so the clip keeps it from spilling over the
    // items below.
    painter.setClipRect(text);
    const QTextLayout &layout = titleLayout(item, text.width(), lines);
    layout.draw(&painter, text.topLeft() + QPointF(0, item.kind == TimelineItem::Kind::taskPill ? 4 : 0));
    painter.setClipping(false);
    // Events show their time above 30 pixels but never in compact mode. Task blocks need more than
    // 40 pixels, whatever the mode.
    const bool showTime = item.event ? (!m.compact && fullHeight > 30)
                                     : (item.kind == TimelineItem::Kind::taskBlock && fullHeight > 40);
    if (showTime && !look.range.isEmpty()) {
        // Shortening the text is repeated only when the width changes; a rebuild replaces the look
        // and so resets this.
        if (look.elidedWidth != text.width()) {
            look.elidedRange = fonts.rangeMetrics.elidedText(look.range, Qt::ElideRight, int(text.width()));
            look.elidedWidth = text.width();
        }
        // The font is not set back afterwards. That does no harm to the next title, which is drawn
        // with the font stored in its own layout.
        painter.setFont(fonts.range);
        painter.setPen(colors.textMuted);
        const qreal y = text.top() + layout.boundingRect().height() + 1;
        painter.drawText(QRectF(text.left(), y, text.width(), 14), Qt::AlignLeft | Qt::AlignTop, look.elidedRange);
    }
}

// Paints from back to front: background, hour and day lines, hovered slot, items, focus outline,
// current-time line. Since the viewport is declared opaque, the first fill must cover the whole
// exposed rectangle.
void TimeGridHours::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const theme::AppColors colors = theme::appColorsOf(this);
    const TimeGridMetrics &m = m_grid->m_metrics;
    const int scroll = verticalScrollBar()->value();
    const QRect exposed = event->rect();
    // Opaque, whole-pixel fills for the background and the lines (see flat_fills.h).
    painter.fillRect(exposed, colors.background);
    // Hour lines and labels for the exposed hours only.
    const int firstHour = std::max(0, (exposed.top() + scroll) / m.hourHeight);
    // Scrolled by 120 with 60 pixels per hour, an exposed area from 0 to 599 covers hours 2 to 11.
    // The limit of 23 keeps the space below the last hour without lines.
    const int lastHour = std::min(23, (exposed.bottom() + scroll) / m.hourHeight);
    const PaintFonts fonts = paintFonts();
    painter.setFont(fonts.label);
    painter.setPen(colors.textMuted);
    const QColor hourLine = flatColor(colors.background, colors.border, 0.6);
    const bool hours24 = services::use24HourClock();
    for (int hour = firstHour; hour <= lastHour; ++hour) {
        const int y = hour * m.hourHeight - scroll;
        painter.fillRect(QRect(TimeGridMetrics::kGutter, y, m.width - TimeGridMetrics::kGutter, 1), hourLine);
        // Labels are centered on their line, so the one for midnight would be half cut off at the
        // top; it is left out.
        if (hour > 0)
            painter.drawText(QRectF(0, y - 7, TimeGridMetrics::kGutter - 6, 14), Qt::AlignRight | Qt::AlignVCenter,
                             hourLabel(hour, hours24));
    }
    const QColor dayLine = flatColor(colors.background, colors.border, 1.0);
    for (int i = 0; i < m.days; ++i)
        painter.fillRect(QRect(int(m.columnLeft(i)), exposed.top(), 1, exposed.height()), dayLine);
    // The hovered half hour.
    if (m_hovered.startsWith(QLatin1String("slot:"))) {
        // viewportEvent writes this string: "slot:2:19" is column 2 and half hour 19, which starts
        // at 9:30.
        const QStringList parts = m_hovered.split(QLatin1Char(':'));
        const int column = parts.value(1).toInt();
        const int half = parts.value(2).toInt();
        painter.fillRect(QRectF(m.columnLeft(column), half * m.hourHeight / 2.0 - scroll, m.columnWidth(),
                                m.hourHeight / 2.0),
                         withAlpha(colors.text, 0.03));
    }
    // Events, then task blocks, then pills: the items are in that order already.
    painter.setFont(fonts.title);
    for (int column = 0; column < int(m_items.size()); ++column)
        for (int i = 0; i < int(m_items[column].size()); ++i)
            if (itemRect(column, m_items[column][i]).intersects(exposed))
                paintItem(painter, fonts, colors, column, i);
    // The keyboard's item, outlined only after keyboard navigation.
    if (hasFocus() && !m_focused.isEmpty() && theme::isFocusVisible(this)) {
        // The focused item is kept as column, colon, id. The id is everything after the first
        // colon, so "2:ab:c" gives column 2 and id "ab:c".
        const int column = m_focused.section(QLatin1Char(':'), 0, 0).toInt();
        const QString id = m_focused.section(QLatin1Char(':'), 1);
        // value() gives an empty list for a column that no longer exists, so an outdated focus
        // draws nothing.
        for (const TimelineItem &item : m_items.value(column))
            if (item.id == id) {
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setPen(QPen(colors.accent, 2));
                painter.setBrush(Qt::NoBrush);
                const QRectF box = QRectF(itemRect(column, item).toRect()).adjusted(-1, -1, 1, 1);
                const qreal radius = item.kind == TimelineItem::Kind::taskPill ? box.height() / 2 : m.compact ? 4 : 7;
                painter.drawRoundedRect(box, radius, radius);
                painter.setRenderHint(QPainter::Antialiasing, false);
                break;
            }
    }
    // Drawn last, so the line lies over the items. At 10:30 with 60 pixels per hour it sits at 630
    // minus the scroll.
    if (const int today = todayColumn(); today >= 0 && m_nowMinutes >= 0) {
        const qreal y = m_nowMinutes / 60.0 * m.hourHeight - scroll;
        const QColor now(kNowLine);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(now);
        painter.drawEllipse(QPointF(m.columnLeft(today) - 4 + 5, y), 5, 5);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRectF(m.columnLeft(today) - 4, y - 1, m.columnWidth() + 4, 2), now);
    }
}

TimeGridHours::PaintFonts TimeGridHours::paintFonts() const
{
    PaintFonts fonts{font(), font(), font(), QFontMetricsF(font())};
    fonts.label.setPixelSize(10);
    fonts.title.setPixelSize(m_grid->m_metrics.compact ? 10 : 12);
    fonts.range.setPixelSize(10);
    // Font metrics are fixed when they are created, so they are made anew after the size is set.
    // The ones from the first line measure the unchanged widget font.
    fonts.rangeMetrics = QFontMetricsF(fonts.range);
    return fonts;
}

QList<std::pair<int, int>> TimeGridHours::itemsInTimeOrder() const
{
    QList<std::pair<int, int>> order;
    for (int column = 0; column < int(m_items.size()); ++column) {
        const qsizetype first = order.size();
        for (int i = 0; i < int(m_items[column].size()); ++i)
            order.append({column, i});
        // Sorts only the part that belongs to this column, so days stay in sequence. Items that
        // start at the same minute keep their painting order, which makes repeated calls agree on
        // positions.
        std::stable_sort(order.begin() + first, order.end(), [&](const auto &a, const auto &b) {
            return m_items[column][a.second].segment.startMinute < m_items[column][b.second].segment.startMinute;
        });
    }
    return order;
}

// The caller must pass a column and index that exist. This is the text a screen reader reads, such
// as a title followed by its time range.
QString TimeGridHours::itemLabel(int column, int index) const
{
    const TimelineItem &item = m_items[column][index];
    const QString &range = m_looks[column][index].range;
    if (item.event)
        return models::eventDisplayTitle(*item.event) + (range.isEmpty() ? QString() : QStringLiteral(", ") + range);
    QString label = services::mentionPlainText(item.task->title);
    if (item.kind == TimelineItem::Kind::taskBlock && !range.isEmpty())
        label += QStringLiteral(", ") + range;
    if (item.task->completedAt)
        label += QStringLiteral(", completed");
    return label;
}

// The position is searched afresh each time, because a rebuild can shift it while the stored
// column and id stay the same. An item that is gone gives -1.
int TimeGridHours::focusedItem() const
{
    if (m_focused.isEmpty())
        return -1;
    const QList<std::pair<int, int>> order = itemsInTimeOrder();
    for (int i = 0; i < order.size(); ++i)
        if (QString::number(order[i].first) + QLatin1Char(':') + m_items[order[i].first][order[i].second].id == m_focused)
            return i;
    return -1;
}

void TimeGridHours::focusItem(int position)
{
    const QList<std::pair<int, int>> order = itemsInTimeOrder();
    // A position outside the list clears the focused item; focusNextPrevChild passes -1 on purpose
    // for that.
    if (position < 0 || position >= order.size()) {
        m_focused.clear();
        viewport()->update();
        return;
    }
    const auto [column, index] = order[position];
    m_focused = QString::number(column) + QLatin1Char(':') + m_items[column][index].id;
    // The item comes into view with a little room around it.
    const QRectF box = itemRect(column, m_items[column][index]);
    QScrollBar *bar = verticalScrollBar();
    // Leaves 8 pixels of room: a top at -20 scrolls up by 28. Below, in a viewport 500 high, an
    // item from 450 to 530 scrolls down by 38. One from 100 to 900 cannot fit, so the smaller
    // value, 92, brings its top to 8 rather than its end into view.
    if (box.top() < 0)
        bar->setValue(bar->value() + int(box.top()) - 8);
    else if (box.bottom() > viewport()->height())
        bar->setValue(bar->value() + std::min(int(box.bottom()) - viewport()->height() + 8, int(box.top()) - 8));
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        // HoursAccessible numbers its children by the same time order, so the position serves as
        // the child index.
        focus.setChild(position);
        QAccessible::updateAccessibility(&focus);
    }
}

bool TimeGridHours::focusNextPrevChild(bool next)
{
    // Tab walks the items before it leaves the grid.
    if (hasFocus()) {
        const int at = focusedItem();
        const int count = int(itemsInTimeOrder().size());
        // Focused by a click, with no item yet: Tab starts at the first item, Shift+Tab the last.
        const int to = at < 0 ? (next ? 0 : count - 1) : at + (next ? 1 : -1);
        // With three items, Tab on position 2 gives 3, and Shift+Tab on position 0 gives -1; both
        // leave the grid. An empty grid falls through in either direction too.
        if (to >= 0 && to < count) {
            focusItem(to);
            return true;
        }
    }
    // Forgets the item before focus moves on, so a later click into the grid does not bring back
    // an old outline.
    focusItem(-1);
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void TimeGridHours::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Entering with Tab lands on the first item and with Shift+Tab on the last. In an empty grid
    // the latter passes -1, which focusItem takes as none. Other ways of getting focus leave the
    // item unchanged.
    if (event->reason() == Qt::TabFocusReason)
        focusItem(0);
    else if (event->reason() == Qt::BacktabFocusReason)
        focusItem(int(itemsInTimeOrder().size()) - 1);
    viewport()->update();
}

void TimeGridHours::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TimeGridHours::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && !event->modifiers()) {
        const QList<std::pair<int, int>> order = itemsInTimeOrder();
        // With no focused item the key goes on to the scroll area, as do the keys not handled
        // here.
        if (const int at = focusedItem(); at >= 0) {
            activateItem(order[at].first, order[at].second);
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TimeGridHours::activateItem(int column, int index)
{
    const TimelineItem &item = m_items[column][index];
    const TimeGridActions &actions = m_grid->m_actions;
    // The keyboard and screen readers have no pointer position, so the menu opens at the middle of
    // the item.
    if (item.event && actions.eventMenu)
        actions.eventMenu(*item.event, viewport()->mapToGlobal(itemRect(column, item).center().toPoint()));
    else if (item.task && actions.openTask)
        actions.openTask(*item.task);
}

// The returned pointer leads into m_items, so it must not be kept past the next rebuild.
const TimelineItem *TimeGridHours::itemAt(const QPoint &point) const
{
    const int column = m_grid->m_metrics.columnAt(point.x());
    if (column < 0 || column >= m_items.size())
        return nullptr;
    // Later items are drawn on top: ask them first.
    const QList<TimelineItem> &items = m_items[column];
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        if (itemRect(column, *it).contains(point))
            return &*it;
    return nullptr;
}

std::optional<toolkit::time::LocalDateTime> TimeGridHours::slotAt(const QPoint &point) const
{
    const TimeGridMetrics &m = m_grid->m_metrics;
    const int column = m.columnAt(point.x());
    // Adds the scroll back to get a position within the whole day.
    const int y = point.y() + verticalScrollBar()->value();
    if (column < 0 || y < 0 || y >= contentHeight())
        return std::nullopt;
    // With 60 pixels per hour, a y of 585 gives 585 / 30 = 19.5, so half hour 19, which starts at
    // 9:30. The clamp keeps the result within the day's 48 halves.
    const int half = std::clamp(int(y / (m.hourHeight / 2.0)), 0, 47);
    return toolkit::time::LocalDateTime(m_grid->m_start.addDays(column), half / 2, half % 2 ? 30 : 0);
}

bool TimeGridHours::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint point = static_cast<QMouseEvent *>(event)->position().toPoint();
        QString hovered;
        if (const TimelineItem *item = itemAt(point)) {
            hovered = item->id;
        } else if (const auto slot = slotAt(point)) {
            const int column = m_grid->m_metrics.columnAt(point.x());
            // Slots are numbered by half hour from midnight, as paintEvent reads them: 9:30
            // becomes 19.
            hovered = QStringLiteral("slot:%1:%2").arg(column).arg(slot->hour * 2 + (slot->minute ? 1 : 0));
        }
        viewport()->setCursor(hovered.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        // Repaints only when the pointer reaches another item or slot, not for every move within
        // one.
        if (hovered != m_hovered) {
            m_hovered = hovered;
            viewport()->update();
        }
        return true;
    }
    case QEvent::MouseButtonPress:
        // A pointer press hides the keyboard's outline, which the viewport draws.
        if (!m_focused.isEmpty())
            viewport()->update();
        return QAbstractScrollArea::viewportEvent(event);
    case QEvent::Leave:
        if (!m_hovered.isEmpty()) {
            m_hovered.clear();
            viewport()->update();
        }
        return true;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint point = mouse->position().toPoint();
        const TimeGridActions &actions = m_grid->m_actions;
        // What counts is the item under the release point; where the button went down is not
        // compared.
        if (const TimelineItem *item = itemAt(point)) {
            if (item->event && actions.eventMenu) {
                // A right click opens the menu at the pointer, other buttons at the middle of the
                // item. The item's column is found again from x, since itemAt returns the item
                // alone.
                const QPoint anchor = mouse->button() == Qt::RightButton
                                          ? mouse->globalPosition().toPoint()
                                          : viewport()->mapToGlobal(itemRect(m_grid->m_metrics.columnAt(point.x()), *item)
                                                                        .center()
                                                                        .toPoint());
                actions.eventMenu(*item->event, anchor);
            } else if (item->task && actions.openTask) {
                actions.openTask(*item->task);
            }
        } else if (const auto slot = slotAt(point); slot && actions.emptySlot && mouse->button() == Qt::LeftButton) {
            // Only the left button acts on an empty slot, and the action receives the start of the
            // half hour, not the exact minute clicked.
            actions.emptySlot(*slot);
        }
        return true;
    }
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

} // namespace calendar
