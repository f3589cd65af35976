/*
 * Paints a scrolling column of group headers, organizations and people on one viewport, with no
 * widget per row. setRows() takes the data and relayout() turns it into cumulative tops, from
 * which rowRect() and rowAt() answer for painting, pointer, keys and drops. Hover, current row,
 * fades and entrances are stored by row key, so they outlive a new list, whereas the pressed row
 * and the drop target are plain indexes. Animations store start times and compute their value on
 * demand; a ticker only asks for repaints until nothing moves. Painting draws from pictures kept
 * per row, and user actions leave through the on... callbacks, which may be unset.
 */
#include "app/features/people/ui/people_list_view.h"

#include "app/components/dragdrop/state/drag_session.h"
#include "app/components/dragdrop/ui/drag_auto_scroll_strip.h"
#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/dragdrop/ui/drag_source.h"
#include "app/components/dragdrop/ui/drop_receiver.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/motion/state/curves.h"
#include "app/components/motion/state/entrance_rules.h"
#include "app/components/overlay/state/count_phrase.h"
#include "app/components/structure/ui/section_header.h"
#include "app/components/structure/ui/tabular_count.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "toolkit/time/clock.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QAccessible>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace people {

namespace ts = toolkit::state;
using Kind = PeopleListRow::Kind;

namespace {

constexpr int kSide = 12;            // the row's padding at its sides
constexpr int kAvatar = 40;
constexpr int kTextGap = 12;
constexpr int kGuideWidth = 2;
constexpr int kGuideGap = 8;
constexpr qreal kRowRadius = 8;
constexpr QRgb kDropAccent = 0xE2725B;
constexpr qreal kDropTintOpacity = 0.08;
constexpr qreal kGuideOpacity = 0.25;
constexpr qreal kDraggedOpacity = 0.40;
constexpr char32_t kMoreGlyph = 0xE402;     // more_horiz
constexpr char32_t kDetachGlyph = 0xE381;   // link_off
constexpr char32_t kBuildingGlyph = 0xEF0B; // business
constexpr char32_t kPersonGlyph = 0xE497;   // person_outline
constexpr auto kRevealDuration = std::chrono::milliseconds(150);
constexpr auto kTintDuration = std::chrono::milliseconds(120);

const theme::TextStyle kTitleStyle{15, 500, 0, 1.3, {}};
const theme::TextStyle kSubtitleStyle{13, 400, 0, 1.3, {}};
const theme::TextStyle kCountStyle{12, 500, 0, 1.3, {}};
const theme::TextStyle kZoneStyle{14, 500, 0, 1.3, {}};

// Microseconds, the unit of now(). The duration passes through the motion rules first, and a
// result of 0 means no animation: fades jump to their end and rows skip their entrance.
qint64 micros(std::chrono::milliseconds duration)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(lifecycle::effectiveDuration(duration)).count();
}

QColor alphaOf(QColor color, qreal alpha)
{
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

QString organizationSubtitle(const PeopleListRow &row)
{
    return row.organization.domain.value_or(QString());
}

// An empty result means there is no second line, and contentPicture() then centers the title
// alone.
QString personLine(const PeopleListRow &row)
{
    const std::optional<QString> line =
        row.showOrganization ? personSubtitle(row.person) : personContactLine(row.person);
    return line.value_or(QString());
}

} // namespace

// ---- fades ----------------------------------------------------------------------------------

qreal PeopleListView::Fade::at(qint64 now, qint64 durationMicros) const
{
    // Linear between the two ends, with nothing to advance from frame to frame. A fade from 0 to 1
    // over 150 ms stands at 0.4 after 60 ms. A duration of 0 gives the end value at once, which
    // also keeps the division below from dividing by zero.
    if (durationMicros <= 0 || now >= start + durationMicros)
        return to;
    const qreal t = std::clamp(qreal(now - start) / qreal(durationMicros), 0.0, 1.0);
    return from + (to - from) * t;
}

bool PeopleListView::Fade::moving(qint64 now, qint64 durationMicros) const
{
    // A fade whose ends are equal never counts as moving, so it cannot keep the ticker running.
    return from != to && now < start + durationMicros;
}

// ---- drops ----------------------------------------------------------------------------------

class PeopleListView::Receiver final : public dragdrop::DropReceiver {
public:
    explicit Receiver(PeopleListView &view) : dragdrop::DropReceiver(view.viewport()), m_view(view) {}

    std::optional<dragdrop::DropHit> resolveAt(const dragdrop::Payload &payload, QPoint areaPos) override
    {
        // The pointer form of any_cast gives null for a payload of another type, so foreign drags
        // are refused here without an exception. The slot of the returned hit is a row index, or
        // -1 for the zone that removes the parent.
        const auto *drag = std::any_cast<OrganizationDrag>(&payload);
        if (!drag)
            return std::nullopt;
        const std::optional<int> target = m_view.resolveDrop(*drag, areaPos);
        if (!target)
            return std::nullopt;
        return dragdrop::DropHit{*target, dragdrop::Change(*target)};
    }
    void hoverChanged(const std::optional<dragdrop::DropHit> &hit) override
    {
        m_view.hoverDrop(hit ? std::optional<int>(int(hit->slot)) : std::nullopt);
    }
    void dropped(const dragdrop::Payload &payload, const dragdrop::DropHit &hit) override
    {
        // The hover is cleared first, while the target still indexes the rows it was resolved
        // against. The callback behind drop() is free to replace them.
        m_view.hoverDrop(std::nullopt);
        if (const auto *drag = std::any_cast<OrganizationDrag>(&payload))
            m_view.drop(*drag, int(hit.slot));
    }

private:
    PeopleListView &m_view;
};

