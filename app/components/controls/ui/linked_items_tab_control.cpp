/*
 * Paints two tabs in one widget and turns taps, drags and keys into calls to the owner's
 * callbacks. The selected tab and the order come from m_inputs alone: pick() and endDrag() only
 * report, and the owner answers through setInputs(). Positions are places in order(), and m_left
 * holds where the tab at each position is drawn. A press sets m_pressed, enough travel turns it
 * into a drag through m_dragged, and release or cancelDrag() ends it. settleTabs() then brings the
 * tabs to the slots that targetLeft() gives.
 */
#include "app/components/controls/ui/linked_items_tab_control.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/painted_element_accessible.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/state/text_style.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QVariantAnimation>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace controls {

namespace {

// The least height sizeHint() asks for; a larger touch target wins over it.
constexpr int kHeight = 46;
constexpr int kTabPadding = 12;
constexpr qreal kUnderline = 2;
constexpr qreal kUnderlineGap = 6;
constexpr qreal kLiftScale = 1.05;
const theme::TextStyle kBold{14, 700, 0.1, 1.43, {}};
const theme::TextStyle kMedium{14, 500, 0.1, 1.43, {}};

// Painted as one widget, announced as a tab list with its two tabs.
class TabAccessible final : public interaction::PaintedElementAccessible<LinkedItemsTabControl> {
public:
    TabAccessible(LinkedItemsTabControl *control, int position) : PaintedElementAccessible(control), m_position(position) {}

    bool isValid() const override { return m_owner; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !m_owner)
            return {};
        return m_owner->labelOf(m_owner->order().at(m_position));
    }
    QRect rect() const override { return m_owner ? onScreen(m_owner, m_owner->tabRect(m_position)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_owner)
            return s;
        s.selectable = true;
        s.selected = m_owner->order().at(m_position) == m_owner->inputs().current;
        return s;
    }

private:
    void press() override { m_owner->pick(m_position); }

    // A place in the shown order, not a fixed tab: after a swap the same element reports the other
    // tab's name and selection.
    int m_position;
};

class TabListAccessible final : public QAccessibleWidget {
public:
    explicit TabListAccessible(LinkedItemsTabControl *control) : QAccessibleWidget(control, QAccessible::PageTabList)
    {
        // Registering gives the elements ids in Qt's accessibility cache. The ids are kept because
        // the destructor must remove the elements through them, which also deletes the objects.
        for (int position = 0; position < 2; ++position)
            m_tabs[position] = QAccessible::registerAccessibleInterface(new TabAccessible(control, position));
    }
    ~TabListAccessible() override
    {
        for (const QAccessible::Id id : m_tabs)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return 2; }
    QAccessibleInterface *child(int index) const override
    {
        return index >= 0 && index < 2 ? QAccessible::accessibleInterface(m_tabs[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < 2; ++i)
            if (QAccessible::accessibleInterface(m_tabs[i]) == child)
                return i;
        return -1;
    }

private:
    std::array<QAccessible::Id, 2> m_tabs{};
};

QAccessibleInterface *tabListFactory(const QString &className, QObject *object)
{
    // Qt asks this factory about other classes too; null leaves those to the remaining factories.
    if (className == QLatin1String("controls::LinkedItemsTabControl") && object && object->isWidgetType())
        return new TabListAccessible(static_cast<LinkedItemsTabControl *>(object));
    return nullptr;
}

} // namespace

