/*
 * Shows a board's columns in a horizontally scrolling row that can be panned by its background,
 * flung, or turned column by column with the wheel. Input reaches eventFilter, which pans the
 * scroll bar directly and hands the final velocity to release; wheel turns go through goToPage. On
 * a compact window motion ends at a column's snap offset, on a wide one the board coasts freely.
 * The scroll bar's value is the shared position, and relayout recomputes widths, padding and the
 * dots or fades whenever the columns or the size change.
 */
#include "app/components/paging/ui/board_column_strip.h"

#include "app/components/dragdrop/ui/drag_auto_scroll_strip.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/paging/state/column_snap.h"
#include "app/components/paging/ui/board_snap_offsets.h"
#include "app/components/paging/ui/column_page_dots.h"
#include "app/components/paging/ui/scroll_edge_fades.h"
#include "toolkit/router/motion.h"

#include <QDateTime>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace paging {

namespace {

constexpr int kStripFadeExtent = 24;
constexpr int kStripPanSlop = 4;
constexpr int kStripSpringMs = 320;
constexpr double kStripFlingSeconds = 0.35; // how far a wide board coasts after a fling
constexpr int kWheelNotch = 120;            // wheel units of one notch: one column

// A list under the pointer that scrolls up and down keeps the plain wheel for itself.
bool scrollsVerticallyAt(QWidget *viewport, QPoint pos)
{
    // Climbs from the deepest child under the pointer up to the viewport, so a list is found even
    // when the pointer is over something inside it.
    for (QWidget *w = viewport->childAt(pos); w && w != viewport; w = w->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
            if (area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum())
                return true;
    return false;
}

// The mouse, or a finger that nothing under it took: the board has no touch scrolling of its own,
// so a swipe pans it as a mouse drag does.
bool isStripMouse(const QMouseEvent *event)
{
    return event->source() == Qt::MouseEventNotSynthesized || event->source() == Qt::MouseEventSynthesizedByQt;
}

} // namespace

BoardColumnStrip::BoardColumnStrip(toolkit::state::Container &container, Inputs inputs, QWidget *parent)
    : QWidget(parent), m_container(container), m_inputs(inputs)
{
    setObjectName(QStringLiteral("boardColumnStrip"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_area = new QScrollArea;
    m_area->setObjectName(QStringLiteral("boardStripScroll"));
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setWidgetResizable(true);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_area, 1);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("boardStripContent"));
    m_content->setAutoFillBackground(false);
    auto *padded = new QHBoxLayout(m_content);
    // Spacing here would push the row past the side padding, which the snap offsets take as the
    // row's left edge.
    padded->setSpacing(0);
    // An empty element first: the board scrolls while a dragged item nears its edges.
    m_autoScroll = new dragdrop::DragAutoScrollStrip(container);
    padded->addWidget(m_autoScroll);
    m_row = new QWidget;
    m_row->setObjectName(QStringLiteral("boardStripRow"));
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    // The same gap the snap offsets count after each column; a different spacing would leave the
    // columns off centre.
    m_rowLayout->setSpacing(int(kColumnGap));
    padded->addWidget(m_row, 1);
    m_area->setWidget(m_content);

    // The empty background pans the board.
    addPanRegion(m_content);
    addPanRegion(m_row);
    // The viewport is watched for wheel events alone; panning belongs to the regions registered
    // above.
    m_area->viewport()->installEventFilter(this);

    m_settle = new QVariantAnimation(this);
    m_settle->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_settle, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { m_area->horizontalScrollBar()->setValue(int(std::lround(v.toDouble()))); });
    // Restarted by each wheel event, so it fires 150 ms after the last one. It then drops any part
    // of a notch left over and lets a compact board snap.
    m_wheelEnd = new QTimer(this);
    m_wheelEnd->setSingleShot(true);
    m_wheelEnd->setInterval(150);
    connect(m_wheelEnd, &QTimer::timeout, this, [this] {
        m_wheelPending = 0;
        scrollEnded();
    });
    connect(m_area->horizontalScrollBar(), &QScrollBar::sliderReleased, this, &BoardColumnStrip::scrollEnded);
    // Comes last because relayout writes into the content's layout and builds its fades or dots on
    // the scroll area.
    relayout();
}