// ---- the view -------------------------------------------------------------------------------

PeopleListView::PeopleListView(ts::Container &container, QWidget *parent)
    : QAbstractScrollArea(parent), m_container(container), m_pictures(container, [this] { viewport()->update(); }),
      m_watch(container)
{
    installPeopleListAccessibility();
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    verticalScrollBar()->setSingleStep(24);
    // About 60 frames a second. The ticker is started on demand and stops itself once nothing
    // moves.
    m_ticker.setInterval(16);
    connect(&m_ticker, &QTimer::timeout, this, [this] {
        const qint64 at = now();
        // Covers the time since the last frame, not just this instant, so an animation that ended
        // between two ticks still gets a repaint with its final value.
        viewport()->update(movingRegion(m_lastFrame, at));
        m_lastFrame = at;
        if (!anythingMoving(at))
            m_ticker.stop();
    });
    // Stays hidden for good: headerPicture() fills it in and renders it into pixmaps, so one
    // widget serves all the group headers.
    m_headerStamp = new structure::SectionHeaderRow(this);
    m_headerStamp->hide();
    m_receiver = std::make_unique<Receiver>(*this);
    new dragdrop::DragAutoScrollStrip(container, viewport());
    m_dragSource = new dragdrop::DragSource(
        viewport(), container, [this](QPoint at) -> std::optional<dragdrop::DragStart> {
            const int row = rowAt(at);
            if (!m_draggable || row < 0 || m_rows.at(row).kind != Kind::organization)
                return std::nullopt;
            // The press has become a drag. With no pressed row left, a later mouse release does
            // not activate the row.
            m_pressed = -1;
            const PeopleListRow &held = m_rows.at(row);
            dragdrop::DragStart start;
            start.payload = OrganizationDrag{held.organization.id, held.organization.parentOrganizationId};
            // The lifted copy is the row at rest, not a grab of it hovered and focused.
            start.pixmap = rowPicture(row);
            const QPoint inRow = at - rowRect(row).topLeft();
            // The picture is at most kMaxLiftedWidth wide, so a grab further right on a wide row
            // is held at the picture's last column. Otherwise the hot spot would lie outside the
            // picture.
            start.hotSpot = QPoint(std::min(inRow.x(), kMaxLiftedWidth - 1), inRow.y());
            start.cornerRadius = kRowRadius;
            return start;
        });
    m_dragSource->setHold(std::chrono::milliseconds(500));
    // The dragged row shows faded while it is lifted.
    m_watch.on(dragdrop::dragSessionProvider, [this](const std::optional<dragdrop::DragSession> &session) {
        // The hover goes as soon as a drag begins, without waiting for the next mouse move.
        if (session)
            setHovered(-1);
        viewport()->update();
    });
}

PeopleListView::~PeopleListView() = default;

QSize PeopleListView::sizeHint() const
{
    // When the view fits its content it asks for its exact height, so the layout around it does
    // the scrolling. The frame counts twice, for the top and the bottom edge.
    if (m_fitsContent)
        return {480, m_contentHeight + 2 * frameWidth()};
    return {480, 600};
}

QSize PeopleListView::minimumSizeHint() const
{
    if (m_fitsContent)
        return {0, m_contentHeight + 2 * frameWidth()};
    return QAbstractScrollArea::minimumSizeHint();
}

// In this mode the scroll bar is off and the height is fixed to the content. relayout() has to
// follow, because the space after the last row is only added when the view scrolls by itself.
void PeopleListView::setFitsContent(bool fits)
{
    m_fitsContent = fits;
    setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, fits ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    relayout();
}

qint64 PeopleListView::now() const
{
    return toolkit::time::monotonicMicros();
}

// Replaces all the rows. Indexes from before the call no longer mean anything, so the current row
// is looked up again by its key, and kept pictures are reused only where they still match what a
// row shows.
void PeopleListView::setRows(QList<PeopleListRow> rows)
{
    const qint64 at = now();
    m_rows = std::move(rows);
    // A row that shows here for the first time enters after its delay, counted from now; one
    // seen before is simply there.
    for (const PeopleListRow &row : std::as_const(m_rows)) {
        const QString key = row.key();
        // A key enters once in the life of the view: a row that leaves and comes back is simply
        // there, and one still waiting keeps its first start time instead of beginning again.
        if (m_entered.contains(key) || m_entranceStart.contains(key))
            continue;
        if (!row.entranceDelay || micros(motion::kStaggerDuration) == 0) {
            m_entered.insert(key);
            continue;
        }
        // The start may lie in the future. With a delay of 80 ms it is 80,000 µs from now, and
        // until then entranceOf() keeps the row invisible at its full rise.
        m_entranceStart.insert(key, at + micros(*row.entranceDelay));
    }
    // -1 if the row is gone. m_currentKey is kept, so the row becomes current again should a later
    // list bring it back.
    m_current = m_currentKey.isEmpty() ? -1 : rowOfKey(m_currentKey);
    relayout();
    if (!m_entranceStart.isEmpty())
        startTicking();
    viewport()->update();
}

void PeopleListView::setDraggable(bool draggable)
{
    if (m_draggable == draggable)
        return;
    m_draggable = draggable;
    // An open zone would otherwise stay after the drops it belongs to are refused.
    if (!draggable)
        setZoneOpen(false);
    viewport()->update();
}

int PeopleListView::rowHeight(int row) const
{
    return m_rows.at(row).kind == Kind::groupHeader ? kHeaderHeight : kRowHeight;
}

