/*
 * Measures and paints a section's header line, and makes it a button while it has a tap action.
 * SectionHeader keeps the inputs, animates the chevron's turn and passes the rest to
 * SectionHeaderRow, which paints and takes mouse and keys. The row's size hints, its trailing
 * view's place and its painting draw on the same width helpers, so a change to one part's size
 * must go through those. Mouse release, activation key and accessible press end in activate(),
 * which reaches onToggle; the chevron turns only when setInputs then brings a new collapsed value.
 */
#include "app/components/structure/ui/section_header.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/activation.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/structure/ui/tabular_count.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLayoutItem>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace structure {

namespace {

constexpr char32_t kChevron = 0xE353;
constexpr int kChevronSize = 14;
constexpr int kChevronGap = 4;
// The header publishes this room as one number; a change to either part must change it there as
// well.
static_assert(kChevronSize + kChevronGap == SectionHeader::kChevronRoom);
constexpr int kDot = 7;
constexpr int kDotGap = 8;
constexpr int kSectionIconSize = 16;
constexpr int kSectionIconGap = 8;
constexpr int kCountGap = 8;
constexpr int kLineGap = 10;
const QColor kEmphasisDot(0xE2, 0x72, 0x5B);
const theme::TextStyle kSectionTitleStyle{11, 700, 1.76, 1.2, {}};
const theme::TextStyle kSectionCountStyle{11, 500, 0, 1.45, {}};
constexpr std::chrono::milliseconds kTurnDuration{200};
constexpr qreal kTapRadius = 6;

// In full turns, clockwise positive: -0.25 becomes -90 degrees, a quarter turn anticlockwise.
qreal chevronTurnFor(bool collapsed)
{
    return collapsed ? -0.25 : 0.0;
}

void drawTurnedGlyph(QPainter &p, const QRectF &box, char32_t glyph, int size, const QColor &color, qreal turn = 0)
{
    // The image is made for the device's pixel ratio and then drawn into a box of size by size
    // logical pixels, so it stays sharp without growing.
    const QPixmap image = icons::pixmap(glyph, size, color, p.device() ? p.device()->devicePixelRatioF() : 1.0);
    p.save();
    // The origin moves to the middle of the box first, so the glyph turns about its own centre.
    p.translate(box.center());
    p.rotate(turn * 360);
    p.drawPixmap(QRectF(-size / 2.0, -size / 2.0, size, size), image, QRectF(image.rect()));
    p.restore();
}

// A button while the row has a tap action; a plain widget otherwise.
class RowAccessible final : public QAccessibleWidget {
public:
    explicit RowAccessible(SectionHeaderRow *row) : QAccessibleWidget(row, QAccessible::Client) {}

    [[nodiscard]] const SectionHeaderRow *row() const { return static_cast<const SectionHeaderRow *>(widget()); }

    // Asked afresh on each query, so the role follows a tap action that comes or goes.
    QAccessible::Role role() const override { return row()->isTappable() ? QAccessible::Button : QAccessible::Client; }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = row()->isPressed();
        return s;
    }

    QStringList actionNames() const override
    {
        return row()->isTappable() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &action) override
    {
        // No check for a tap action is needed here: activate() does nothing without one or while
        // the row is disabled.
        if (action == pressAction())
            static_cast<SectionHeaderRow *>(widget())->activate();
    }
};

// Qt offers objects of other classes here too; null leaves them to the other factories.
QAccessibleInterface *rowFactory(const QString &, QObject *object)
{
    if (auto *row = qobject_cast<SectionHeaderRow *>(object))
        return new RowAccessible(row);
    return nullptr;
}

} // namespace

// ---- the painted row ------------------------------------------------------------------------