BoardColumnStrip::~BoardColumnStrip() = default;

// Replaces the row's widgets and takes ownership of the new ones. Columns present in both lists
// are kept and put in the new order; the others, and a replaced trailing widget, are deleted once
// control returns to the event loop, so a column's own handler may lead to this call.
void BoardColumnStrip::setColumns(const QList<QWidget *> &columns, QWidget *trailing)
{
    for (const QPointer<QWidget> &old : std::as_const(m_columns))
        if (old && !columns.contains(old.data()))
            old->deleteLater();
    if (m_trailing && m_trailing != trailing)
        m_trailing->deleteLater();
    // Deleting a layout item leaves its widget alive, which is what lets kept columns be added
    // again below.
    while (QLayoutItem *item = m_rowLayout->takeAt(0))
        delete item;
    m_columns.clear();
    for (QWidget *column : columns) {
        m_columns.append(column);
        m_rowLayout->addWidget(column);
    }
    m_trailing = trailing;
    if (trailing)
        m_rowLayout->addWidget(trailing);
    // The columns stand at the start; what is left of the row stays empty.
    m_rowLayout->addStretch(1);
    relayout();
}

QWidget *BoardColumnStrip::column(int index) const
{
    return index >= 0 && index < m_columns.size() ? m_columns[index].data() : nullptr;
}

std::vector<double> BoardColumnStrip::snapOffsets() const
{
    return columnSnapOffsets(m_area, m_row, columnCount());
}

bool BoardColumnStrip::isSettling() const
{
    return m_settle->state() == QAbstractAnimation::Running;
}

int BoardColumnStrip::scrollValue() const
{
    return m_area->horizontalScrollBar()->value();
}

void BoardColumnStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void BoardColumnStrip::relayout()
{
    m_compact = overlay::isCompactWidth(this);
    const double padding = boardSidePadding(m_compact);
    // Takes the strip's full width, as columnWidthFor subtracts the side padding itself. On a
    // compact 360 px strip, 336 remains and is capped at 320.
    m_width = columnWidthFor(columnCount(), m_inputs.fit, m_compact, width());
    const int each = int(std::lround(m_width));
    static_cast<QHBoxLayout *>(m_content->layout())
        ->setContentsMargins(int(padding), m_inputs.topPadding, int(padding), m_inputs.bottomPadding);
    // A column deleted elsewhere has become null in its QPointer, and one that carries the
    // own-width property keeps the width it has.
    for (const QPointer<QWidget> &column : std::as_const(m_columns))
        if (column && !column->property(kOwnWidthProperty).toBool())
            column->setFixedWidth(each);
    if (m_trailing)
        m_trailing->setFixedWidth(each);
    // A hidden scroll bar still holds the position and range that panning, snapping and the dots
    // work with.
    m_area->setHorizontalScrollBarPolicy(m_compact ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    rebuildChrome();
}

// Brings the fades and page dots in line with the window: fades on a wide board, dots on a compact
// one with more than one column. The trailing widget counts as a page, so two columns and a
// trailing slot give three dots.
void BoardColumnStrip::rebuildChrome()
{
    const int pages = columnCount() + (m_trailing ? 1 : 0);
    const bool dotsWanted = m_compact && columnCount() > 1;
    // Runs on every resize, so it leaves early when nothing relevant changed; a different page
    // count matters just while dots are wanted.
    if (m_chromeCompact == m_compact && (!dotsWanted || pages == m_chromePages) && bool(m_dots) == dotsWanted)
        return;
    m_chromeCompact = m_compact;
    m_chromePages = pages;
    if (m_compact && m_fades) {
        m_fades->deleteLater();
        m_fades = nullptr;
    } else if (!m_compact && !m_fades) {
        m_fades = new ScrollEdgeFades(m_area, Qt::Horizontal, kStripFadeExtent);
        m_fades->show();
    }
    if (dotsWanted && m_dots) {
        m_dots->setPageCount(pages);
    } else if (dotsWanted) {
        // The dots ask for the offsets through a callback, so they see the current geometry and
        // not a copy from when they were made.
        m_dots = new ColumnPageDots(m_area->horizontalScrollBar(), pages, [this] { return snapOffsets(); });
        m_dots->setObjectName(QStringLiteral("boardPageDots"));
        m_dots->setOnPageChosen([this](int page) { goToPage(page); });
        layout()->addWidget(m_dots);
    } else if (m_dots) {
        m_dots->deleteLater();
        m_dots = nullptr;
    }
}

void BoardColumnStrip::addPanRegion(QWidget *widget)
{
    widget->installEventFilter(this);
    widget->setCursor(Qt::OpenHandCursor);
}

void BoardColumnStrip::settleTo(double target, int duration)
{
    // Stopped before either path, since a running animation would overwrite the position set by a
    // direct jump.
    m_settle->stop();
    if (toolkit::motion::reducedMotion() || duration <= 0) {
        m_area->horizontalScrollBar()->setValue(int(std::lround(target)));
        return;
    }
    // Starts where the board stands now, so a new target given midway bends the motion without a
    // jump back.
    m_settle->setStartValue(double(scrollValue()));
    m_settle->setEndValue(target);
    m_settle->setDuration(duration);
    m_settle->start();
}

// Ends a pan. The velocity is in px/s, positive towards the end of the row. The caller has to
// clear m_panning first, because scrollEnded does nothing while it is set.
void BoardColumnStrip::release(double velocity)
{
    const QScrollBar *bar = m_area->horizontalScrollBar();
    const double x = bar->value();
    if (m_compact) {
        if (const std::optional<double> target = snapTarget(snapOffsets(), x, velocity, bar->minimum(), bar->maximum()))
            settleTo(*target, kStripSpringMs);
        else
            scrollEnded();
        return;
    }
    if (std::abs(velocity) < SnapTolerance{}.velocity)
        return;
    // From 200 at 1000 px/s the board coasts 350 px to 550, or stops at the end of the range if
    // that is nearer.
    const double target = std::clamp(x + velocity * kStripFlingSeconds, double(bar->minimum()), double(bar->maximum()));
    settleTo(target, 450);
}

// Puts a resting compact board on its nearest offset at once, without animation. Slider release,
// the wheel timer and release all end here, so it has to hold off during a pan or a running
// settle, which have their own end.
void BoardColumnStrip::scrollEnded()
{
    if (!m_compact || m_panning || isSettling())
        return;
    const std::vector<double> offsets = snapOffsets();
    if (offsets.empty())
        return;
    const double x = scrollValue();
    const double nearest = offsets[std::size_t(nearestSnapIndex(offsets, x))];
    // The scroll bar holds whole pixels: an offset of 330.4 rounds to 330, so setting it again on
    // a board standing there changes nothing.
    if (std::abs(nearest - x) > 1e-10)
        m_area->horizontalScrollBar()->setValue(int(std::lround(nearest)));
}

int BoardColumnStrip::currentPage() const
{
    const std::vector<double> offsets = snapOffsets();
    if (offsets.empty())
        return 0;
    // On its way to a column: that one, so that quick turns add up.
    const double x = isSettling() ? m_settle->endValue().toDouble() : double(scrollValue());
    return nearestSnapIndex(offsets, x);
}

void BoardColumnStrip::goToPage(int page)
{
    const std::vector<double> offsets = snapOffsets();
    if (!m_compact || offsets.empty())
        return;
    const int last = int(offsets.size()) - 1;
    // Pages beyond either end are clamped, so a turn past the last column settles on the last one.
    settleTo(offsets[std::size_t(std::clamp(page, 0, last))], kStripSpringMs);
}

// Gathers wheel movement into whole notches and turns one page for each. Returns false when a
// vertically scrolling list under the pointer should keep a plain turn; true takes the event even
// if less than a notch has gathered. Shift or a mainly sideways movement pages the board over such
// a list too.
bool BoardColumnStrip::wheelPages(const QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const bool sideways = std::abs(delta.x()) > std::abs(delta.y());
    if (!sideways && !(event->modifiers() & Qt::ShiftModifier)
        && scrollsVerticallyAt(m_area->viewport(), event->position().toPoint()))
        return false;
    int amount = sideways ? delta.x() : delta.y();
    // Undoes the reversal of natural scrolling, so the direction follows the turn of the wheel
    // itself.
    if (event->inverted())
        amount = -amount;
    // Turns the other way drop what was gathered the first way.
    if ((amount > 0) != (m_wheelPending > 0))
        m_wheelPending = 0;
    m_wheelPending += amount;
    // Division drops the fraction towards zero in both directions: three steps of −50 make −150,
    // which is one notch of −1, one page forwards, with −30 kept for the next event.
    const int notches = m_wheelPending / kWheelNotch;
    if (notches != 0) {
        m_wheelPending -= notches * kWheelNotch;
        // A turn down, or a swipe to the left, moves on to the next column.
        goToPage(currentPage() - notches);
    }
    return true;
}

bool BoardColumnStrip::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (watched == m_area->viewport()) {
        if (event->type() != QEvent::Wheel)
            return QWidget::eventFilter(watched, event);
        // Started for wide boards too, where scrollEnded returns at once and the timer just clears
        // the gathered amount.
        m_wheelEnd->start();
        if (m_compact && wheelPages(static_cast<QWheelEvent *>(event))) {
            event->accept();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (!widget)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !isStripMouse(mouse))
            break;
        // A press takes hold of a board still in motion; otherwise the animation and the pan would
        // both set the scroll bar.
        m_settle->stop();
        m_pressed = true;
        m_panning = false;
        // Global coordinates, because the watched widgets move with the scrolling and local
        // positions would shift under a still pointer.
        m_pressPos = mouse->globalPosition().toPoint();
        m_pressValue = scrollValue();
        m_velocity = 0;
        m_lastX = m_pressPos.x();
        m_lastMoveMs = QDateTime::currentMSecsSinceEpoch();
        // A header still takes its own clicks; the background has none.
        return widget == m_row || widget == m_content;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton))
            break;
        const QPoint pos = mouse->globalPosition().toPoint();
        // Smaller movements pass on to the widget, so a slightly unsteady click isn't taken for a
        // pan. Once panning, the slop no longer applies, even back near the start.
        if (!m_panning && std::abs(pos.x() - m_pressPos.x()) < kStripPanSlop)
            break;
        if (!m_panning) {
            m_panning = true;
            widget->setCursor(Qt::ClosedHandCursor);
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // At least 1 ms, so two events within the same millisecond don't divide by zero.
        const double dt = std::max<qint64>(1, now - m_lastMoveMs) / 1000.0;
        // The offset moves against the pointer.
        const double sample = -(pos.x() - m_lastX) / dt;
        // Weighted towards the newest sample yet smoothed against a single jumpy one: from rest,
        // 30 px to the left in 10 ms is a sample of 3000 px/s and gives 1800.
        m_velocity = m_velocity * 0.4 + sample * 0.6;
        m_lastX = pos.x();
        m_lastMoveMs = now;
        // Measured from the press and not from the last move, so rounding can't add up: pressed at
        // 200 with the pointer now 80 px to the left, the board stands at 280.
        m_area->horizontalScrollBar()->setValue(m_pressValue - (pos.x() - m_pressPos.x()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_pressed)
            break;
        m_pressed = false;
        // Without a pan the release goes on to the widget as part of an ordinary click; after one
        // it is consumed below, so the widget doesn't see it.
        if (!m_panning)
            break;
        m_panning = false;
        widget->setCursor(Qt::OpenHandCursor);
        // A pause before letting go leaves no fling.
        const double velocity = QDateTime::currentMSecsSinceEpoch() - m_lastMoveMs > 100 ? 0 : m_velocity;
        release(velocity);
        return true;
    }
    // The release may not reach a hidden widget, and a pan left open would keep scrollEnded from
    // snapping the board.
    case QEvent::Hide:
        if (m_panning) {
            // The region went during a pan: the pan ends where it stands.
            m_panning = false;
            m_pressed = false;
            widget->setCursor(Qt::OpenHandCursor);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace paging