// A header followed by two rows gets the tops 0, kHeaderHeight and kHeaderHeight + kRowHeight.
// They ascend strictly, which the binary searches in rowAt() and movingRegion() need, and they
// leave out the drop zone, which contentTop() adds. To be called whenever the rows, the zone, the
// viewport's size or the fitting mode change.
void PeopleListView::relayout()
{
    m_tops.resize(m_rows.size());
    int y = 0;
    for (int row = 0; row < m_rows.size(); ++row) {
        m_tops[row] = y;
        y += rowHeight(row);
    }
    m_contentHeight = y + (m_fitsContent ? 0 : kEndSpace);
    if (m_fitsContent)
        updateGeometry();
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // Content shorter than the viewport gives a range of 0 instead of a negative one.
    bar->setRange(0, std::max(0, zoneHeight() + m_contentHeight - viewport()->height()));
}

int PeopleListView::zoneHeight() const
{
    return m_zoneOpen ? kZoneHeight : 0;
}

int PeopleListView::contentTop(int row) const
{
    return zoneHeight() + m_tops.at(row);
}

// In viewport coordinates, with zone and scroll position worked in. An index out of range gives an
// empty rectangle, which moreButtonRect() and rowPicture() test for.
QRect PeopleListView::rowRect(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return QRect(0, contentTop(row) - verticalScrollBar()->value(), viewport()->width(), rowHeight(row));
}

QRect PeopleListView::zoneRect() const
{
    if (!m_zoneOpen)
        return {};
    return QRect(0, -verticalScrollBar()->value(), viewport()->width(), kZoneHeight);
}

// Returns -1 over the drop zone, beside the rows and below the last one; headers do count as rows.
// The search finds the first top beyond y and steps back one: with tops 0, 40 and 96, y = 50 stops
// at index 2 and gives row 1.
int PeopleListView::rowAt(QPoint viewportPos) const
{
    const int y = viewportPos.y() + verticalScrollBar()->value() - zoneHeight();
    if (y < 0 || m_rows.isEmpty() || viewportPos.x() < 0 || viewportPos.x() >= viewport()->width())
        return -1;
    const auto it = std::upper_bound(m_tops.cbegin(), m_tops.cend(), y);
    const int row = int(it - m_tops.cbegin()) - 1;
    // Below the last row there is no further top to stop the search, so the row's own height
    // decides whether y still belongs to it.
    if (row < 0 || y >= m_tops.at(row) + rowHeight(row))
        return -1;
    return row;
}

int PeopleListView::rowOfKey(const QString &key) const
{
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows.at(row).key() == key)
            return row;
    return -1;
}

QRect PeopleListView::moreButtonRect(int row) const
{
    const QRect rect = rowRect(row);
    if (rect.isEmpty() || m_rows.at(row).kind == Kind::groupHeader)
        return {};
    // QRect::right() is the last pixel inside, hence the + 1. In a row 720 px wide right() is 719
    // and the button ends at pixel 707, which leaves 708 to 719, the 12 px of kSide, free.
    return QRect(rect.right() - kSide - kMoreSide + 1, rect.center().y() - kMoreSide / 2, kMoreSide, kMoreSide);
}

int PeopleListView::hoveredRow() const
{
    return m_hoveredKey.isEmpty() ? -1 : rowOfKey(m_hoveredKey);
}

// A row that was never hovered has no fade and counts as 0.
qreal PeopleListView::moreReveal(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return 0;
    const auto found = m_reveals.constFind(m_rows.at(row).key());
    return found == m_reveals.cend() ? 0 : found->at(now(), micros(kRevealDuration));
}

qreal PeopleListView::dropTint(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return 0;
    const auto found = m_tints.constFind(m_rows.at(row).key());
    return found == m_tints.cend() ? 0 : found->at(now(), micros(kTintDuration));
}

RowEntrance PeopleListView::entranceOf(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const auto found = m_entranceStart.constFind(m_rows.at(row).key());
    if (found == m_entranceStart.cend())
        return {};
    const qint64 elapsed = now() - *found;
    // Still waiting for its delay: invisible, and at the full distance from its place.
    if (elapsed <= 0)
        return {0, motion::kStaggerRise};
    const qreal t = std::min(1.0, qreal(elapsed) / qreal(micros(motion::kStaggerDuration)));
    const motion::EntranceFrame frame = motion::staggeredEntranceAt(motion::entranceSpring(t));
    return {frame.opacity, frame.dy};
}

// A row waiting for its delay also counts, since its end lies ahead. Otherwise the ticker would
// stop before the last rows of a stagger had begun to enter.
bool PeopleListView::anythingMoving(qint64 at) const
{
    for (auto it = m_entranceStart.cbegin(); it != m_entranceStart.cend(); ++it)
        if (at < it.value() + micros(motion::kStaggerDuration))
            return true;
    for (const Fade &fade : m_reveals)
        if (fade.moving(at, micros(kRevealDuration)))
            return true;
    for (const Fade &fade : m_tints)
        if (fade.moving(at, micros(kTintDuration)))
            return true;
    return false;
}

