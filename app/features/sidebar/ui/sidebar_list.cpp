/*
 * Lays out, paints and drives the sidebar as one scroll area that draws row values onto its
 * viewport. setRows stores the rows and relayout derives m_slots from them, index for index;
 * geometry, painting and hit testing read both lists together. A press runs through rowAt and
 * partAt to pressPart, which calls the owner's hooks, and the keyboard joins at pressPart. Section
 * folds run as animations that lay the list out again on each tick. Drags are resolved by
 * resolveAt, marked by hoverChanged and delivered by dropped.
 */
#include "app/features/sidebar/ui/sidebar_list.h"

#include "app/components/dragdrop/ui/drag_handle.h"
#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/icons/state/selectable_icons.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/pickers/state/swatch_palette.h"
#include "app/components/theme/state/color_hex.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/title_bar/state/resize_edges.h"
#include "app/features/organize/organize_module.h"
#include "app/features/sidebar/state/sidebar_rules.h"
#include "app/features/sidebar/ui/sidebar_list_accessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>

namespace sidebar {

namespace {

// The fixed terracotta of a selected row's icon and bar.
const QColor kListSelectedAccent(0xE2, 0x72, 0x5B);

constexpr int kListRadius = 6;
constexpr int kListIcon = 18;
constexpr int kListTreeIcon = 16;
constexpr int kListFavoriteHeight = 34;
constexpr int kListDividerHeight = 13;
constexpr int kListLineHeight = 28;
constexpr int kListErrorHeight = 44;
// Three bars of 22 px, two gaps of 6 and 6 px above and below: 66 + 12 + 12 = 90. The areasLoading
// branch of paintEvent draws with the same numbers, so change them together.
constexpr int kListPlaceholderHeight = 3 * 22 + 2 * 6 + 12;
constexpr int kListRingSize = 12;
constexpr int kListTrailing = 44;

constexpr char32_t kListStarFilled = 0xE5F9;
constexpr char32_t kListMore = 0xE402;
constexpr char32_t kListAdd = 0xE047;
constexpr char32_t kListAddRow = 0xF537;
constexpr char32_t kListChevronDown = 0xE353;
constexpr char32_t kListChevronRight = 0xE355;
constexpr char32_t kListDragIndicator = dragdrop::DragHandle::kGlyph;
constexpr char32_t kListError = 0xE238;
constexpr char32_t kListRefresh = 0xE514;
constexpr char32_t kListAreaFallback = 0xF091;
constexpr char32_t kListManage = 0xF36E;
constexpr int kListTagDot = 8;

QFont fontOf(qreal size, int weight)
{
    return theme::TextStyle{size, weight, 0, 1.25}.font();
}

// These are the kinds that can carry a drag handle. addArea is not among them although it sits in
// the tree, so boxOf has to name it separately.
bool isTreeRow(RowKind kind)
{
    return kind == RowKind::area || kind == RowKind::project || kind == RowKind::subproject;
}

// Where a tree row's box begins: 12, 28 and 44 px from the list's left edge.
int indentOf(const SidebarRow &row)
{
    switch (row.kind) {
    case RowKind::area:
        return 12;
    case RowKind::project:
        return 28;
    case RowKind::subproject:
        // Depth 2 gives 16 * 2 + 12 = 44, and a further level moves the box another 16 px.
        return 16 * row.depth + 12;
    default:
        // addArea also ends up here through boxOf, so its left edge lines up with the rows outside
        // the tree.
        return SidebarList::kSide;
    }
}

// QToolTip guesses whether its text is rich text. Names typed by the user are part of the tips, so
// a name that looks like markup is escaped first and shows up letter for letter.
QString plainTip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

// The glyph is centred in the box and not scaled to it: size 18 in a box 22 px wide leaves 2 px on
// either side. The box may therefore be a whole touch target without changing how large the icon
// looks.
void drawGlyph(QPainter &p, char32_t glyph, const QRectF &box, int size, const QColor &color, qreal dpr,
               bool mirrored = false)
{
    QPixmap pixmap = icons::pixmap(glyph, size, color, dpr);
    if (mirrored)
        pixmap = pixmap.transformed(QTransform::fromScale(-1, 1));
    p.drawPixmap(QPointF(box.center().x() - size / 2.0, box.center().y() - size / 2.0), pixmap);
}

// Measures and draws with the font the painter holds at that moment, so the caller must set the
// font and pen first. A font set afterwards would leave the text cut for the wrong width.
void drawElided(QPainter &p, const QRect &box, const QString &text, int flags = Qt::AlignLeft | Qt::AlignVCenter)
{
    p.drawText(box, flags, p.fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
}

void drawRing(QPainter &p, const QRectF &box, double fraction, const QColor &color, const theme::AppColors &colors)
{
    // The pen runs centred on the path, so the path is pulled in by half the stroke. A 12 px box
    // gives a circle of 10 px whose outer edge touches the box without leaving it.
    const qreal stroke = 2;
    const QRectF ring = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colors.borderStrong, stroke));
    p.drawEllipse(ring);
    // With nothing done, the grey track alone remains.
    if (fraction <= 0)
        return;
    p.setPen(QPen(color, stroke, Qt::SolidLine, Qt::FlatCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. 90 *
    // 16 therefore starts at the top and the negative span runs clockwise: a fraction of 0.25
    // spans -1440, a quarter turn. From 1 upward the whole circle is drawn, so a larger fraction
    // cannot wrap round.
    if (fraction >= 1)
        p.drawEllipse(ring);
    else
        p.drawArc(ring, 90 * 16, -int(fraction * 360 * 16));
}

// Slow at both ends and symmetric, so half the progress still shows half the section.
QEasingCurve revealCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

// The drop receiver takes viewport(), which exists only once QAbstractScrollArea has been
// constructed, so that base has to come first.
SidebarList::SidebarList(toolkit::state::Container &container, QWidget *parent)
    : QAbstractScrollArea(parent), dragdrop::DropReceiver(viewport()), m_container(container)
{
    installSidebarListAccessibility();
    setObjectName(QStringLiteral("sidebarList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is down, and the hover state
    // would not follow the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(20);
}

SidebarList::~SidebarList()
{
    // The callbacks of these timers, the subscription and the animations reach into this object.
    // The animations are its children, which the QObject base deletes only after the members here
    // are gone, so they are stopped while the maps they write to still exist.
    m_hold.cancel();
    m_placeholder.cancel();
    m_dragEnd.cancel();
    for (QVariantAnimation *animation : std::as_const(m_reveals))
        animation->stop();
    for (QVariantAnimation *animation : std::as_const(m_tagFades))
        animation->stop();
}

// ---- rows and layout -----------------------------------------------------------------------

void SidebarList::setRows(QList<SidebarRow> rows)
{
    // Equal rows change nothing, so hover, current row and drop marks stay as they are.
    if (rows == m_rows)
        return;
    // Indices do not survive an insertion or removal, so the hovered and the current row are
    // remembered by key. If row 5 is hovered and a row is inserted above it, the key finds it
    // again at 6.
    const QString hoveredKey = m_hovered >= 0 && m_hovered < m_rows.size() ? m_rows.at(m_hovered).key : QString();
    const QString currentKey = m_current >= 0 && m_current < m_rows.size() ? m_rows.at(m_current).key : QString();
    // The shape is the sequence of keys and kinds. heightOf looks at nothing but the kind, so
    // equal shapes mean equal row heights and old indices that still name the same rows.
    const bool sameShape = rows.size() == m_rows.size() && [&] {
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows.at(i).key != m_rows.at(i).key || rows.at(i).kind != m_rows.at(i).kind)
                return false;
        return true;
    }();
    // Only the rows whose look changed repaint when nothing moved (a count, a selection).
    QList<int> changed;
    // This compares old with new and so has to run before the move below replaces m_rows. The
    // indices are valid for both lists because the shape is the same.
    if (sameShape)
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (!(rows.at(i) == m_rows.at(i)))
                changed.append(int(i));
    m_rows = std::move(rows);
    followConfiguredSections();
    if (sameShape) {
        for (int i : std::as_const(changed))
            repaintRow(i);
    } else {
        // A key that has gone gives -1, which means no row. The drop marks are cleared instead of
        // being looked up again, since the next hoverChanged sets them from a fresh hit.
        m_hovered = hoveredKey.isEmpty() ? -1 : indexOfKey(hoveredKey);
        m_current = currentKey.isEmpty() ? -1 : indexOfKey(currentKey);
        m_dropRow.reset();
        m_activeSlot.reset();
        relayout();
        viewport()->update();
    }
    schedulePlaceholder();
}

void SidebarList::updateCounts(const SidebarInputs &inputs)
{
    // patchCounts works on m_rows itself and returns the indices to repaint. A count has no
    // influence on a row's height, so the slots stay valid and no layout is needed.
    for (int i : patchCounts(m_rows, inputs))
        repaintRow(i);
}

int SidebarList::heightOf(const SidebarRow &row) const
{
    // The height must go on depending on the kind alone: setRows skips the layout when keys and
    // kinds are unchanged. The switch has no default, so a compiler that warns about unhandled
    // enumerators points here when a kind is added.
    switch (row.kind) {
    case RowKind::destination:
    case RowKind::tag:
    case RowKind::tagsAll:
        return kDestinationHeight;
    case RowKind::divider:
        return kListDividerHeight;
    case RowKind::sectionHeader:
        return kHeaderHeight;
    case RowKind::favorite:
    case RowKind::filter:
        return kListFavoriteHeight;
    case RowKind::filterEmpty:
    case RowKind::tagsEmpty:
    case RowKind::noAreaHeading:
        return kListLineHeight;
    case RowKind::areasLoading:
        return kListPlaceholderHeight;
    case RowKind::areasError:
        return kListErrorHeight;
    case RowKind::area:
    case RowKind::project:
    case RowKind::subproject:
    case RowKind::addArea:
        return kTreeHeight;
    case RowKind::slot:
        return kSlotHeight;
    }
    return kDestinationHeight;
}

void SidebarList::relayout()
{
    // Slots are in content coordinates, before scrolling, and m_slots[i] belongs to m_rows[i].
    // Each slot has the row's full extent and a clip range that says how much of it may show.
    m_slots.assign(std::size_t(m_rows.size()), Slot{});
    int y = 4;
    qsizetype i = 0;
    while (i < m_rows.size()) {
        const std::optional<SidebarSection> section = m_rows.at(i).section;
        // A row outside a section body cannot fold, so its clip range is its own extent.
        if (!section) {
            const int h = heightOf(m_rows.at(i));
            m_slots[std::size_t(i)] = Slot{y, h, y, y + h};
            y += h;
            ++i;
            continue;
        }
        // One section's body: laid out at full height, shown to the eased share of it.
        const int bodyTop = y;
        int full = 0;
        qsizetype j = i;
        // Takes the run of neighbouring rows that share this section. A section's rows must
        // therefore stand together: split in two, they would form two bodies that fold separately.
        for (; j < m_rows.size() && m_rows.at(j).section == section; ++j) {
            const int h = heightOf(m_rows.at(j));
            // The top comes from the unfolded height, so rows do not move during a fold. The clip
            // is filled in below, once the full height of the body is known.
            m_slots[std::size_t(j)] = Slot{bodyTop + full, h, 0, 0};
            full += h;
        }
        // With three rows of 28 px the full height is 84; at a reveal of 0.5, 42 px show. The
        // first row is whole, the second is cut in half, the third starts at 56 and is hidden, and
        // whatever follows the section begins 42 px below bodyTop.
        const int shown = int(std::lround(full * reveal(*section)));
        for (qsizetype k = i; k < j; ++k) {
            m_slots[std::size_t(k)].clipTop = bodyTop;
            m_slots[std::size_t(k)].clipBottom = bodyTop + shown;
        }
        y = bodyTop + shown;
        i = j;
    }
    // Leaves 8 px free under the last row, against 4 above the first.
    m_contentHeight = y + 8;
    updateScrollBar();
}

void SidebarList::updateScrollBar()
{
    // The range is the part that does not fit: 900 px of content in a 600 px viewport scrolls from
    // 0 to 300. Content that fits gives an empty range, on which the bar hides. Qt clamps the
    // current value to the range, so a fold near the end pulls the list down with it.
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
}

qreal SidebarList::reveal(SidebarSection section) const
{
    // m_reveal holds linear progress and the curve is applied only here, on reading. startReveal
    // can thus turn a fold round from the stored number without having to invert the curve. A
    // section without an entry rests at the end its open flag names.
    const qreal raw = m_reveal.value(int(section), isSectionOpen(section) ? 1.0 : 0.0);
    static const QEasingCurve curve = revealCurve();
    return curve.valueForProgress(raw);
}

bool SidebarList::isSectionOpen(SidebarSection section) const
{
    // A section that has not been seen yet counts as open.
    return m_open.value(int(section), true);
}

void SidebarList::followConfiguredSections()
{
    for (const SidebarRow &row : std::as_const(m_rows)) {
        if (row.kind != RowKind::sectionHeader)
            continue;
        const std::optional<SidebarSection> section = row.heads;
        if (!section)
            continue;
        const int key = int(*section);
        // After a tap, startReveal has already stored the new flag. When the configuration then
        // comes back with the same value, this test leaves the running fold alone instead of
        // snapping it to its end.
        if (m_open.contains(key) && m_open.value(key) == row.expanded)
            continue;
        // First seen, or the configuration brought another flag: at once, without motion.
        m_open.insert(key, row.expanded);
        // Stopped before the value is written, or the next tick would overwrite it with the old
        // fold's progress.
        if (QVariantAnimation *running = m_reveals.value(key))
            running->stop();
        m_reveal.insert(key, row.expanded ? 1.0 : 0.0);
    }
}

void SidebarList::startReveal(SidebarSection section, bool open)
{
    const int key = int(section);
    // The flag flips at once, ahead of the motion and of the rows that the hook may bring. The
    // header's chevron and followConfiguredSections both read it.
    m_open.insert(key, open);
    QVariantAnimation *animation = m_reveals.value(key);
    if (!animation) {
        animation = new QVariantAnimation(this);
        animation->setDuration(int(kRevealDuration.count()));
        // The animation is made once per section and reused, so the key is captured by value. Each
        // tick changes the body's height and with it the position of everything below, which is
        // why the whole list is laid out and repainted.
        connect(animation, &QVariantAnimation::valueChanged, this, [this, key](const QVariant &value) {
            m_reveal.insert(key, value.toDouble());
            relayout();
            viewport()->update();
        });
        m_reveals.insert(key, animation);
    }
    // A tap during a running fold turns it round from where it is.
    const qreal from = m_reveal.value(key, open ? 0.0 : 1.0);
    // With no stored progress the fold starts from the opposite end, 0 when opening and 1 when
    // closing.
    animation->stop();
    animation->setStartValue(from);
    animation->setEndValue(open ? 1.0 : 0.0);
    // The time shrinks with the distance left, which keeps the speed the same. A section tapped
    // shut at 0.25 needs a quarter of kRevealDuration to close.
    animation->setDuration(int(kRevealDuration.count() * std::abs((open ? 1.0 : 0.0) - from)));
    lifecycle::playOrSettle(*animation);
}

void SidebarList::startTagFade(int index, bool in)
{
    // setHovered passes the rows it leaves and enters without checking them, so -1 and rows that
    // are not tags must be accepted and ignored here.
    if (index < 0 || index >= m_rows.size() || m_rows.at(index).kind != RowKind::tag)
        return;
    const QString key = m_rows.at(index).key;
    QVariantAnimation *animation = m_tagFades.value(key);
    if (!animation) {
        animation = new QVariantAnimation(this);
        // The fade belongs to the tag's key, not to its index, because setRows may move the row
        // while the fade runs. The index is looked up on each tick, and a tag that has gone simply
        // gets no repaint.
        connect(animation, &QVariantAnimation::valueChanged, this, [this, key](const QVariant &value) {
            m_tagFade.insert(key, value.toDouble());
            const int at = indexOfKey(key);
            if (at >= 0)
                repaintRow(at);
        });
        m_tagFades.insert(key, animation);
    }
    const qreal from = m_tagFade.value(key, in ? 0.0 : 1.0);
    const qreal to = in ? 1.0 : 0.0;
    animation->stop();
    animation->setStartValue(from);
    animation->setEndValue(to);
    // As with the folds, a pointer that leaves halfway through gets half the time for the way
    // back.
    animation->setDuration(int(kTagFade.count() * std::abs(to - from)));
    lifecycle::playOrSettle(*animation);
}

void SidebarList::schedulePlaceholder()
{
    const bool loading = std::any_of(m_rows.begin(), m_rows.end(),
                                     [](const SidebarRow &r) { return r.kind == RowKind::areasLoading; });
    // Clearing the flag makes the next load wait out the delay again, and cancelling the timer
    // means a load that ends sooner shows no bars.
    if (!loading) {
        m_placeholder.cancel();
        m_placeholderShown = false;
        return;
    }
    // setRows comes here on each change, also in the middle of a load. Starting the timer again
    // each time could put the placeholder off for as long as rows keep changing.
    if (m_placeholderShown || m_placeholder.isActive())
        return;
    m_placeholder.start(kPlaceholderDelay, [this] {
        m_placeholderShown = true;
        // Looked up when the timer fires, because the row may have moved since it was started. The
        // loading row has to carry this key, or its bars would wait for some other repaint.
        const int index = indexOfKey(QStringLiteral("areas:state"));
        if (index >= 0)
            repaintRow(index);
    });
}

// ---- geometry ------------------------------------------------------------------------------

int SidebarList::indexOfKey(const QString &key) const
{
    // A linear search in which the first match wins. Keys need to be unique, since hover, drag and
    // tag fades identify their rows by them.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).key == key)
            return int(i);
    return -1;
}

bool SidebarList::isHiddenBody(int index) const
{
    // Hidden means that the fold has passed the row's top or that the body shows nothing. A row
    // with some of its height still showing counts as visible: in a body cut at 42 px, a row at 28
    // is visible and one at 56 is not.
    const Slot &slot = m_slots[std::size_t(index)];
    return slot.top >= slot.clipBottom || slot.clipBottom <= slot.clipTop;
}

QRect SidebarList::rowRect(int index) const
{
    if (index < 0 || index >= int(m_slots.size()))
        return {};
    // The rectangle is in viewport coordinates, so the same row gives another answer after a
    // scroll. It spans the full width and the full height, even when a fold hides part of the row.
    const Slot &slot = m_slots[std::size_t(index)];
    const int offset = verticalScrollBar()->value();
    return QRect(0, slot.top - offset, viewport()->width(), slot.height);
}

QRect SidebarList::boxOf(int index) const
{
    // The caller must pass a valid index, since m_rows.at does not accept another. The box loses 1
    // px at top and bottom, which leaves 2 px between the fills of two neighbouring rows.
    const QRect rect = rowRect(index);
    const SidebarRow &row = m_rows.at(index);
    if (isTreeRow(row.kind) || row.kind == RowKind::addArea)
        return QRect(rect.left() + indentOf(row), rect.top() + 1, rect.width() - indentOf(row) - kSide,
                     rect.height() - 2);
    return rect.adjusted(kSide, 1, -kSide, -1);
}

int SidebarList::firstVisible(int top) const
{
    const auto it = std::upper_bound(m_slots.begin(), m_slots.end(), top,
                                     [](int y, const Slot &slot) { return y < slot.top + slot.height; });
    return int(it - m_slots.begin());
}

int SidebarList::rowAt(QPoint viewportPos) const
{
    const int y = viewportPos.y() + verticalScrollBar()->value();
    const int index = firstVisible(y);
    if (index >= int(m_slots.size()))
        return -1;
    const Slot &slot = m_slots[std::size_t(index)];
    if (y < slot.top || y >= slot.top + slot.height || y < slot.clipTop || y >= slot.clipBottom)
        return -1;
    return index;
}

QRect SidebarList::partRect(int index, RowPart part) const
{
    if (index < 0 || index >= m_rows.size())
        return {};
    const SidebarRow &row = m_rows.at(index);
    const QRect box = boxOf(index);
    // Painting and hit testing both take their rectangles from here, so a button is drawn where it
    // can be pressed. An empty rectangle means that the row has no such part.
    const int target = interaction::touchTargetSize(this);
    const QRect square(0, 0, target, target);
    // Places a square so that its right side lies about fromRight inside the box. Buttons line up
    // by adding target: if it were 24, the chevron at 2 would cover 2 to 26 from the right edge,
    // and the next button at 2 + 24 would cover 26 to 50.
    const auto atRight = [&](int fromRight) {
        QRect r = square;
        r.moveCenter(QPoint(box.right() - fromRight - target / 2, box.center().y()));
        return r;
    };
    switch (part) {
    case RowPart::row:
        return box;
    case RowPart::handle: {
        if (!isTreeRow(row.kind) || !row.draggable)
            return {};
        // A press within the window's resize border resizes the window: the handle starts clear
        // of it where the list lies at the window's left side.
        const int right = box.left() - kHandleOut + kHandleWidth;
        // Only the left side gives way; the right side stays fixed, so the handle gets narrower
        // instead of sliding over the row's content. The further the list lies inside the window,
        // the smaller the second term becomes, until the handle has its full width.
        const int windowLeft = viewport()->mapTo(window(), QPoint()).x();
        const int left = std::max(box.left() - kHandleOut, title_bar::kResizeBorder - windowLeft);
        return QRect(left, box.top(), right - left, box.height());
    }
    case RowPart::chevron:
        // An area's chevron is at the right and a project's at the left, in the space the painter
        // keeps free before the name. Without children neither has one.
        if (row.kind == RowKind::area)
            return row.childCount > 0 ? atRight(2) : QRect();
        if (row.kind == RowKind::project && row.childCount > 0) {
            QRect r = square;
            r.moveCenter(QPoint(box.left() + target / 2, box.center().y()));
            return r;
        }
        if (row.kind == RowKind::sectionHeader)
            return atRight(2);
        return {};
    case RowPart::addButton:
        // The add button sits beside the chevron, or takes its place when the area has no
        // children.
        if (row.kind == RowKind::area)
            return atRight(2 + (row.childCount > 0 ? target : 0));
        if (row.kind == RowKind::project)
            return atRight(2);
        return {};
    case RowPart::removeFavorite:
        return row.kind == RowKind::favorite ? atRight(2) : QRect();
    case RowPart::filterMore:
        return row.kind == RowKind::filter ? atRight(2) : QRect();
    case RowPart::tagMore:
        return row.kind == RowKind::tag ? atRight(2) : QRect();
    case RowPart::createFilter:
        // createFilter and manageTags use the same spot left of the chevron, and the painter
        // reserves room for one button, so a header should carry just one of the two flags.
        return row.kind == RowKind::sectionHeader && row.hasCreateAction ? atRight(2 + target) : QRect();
    case RowPart::manageTags:
        return row.kind == RowKind::sectionHeader && row.hasManageAction ? atRight(2 + target) : QRect();
    case RowPart::retry:
        if (row.kind != RowKind::areasError)
            return {};
        return QRect(box.right() - 96, box.top() + 8, 92, box.height() - 16);
    case RowPart::none:
        return {};
    }
    return {};
}

RowPart SidebarList::partAt(int index, QPoint viewportPos) const
{
    if (index < 0 || index >= m_rows.size())
        return RowPart::none;
    const SidebarRow &row = m_rows.at(index);
    const bool hovered = index == m_hovered;
    // Smaller parts are tried before the row itself and the first hit wins; otherwise a press on a
    // button would open the row underneath.
    for (RowPart part : {RowPart::handle, RowPart::createFilter, RowPart::manageTags, RowPart::chevron,
                         RowPart::addButton, RowPart::removeFavorite, RowPart::filterMore, RowPart::tagMore,
                         RowPart::retry}) {
        const QRect r = partRect(index, part);
        if (r.isNull() || !r.contains(viewportPos))
            continue;
        // The hover buttons exist only while the pointer is over their row.
        const bool hoverOnly = part == RowPart::handle || part == RowPart::addButton
                               || part == RowPart::removeFavorite || part == RowPart::filterMore
                               || part == RowPart::tagMore;
        if (hoverOnly && !hovered)
            continue;
        // While its row is being dragged the handle is not painted, and it does not react either.
        if (part == RowPart::handle && m_draggingKey == row.key)
            continue;
        return part;
    }
    // No button was hit. These kinds have no action of their own; areasError is among them because
    // its retry button, tested above, is the one thing on it that reacts to the pointer.
    switch (row.kind) {
    case RowKind::divider:
    case RowKind::slot:
    case RowKind::filterEmpty:
    case RowKind::tagsEmpty:
    case RowKind::noAreaHeading:
    case RowKind::areasLoading:
    case RowKind::areasError:
        return RowPart::none;
    default:
        // A header reacts across the full width, margins included, while the other rows react only
        // inside their box.
        return boxOf(index).contains(viewportPos) || row.kind == RowKind::sectionHeader ? RowPart::row
                                                                                         : RowPart::none;
    }
}

// ---- painting ------------------------------------------------------------------------------

void SidebarList::repaintRow(int index)
{
    // Callers hand over -1 for no row, so an index out of range is ignored.
    if (index < 0 || index >= int(m_slots.size()))
        return;
    QRect rect = rowRect(index);
    // The handle hangs out of the row's box; the row's rect spans the whole width anyway.
    viewport()->update(rect.adjusted(0, -1, 0, 1));
}

void SidebarList::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const qreal dpr = devicePixelRatioF();
    const int offset = verticalScrollBar()->value();
    const QRect dirty = event->rect();
    const int target = interaction::touchTargetSize(this);
    const QColor hoverFill = interaction::hoverFillColor(this);
    m_paintedRows = 0;
    for (int i = firstVisible(dirty.top() + offset); i < int(m_slots.size()); ++i) {
        const Slot &slot = m_slots[std::size_t(i)];
        if (slot.top - offset > dirty.bottom())
            break;
        if (isHiddenBody(i))
            continue;
        const SidebarRow &row = m_rows.at(i);
        const QRect rect = rowRect(i);
        const QRect box = boxOf(i);
        const bool hovered = i == m_hovered;
        // An empty optional is unequal to every int, so without a hit no row is lit.
        const bool dropping = m_dropRow == i;
        const bool dragging = !m_draggingKey.isEmpty() && m_draggingKey == row.key;
        p.save();
        // During a fold the clip cuts the row off where its section currently ends, so it cannot
        // be drawn over the rows that follow. The save above and the restore at the end of the
        // loop keep this clip and the opacity from reaching the next row.
        p.setClipRect(QRect(0, slot.clipTop - offset, rect.width(), slot.clipBottom - slot.clipTop));
        ++m_paintedRows;
        if (dragging)
            p.setOpacity(0.5);

        // A drop target outranks selection, and selection outranks hover. The drop target differs
        // from a selected row by its accent outline. If none applies the colour stays invalid and
        // nothing is drawn.
        const auto fillBox = [&](bool selected) {
            QColor fill;
            if (dropping)
                fill = colors.accentTint;
            else if (selected)
                fill = colors.accentTint;
            else if (hovered && row.kind != RowKind::filterEmpty)
                fill = hoverFill;
            if (fill.isValid()) {
                p.setPen(dropping ? QPen(colors.accent, 1) : Qt::NoPen);
                p.setBrush(fill);
                // The half pixel puts the 1 px outline on pixel centres, where antialiasing leaves
                // it sharp.
                p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), kListRadius, kListRadius);
            }
        };
        // Takes its place from partRect and draws nothing if the row lacks the part. It can leave
        // the painter with another pen and brush, so set those again before drawing on.
        const auto iconButton = [&](RowPart part, char32_t glyph, const QColor &normal, const QColor &hover,
                                    int size = 16) {
            const QRect r = partRect(i, part);
            if (r.isNull())
                return;
            const bool over = hovered && m_hoveredPart == part;
            if (over) {
                p.setPen(Qt::NoPen);
                p.setBrush(hoverFill);
                p.drawRoundedRect(QRectF(r).adjusted(2, 2, -2, -2), kListRadius, kListRadius);
            }
            drawGlyph(p, glyph, r, size, over ? hover : normal, dpr);
        };

        switch (row.kind) {
        case RowKind::divider: {
            p.setPen(QPen(colors.border, 1));
            const int y = rect.center().y();
            p.drawLine(rect.left() + kSide + 4, y, rect.right() - kSide - 4, y);
            break;
        }
        case RowKind::sectionHeader: {
            if (hovered) {
                p.setPen(Qt::NoPen);
                p.setBrush(hoverFill);
                p.drawRoundedRect(QRectF(box), kListRadius, kListRadius);
            }
            p.setFont(theme::TextStyle{11, 700, 0.8, 1.2}.font());
            p.setPen(colors.textSubtle);
            // Room is kept for the chevron and, if there is one, for the action button, so a long
            // label is cut before it runs under them.
            int right = box.right() - 2 - target;
            if (row.hasCreateAction || row.hasManageAction)
                right -= target;
            drawElided(p, QRect(box.left() + 10, box.top(), right - box.left() - 10, box.height()), row.label.toUpper());
            if (row.hasCreateAction)
                iconButton(RowPart::createFilter, kListAdd, colors.textSecondary, colors.text);
            if (row.hasManageAction)
                iconButton(RowPart::manageTags, kListManage, colors.textSecondary, colors.text);
            // The list's own flag goes first, so the chevron turns with the tap and does not wait
            // for new rows. row.expanded counts only for a header that names no section.
            const bool open = row.heads ? isSectionOpen(*row.heads) : row.expanded;
            drawGlyph(p, open ? kListChevronDown : kListChevronRight, partRect(i, RowPart::chevron), 16, colors.textSubtle, dpr);
            break;
        }
        case RowKind::destination: {
            fillBox(row.selected);
            if (row.selected) {
                p.setPen(Qt::NoPen);
                p.setBrush(kListSelectedAccent);
                // The bar is placed from the row's edge and not from its box, so a change of the
                // box's inset does not move it.
                p.drawRoundedRect(QRectF(rect.left() + 2, box.top() + 7, 3, box.height() - 14), 1.5, 1.5);
            }
            const QRect iconBox(box.left() + 8, box.top(), kListIcon + 4, box.height());
            drawGlyph(p, row.selected ? row.selectedIcon : row.icon, iconBox, kListIcon,
                      row.selected ? kListSelectedAccent : colors.textSecondary, dpr,
                      row.mirrored && layoutDirection() == Qt::RightToLeft);
            // right is the limit for the label and moves left as things are placed at the end of
            // the row. A badge 15 px wide takes 15 + 8 = 23 px from it.
            int right = box.right() - 10;
            if (row.badge) {
                p.setFont(fontOf(12.5, 600));
                // The width is measured with the font set just above, so these two steps must stay
                // in this order.
                const QString text = QString::number(row.badge->count);
                const int width = p.fontMetrics().horizontalAdvance(text);
                p.setPen(row.selected || row.badge->overdueCount > 0 ? colors.accent : colors.textMuted);
                p.drawText(QRect(right - width, box.top(), width, box.height()), Qt::AlignRight | Qt::AlignVCenter, text);
                right -= width + 8;
            }
            p.setFont(fontOf(13.5, row.selected ? 700 : 500));
            p.setPen(colors.text);
            drawElided(p, QRect(iconBox.right() + 8, box.top(), right - iconBox.right() - 8, box.height()), row.label);
            break;
        }
        case RowKind::favorite: {
            fillBox(row.selected);
            const QRect slotBox(box.left() + 8, box.top(), kListIcon + 4, box.height());
            const bool done = row.done;
            // Selection wins over done, and done over the item's own colour; a colour that is
            // missing or cannot be parsed becomes the secondary text colour. The tint is for the
            // icon: an emoji, where there is one, takes the icon's place and is drawn without it.
            QColor tint = row.selected ? kListSelectedAccent
                          : done       ? colors.textFaint
                                       : theme::parseHexColorLoose(row.color).value_or(colors.textSecondary);
            if (!row.emoji.isEmpty()) {
                p.setFont(fontOf(14, 400));
                p.setPen(colors.text);
                p.drawText(slotBox, Qt::AlignCenter, row.emoji);
            } else {
                drawGlyph(p, row.icon, slotBox, kListIcon, tint, dpr, row.mirrored && layoutDirection() == Qt::RightToLeft);
            }
            // The star button takes room only while the row is hovered, so a long name may be cut
            // shorter as the pointer arrives.
            const int right = hovered ? partRect(i, RowPart::removeFavorite).left() - 2 : box.right() - 10;
            QFont font = fontOf(13.5, row.selected ? 700 : 500);
            font.setStrikeOut(done);
            p.setFont(font);
            p.setPen(done ? colors.textFaint : colors.text);
            drawElided(p, QRect(slotBox.right() + 8, box.top(), right - slotBox.right() - 8, box.height()), row.label);
            if (hovered)
                iconButton(RowPart::removeFavorite, kListStarFilled, colors.amber, colors.amber);
            break;
        }
        case RowKind::filter: {
            fillBox(row.selected);
            const QColor dot = row.selected ? kListSelectedAccent
                                            : theme::parseHexColorLoose(row.color).value_or(colors.textSecondary);
            p.setPen(Qt::NoPen);
            p.setBrush(dot);
            // The dot is centred in the column that other rows use for their icon: 8 + 22 / 2 = 19
            // px from the box's left edge.
            p.drawEllipse(QPointF(box.left() + 8 + (kListIcon + 4) / 2.0, box.center().y()), 4, 4);
            const int right = hovered ? partRect(i, RowPart::filterMore).left() - 2 : box.right() - 10;
            p.setFont(fontOf(13.5, row.selected ? 700 : 500));
            p.setPen(colors.text);
            const int left = box.left() + 8 + kListIcon + 4 + 8;
            drawElided(p, QRect(left, box.top(), right - left, box.height()), row.label);
            if (hovered)
                iconButton(RowPart::filterMore, kListMore, colors.textSecondary, colors.text);
            break;
        }
        case RowKind::tag: {
            fillBox(row.selected);
            const QColor dot = pickers::itemColorOrDefault(row.color.value_or(QString()));
            p.setPen(Qt::NoPen);
            p.setBrush(dot);
            // 8 + (22 - 8) / 2 = 15 is the dot's left side, so its centre falls at 19 px, in line
            // with the dots of the filters.
            const int left = box.left() + 8 + (kListIcon + 4 - kListTagDot) / 2;
            p.drawEllipse(QRectF(left, box.center().y() - kListTagDot / 2.0, kListTagDot, kListTagDot));
            // The count gives way to the actions button as the pointer comes, and back as it goes.
            const qreal shown = m_tagFade.value(row.key, 0.0);
            const QRect more = partRect(i, RowPart::tagMore);
            int right = box.right() - 10;
            p.setFont(fontOf(12, 500));
            const QString count = QString::number(row.count);
            const int countWidth = p.fontMetrics().horizontalAdvance(count);
            // The two opacities add up to 1: at 0.25 the count is drawn at 0.75 and the button at
            // 0.25. Both blocks put the opacity back to 1, because the name is drawn after them
            // and must not fade.
            if (shown < 1) {
                p.setOpacity(1 - shown);
                p.setPen(colors.textMuted);
                p.drawText(QRect(right - countWidth, box.top(), countWidth, box.height()), Qt::AlignRight | Qt::AlignVCenter,
                           count);
                p.setOpacity(1);
            }
            if (shown > 0) {
                p.setOpacity(shown);
                iconButton(RowPart::tagMore, kListMore, colors.textSecondary, colors.text);
                p.setOpacity(1);
            }
            // The name stops before the wider of count and button, whichever of them is showing.
            // Its length therefore stays the same throughout the fade and the text does not jump.
            right = std::min(right - countWidth, more.left()) - 4;
            p.setFont(fontOf(13.5, row.selected ? 700 : 500));
            p.setPen(colors.text);
            const int textLeft = left + kListTagDot + 10;
            drawElided(p, QRect(textLeft, box.top(), right - textLeft, box.height()), row.label);
            break;
        }
        case RowKind::tagsAll:
            fillBox(false);
            p.setFont(fontOf(13, 500));
            p.setPen(hovered ? colors.text : colors.textSecondary);
            drawElided(p, QRect(box.left() + 8 + kListIcon + 4 + 8, box.top(), box.width() - kListIcon - 30, box.height()),
                       row.label);
            break;
        case RowKind::tagsEmpty:
        case RowKind::filterEmpty:
            p.setFont(fontOf(12, 400));
            p.setPen(colors.textFaint);
            drawElided(p, QRect(box.left() + 10, box.top(), box.width() - 20, box.height()), row.label);
            break;
        case RowKind::noAreaHeading:
            // The heading does not react to hover; its box is filled only while a project is held
            // over it.
            if (dropping)
                fillBox(false);
            p.setFont(theme::TextStyle{11, 600, 0.4, 1.2}.font());
            p.setPen(colors.textSubtle);
            drawElided(p, QRect(rect.left() + 22, rect.top() + 6, rect.width() - 30, rect.height() - 6), row.label);
            break;
        case RowKind::areasLoading:
            // The row has its full height from the start and only the bars wait for the timer, so
            // their appearance does not shift the rows below.
            if (m_placeholderShown) {
                p.setPen(Qt::NoPen);
                p.setBrush(colors.hoverOverlay);
                int y = rect.top() + 6;
                for (const int width : {120, 96, 140}) {
                    p.drawRoundedRect(QRectF(rect.left() + 20, y, width, 22), kListRadius, kListRadius);
                    y += 22 + 6;
                }
            }
            break;
        case RowKind::areasError: {
            const QRect inner = box.adjusted(4, 4, -4, -4);
            p.setPen(QPen(colors.border, 1));
            p.setBrush(colors.surface);
            p.drawRoundedRect(QRectF(inner), kListRadius, kListRadius);
            drawGlyph(p, kListError, QRect(inner.left() + 6, inner.top(), 18, inner.height()), 16, colors.accent, dpr);
            const QRect retry = partRect(i, RowPart::retry);
            p.setFont(fontOf(12, 500));
            p.setPen(colors.textSecondary);
            // The text starts 30 px in, past the icon, and the 34 in the width makes it end 4 px
            // before the retry button.
            drawElided(p, QRect(inner.left() + 30, inner.top(), retry.left() - inner.left() - 34, inner.height()),
                       row.label);
            const bool over = hovered && m_hoveredPart == RowPart::retry;
            if (over) {
                p.setPen(Qt::NoPen);
                p.setBrush(hoverFill);
                p.drawRoundedRect(QRectF(retry), kListRadius, kListRadius);
            }
            drawGlyph(p, kListRefresh, QRect(retry.left() + 2, retry.top(), 16, retry.height()), 14, colors.accent, dpr);
            p.setFont(fontOf(12, 600));
            p.setPen(colors.accent);
            p.drawText(retry.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Try again"));
            break;
        }
        case RowKind::area:
        case RowKind::project:
        case RowKind::subproject: {
            fillBox(row.selected);
            const QColor own = theme::parseHexColorLoose(row.color).value_or(colors.textSecondary);
            // left and right close in on the name as the parts around it are placed, and the
            // shared code after both branches draws the name into what remains.
            int left = box.left() + 6;
            int right = box.right() - 2;
            if (row.kind == RowKind::area) {
                const char32_t glyph = icons::iconForCodePoint(row.storedIcon, kListAreaFallback);
                drawGlyph(p, glyph, QRect(left, box.top(), kListTreeIcon + 4, box.height()), kListTreeIcon,
                          row.selected ? kListSelectedAccent : own, dpr);
                left += kListTreeIcon + 4 + 6;
                if (row.childCount > 0) {
                    const bool open = row.expanded;
                    iconButton(RowPart::chevron, open ? kListChevronDown : kListChevronRight, colors.textSubtle, colors.text);
                    right = partRect(i, RowPart::chevron).left();
                }
                // While hovered, an area swaps its count for the add button. Both are placed from
                // right, which already lies left of the chevron if there is one.
                if (hovered) {
                    iconButton(RowPart::addButton, kListAdd, colors.textSecondary, colors.text);
                    right = partRect(i, RowPart::addButton).left();
                } else if (row.count >= 1) {
                    p.setFont(fontOf(12, 600));
                    p.setPen(colors.textMuted);
                    const QString text = QString::number(row.count);
                    const int width = p.fontMetrics().horizontalAdvance(text);
                    p.drawText(QRect(right - width - 6, box.top(), width, box.height()),
                               Qt::AlignRight | Qt::AlignVCenter, text);
                    right -= width + 10;
                }
            } else {
                if (row.kind == RowKind::project && row.childCount > 0)
                    iconButton(RowPart::chevron, row.expanded ? kListChevronDown : kListChevronRight, colors.textSubtle,
                               colors.text);
                // The width of a chevron is kept free even when the row has no children, so the
                // names of projects with and without them line up.
                left = box.left() + target + 4;
                // The trailing block: the ring, then the add button (while hovered) or the count.
                const QRect trailing(box.right() - kListTrailing - 2, box.top(), kListTrailing, box.height());
                right = trailing.left() - 4;
                // Only a project has an add button here. A sub-project keeps its ring and count
                // under the pointer, since partRect gives it no such button.
                const bool showAdd = hovered && row.kind == RowKind::project;
                if (!showAdd) {
                    const QRectF ring(trailing.left() + 2, box.center().y() - kListRingSize / 2.0, kListRingSize, kListRingSize);
                    drawRing(p, ring, ringFraction(row.progress.done, row.progress.total),
                             row.selected ? kListSelectedAccent : own, colors);
                    if (row.count >= 1) {
                        p.setFont(fontOf(12, 600));
                        p.setPen(colors.textSecondary);
                        // The count gets 44 - 12 - 8 = 24 px, starting 4 px after the ring, and is
                        // aligned to the right so that numbers end in one column.
                        p.drawText(QRect(trailing.left() + kListRingSize + 4, box.top(), kListTrailing - kListRingSize - 8,
                                         box.height()),
                                   Qt::AlignRight | Qt::AlignVCenter, QString::number(row.count));
                    }
                } else {
                    iconButton(RowPart::addButton, kListAdd, colors.textSecondary, colors.text);
                }
            }
            p.setFont(fontOf(13, row.selected ? 700 : 500));
            p.setPen(colors.text);
            drawElided(p, QRect(left, box.top(), right - left - 4, box.height()), row.label);
            if (hovered && row.draggable && !dragging) {
                const QRect handle = partRect(i, RowPart::handle);
                drawGlyph(p, kListDragIndicator, handle, 14,
                          m_hoveredPart == RowPart::handle ? colors.textSecondary : colors.textFaint, dpr);
            }
            break;
        }
        case RowKind::addArea: {
            if (hovered) {
                p.setPen(Qt::NoPen);
                p.setBrush(hoverFill);
                p.drawRoundedRect(QRectF(box), kListRadius, kListRadius);
            }
            const QColor ink = hovered ? colors.text : colors.textSecondary;
            drawGlyph(p, kListAddRow, QRect(box.left() + 6, box.top(), kListTreeIcon + 4, box.height()), kListTreeIcon, ink, dpr);
            p.setFont(fontOf(13, 500));
            p.setPen(ink);
            drawElided(p, QRect(box.left() + kListTreeIcon + 16, box.top(), box.width() - kListTreeIcon - 20, box.height()),
                       row.label);
            break;
        }
        case RowKind::slot:
            // A slot keeps its height whether or not it is active, so lighting the line during a
            // drag does not move the rows under the pointer.
            if (m_activeSlot == i) {
                const int y = rect.center().y();
                const int left = rect.left() + row.indent + 16;
                p.setPen(Qt::NoPen);
                p.setBrush(colors.accent);
                p.drawEllipse(QPointF(left + 3, y + 0.5), 3, 3);
                p.drawRoundedRect(QRectF(left + 6, y - 0.5, rect.right() - 16 - left - 6, 2), 1, 1);
            }
            break;
        }
        p.restore();
    }
}

// ---- pointer -------------------------------------------------------------------------------

void SidebarList::setHovered(int index, RowPart part)
{
    if (index == m_hovered && part == m_hoveredPart)
        return;
    const int before = m_hovered;
    m_hovered = index;
    m_hoveredPart = part;
    // Fades follow the row and not the part: moving from a tag's name to its button must not start
    // them again.
    if (index != before) {
        startTagFade(before, false);
        startTagFade(index, true);
    }
    // The earlier row is repainted even if only the part changed, because the highlight of its
    // buttons depends on the part.
    repaintRow(before);
    if (index != before)
        repaintRow(index);
    viewport()->setCursor(part == RowPart::handle ? Qt::OpenHandCursor
                          : part != RowPart::none ? Qt::PointingHandCursor
                                                  : Qt::ArrowCursor);
}

bool SidebarList::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt reports the second of two quick clicks as a double click instead of a press. Handled as a
    // press, it still counts as a tap of its own, for instance when a section is folded and
    // unfolded quickly.
    case QEvent::MouseButtonDblClick:
        mousePress(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseMove:
        mouseMove(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseButtonRelease:
        mouseRelease(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::Leave:
        // Clears the hover and so fades a tag's button out. The event then goes on to the base
        // class, unlike the mouse events, which end here.
        setHovered(-1, RowPart::none);
        break;
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        showToolTipAt(help->pos(), help->globalPos());
        return true;
    }
    case QEvent::Resize:
        updateScrollBar();
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void SidebarList::showToolTipAt(QPoint viewportPos, QPoint globalPos)
{
    const int index = rowAt(viewportPos);
    const RowPart part = partAt(index, viewportPos);
    QString tip;
    if (index >= 0) {
        const SidebarRow &row = m_rows.at(index);
        switch (part) {
        case RowPart::chevron:
            // A section header's chevron gets no tip, as the whole header does the same thing.
            if (row.kind != RowKind::sectionHeader)
                tip = (row.expanded ? QStringLiteral("Collapse ") : QStringLiteral("Expand ")) + row.label;
            break;
        case RowPart::addButton:
            tip = row.kind == RowKind::area ? QStringLiteral("Add project") : QStringLiteral("Add sub-project");
            break;
        case RowPart::removeFavorite:
            tip = QStringLiteral("Remove ") + row.label + QStringLiteral(" from favorites");
            break;
        case RowPart::filterMore:
        case RowPart::tagMore:
            tip = row.label + QStringLiteral(" actions");
            break;
        case RowPart::manageTags:
            tip = QStringLiteral("Manage tags");
            break;
        case RowPart::createFilter:
            tip = QStringLiteral("Create filter");
            break;
        default:
            break;
        }
    }
    // An empty tip also takes down the one still showing from the part the pointer came from.
    // Passing the part's rectangle makes Qt hide the tip once the pointer leaves it.
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, plainTip(tip), viewport(), partRect(index, part));
}

void SidebarList::mousePress(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int index = rowAt(pos);
    const RowPart part = partAt(index, pos);
    setFocus(Qt::MouseFocusReason);
    // With m_pressed at -1, neither the following moves nor the release will act on a row.
    if (index < 0 || part == RowPart::none) {
        m_pressed = -1;
        return;
    }
    if (event->button() == Qt::RightButton) {
        if (m_hooks.menu && part == RowPart::row)
            m_hooks.menu(m_rows.at(index), event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Nothing runs on the press itself. Row, part and position are kept so that a move can tell a
    // drag from a tap and the release can check that it ends where it began. The current row
    // follows too, so the arrow keys go on from the clicked row.
    m_pressed = index;
    m_pressedPart = part;
    m_pressPos = pos;
    m_longPressed = false;
    m_current = index;
    if (part == RowPart::row) {
        const QString key = m_rows.at(index).key;
        // Only the body of a row can be held for its menu. The key is captured as well, because
        // setRows may put another row at this index before the timer fires; then no menu opens.
        m_hold.start(kLongPress, [this, key, global = event->globalPosition().toPoint()] {
            if (m_pressed < 0 || m_pressed >= m_rows.size() || m_rows.at(m_pressed).key != key)
                return;
            // Set before the hook is called, so that the release that follows is not taken for a
            // tap as well.
            m_longPressed = true;
            if (m_hooks.menu)
                m_hooks.menu(m_rows.at(m_pressed), global);
        });
    }
}

void SidebarList::mouseMove(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The distance is the sum of both axes: a shift by 2 and 2 is still a tap, one by 3 and 2 is
    // not.
    if (m_pressed >= 0 && (pos - m_pressPos).manhattanLength() > 4) {
        // Moved: no long press, no tap; the handle starts a drag.
        m_hold.cancel();
        if (m_pressedPart == RowPart::handle) {
            // m_pressed is cleared before the drag begins, so the later release cannot count as a
            // tap. The drag starts from the pressed point and not from the present one, which
            // keeps the card where it was gripped.
            const int index = std::exchange(m_pressed, -1);
            beginTreeDrag(index, m_pressPos);
            return;
        }
        m_pressed = -1;
    }
    const int index = rowAt(pos);
    setHovered(index, partAt(index, pos));
}

void SidebarList::mouseRelease(QMouseEvent *event)
{
    m_hold.cancel();
    // The press ends here in every case, whichever test below rejects the tap.
    const int pressed = std::exchange(m_pressed, -1);
    if (event->button() != Qt::LeftButton || pressed < 0 || m_longPressed)
        return;
    const QPoint pos = event->position().toPoint();
    // Moving off the row or onto another of its parts before letting go cancels the tap.
    if (rowAt(pos) != pressed || partAt(pressed, pos) != m_pressedPart)
        return;
    pressPart(pressed, m_pressedPart);
}

void SidebarList::pressPart(int index, RowPart part)
{
    if (index < 0 || index >= m_rows.size())
        return;
    // A copy, because a hook may lead to setRows, which replaces m_rows and would leave a
    // reference dangling.
    const SidebarRow row = m_rows.at(index);
    switch (part) {
    case RowPart::row:
        if (row.kind == RowKind::sectionHeader) {
            const std::optional<SidebarSection> section = row.heads;
            if (!section)
                return;
            // The list folds by itself first and reports afterwards. The hook receives the state
            // before the tap: tapping an open section passes true.
            const bool open = !isSectionOpen(*section);
            startReveal(*section, open);
            repaintRow(index);
            if (m_hooks.toggleSection)
                m_hooks.toggleSection(*section, !open);
            return;
        }
        if (row.kind == RowKind::addArea) {
            if (m_hooks.addArea)
                m_hooks.addArea();
            return;
        }
        if (m_hooks.open)
            m_hooks.open(row);
        return;
    case RowPart::chevron:
        if (row.kind == RowKind::sectionHeader) {
            pressPart(index, RowPart::row);
            return;
        }
        // Unlike a section, a node does not fold here; its row changes when new rows arrive
        // through setRows.
        if (m_hooks.toggleNode)
            m_hooks.toggleNode(row);
        return;
    case RowPart::addButton:
        if (m_hooks.add)
            m_hooks.add(row);
        return;
    case RowPart::removeFavorite:
        if (m_hooks.removeFavorite)
            m_hooks.removeFavorite(row);
        return;
    case RowPart::filterMore:
        if (m_hooks.filterMenu)
            m_hooks.filterMenu(row, viewport()->mapToGlobal(boxOf(index).bottomLeft()));
        return;
    case RowPart::createFilter:
        if (m_hooks.createFilter)
            m_hooks.createFilter();
        return;
    case RowPart::tagMore: {
        const QRect box = boxOf(index);
        if (m_hooks.tagMenu)
            m_hooks.tagMenu(row, box.isEmpty() ? QPoint() : viewport()->mapToGlobal(box.bottomLeft()));
        return;
    }
    case RowPart::manageTags:
        if (m_hooks.manageTags)
            m_hooks.manageTags();
        return;
    case RowPart::retry:
        if (m_hooks.retryAreas)
            m_hooks.retryAreas();
        return;
    // The handle acts through mouseMove, which starts the drag, so a plain tap on it does nothing.
    case RowPart::handle:
    case RowPart::none:
        return;
    }
}

void SidebarList::beginTreeDrag(int index, QPoint viewportPos)
{
    if (index < 0 || index >= m_rows.size())
        return;
    const SidebarRow &row = m_rows.at(index);
    if (!isTreeRow(row.kind) || !row.draggable)
        return;
    dragdrop::DragLayer *layer = dragdrop::DragLayer::of(this);
    if (!layer)
        return;
    TreeDragPayload payload;
    payload.level = row.kind == RowKind::area ? TreeLevel::area
                    : row.kind == RowKind::project ? TreeLevel::project
                                                   : TreeLevel::subproject;
    payload.id = row.id;
    payload.name = row.label;
    payload.color = row.color;
    payload.areaId = row.areaId;

    // The card under the pointer: the grip, the area's icon, the name.
    const theme::AppColors colors = theme::appColorsOf(this);
    const qreal dpr = devicePixelRatioF();
    QFont font = fontOf(13, 600);
    // Names wider than 180 px are elided on the card, so a long one cannot make it grow without
    // limit.
    const int textWidth = std::min(180, QFontMetrics(font).horizontalAdvance(row.label));
    // For an area whose name is 100 px wide: 10 + 16 + 22 + 100 + 14 = 162 px. The 22 is the step
    // that the area's icon takes below.
    const QSize size(10 + 16 + (row.kind == RowKind::area ? 22 : 4) + textWidth + 14, kTreeHeight);
    // The pixmap is allocated in device pixels and then told its ratio, so the drawing below works
    // in logical pixels and stays sharp on a scaled screen.
    QPixmap picture(size * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    {
        // The painter lives in a block of its own so that it has finished with the pixmap before
        // the picture is handed to the drag layer.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colors.surface);
        p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 8, 8);
        int x = 8;
        drawGlyph(p, kListDragIndicator, QRect(x, 0, 16, size.height()), 14, colors.textFaint, dpr);
        x += 18;
        if (row.kind == RowKind::area) {
            drawGlyph(p, icons::iconForCodePoint(row.storedIcon, kListAreaFallback), QRect(x, 0, 18, size.height()), 16,
                      theme::parseHexColorLoose(row.color).value_or(colors.textSecondary), dpr);
            x += 22;
        }
        p.setFont(font);
        p.setPen(colors.text);
        drawElided(p, QRect(x, 0, textWidth, size.height()), row.label);
    }
    // The key and not the index marks the dragged row, so it stays dimmed at its new place if the
    // rows change during the drag.
    m_draggingKey = row.key;
    repaintRow(index);
    // The session may outlast this list, so the callbacks hold a guarded pointer that turns null
    // when the list is destroyed.
    const QPointer<SidebarList> self(this);
    // Listening starts before the session does, so its end cannot be missed, however soon it
    // comes.
    m_dragEnd = m_container.listen(
        dragdrop::dragSessionProvider,
        [self](const std::optional<dragdrop::DragSession> *, const std::optional<dragdrop::DragSession> &now) {
            if (now || !self)
                return;
            self->m_draggingKey.clear();
            self->m_activeSlot.reset();
            self->viewport()->update();
            // Cancelling at this point would drop the subscription from inside its own callback.
            // Queued, it happens after the callback has returned, and by then the list may be
            // gone, hence the second check.
            QMetaObject::invokeMethod(self, [self] {
                if (self)
                    self->m_dragEnd.cancel();
            }, Qt::QueuedConnection);
        },
        false);
    const QRect box = boxOf(index);
    // The hot spot is the gripped point measured from the box's left edge, moved by kHandleOut
    // since the handle hangs out to the left. Pressed at x = 22 on a box that starts at 28, it
    // lies at kHandleOut - 6.
    layer->begin(m_container, dragdrop::Payload(payload), viewport()->mapToGlobal(viewportPos),
                 dragdrop::DragPicture{picture, QPoint(viewportPos.x() - box.left() + kHandleOut, size.height() / 2), 8});
}

void SidebarList::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The arrow keys skip rows that are folded away and rows without an action. areasError can be
    // reached, because Enter on it retries.
    const auto choosable = [this](int i) {
        const RowKind kind = m_rows.at(i).kind;
        return !isHiddenBody(i) && kind != RowKind::divider && kind != RowKind::slot
               && kind != RowKind::filterEmpty && kind != RowKind::tagsEmpty && kind != RowKind::noAreaHeading
               && kind != RowKind::areasLoading;
    };
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        const int step = key == Qt::Key_Down ? 1 : -1;
        // With no current row, m_current is -1, so Down begins at the first row and Up finds
        // nothing.
        for (int i = m_current + step; i >= 0 && i < m_rows.size(); i += step)
            if (choosable(i)) {
                const int before = m_current;
                m_current = i;
                repaintRow(before);
                repaintRow(i);
                const QRect r = rowRect(i);
                // Scrolls just far enough to bring the row in: with its top 20 px above the
                // viewport, the value drops by 20.
                if (r.top() < 0)
                    verticalScrollBar()->setValue(verticalScrollBar()->value() + r.top());
                else if (r.bottom() > viewport()->height())
                    verticalScrollBar()->setValue(verticalScrollBar()->value() + r.bottom() - viewport()->height());
                break;
            }
        // Accepted even at either end of the list, so an arrow key does not travel on to the
        // parent widget.
        event->accept();
        return;
    }
    if (m_current >= 0 && m_current < m_rows.size()) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            // Enter and Space do what a tap on the row does. An error row has no row action, so
            // its retry button stands in.
            pressPart(m_current, m_rows.at(m_current).kind == RowKind::areasError ? RowPart::retry : RowPart::row);
            event->accept();
            return;
        }
        if (key == Qt::Key_Menu || (key == Qt::Key_F10 && event->modifiers() & Qt::ShiftModifier)) {
            if (m_hooks.menu)
                m_hooks.menu(m_rows.at(m_current), viewport()->mapToGlobal(boxOf(m_current).center()));
            event->accept();
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void SidebarList::focusOutEvent(QFocusEvent *event)
{
    repaintRow(m_current);
    QAbstractScrollArea::focusOutEvent(event);
}

void SidebarList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Rows take their width from the viewport whenever they are asked, so a resize leaves the
    // slots valid and only the scroll range has to follow.
    updateScrollBar();
}

void SidebarList::scrollContentsBy(int, int)
{
    // The scroll offset is read from the bar at each use, so a repaint is all that scrolling
    // needs.
    viewport()->update();
}

// ---- drops ---------------------------------------------------------------------------------

std::optional<dragdrop::DropHit> SidebarList::resolveAt(const dragdrop::Payload &payload, QPoint areaPos)
{
    if (const auto *tree = std::any_cast<TreeDragPayload>(&payload)) {
        // A project can land on a row as well as in a slot, so it has its own resolver. Areas and
        // sub-projects can only be reordered, which takes a slot.
        if (tree->level == TreeLevel::project)
            return resolveProjectAt(*tree, areaPos);
        const int slot = slotNear(areaPos);
        if (slot < 0)
            return std::nullopt;
        // No order means that this slot does not take the dragged item; the drop is refused and no
        // slot lights up.
        const std::optional<QStringList> order = treeDropOrder(m_rows.at(slot), tree->level, tree->id);
        if (!order)
            return std::nullopt;
        // The hit carries a row index and the ready result. For areas and sub-projects that is a
        // list of ids, for projects and tasks a DropAction; dropped tells them apart by type.
        return dragdrop::DropHit{slot, dragdrop::Change(*order)};
    }
    const auto *task = std::any_cast<organize::DragPayload>(&payload);
    // Of the organize payloads only tasks and notes can be dropped on the sidebar.
    if (!task || !(task->task() || task->as<organize::DragPayload::NoteItem>()))
        return std::nullopt;
    const int index = rowAt(areaPos);
    // The margin beside a box does not count as the row.
    if (index < 0 || !boxOf(index).contains(areaPos))
        return std::nullopt;
    const std::optional<organize::DropSite> site = rowDropSite(m_rows.at(index));
    if (!site)
        return std::nullopt;
    std::optional<organize::DropAction> action = organize::DropCoordinator::resolveTaskDrop(*task, *site);
    if (!action)
        return std::nullopt;
    return dragdrop::DropHit{index, dragdrop::Change(std::move(*action))};
}

int SidebarList::slotNear(QPoint areaPos) const
{
    // Within half a row: the strips are thin.
    const int index = rowAt(areaPos);
    if (index < 0)
        return -1;
    if (m_rows.at(index).kind == RowKind::slot)
        return index;
    // Over an ordinary row the upper half looks to the row above and the lower half to the one
    // below. In a row from y = 100 to 129 the centre is 114, so 110 picks the slot before it and
    // 120 the slot after it.
    const QRect r = rowRect(index);
    const int neighbour = areaPos.y() < r.center().y() ? index - 1 : index + 1;
    // A slot inside a folded part is passed over, as its line could not be seen.
    if (neighbour >= 0 && neighbour < m_rows.size() && m_rows.at(neighbour).kind == RowKind::slot
        && !isHiddenBody(neighbour))
        return neighbour;
    return -1;
}

std::optional<dragdrop::DropHit> SidebarList::resolveProjectAt(const TreeDragPayload &project, QPoint areaPos)
{
    // An area's row takes the project into it; "No area" and its projects take it out of every
    // area, the heading lit; elsewhere the nearest slot among an area's projects.
    int target = rowAt(areaPos);
    // A position on no row is treated as a divider, which matches none of the cases below and so
    // falls through to the slot search.
    const RowKind kind = target >= 0 ? m_rows.at(target).kind : RowKind::divider;
    const bool onRow = target >= 0 && boxOf(target).contains(areaPos);
    // A project without an area stands for the whole group, so the target becomes the heading. If
    // no row has that key the result is -1 and the drop is refused.
    if (onRow && kind == RowKind::project && !m_rows.at(target).areaId)
        target = indexOfKey(QStringLiteral("noArea"));
    else if (!(onRow && kind == RowKind::area) && kind != RowKind::noAreaHeading)
        target = slotNear(areaPos);
    if (target < 0)
        return std::nullopt;
    const std::optional<organize::DropSite> site = projectDropSite(m_rows.at(target));
    if (!site)
        return std::nullopt;
    // The project goes through the same coordinator as tasks, wrapped in its payload, and the
    // coordinator may still refuse it.
    std::optional<organize::DropAction> action =
        organize::DropCoordinator::resolveTaskDrop(organize::DragPayload::ofProject(project.id, project.areaId), *site);
    if (!action)
        return std::nullopt;
    return dragdrop::DropHit{target, dragdrop::Change(std::move(*action))};
}

void SidebarList::hoverChanged(const std::optional<dragdrop::DropHit> &hit)
{
    // The old marks are kept before they are reset, since both the old and the new places must be
    // repainted or the earlier line or fill would stay on screen.
    const std::optional<int> slotBefore = m_activeSlot;
    const std::optional<int> rowBefore = m_dropRow;
    m_activeSlot.reset();
    m_dropRow.reset();
    if (hit && hit->slot < m_rows.size()) {
        // One of the two marks is set at most: a slot shows a line, another row shows a filled
        // box.
        if (m_rows.at(int(hit->slot)).kind == RowKind::slot)
            m_activeSlot = int(hit->slot);
        else
            m_dropRow = int(hit->slot);
    }
    for (const std::optional<int> &i : {slotBefore, rowBefore, m_activeSlot, m_dropRow})
        if (i)
            repaintRow(*i);
}

void SidebarList::dropped(const dragdrop::Payload &payload, const dragdrop::DropHit &hit)
{
    // The marks go first, so no line or highlight is left behind whichever way the drop ends.
    hoverChanged(std::nullopt);
    if (hit.slot < 0 || hit.slot >= m_rows.size())
        return;
    // Copied for the same reason as in pressPart: the hooks below may replace the rows.
    const SidebarRow row = m_rows.at(int(hit.slot));
    if (const auto *tree = std::any_cast<TreeDragPayload>(&payload)) {
        // Areas and sub-projects bring their order in the hit. A project brings an action, and
        // only if that is a Reorder is the order worked out here, so that it reaches treeDrop in
        // the same form.
        std::optional<QStringList> order;
        if (const auto *listed = std::any_cast<QStringList>(&hit.change))
            order = *listed;
        const auto *action = std::any_cast<organize::DropAction>(&hit.change);
        // Among its own area's projects the order goes as every sibling reorder does.
        if (action && action->as<organize::DropAction::Reorder>())
            order = treeDropOrder(row, tree->level, tree->id);
        else if (action) {
            // What remains are actions other than a reorder, such as a move into another area, and
            // they go to a hook of their own.
            if (m_hooks.projectMove)
                m_hooks.projectMove(row, *tree, *action);
            return;
        }
        if (order && m_hooks.treeDrop)
            m_hooks.treeDrop(row, *tree, *order);
        return;
    }
    // Tasks and notes hand the hook the untouched payload together with the action found while
    // hovering.
    if (m_hooks.taskDrop)
        m_hooks.taskDrop(row, payload, hit.change);
}

} // namespace sidebar