LinkedItemsTabControl::LinkedItemsTabControl(Inputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    // A static initialiser runs once per process, so the factory is installed once however many
    // controls are made.
    static const bool accessible = [] {
        QAccessible::installFactory(tabListFactory);
        return true;
    }();
    (void)accessible;
    setObjectName(QStringLiteral("linkedItemsTabControl"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Tasks and notes"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Builds an animation owned by this widget whose steps store their value through `apply` and
    // then repaint. The painted state thus lives in the members, and a new animation can start
    // from what is on screen.
    const auto animation = [this](std::function<void(qreal)> apply) {
        auto *motion = new QVariantAnimation(this);
        connect(motion, &QVariantAnimation::valueChanged, this, [this, apply](const QVariant &value) {
            apply(value.toReal());
            update();
        });
        return motion;
    };
    for (int i = 0; i < 2; ++i) {
        // Two kinds of index meet here: m_slides and m_left go by position, m_looks and m_selected
        // by the value of ContentTab. A swap of the order therefore moves the slots but leaves the
        // selected look with its tab. The enum's values have to be 0 and 1 for this to hold.
        m_slides[std::size_t(i)] = animation([this, i](qreal left) { m_left[std::size_t(i)] = left; });
        m_looks[std::size_t(i)] = animation([this, i](qreal look) { m_selected[std::size_t(i)] = look; });
    }
    m_lift = animation([this](qreal scale) { m_scale = scale; });
    // The first look is set outright, so a new control shows its current tab without a fade.
    for (const ContentTab tab : {ContentTab::notes, ContentTab::tasks})
        m_selected[std::size_t(tab)] = tab == m_inputs.current ? 1 : 0;
}

LinkedItemsTabControl::~LinkedItemsTabControl() = default;

void LinkedItemsTabControl::setInputs(Inputs inputs)
{
    // Both comparisons need the old inputs, so they come before the move replaces them.
    const ContentTab before = m_inputs.current;
    const bool reordered = inputs.defaultTab != m_inputs.defaultTab;
    m_inputs = std::move(inputs);
    if (before != m_inputs.current)
        for (const ContentTab tab : {ContentTab::notes, ContentTab::tasks}) {
            QVariantAnimation &look = *m_looks[std::size_t(tab)];
            look.stop();
            // Starts from the look reached so far: a tab switched back at 0.3 continues from 0.3
            // instead of jumping.
            look.setStartValue(m_selected[std::size_t(tab)]);
            look.setEndValue(tab == m_inputs.current ? 1.0 : 0.0);
            lifecycle::playOrSettle(look, theme::tokensOf(this).motion.tabSlide);
        }
    // A default changed from outside rebuilds the order at once.
    if (reordered && m_dragged < 0)
        settleTabs(false);
    // The counts are part of the labels, so new inputs can change the width sizeHint() asks for.
    updateGeometry();
    update();
}

std::array<ContentTab, 2> LinkedItemsTabControl::order() const
{
    // Any default other than "notes", an empty one included, puts the tasks first.
    if (m_inputs.defaultTab == QLatin1String("notes"))
        return {ContentTab::notes, ContentTab::tasks};
    return {ContentTab::tasks, ContentTab::notes};
}

QString LinkedItemsTabControl::labelOf(ContentTab tab) const
{
    return tab == ContentTab::tasks ? QStringLiteral("Tasks (%1)").arg(m_inputs.taskCount)
                                    : QStringLiteral("Notes (%1)").arg(m_inputs.noteCount);
}

// With a half of 200 px the slots are at 0 and 200. While tab 1 is dragged past the threshold, tab
// 0 is sent to 1 * 200 = 200; while tab 0 is dragged past it, tab 1 is sent to 0. Back under the
// threshold, each has its own slot again.
int LinkedItemsTabControl::targetLeft(int position) const
{
    // Past the threshold the other tab takes the dragged tab's slot.
    if (m_dragged >= 0 && m_pastThreshold && position != m_dragged)
        return m_dragged * half();
    return position * half();
}

QRect LinkedItemsTabControl::tabRect(int position) const
{
    return QRect(int(std::lround(m_left[std::size_t(position)])), 0, half(), height());
}

QSize LinkedItemsTabControl::sizeHint() const
{
    // Measured in the bold style, since either tab can become current, and both halves take the
    // wider label. For a widest label of 80 px the width is 2 * (80 + 24) = 208.
    const QFontMetricsF metrics(kBold.font());
    const int widest = int(std::ceil(std::max(metrics.horizontalAdvance(labelOf(ContentTab::tasks)),
                                              metrics.horizontalAdvance(labelOf(ContentTab::notes)))));
    return {2 * (widest + 2 * kTabPadding), std::max(kHeight, interaction::touchTargetSize(this))};
}

// Tests the resting halves, not the drawn places, so a tab still sliding is hit by its slot.
// Outside the widget the answer is -1.
int LinkedItemsTabControl::positionAt(QPoint pos) const
{
    if (pos.y() < 0 || pos.y() >= height() || pos.x() < 0 || pos.x() >= width())
        return -1;
    return pos.x() < half() ? 0 : 1;
}

void LinkedItemsTabControl::slideTo(int position, int left)
{
    QVariantAnimation &slide = *m_slides[std::size_t(position)];
    // Less than half a pixel away and at rest: the place is set exactly, with no animation.
    if (std::abs(m_left[std::size_t(position)] - left) < 0.5 && slide.state() != QAbstractAnimation::Running) {
        m_left[std::size_t(position)] = left;
        return;
    }
    // A drag calls this on each move. Restarting a slide already bound for the same place would
    // start its time over and over and hold the tab back.
    if (slide.state() == QAbstractAnimation::Running && slide.endValue().toReal() == left)
        return;
    slide.stop();
    slide.setStartValue(m_left[std::size_t(position)]);
    slide.setEndValue(qreal(left));
    lifecycle::playOrSettle(slide, theme::tokensOf(this).motion.tabSlide);
}

void LinkedItemsTabControl::settleTabs(bool animate)
{
    for (int position = 0; position < 2; ++position) {
        // The dragged tab belongs to the pointer, and mouseMoveEvent() places it.
        if (position == m_dragged)
            continue;
        if (animate) {
            slideTo(position, targetLeft(position));
        } else {
            // Stopped first, or the next step of a running slide would overwrite the place set
            // here.
            m_slides[std::size_t(position)]->stop();
            m_left[std::size_t(position)] = targetLeft(position);
        }
    }
    update();
}

void LinkedItemsTabControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Slots depend on the width, so the tabs jump to the new ones. m_left starts at 0 for both
    // positions, and the first resize is what moves the second tab to its half.
    settleTabs(false);
}

void LinkedItemsTabControl::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const QColor text = m_inputs.textColour.value_or(colors.text);
    const QColor muted = m_inputs.mutedColour.value_or(colors.textMuted);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto tabs = order();
    // The dragged tab last, above the other.
    std::array<int, 2> paintOrder{0, 1};
    if (m_dragged == 0)
        paintOrder = {1, 0};
    for (const int position : paintOrder) {
        const ContentTab tab = tabs[std::size_t(position)];
        const bool current = tab == m_inputs.current;
        const theme::TextStyle &style = current ? kBold : kMedium;
        const QString label = labelOf(tab);
        const QFontMetricsF metrics(style.font());
        const qreal labelWidth = metrics.horizontalAdvance(label);
        const QRectF box(tabRect(position));
        p.save();
        // Scaled about the centre of the tab, so the lift grows it evenly on both sides.
        if (position == m_dragged && m_scale != 1) {
            p.translate(box.center());
            p.scale(m_scale, m_scale);
            p.translate(-box.center());
        }
        // The pressed fill gives way as soon as the press has become a drag.
        if (m_pressed == position && m_dragged < 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(interaction::hoverFillColor(this));
            p.drawRoundedRect(box.adjusted(2, 2, -2, -2), 6, 6);
        }
        // The label, 6 px, the underline: one column centred in the slot.
        const qreal lineHeight = style.linePixels();
        // In a box of 46 px with a text line of 20 px, the column is 20 + 6 + 2 = 28 px high and
        // starts at (46 - 28) / 2 = 9.
        const qreal top = box.top() + (box.height() - (lineHeight + kUnderlineGap + kUnderline)) / 2;
        p.setFont(style.font());
        p.setPen(current ? text : muted);
        p.drawText(QRectF(box.left(), top, box.width(), lineHeight), Qt::AlignCenter, label);
        // The look scales the alpha the colour already has, so a translucent text colour stays
        // translucent. At 0 nothing is drawn.
        QColor line = text;
        line.setAlphaF(line.alphaF() * m_selected[std::size_t(tab)]);
        // A label 80 px wide in medium and 84 in bold gives the newly current tab a line of 82 px
        // at a look of 0.5. The tab losing the selection is measured in medium already, so its
        // line keeps 80 px and just fades.
        if (line.alphaF() > 0) {
            // As wide as the label in its style, growing with the selection's look.
            const qreal width = QFontMetricsF(kMedium.font()).horizontalAdvance(label)
                                + (labelWidth - QFontMetricsF(kMedium.font()).horizontalAdvance(label))
                                      * m_selected[std::size_t(tab)];
            p.setPen(Qt::NoPen);
            p.setBrush(line);
            p.drawRoundedRect(QRectF(box.center().x() - width / 2, top + lineHeight + kUnderlineGap, width, kUnderline),
                              1, 1);
        }
        if (hasFocus() && m_focusPosition == position)
            if (const auto outline = interaction::focusOutlineDecoration(this, true, 6))
                interaction::paintOutline(p, box.adjusted(2, 2, -2, -2), *outline);
        p.restore();
    }
}

void LinkedItemsTabControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // -1 for a point outside, which the move and release handlers take as no press.
    m_pressed = positionAt(event->position().toPoint());
    m_pressPos = event->position().toPoint();
    m_pastThreshold = false;
    update();
}

void LinkedItemsTabControl::mouseMoveEvent(QMouseEvent *event)
{
    // Without onSetDefault no drag begins, so a press that wanders can still end as a tap.
    if (m_pressed < 0 || !m_inputs.onSetDefault)
        return;
    const qreal travel = event->position().x() - m_pressPos.x();
    if (m_dragged < 0) {
        // Shorter travel is still a tap, and m_dragged stays -1 so that the release can pick.
        if (std::abs(travel) < QApplication::startDragDistance())
            return;
        m_dragged = m_pressed;
        interaction::haptics::impact();
        // The lift starts from the present scale, since an earlier drag's return to 1 may still be
        // running.
        m_lift->stop();
        m_lift->setStartValue(m_scale);
        m_lift->setEndValue(kLiftScale);
        lifecycle::playOrSettle(*m_lift, theme::tokensOf(this).motion.tabLift);
    }
    m_offset = travel;
    // The dragged tab follows the pointer at once, inside the control.
    m_slides[std::size_t(m_dragged)]->stop();
    // With a half of 200 px, tab 1 moved by -90 is drawn at 200 - 90 = 110, and 90 exceeds 0.4 *
    // 200 = 80, so it counts as past the threshold. The clamp keeps the tab between 0 and 200.
    m_left[std::size_t(m_dragged)] = std::clamp(m_dragged * half() + m_offset, 0.0, qreal(half()));
    const bool past = std::abs(m_offset) > kDefaultDragShare * half();
    // Only a crossing, in either direction, gives the haptic tick, not each move beyond it.
    if (past != m_pastThreshold) {
        m_pastThreshold = past;
        interaction::haptics::impact();
    }
    settleTabs(true);
}