QRegion PeopleListView::movingRegion(qint64 since, qint64 at) const
{
    const auto ran = [&](const QHash<QString, Fade> &fades, const QString &key, qint64 duration) {
        // True if the fade's span overlaps the time between the two frames. A fade from 100 to 250
        // ms is still included when the last frame was at 245 and this one is at 261, so its end
        // value gets painted.
        const auto found = fades.constFind(key);
        return found != fades.cend() && found->from != found->to && found->start + duration >= since
               && found->start <= at;
    };
    QRegion region;
    // Starts at the topmost row in view and, further down, leaves the loop at the first row below
    // the viewport, so the cost follows what is visible and not the length of the list.
    const int top = std::max(0, verticalScrollBar()->value() - zoneHeight());
    const auto from = std::upper_bound(m_tops.cbegin(), m_tops.cend(), top);
    for (int row = std::max(0, int(from - m_tops.cbegin()) - 1); row < m_rows.size(); ++row) {
        const QRect rect = rowRect(row);
        if (rect.top() >= viewport()->height())
            break;
        const QString key = m_rows.at(row).key();
        // An entering row is drawn up to its rise away from its place (the spring overshoots).
        const int rise = int(std::ceil(motion::kStaggerRise)) + 1;
        // The entry stays until paintEvent() finds it finished and removes it, so an entered row
        // is still repainted once in its final place.
        if (m_entranceStart.contains(key))
            region += rect.adjusted(0, -rise, 0, rise);
        else if (ran(m_reveals, key, micros(kRevealDuration)) || ran(m_tints, key, micros(kTintDuration)))
            region += rect;
    }
    return region;
}

void PeopleListView::startTicking()
{
    if (!m_ticker.isActive())
        m_ticker.start();
}

void PeopleListView::setHovered(int row)
{
    // Group headers have no hover, so moving onto one is the same as leaving the rows.
    const QString key = row >= 0 && m_rows.at(row).kind != Kind::groupHeader ? m_rows.at(row).key() : QString();
    if (key == m_hoveredKey)
        return;
    const qint64 at = now();
    const auto fadeTo = [&](const QString &which, qreal to) {
        if (which.isEmpty())
            return;
        Fade &fade = m_reveals[which];
        // Starts from the value shown now, so turning back midway does not jump: a row left 75 ms
        // into its 150 ms fade goes from 0.5 down to 0.
        fade = {fade.at(at, micros(kRevealDuration)), to, at};
    };
    fadeTo(m_hoveredKey, 0);
    m_hoveredKey = key;
    fadeTo(m_hoveredKey, 1);
    startTicking();
    viewport()->update();
}

// Read from the shared drag session and not from state of this view. The result is empty both
// without a drag and while something other than an organization is dragged.
std::optional<QString> PeopleListView::draggedId() const
{
    const std::optional<dragdrop::DragSession> session = m_container.read(dragdrop::dragSessionProvider);
    if (!session)
        return std::nullopt;
    const auto *drag = session->payloadAs<OrganizationDrag>();
    return drag ? std::optional(drag->id) : std::nullopt;
}

// ---- drops ----------------------------------------------------------------------------------

std::optional<int> PeopleListView::resolveDrop(const OrganizationDrag &drag, QPoint viewportPos) const
{
    if (!m_draggable)
        return std::nullopt;
    // The zone opens under a pointer at the very top of the tree for an organization with a
    // parent, and stays open while the pointer is over it.
    const int top = viewportPos.y() + verticalScrollBar()->value();
    // The position is measured from the start of the content, not of the viewport: with the list
    // scrolled down by 300 px, a pointer at y = 5 counts as 305.
    const int band = m_zoneOpen ? kZoneHeight : kZoneBand;
    if (drag.parentId && top >= 0 && top < band)
        return -1;
    const int row = rowAt(viewportPos);
    if (row < 0 || m_rows.at(row).kind != Kind::organization)
        return std::nullopt;
    // A stand-alone record with just the id and the parent, since the drag carries no more.
    // acceptsAsParent() has only these two to go by for the dragged side.
    Organization dragged;
    dragged.id = drag.id;
    dragged.parentOrganizationId = drag.parentId;
    if (!acceptsAsParent(dragged, m_rows.at(row).organization))
        return std::nullopt;
    return row;
}

void PeopleListView::hoverDrop(std::optional<int> target)
{
    const qint64 at = now();
    // Over the zone the key is empty, so the row left behind fades out and no row is tinted in its
    // place.
    const QString key = target && *target >= 0 ? m_rows.at(*target).key() : QString();
    if (key != m_dropKey) {
        const auto fadeTo = [&](const QString &which, qreal to) {
            if (which.isEmpty())
                return;
            Fade &fade = m_tints[which];
            fade = {fade.at(at, micros(kTintDuration)), to, at};
        };
        fadeTo(m_dropKey, 0);
        m_dropKey = key;
        fadeTo(m_dropKey, 1);
        startTicking();
    }
    // Only the row left and the row reached change, unless the zone opens or closes.
    for (const std::optional<int> &row : {m_dropTarget, target})
        if (row)
            viewport()->update(*row == -1 ? zoneRect() : rowRect(*row));
    // Updated after the loop above, which needs the previous target, and before the zone moves the
    // rows.
    m_dropTarget = target;
    setZoneOpen(target && *target == -1);
}

// The target is -1 for the zone or a row index. The index is checked again because it was resolved
// at an earlier moment than the drop.
void PeopleListView::drop(const OrganizationDrag &drag, int target)
{
    if (target == -1) {
        if (onDetach)
            onDetach(drag.id);
        return;
    }
    if (target < 0 || target >= m_rows.size() || m_rows.at(target).kind != Kind::organization)
        return;
    if (onReparent)
        onReparent(drag.id, m_rows.at(target).organization.id);
}

void PeopleListView::setZoneOpen(bool open)
{
    if (open == m_zoneOpen)
        return;
    // The rows move down by the zone's height and back, so what was under the pointer stays.
    QScrollBar *bar = verticalScrollBar();
    // Read before relayout(), which sets a new range. When the zone closes the range shrinks by up
    // to kZoneHeight, and a position past its new end is clamped to it.
    const int value = bar->value();
    m_zoneOpen = open;
    relayout();
    bar->setValue(value);
    viewport()->update();
}

// ---- painting -------------------------------------------------------------------------------

