#include "app/components/controls/ui/linked_items_tab_control.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/painted_element_accessible.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/state/text_style.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace controls {

namespace {

constexpr int kHeight = 36;
constexpr int kTabPadding = 12;
constexpr int kGap = 4;
constexpr qreal kUnderline = 2;
const theme::TextStyle kLabel{14, 600, 0, 1.2, {}};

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

    int m_position;
};

class TabListAccessible final : public QAccessibleWidget {
public:
    explicit TabListAccessible(LinkedItemsTabControl *control) : QAccessibleWidget(control, QAccessible::PageTabList)
    {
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
    if (className == QLatin1String("controls::LinkedItemsTabControl") && object && object->isWidgetType())
        return new TabListAccessible(static_cast<LinkedItemsTabControl *>(object));
    return nullptr;
}

} // namespace

LinkedItemsTabControl::LinkedItemsTabControl(Inputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    static const bool accessible = [] {
        QAccessible::installFactory(tabListFactory);
        return true;
    }();
    (void)accessible;
    setObjectName(QStringLiteral("linkedItemsTabControl"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Tasks and notes"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LinkedItemsTabControl::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    updateGeometry();
    update();
}

std::array<ContentTab, 2> LinkedItemsTabControl::order() const
{
    if (m_inputs.defaultTab == QLatin1String("notes"))
        return {ContentTab::notes, ContentTab::tasks};
    return {ContentTab::tasks, ContentTab::notes};
}

QString LinkedItemsTabControl::labelOf(ContentTab tab) const
{
    return tab == ContentTab::tasks ? QStringLiteral("Tasks (%1)").arg(m_inputs.taskCount)
                                    : QStringLiteral("Notes (%1)").arg(m_inputs.noteCount);
}

int LinkedItemsTabControl::tabWidth(int position) const
{
    const QFontMetricsF metrics(kLabel.font());
    return int(std::ceil(metrics.horizontalAdvance(labelOf(order()[std::size_t(position)])))) + 2 * kTabPadding;
}

QRect LinkedItemsTabControl::tabRect(int position) const
{
    const int first = tabWidth(0);
    return position == 0 ? QRect(0, 0, first, height()) : QRect(first + kGap, 0, tabWidth(1), height());
}

QSize LinkedItemsTabControl::sizeHint() const
{
    return {tabWidth(0) + kGap + tabWidth(1), std::max(kHeight, interaction::touchTargetSize(this))};
}

int LinkedItemsTabControl::positionAt(QPoint pos) const
{
    for (int position = 0; position < 2; ++position)
        if (tabRect(position).contains(pos))
            return position;
    return -1;
}

void LinkedItemsTabControl::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const QColor text = m_inputs.textColour.value_or(colors.text);
    const QColor muted = m_inputs.mutedColour.value_or(colors.textMuted);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(kLabel.font());
    const auto tabs = order();
    for (int position = 0; position < 2; ++position) {
        const QRect box = tabRect(position);
        const bool current = tabs[std::size_t(position)] == m_inputs.current;
        if (m_pressed == position) {
            p.setPen(Qt::NoPen);
            p.setBrush(interaction::hoverFillColor(this));
            p.drawRoundedRect(QRectF(box), 6, 6);
        }
        p.setPen(current ? text : muted);
        p.drawText(box, Qt::AlignCenter, labelOf(tabs[std::size_t(position)]));
        if (current) {
            p.setPen(Qt::NoPen);
            p.setBrush(text);
            p.drawRoundedRect(QRectF(box.left() + kTabPadding, box.bottom() - kUnderline - 2,
                                     box.width() - 2 * kTabPadding, kUnderline),
                              1, 1);
        }
        if (hasFocus() && m_focusPosition == position)
            if (const auto outline = interaction::focusOutlineDecoration(this, true, 6))
                interaction::paintOutline(p, QRectF(box), *outline);
    }
}

void LinkedItemsTabControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = positionAt(event->position().toPoint());
    m_pressPos = event->position().toPoint();
    m_pastThreshold = false;
    update();
}

void LinkedItemsTabControl::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed < 0 || !m_inputs.onSetDefault)
        return;
    const qreal travel = std::abs(event->position().x() - m_pressPos.x());
    const bool past = travel > kDefaultDragShare * tabWidth(m_pressed);
    if (past && !m_pastThreshold)
        interaction::haptics::impact();
    m_pastThreshold = past;
}

void LinkedItemsTabControl::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = std::exchange(m_pressed, -1);
    update();
    if (pressed < 0 || event->button() != Qt::LeftButton)
        return;
    if (m_pastThreshold && m_inputs.onSetDefault) {
        m_pastThreshold = false;
        // The tab at the other place becomes the default.
        const ContentTab other = order()[std::size_t(1 - pressed)];
        const auto onSetDefault = m_inputs.onSetDefault;
        onSetDefault(other == ContentTab::notes ? QStringLiteral("notes") : QStringLiteral("tasks"));
        return;
    }
    if (positionAt(event->position().toPoint()) == pressed)
        pick(pressed);
}

void LinkedItemsTabControl::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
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
    const auto onSelect = m_inputs.onSelect;
    onSelect(order()[std::size_t(position)]);
}

} // namespace controls