SectionHeaderRow::SectionHeaderRow(QWidget *parent) : QWidget(parent)
{
    // A local static, so the factory is installed once, with the first row, however many rows
    // follow.
    static const bool factory = [] {
        QAccessible::installFactory(rowFactory);
        return true;
    }();
    (void)factory;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

SectionHeaderRow::~SectionHeaderRow() = default;

void SectionHeaderRow::setInputs(const SectionHeader::Inputs &inputs)
{
    // A new row has width 0, so the first call measures even when the title equals the empty
    // default.
    if (inputs.title != m_title || m_titleNatural == 0) {
        m_title = inputs.title;
        // Measured in upper case, as it is painted, and with a limit so wide that the title is not
        // cut.
        m_titleNatural = theme::TextBlock(m_title.toUpper(), kSectionTitleStyle, 1e6, 1, false).size().width();
    }
    m_icon = inputs.icon;
    m_count = inputs.count;
    m_collapsible = inputs.collapsible;
    m_emphasised = inputs.emphasised;
    m_padding = inputs.padding;
    updateGeometry();
    // The labels' widths may have changed while the row's size did not, so no resize event would
    // move the trailing view.
    placeTrailing();
    update();
}

void SectionHeaderRow::setTrailing(QWidget *trailing)
{
    if (trailing == m_trailing)
        return;
    // A view that already has another parent is left where it is.
    if (m_trailing && m_trailing->parent() == this)
        m_trailing->setParent(nullptr);
    m_trailing = trailing;
    m_trailingItem.reset(trailing ? new QWidgetItemV2(trailing) : nullptr);
    if (trailing) {
        trailing->setParent(this);
        // Changing a widget's parent hides it, so it has to be shown again; hasTrailing() would
        // otherwise skip it.
        trailing->show();
    }
    updateGeometry();
    placeTrailing();
}

void SectionHeaderRow::setTapAction(std::function<void()> onTap, const QString &label)
{
    // SectionHeader sets the action again on every input change. When one action merely replaces
    // another, hover, press and focus stay as they are.
    const bool was = isTappable();
    m_onTap = std::move(onTap);
    setAccessibleName(label);
    if (was == isTappable())
        return;
    setFocusPolicy(isTappable() ? Qt::StrongFocus : Qt::NoFocus);
    setAttribute(Qt::WA_Hover, isTappable());
    if (!isTappable()) {
        // An inert row must not keep the look or focus of a button.
        m_hovered = false;
        setPressed(false);
        if (hasFocus())
            clearFocus();
    } else {
        // enterEvent ignores the pointer while the row is inert, so a pointer already over it is
        // picked up here.
        m_hovered = underMouse();
    }
    interaction::updateTapCursor(*this, isTappable());
    // The touch target's least side comes and goes with the action.
    updateGeometry();
    update();
}

void SectionHeaderRow::activate()
{
    if (!isEnabled() || !m_onTap)
        return;
    // The action may rebuild or delete the header.
    auto onTap = m_onTap;
    onTap();
}

int SectionHeaderRow::minimumSide() const
{
    return isTappable() ? interaction::touchTargetSize(this) : 0;
}

// Gives the trailing view its wanted width if the chevron, dot, icon and count leave room for it.
// With 42 px of those and a view that wants 170 but needs 60, a content width of 200 gives it 158;
// at 80 only 38 is left, so it gets its least, 60. The title is not counted, so it is cut before
// the view shrinks.
int SectionHeaderRow::trailingWidthFor(int contentWidth) const
{
    if (!hasTrailing())
        return 0;
    const int wanted = m_trailingItem->sizeHint().width();
    const int least = m_trailingItem->minimumSize().width();
    // The labels give up their room first, down to their least width.
    const int room = contentWidth - int(std::ceil(leadWidth() + countWidth()));
    return std::max(least, std::min(wanted, room));
}

QRect SectionHeaderRow::labelsRect() const
{
    const QRect content = rect().marginsRemoved(m_padding);
    const int trailing = trailingWidthFor(content.width());
    const int height = labelsHint().height();
    return {content.left(), content.top() + (content.height() - height) / 2, std::max(0, content.width() - trailing),
            height};
}

bool SectionHeaderRow::hasTrailing() const
{
    // isHidden() rather than isVisible(): the view must count in size hints asked for before the
    // window is shown.
    return m_trailingItem && m_trailing && !m_trailing->isHidden();
}

void SectionHeaderRow::placeTrailing()
{
    if (!hasTrailing())
        return;
    const QRect content = rect().marginsRemoved(m_padding);
    const int w = trailingWidthFor(content.width());
    // QRect::right() is the last pixel inside, hence the 1: content from 0 to 199 with a 60 px
    // view puts the cell at 140.
    QRect cell(content.right() + 1 - w, content.top(), w, content.height());
    if (layoutDirection() == Qt::RightToLeft)
        cell.moveLeft(content.left());
    m_trailingItem->setGeometry(cell);
}

void SectionHeaderRow::setTurn(qreal turn)
{
    m_turn = turn;
    update();
}

bool SectionHeaderRow::showsCount() const
{
    // A count of zero or less is treated like no count, and the places that read *m_count rely on
    // this test.
    return m_count && *m_count > 0;
}

// Must add the same parts and gaps as paintEvent steps over: 18 for the chevron, 15 for the dot
// and 24 for the icon, 57 with all three.
qreal SectionHeaderRow::leadWidth() const
{
    qreal w = 0;
    if (m_collapsible)
        w += kChevronSize + kChevronGap;
    if (m_emphasised)
        w += kDot + kDotGap;
    if (m_icon)
        w += kSectionIconSize + kSectionIconGap;
    return w;
}

qreal SectionHeaderRow::countWidth() const
{
    return showsCount() ? kCountGap + tabularWidth(QString::number(*m_count), kSectionCountStyle) : 0;
}

// Shares out the width from left to right; right to left is left to the painter. At width 200 with
// an 18 px lead and no count, the title may take 162: a 100 px title leaves a line from 128 to
// 190, while a 180 px title is cut to 162 and the line starts and ends at 190.
SectionHeaderRow::Geometry SectionHeaderRow::layOut(qreal width) const
{
    Geometry g;
    const qreal lead = leadWidth();
    const qreal count = countWidth();
    const qreal natural = m_titleNatural;
    // The line keeps its two gaps even when it gets no width.
    const qreal room = std::max<qreal>(0, width - lead - count - 2 * kLineGap);
    g.titleX = lead;
    g.titleWidth = std::min(natural, room);
    // Half a pixel of tolerance, matching the slack paintEvent gives the title, keeps rounding
    // from reporting a cut.
    g.elided = natural > room + 0.5;
    g.countX = lead + g.titleWidth + (showsCount() ? kCountGap : 0);
    g.lineStart = lead + g.titleWidth + count + kLineGap;
    g.lineEnd = width - kLineGap;
    return g;
}

bool SectionHeaderRow::isTitleElided() const
{
    return layOut(labelsRect().width()).elided;
}

qreal SectionHeaderRow::lineWidth() const
{
    const Geometry g = layOut(labelsRect().width());
    // When even the lead and count do not fit, the line's end falls before its start; that reads
    // as no line.
    return std::max<qreal>(0, g.lineEnd - g.lineStart);
}

QSize SectionHeaderRow::labelsHint() const
{
    const qreal natural = m_titleNatural;
    qreal height = std::max(kSectionTitleStyle.linePixels(), showsCount() ? kSectionCountStyle.linePixels() : 0.0);
    if (m_collapsible)
        height = std::max<qreal>(height, kChevronSize);
    if (m_icon)
        height = std::max<qreal>(height, kSectionIconSize);
    // Both line gaps are included and the sum is rounded up, so at this width the title fits whole
    // and the line has next to no length.
    return {int(std::ceil(leadWidth() + natural + countWidth() + 2 * kLineGap)), int(std::ceil(height))};
}

QSize SectionHeaderRow::sizeHint() const
{
    QSize labels = labelsHint();
    if (hasTrailing()) {
        const QSize trailing = m_trailingItem->sizeHint();
        labels = QSize(labels.width() + trailing.width(), std::max(labels.height(), trailing.height()));
    }
    const QSize padded = labels.grownBy(m_padding);
    const int side = minimumSide();
    // The touch size applies after the padding, so padding counts towards it.
    return padded.expandedTo(QSize(side, side));
}

QSize SectionHeaderRow::minimumSizeHint() const
{
    // Leaves out the title and the line's gaps, as the title may shrink to nothing.
    QSize labels(int(std::ceil(leadWidth() + countWidth())), labelsHint().height());
    if (hasTrailing()) {
        const QSize trailing = m_trailingItem->minimumSize();
        labels = QSize(labels.width() + trailing.width(), std::max(labels.height(), trailing.height()));
    }
    const int side = minimumSide();
    return labels.grownBy(m_padding).expandedTo(QSize(side, side));
}

void SectionHeaderRow::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const QColor ink = m_emphasised ? colors.accent : colors.textSubtle;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A disabled row shows neither hover fill nor focus ring, though it keeps its tap action.
    if (isTappable() && isEnabled()) {
        if (m_hovered || m_pressed) {
            p.setPen(Qt::NoPen);
            p.setBrush(interaction::hoverFillColor(this));
            p.drawRoundedRect(QRectF(rect()), kTapRadius, kTapRadius);
        }
        if (hasFocus()) {
            if (const auto outline = interaction::focusOutlineDecoration(this, true, kTapRadius))
                interaction::paintOutline(p, QRectF(rect()), *outline);
        }
    }
    const QRect labels = labelsRect();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Reflects the labels within the row: in a row 300 wide, labels from 10 to 209 move to start
    // at 90.
    const int labelsLeft = rtl ? width() - labels.right() - 1 : labels.left();
    p.translate(labelsLeft, labels.top());
    if (rtl) {
        // Laid out left to right, drawn mirrored; glyphs and text are drawn upright again.
        p.translate(labels.width(), 0);
        p.scale(-1, 1);
    }
    // Flips the painter about the middle of the box, x to 2 * centre - x, which undoes the row's
    // mirroring inside the box but leaves the box in its mirrored place. Boxes are therefore given
    // in left-to-right coordinates.
    const auto upright = [&](const QRectF &box, auto &&draw) {
        p.save();
        if (rtl) {
            p.translate(box.center().x() * 2, 0);
            p.scale(-1, 1);
        }
        draw();
        p.restore();
    };
    const qreal mid = labels.height() / 2.0;
    qreal x = 0;
    if (m_collapsible) {
        const QRectF box(x, mid - kChevronSize / 2.0, kChevronSize, kChevronSize);
        // The chevron is not drawn upright, and mirroring reverses a rotation; the negated turn
        // makes it go the same way round on screen as left to right.
        drawTurnedGlyph(p, box, kChevron, kChevronSize, ink, rtl ? -m_turn : m_turn);
        x += kChevronSize + kChevronGap;
    }
    if (m_emphasised) {
        p.setPen(Qt::NoPen);
        p.setBrush(kEmphasisDot);
        p.drawEllipse(QRectF(x, mid - kDot / 2.0, kDot, kDot));
        x += kDot + kDotGap;
    }
    if (m_icon) {
        const QRectF box(x, mid - kSectionIconSize / 2.0, kSectionIconSize, kSectionIconSize);
        upright(box, [&] { drawTurnedGlyph(p, box, *m_icon, kSectionIconSize, ink); });
        x += kSectionIconSize + kSectionIconGap;
    }
    const Geometry g = layOut(labels.width());
    // The extra half pixel keeps a title that fits exactly from being cut by rounding.
    const theme::TextBlock title(m_title.toUpper(), kSectionTitleStyle.withColor(ink), g.titleWidth + 0.5, 1, false);
    const QRectF titleBox(g.titleX, mid - title.size().height() / 2, g.titleWidth, title.size().height());
    upright(titleBox, [&] { title.draw(p, titleBox.topLeft(), titleBox.width() + 0.5, Qt::AlignLeft); });
    if (showsCount()) {
        const QString digits = QString::number(*m_count);
        const QRectF countBox(g.countX, mid - kSectionCountStyle.linePixels() / 2, tabularWidth(digits, kSectionCountStyle),
                              kSectionCountStyle.linePixels());
        upright(countBox, [&] {
            drawTabular(p, countBox.topLeft(), digits, kSectionCountStyle.withColor(colors.textSubtle));
        });
    }
    if (g.lineEnd > g.lineStart) {
        p.setPen(QPen(colors.border, 1));
        // Centres the 1 px pen on a pixel row; on a whole coordinate antialiasing would smear it
        // over two.
        const qreal y = std::floor(mid) + 0.5;
        p.drawLine(QPointF(g.lineStart, y), QPointF(g.lineEnd, y));
    }
}

void SectionHeaderRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTrailing();
}

bool SectionHeaderRow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // The trailing view asked for another size.
        if (m_trailingItem)
            m_trailingItem->invalidate();
        // The row's own hints include the view's, so the request is passed on to the parent. The
        // view is placed again here because the row's size may stay the same.
        updateGeometry();
        placeTrailing();
        break;
    case QEvent::LayoutDirectionChange:
        // The view changes sides although the row keeps its size.
        placeTrailing();
        break;
    case QEvent::ChildRemoved:
        // The trailing view was deleted or taken elsewhere.
        if (m_trailingItem && (!m_trailing || m_trailing->parent() != this)) {
            // The layout item holds a bare pointer to the view and must not outlive it.
            m_trailingItem.reset();
            m_trailing = nullptr;
            updateGeometry();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void SectionHeaderRow::enterEvent(QEnterEvent *event)
{
    if (isTappable()) {
        m_hovered = true;
        update();
    }
    QWidget::enterEvent(event);
}

void SectionHeaderRow::leaveEvent(QEvent *event)
{
    if (m_hovered) {
        m_hovered = false;
        update();
    }
    // Leaving drops the press as well, so a later release does not activate.
    setPressed(false);
    QWidget::leaveEvent(event);
}

void SectionHeaderRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isTappable() || !isEnabled()) {
        // The base class ignores the press, so a parent can still take it.
        QWidget::mousePressEvent(event);
        return;
    }
    setPressed(true);
    event->accept();
}