const QPixmap &PeopleListView::glyph(char32_t code, int size, const QColor &color) const
{
    // Color and pixel ratio are part of the key, so another theme color or a screen of another
    // density gets its own picture. The reference returned points into the hash, and a later call
    // that inserts can invalidate it, so use it at once.
    const QString key = QString::number(code) + QLatin1Char(':') + QString::number(size) + QLatin1Char(':')
                        + QString::number(color.rgba(), 16) + QLatin1Char(':') + QString::number(devicePixelRatioF());
    auto found = m_glyphs.find(key);
    if (found == m_glyphs.end())
        found = m_glyphs.insert(key, icons::pixmap(code, size, color, devicePixelRatioF()));
    return *found;
}

QPixmap PeopleListView::headerPicture(const PeopleListRow &row, int width) const
{
    // The theme is told from its text color: text lighter than the middle, 128, means a dark
    // background.
    const theme::Brightness brightness = theme::appColorsOf(this).text.lightness() > 128 ? theme::Brightness::dark
                                                                                           : theme::Brightness::light;
    const QString key = row.key() + QLatin1Char(':') + QString::number(row.count) + QLatin1Char(':')
                        + QString::number(width) + QLatin1Char(':') + QString::number(int(brightness));
    if (const auto found = m_headerPictures.constFind(key); found != m_headerPictures.cend())
        return *found;
    structure::SectionHeader::Inputs inputs;
    inputs.title = row.title;
    inputs.icon = row.organizationGroup ? kBuildingGlyph : kPersonGlyph;
    inputs.count = int(row.count);
    inputs.padding = QMargins(kSide, 0, kSide, 0);
    m_headerStamp->setInputs(inputs);
    m_headerStamp->resize(width, kHeaderHeight);
    QPixmap picture(QSize(width, kHeaderHeight) * devicePixelRatioF());
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(Qt::transparent);
    // Only the children are drawn, without the window background, so the picture stays transparent
    // around the header's title, icon and count.
    m_headerStamp->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    // A full cache is emptied as a whole, with no record of what was used last. The picture is
    // returned by value, so emptying cannot pull it away from a caller.
    if (m_headerPictures.size() >= kKeptPictures)
        m_headerPictures.clear();
    m_headerPictures.insert(key, picture);
    return picture;
}