void LinkedItemsTabControl::endDrag()
{
    // Read before the drag's state is cleared, and the order before the callback, which may change
    // it.
    const bool report = m_pastThreshold && m_inputs.onSetDefault;
    // The tab that was on the right comes first after the swap.
    const ContentTab first = order()[1];
    // Cleared before the callback runs: when the owner answers with setInputs() inside it, the
    // changed order is settled only if no drag is on.
    m_dragged = -1;
    m_pastThreshold = false;
    m_offset = 0;
    m_lift->stop();
    m_lift->setStartValue(m_scale);
    m_lift->setEndValue(1.0);
    lifecycle::playOrSettle(*m_lift, theme::tokensOf(this).motion.tabLift);
    if (report) {
        interaction::haptics::impact();
        // A copy, because setInputs() called from the callback replaces m_inputs and with it the
        // function being run.
        const auto onSetDefault = m_inputs.onSetDefault;
        onSetDefault(first == ContentTab::notes ? QStringLiteral("notes") : QStringLiteral("tasks"));
    }
    // Back to the slots of the order the default gives (a new one, when the owner took it).
    settleTabs(true);
}

void LinkedItemsTabControl::cancelDrag()
{
    // The release that may still follow then finds no press and picks nothing.
    m_pressed = -1;
    if (m_dragged >= 0)
        endDrag();
    update();
}

bool LinkedItemsTabControl::event(QEvent *event)
{
    // mouseReleaseEvent() clears m_pressed itself, so losing the grab after a finished click or
    // drag does nothing here.
    if ((event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate) && m_pressed >= 0)
        cancelDrag();
    return QWidget::event(event);
}

void LinkedItemsTabControl::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = std::exchange(m_pressed, -1);
    update();
    if (pressed < 0 || event->button() != Qt::LeftButton)
        return;
    if (m_dragged >= 0) {
        endDrag();
        return;
    }
    // Sliding off to the other half or outside before letting go drops the tap.
    if (positionAt(event->position().toPoint()) == pressed)
        pick(pressed);
}

void LinkedItemsTabControl::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Moves just the focus, without wrapping; the selection waits for Enter or Space.
        m_focusPosition = event->key() == Qt::Key_Left ? 0 : 1;
        update();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        pick(m_focusPosition);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void LinkedItemsTabControl::focusInEvent(QFocusEvent *event)
{
    const auto tabs = order();
    // Keyboard use starts at the current tab whenever the focus arrives, wherever it was left
    // before.
    m_focusPosition = tabs[0] == m_inputs.current ? 0 : 1;
    QWidget::focusInEvent(event);
    update();
}

void LinkedItemsTabControl::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void LinkedItemsTabControl::pick(int position)
{
    if (position < 0 || position > 1 || !m_inputs.onSelect)
        return;
    // Copied for the same reason as in endDrag(): the owner may replace the inputs while it runs.
    const auto onSelect = m_inputs.onSelect;
    onSelect(order()[std::size_t(position)]);
}

} // namespace controls