void SectionHeaderRow::mouseMoveEvent(QMouseEvent *event)
{
    // Sliding off cancels the press for good; coming back with the button held does not restore
    // it.
    if (m_pressed && !rect().contains(event->position().toPoint()))
        setPressed(false);
    QWidget::mouseMoveEvent(event);
}

void SectionHeaderRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isTappable()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Remembered because the press is cleared before the action runs. activate() stays last: the
    // action may delete this row, so no member may be used after it.
    const bool wasPressed = m_pressed;
    setPressed(false);
    event->accept();
    if (wasPressed && rect().contains(event->position().toPoint()))
        activate();
}

void SectionHeaderRow::keyPressEvent(QKeyEvent *event)
{
    if (interaction::isActivationKey(*event) && isTappable() && isEnabled()) {
        event->accept();
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SectionHeaderRow::changeEvent(QEvent *event)
{
    interaction::followEnabledChange(*this, *event, isTappable(), [this] { setPressed(false); });
    QWidget::changeEvent(event);
}

void SectionHeaderRow::setPressed(bool pressed)
{
    // Assistive tools are told of real changes only, as callers clear the press without checking
    // it first.
    if (pressed == m_pressed)
        return;
    // Stored before the event is sent, because the event only names the state that changed and
    // RowAccessible reads the value from here.
    m_pressed = pressed;
    update();
    QAccessible::State changed;
    changed.pressed = true;
    QAccessibleStateChangeEvent note(this, changed);
    QAccessible::updateAccessibility(&note);
}

// ---- the header -------------------------------------------------------------------------------

SectionHeader::SectionHeader(Inputs inputs, DropTargetSlot dropTarget, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    // Grows along its row as the laid-out header did; its height is the row's.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Made without a parent, since dropTarget may wrap it; whichever widget results becomes the
    // child below.
    m_row = new SectionHeaderRow;
    m_row->setInputs(m_inputs);
    m_row->setTrailing(m_inputs.trailing);
    m_turn = new QVariantAnimation(this);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { m_row->setTurn(v.toReal()); });
    // Set directly, so a header that starts collapsed appears that way without an animation.
    m_row->setTurn(chevronTurnFor(m_inputs.collapsed));
    applyTapAction();
    m_content = dropTarget ? dropTarget(m_row) : m_row;
    m_content->setParent(this);
}

void SectionHeader::setInputs(Inputs inputs)
{
    // The old inputs are kept to find what changed and to delete a replaced trailing view. To keep
    // that view, a caller must pass the same pointer again; null or another view deletes it.
    Inputs old = std::exchange(m_inputs, std::move(inputs));
    m_row->setInputs(m_inputs);
    if (old.trailing != m_inputs.trailing) {
        // The row lets go of the old view before it is deleted.
        m_row->setTrailing(m_inputs.trailing);
        delete old.trailing;
    }
    if (old.collapsed != m_inputs.collapsed) {
        m_turn->stop();
        // Starts from where the chevron stands, so a toggle halfway, say at -0.1, turns back from
        // there without a jump.
        m_turn->setStartValue(m_row->turn());
        m_turn->setEndValue(chevronTurnFor(m_inputs.collapsed));
        lifecycle::playOrSettle(*m_turn, {kTurnDuration, QEasingCurve(QEasingCurve::Linear)});
    }
    // Follows the new inputs because the label is built from the title and the collapsed flag.
    applyTapAction();
    updateGeometry();
}

void SectionHeader::applyTapAction()
{
    if (!m_inputs.onToggle) {
        m_row->setTapAction({}, QString());
        return;
    }
    m_row->setTapAction(
        [this] {
            if (m_inputs.onToggle) {
                // The toggle may call setInputs, which replaces the stored function while it runs;
                // the copy keeps it alive until it returns.
                auto toggle = m_inputs.onToggle;
                toggle();
            }
        },
        buttonLabel());
}

QSize SectionHeader::sizeHint() const
{
    return m_content->sizeHint();
}

QSize SectionHeader::minimumSizeHint() const
{
    return m_content->minimumSizeHint();
}

bool SectionHeader::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        // There is no layout to do this, so a changed child is both reported upwards and fitted to
        // the header again.
        m_content->setGeometry(rect());
    }
    return QWidget::event(event);
}

void SectionHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_content->setGeometry(rect());
}

QWidget *SectionHeader::tapTarget() const
{
    return m_row->isTappable() ? m_row : nullptr;
}

qreal SectionHeader::chevronTurn() const
{
    return m_row->turn();
}

QString SectionHeader::buttonLabel() const
{
    if (!m_inputs.onToggle)
        return {};
    // The label names what a tap will do, not the present state, so a collapsed section reads
    // "Expand".
    return (m_inputs.collapsed ? QStringLiteral("Expand ") : QStringLiteral("Collapse ")) + m_inputs.title
           + QStringLiteral(" section");
}

} // namespace structure