void PeopleListView::paintZone(QPainter &painter, const QRect &rect) const
{
    const theme::AppColors colors = theme::appColorsOf(this);
    // The half pixels put the 1 px outline in the middle of a pixel row, which keeps it sharp
    // under antialiasing.
    const QRectF bar = QRectF(rect).adjusted(kSide + 0.5, 8.5, -kSide - 0.5, -8.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(kDropAccent), 1));
    painter.setBrush(alphaOf(QColor(kDropAccent), kDropTintOpacity));
    painter.drawRoundedRect(bar, 10, 10);
    const QFontMetricsF metrics(kZoneStyle.font());
    const QString text = QStringLiteral("Drop here to remove parent");
    // Glyph (18), gap (8) and text are centered as one group, so the text begins 26 px after the
    // glyph's left edge. The extra pixel in its rectangle leaves room for rounding.
    const qreal width = 18 + 8 + metrics.horizontalAdvance(text);
    const qreal x = bar.center().x() - width / 2;
    painter.drawPixmap(QPointF(x, bar.center().y() - 9), glyph(kDetachGlyph, 18, QColor(kDropAccent)));
    painter.setPen(colors.text);
    painter.setFont(kZoneStyle.font());
    painter.drawText(QRectF(x + 26, bar.top(), width - 26 + 1, bar.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    painter.restore();
}

void PeopleListView::paintRestingRow(QPainter &painter, const QRect &rect, int row) const
{
    paintRow(painter, rect, row, true);
}

// rect may lie in the viewport or at the origin of a separate picture, so what is drawn here has
// to be placed from rect and not from rowRect(). A resting row goes without hover fill, drop tint,
// menu glyph and focus outline.
void PeopleListView::paintRow(QPainter &painter, const QRect &rect, int rowIndex, bool resting) const
{
    const PeopleListRow &row = m_rows.at(rowIndex);
    const theme::AppColors colors = theme::appColorsOf(this);
    if (row.kind == Kind::groupHeader) {
        painter.drawPixmap(rect.topLeft(), headerPicture(row, rect.width()));
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const int indent = row.kind == Kind::organization ? row.depth * kIndent : 0;
    QRect body = rect.adjusted(indent, 0, 0, 0);
    // The guide stands left of the row's body, 2 px wide with an 8 px gap: for a body that starts
    // at 24 it covers 14 to 16. Rows at depth 0 have none.
    if (row.depth > 0 && row.kind == Kind::organization)
        painter.fillRect(QRectF(body.left() - kGuideGap - kGuideWidth, rect.top() + 4, kGuideWidth, rect.height() - 8),
                         alphaOf(colors.textMuted, kGuideOpacity));
    const QRectF fill = QRectF(body).adjusted(0, 2, 0, -2);
    if (!resting) {
        if (rowIndex == hoveredRow() || rowIndex == m_pressed) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(interaction::hoverFillColor(this));
            painter.drawRoundedRect(fill, kRowRadius, kRowRadius);
        }
        if (const qreal tint = dropTint(rowIndex); tint > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(alphaOf(QColor(kDropAccent), kDropTintOpacity * tint));
            painter.drawRoundedRect(fill, kRowRadius, kRowRadius);
        }
    }
    painter.drawPixmap(body.topLeft(), contentPicture(row, body.size(), colors));
    if (!resting) {
        if (const qreal reveal = moreReveal(rowIndex); reveal > 0) {
            // Multiplied, not set, so a dragged row stays faded: at 0.40 and half revealed the
            // glyph is drawn with 0.20.
            painter.setOpacity(painter.opacity() * reveal);
            // moreButtonRect() answers in viewport coordinates. For a row at y = 120 that is drawn
            // into a picture at y = 0, the button is shifted up by 120.
            const QRect more = moreButtonRect(rowIndex).translated(0, rect.top() - rowRect(rowIndex).top());
            painter.drawPixmap(QPointF(more.center().x() - 10 + 0.5, more.center().y() - 10 + 0.5),
                               glyph(kMoreGlyph, 20, colors.textMuted));
        }
    }
    painter.restore();
    if (!resting && rowIndex == m_current && hasFocus())
        if (const auto outline = interaction::focusOutlineDecoration(this, true, kRowRadius))
            interaction::paintOutline(painter, fill, *outline);
}

// Shaping the texts is most of a row's cost: the avatar, texts and count are drawn once for what
// they show and kept while the row shows the same.
const QPixmap &PeopleListView::contentPicture(const PeopleListRow &row, QSize size,
                                              const theme::AppColors &colors) const
{
    const bool isOrganization = row.kind == Kind::organization;
    const QImage *picture = isOrganization ? m_pictures.picture(row.organization.logoUrl, kAvatar)
                                           : m_pictures.picture(row.person.avatarUrl, kAvatar);
    const QString title = isOrganization ? row.organization.name : row.person.name;
    const QString subtitle = isOrganization ? organizationSubtitle(row) : personLine(row);
    QString look;
    if (isOrganization) {
        const OrganizationLook tile = organizationLook(row.organization);
        look = QString::number(tile.color.rgba()) + QLatin1Char(',') + QString::number(tile.glyph.value_or(0))
               + QLatin1Char(',') + tile.initials + QLatin1Char(',') + QString::number(row.peopleCount);
    } else {
        look = row.person.id;
    }
    // A separator keeps neighboring fields apart: without it "ab" with "c" and "a" with "bc" would
    // look like the same row.
    const QChar gap(0x1F);
    // Whatever changes the drawing has to be part of this string, or the row goes on showing an
    // outdated picture. The image contributes its cache key, or 0 while there is none, so the row
    // is drawn anew when its logo or photo arrives.
    const QString drawn = title + gap + subtitle + gap + look + gap
                          + QString::number(picture ? picture->cacheKey() : 0) + gap + QString::number(size.width())
                          + QLatin1Char('x') + QString::number(size.height()) + gap
                          + QString::number(devicePixelRatioF()) + gap + QString::number(colors.text.rgba()) + gap
                          + QString::number(colors.textMuted.rgba());
    const QString key = row.key();
    const auto found = m_contentPictures.constFind(key);
    if (found != m_contentPictures.cend() && found->drawn == drawn)
        return found->picture;
    // Room is made only for a new key, as redrawing a known row does not grow the hash. It has to
    // happen before the entry is taken by reference below, because clearing afterwards would leave
    // that reference dangling.
    if (found == m_contentPictures.cend() && m_contentPictures.size() >= kKeptPictures)
        m_contentPictures.clear();
    ContentPicture &kept = m_contentPictures[key];
    kept.drawn = drawn;
    kept.picture = QPixmap(size * devicePixelRatioF());
    kept.picture.setDevicePixelRatio(devicePixelRatioF());
    kept.picture.fill(Qt::transparent);
    QPainter painter(&kept.picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect body(QPoint(0, 0), size);
    const QRectF avatar(body.left() + kSide, body.center().y() - kAvatar / 2.0 + 0.5, kAvatar, kAvatar);
    if (isOrganization)
        paintOrganizationAvatar(painter, avatar, organizationLook(row.organization), AvatarForm::row, colors, picture);
    else
        paintPersonAvatar(painter, avatar, row.person, colors, picture);
    // At the end: the count, then the room of "More options".
    qreal right = body.right() + 1 - kSide - kMoreSide - 4;
    if (row.kind == Kind::organization && row.peopleCount > 0) {
        const QString digits = overlay::formatThousands(row.peopleCount);
        const qreal width = structure::tabularWidth(digits, kCountStyle);
        right -= width;
        structure::drawTabular(painter, QPointF(right, body.center().y() - kCountStyle.linePixels() / 2),
                               digits, kCountStyle.withColor(colors.textMuted));
        right -= 8;
    }
    const qreal textLeft = avatar.right() + kTextGap;
    // In a narrow or deeply indented row the end can fall left of the text's start. The width is
    // then 0 and not negative.
    const qreal textWidth = std::max(0.0, right - textLeft);
    const QFont titleFont = kTitleStyle.font();
    const QFont subtitleFont = kSubtitleStyle.font();
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    const qreal titleHeight = kTitleStyle.linePixels();
    // With a subtitle the two lines and the 2 px between them are centered as one block; without
    // one the title is centered alone.
    const qreal subtitleHeight = subtitle.isEmpty() ? 0 : kSubtitleStyle.linePixels() + 2;
    qreal y = body.center().y() - (titleHeight + subtitleHeight) / 2;
    painter.setFont(titleFont);
    painter.setPen(colors.text);
    painter.drawText(QRectF(textLeft, y, textWidth + 1, titleHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     titleMetrics.elidedText(title, Qt::ElideRight, textWidth));
    if (!subtitle.isEmpty()) {
        y += titleHeight + 2;
        painter.setFont(subtitleFont);
        painter.setPen(colors.textMuted);
        painter.drawText(QRectF(textLeft, y, textWidth + 1, kSubtitleStyle.linePixels()),
                         Qt::AlignVCenter | Qt::AlignLeft, subtitleMetrics.elidedText(subtitle, Qt::ElideRight, textWidth));
    }
    return kept.picture;
}

// An index out of range gives a null pixmap. The width is capped, and since the size is part of
// what contentPicture() compares, a capped or formerly indented row is drawn anew here and again
// at its next paint.
QPixmap PeopleListView::rowPicture(int row) const
{
    const QRect rect = rowRect(row);
    if (rect.isEmpty())
        return {};
    const QSize size(std::min(rect.width(), kMaxLiftedWidth), rect.height());
    QPixmap picture(size * devicePixelRatioF());
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Drawn as a root: the lifted copy is the organization, not its place in the tree.
    PeopleListRow flat = m_rows.at(row);
    flat.depth = 0;
    auto &self = const_cast<PeopleListView &>(*this);
    // paintRow() looks the row up by index, so the flattened copy takes the row's place in m_rows
    // for this one call. The second swap must run on every path, or the tree would keep the row at
    // depth 0; so no early return in between.
    std::swap(self.m_rows[row], flat);
    paintRow(painter, QRect(QPoint(0, 0), size), row, true);
    std::swap(self.m_rows[row], flat);
    return picture;
}

void PeopleListView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    if (m_zoneOpen && zoneRect().intersects(area))
        paintZone(painter, zoneRect());
    if (m_rows.isEmpty())
        return;
    const std::optional<QString> dragged = draggedId();
    const qint64 at = now();
    // A closed zone gives an empty rectangle whose bottom() is -1, so the search starts at 0 or at
    // the top of the damaged area. With the zone open it starts below the zone, where rowAt() can
    // find a row.
    int first = rowAt(QPoint(0, std::max(area.top(), zoneRect().bottom() + 1)));
    // Nothing was hit, for example when only the space after the last row is damaged. The loop
    // then starts at the top and skips the rows outside the area.
    if (first < 0)
        first = 0;
    for (int row = first; row < m_rows.size(); ++row) {
        const QRect rect = rowRect(row);
        if (rect.top() > area.bottom())
            break;
        if (!rect.intersects(area))
            continue;
        const PeopleListRow &item = m_rows.at(row);
        const QString key = item.key();
        auto entering = m_entranceStart.find(key);
        // Entrances are completed here, at the first paint after their end: the key moves from
        // m_entranceStart to m_entered, and the row is drawn directly from now on.
        if (entering != m_entranceStart.end() && at >= *entering + micros(motion::kStaggerDuration)) {
            m_entered.insert(key);
            m_entranceStart.erase(entering);
            entering = m_entranceStart.end();
        }
        const bool isDragged = dragged && item.kind == Kind::organization && item.organization.id == *dragged;
        if (entering != m_entranceStart.end()) {
            // Entering: the row's picture, fading in while it rises.
            const RowEntrance frame = entranceOf(row);
            if (frame.opacity <= 0)
                continue;
            // Drawn into a picture of its own first, so the opacity applies to the finished row.
            // Applied to each drawing step, it would let overlapping layers show through one
            // another.
            QPixmap picture(rect.size() * devicePixelRatioF());
            picture.setDevicePixelRatio(devicePixelRatioF());
            picture.fill(Qt::transparent);
            {
                QPainter into(&picture);
                paintRow(into, QRect(QPoint(0, 0), rect.size()), row, false);
            }
            painter.save();
            painter.setOpacity(frame.opacity);
            painter.drawPixmap(QPointF(rect.left(), rect.top() + frame.dy), picture);
            painter.restore();
            continue;
        }
        painter.save();
        if (isDragged)
            painter.setOpacity(kDraggedOpacity);
        paintRow(painter, rect, row, false);
        painter.restore();
    }
}

void PeopleListView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The kept pictures are tied to the width they were drawn for. After a resize most would never
    // match again and would only take up room.
    m_headerPictures.clear();
    m_contentPictures.clear();
    relayout();
}

void PeopleListView::scrollContentsBy(int, int)
{
    // The rows are painted from the scroll position, so the whole viewport is repainted instead of
    // moving its pixels.
    viewport()->update();
}

void PeopleListView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // Header pictures are keyed by light or dark alone, so a palette change within the same
        // brightness would leave them in the old colors if they were not dropped here.
        m_headerPictures.clear();
        m_contentPictures.clear();
        m_glyphs.clear();
    }
    QAbstractScrollArea::changeEvent(event);
}

// ---- pointer --------------------------------------------------------------------------------

bool PeopleListView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        setHovered(-1);
    return QAbstractScrollArea::viewportEvent(event);
}

void PeopleListView::mouseMoveEvent(QMouseEvent *event)
{
    // While something is dragged the rows show where it would land, not the pointer's hover.
    setHovered(draggedId() ? -1 : rowAt(event->position().toPoint()));
    QAbstractScrollArea::mouseMoveEvent(event);
}

void PeopleListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    m_pressed = rowAt(at);
    // The menu button takes a press only once it is more than half revealed. On a fresh hover that
    // is after 75 of the 150 ms; before that the press belongs to the row.
    m_pressedOnMore = m_pressed >= 0 && moreReveal(m_pressed) > 0.5 && moreButtonRect(m_pressed).contains(at);
    if (isFocusableRow(m_pressed))
        setCurrentRow(m_pressed);
    viewport()->update();
}

void PeopleListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    // Both are reset before anything is called, since a callback may replace the rows and the
    // index would then point at another one.
    const int pressed = std::exchange(m_pressed, -1);
    const bool onMore = std::exchange(m_pressedOnMore, false);
    viewport()->update();
    // A click needs press and release on the same row; dragging off the row and letting go does
    // nothing, and neither does a click on a header.
    if (pressed < 0 || rowAt(at) != pressed || !isFocusableRow(pressed))
        return;
    // The menu needs both ends of the click on the button. Pressed there but released elsewhere in
    // the row, it activates the row.
    if (onMore && moreButtonRect(pressed).contains(at))
        openMenuAtRow(pressed);
    else
        activate(pressed);
}

void PeopleListView::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Keyboard) {
        openMenuAtRow(m_current);
        return;
    }
    const int row = rowAt(viewport()->mapFromGlobal(event->globalPos()));
    if (!isFocusableRow(row) || !onMenu)
        return;
    setCurrentRow(row);
    // Called through a copy, so the function stays alive even if the handler assigns a new onMenu
    // while it runs. The anchor is a single pixel at the pointer, where openMenuAtRow() passes the
    // whole row and true as the last argument.
    auto menu = onMenu;
    menu(m_rows.at(row), QRectF(QPointF(event->globalPos()), QSizeF(1, 1)), false);
}

// ---- keys -----------------------------------------------------------------------------------

bool PeopleListView::isFocusableRow(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).kind != Kind::groupHeader;
}

// Steps over group headers. from may lie one place outside the list: -1 with step 1 finds the
// first focusable row, and the row count with step -1 finds the last. -1 means there is none in
// that direction.
int PeopleListView::nextFocusable(int from, int step) const
{
    for (int row = from + step; row >= 0 && row < m_rows.size(); row += step)
        if (isFocusableRow(row))
            return row;
    return -1;
}

// Sets index and key together, as setRows() finds the row again by the key. A header or an index
// out of range leaves the current row as it was.
void PeopleListView::setCurrentRow(int row)
{
    if (!isFocusableRow(row))
        return;
    m_current = row;
    m_currentKey = m_rows.at(row).key();
    // Kept in view.
    const QRect rect = rowRect(row);
    QScrollBar *bar = verticalScrollBar();
    // Scrolls by no more than is needed. In a viewport of 600 px, a row whose bottom is at 620
    // moves the bar by 21, which puts its last pixel at 599.
    if (rect.top() < 0)
        bar->setValue(bar->value() + rect.top());
    else if (rect.bottom() >= viewport()->height())
        bar->setValue(bar->value() + rect.bottom() - viewport()->height() + 1);
    viewport()->update();
    if (hasFocus()) {
        QAccessibleEvent focused(this, QAccessible::Focus);
        // The row index serves as the child index for assistive tools, so the two numberings have
        // to stay the same.
        focused.setChild(row);
        QAccessible::updateAccessibility(&focused);
    }
}

void PeopleListView::activate(int row)
{
    if (isFocusableRow(row) && onActivate) {
        auto open = onActivate;
        open(m_rows.at(row));
    }
}

void PeopleListView::openMenuAtRow(int row)
{
    if (!isFocusableRow(row) || !onMenu)
        return;
    const QRect rect = rowRect(row);
    auto menu = onMenu;
    menu(m_rows.at(row), QRectF(viewport()->mapToGlobal(rect.topLeft()), QSizeF(rect.size())), true);
}

void PeopleListView::keyPressEvent(QKeyEvent *event)
{
    // F10 has no case of its own in the switch: it leaves through default and is tested after it,
    // so a plain F10 goes on to the base class.
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        const int step = event->key() == Qt::Key_Down ? 1 : -1;
        // Without a current row, Down starts at the first focusable row and Up at the last.
        const int next = m_current < 0 ? nextFocusable(step > 0 ? -1 : int(m_rows.size()), step)
                                       : nextFocusable(m_current, step);
        // At either end the current row stays. The key is consumed all the same and does not reach
        // the base class.
        if (next >= 0)
            setCurrentRow(next);
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate(m_current);
        return;
    case Qt::Key_Delete:
        if (isFocusableRow(m_current) && onDelete) {
            // A copy, because the handler may set new rows while it still uses this one.
            const PeopleListRow row = m_rows.at(m_current);
            // The focus goes on to the next row, or the one before.
            const int next = nextFocusable(m_current, 1) >= 0 ? nextFocusable(m_current, 1) : nextFocusable(m_current, -1);
            // Only the key moves on. m_current keeps its index until setRows() looks the key up in
            // the new list, so the focus lands on the neighbor wherever it ends up. If the row was
            // the only focusable one, the key stays.
            if (next >= 0)
                m_currentKey = m_rows.at(next).key();
            auto remove = onDelete;
            remove(row);
        }
        return;
    case Qt::Key_Menu:
        openMenuAtRow(m_current);
        return;
    default:
        break;
    }
    if (shiftF10) {
        openMenuAtRow(m_current);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void PeopleListView::focusInEvent(QFocusEvent *event)
{
    // Coming in by keyboard needs a row to stand on, so the first focusable one is taken if none
    // is current. In a list without such rows m_current stays -1, and no outline is drawn.
    if (!isFocusableRow(m_current))
        m_current = nextFocusable(-1, 1);
    if (m_current >= 0)
        m_currentKey = m_rows.at(m_current).key();
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void PeopleListView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // The outline is drawn only while the view has the focus, so losing it needs a repaint.
    viewport()->update();
}

QString PeopleListView::accessibleNameOf(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const PeopleListRow &item = m_rows.at(row);
    switch (item.kind) {
    case Kind::organization:
        return QStringLiteral("Organization: ") + item.organization.name;
    case Kind::person:
        return personAccessibleName(item.person);
    case Kind::groupHeader:
        // Headers leave the switch and are named by their title, a comma and the count in words.
        break;
    }
    return item.title + QStringLiteral(", ") + peopleCountLine(item.count);
}

} // namespace people
