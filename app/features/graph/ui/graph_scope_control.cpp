/*
 * Lets the user choose a graph density and explains the current choice in a text beneath the
 * selector. A choice goes through choose() into the state container; the watch on
 * graphDensityProvider brings the value back to show(), which moves the selector and starts the
 * fade. paintEvent() mixes the old and the new description by the animation's current value. There
 * is no layout: sizeHint(), resizeEvent(), descriptionRect() and paintEvent() place things from
 * the same constants, so a changed height has to suit all four.
 */
#include "app/features/graph/ui/graph_scope_control.h"

#include "app/components/controls/ui/segmented_control.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/text_scale_of.h"
#include "app/features/graph/state/graph_focus.h"
#include "app/features/graph/state/graph_units.h"

#include <QComboBox>
#include <QPainter>
#include <QVariantAnimation>

namespace graph {

namespace {

using models::GraphDensity;

// This order is the order on screen. Both selectors carry the enum as an int, and their callbacks
// cast it back.
constexpr GraphDensity kChoices[] = {GraphDensity::direct, GraphDensity::nearby, GraphDensity::all};
constexpr int kLabelHeight = 18;
constexpr int kControlTop = 24;
constexpr int kControlHeight = 44;
constexpr int kDescriptionGap = 8;

theme::TextStyle labelStyle()
{
    return theme::TextStyle{12, 600, 0.4, 1.4, QColor()};
}

theme::TextStyle descriptionStyle()
{
    // sizeHint() measures with this style and paintEvent() draws with it, so the room asked for
    // matches the text. The colour is filled in when painting.
    return theme::TextStyle{12, 400, 0, 1.4, QColor()};
}

} // namespace

QString graphDensityLabel(GraphDensity density)
{
    switch (density) {
    case GraphDensity::direct:
        return QStringLiteral("Direct");
    case GraphDensity::nearby:
        return QStringLiteral("Nearby");
    case GraphDensity::all:
        // There is no default label, so a compiler can warn about a new density; this case shares
        // the fallback after the switch.
        break;
    }
    return QStringLiteral("Workspace");
}

QString graphDensityDescription(GraphDensity density)
{
    switch (density) {
    case GraphDensity::direct:
        return QStringLiteral("Established links directly connected to this item.");
    case GraphDensity::nearby:
        return QStringLiteral("Adds one step beyond direct links and possible matches.");
    case GraphDensity::all:
        break;
    }
    return QStringLiteral("Your entire workspace.");
}

GraphScopeControl::GraphScopeControl(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_fade(new QVariantAnimation(this)), m_watch(container)
{
    setObjectName(QStringLiteral("graphScopeControl"));
    const GraphDensity current = container.read(graphDensityProvider);
    if (theme::usesLargeText(parent ? parent : this)) {
        m_dropDown = new QComboBox(this);
        m_dropDown->setObjectName(QStringLiteral("graphScopeDropDown"));
        m_dropDown->setAccessibleName(QStringLiteral("View"));
        for (const GraphDensity density : kChoices)
            m_dropDown->addItem(graphDensityLabel(density), int(density));
        m_dropDown->setMinimumHeight(kControlHeight);
        // activated comes from the user's choice and not from setCurrentIndex(), so show() can
        // move the list without calling choose() again.
        connect(m_dropDown, &QComboBox::activated, this, [this](int index) {
            const QVariant value = m_dropDown->itemData(index);
            // An empty choice does nothing.
            if (!value.isValid())
                return;
            interaction::haptics::selectionClick();
            choose(GraphDensity(value.toInt()));
        });
    } else {
        QList<controls::TextSegmentItem> items;
        for (const GraphDensity density : kChoices)
            items.append({int(density), graphDensityLabel(density)});
        m_segments = new controls::SegmentedControl(items, int(current), QStringLiteral("View"), this);
        m_segments->setObjectName(QStringLiteral("graphScopeSegments"));
        m_segments->setOnChanged([this](const QVariant &value) { choose(GraphDensity(value.toInt())); });
    }
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    // A step of the fade repaints the description area alone; rounding outward keeps partly
    // covered edge pixels in it.
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this] { update(descriptionRect().toAlignedRect()); });
    m_watch.on(graphDensityProvider, [this](GraphDensity density) { show(density); });
}

void GraphScopeControl::choose(GraphDensity density)
{
    selectGraphDensity(m_container, density);
}

void GraphScopeControl::show(GraphDensity density)
{
    if (m_segments)
        m_segments->setValue(int(density));
    if (m_dropDown)
        m_dropDown->setCurrentIndex(m_dropDown->findData(int(density)));
    const QString next = graphDensityDescription(density);
    // The selector is set before this return, so it follows the state even when the text stays and
    // no fade starts.
    if (next == m_description)
        return;
    m_previousDescription = m_description;
    m_description = next;
    setAccessibleDescription(next);
    m_fade->stop();
    m_fade->setDuration(180);
    // The first description has nothing to fade from: jumping to 180 ms puts the value at 1, and
    // the text shows at full strength.
    if (m_previousDescription.isEmpty())
        m_fade->setCurrentTime(180);
    else
        lifecycle::playOrSettle(*m_fade);
    update();
}

QSize GraphScopeControl::sizeHint() const
{
    const int width = std::max(280, this->width());
    const theme::TextBlock block(m_description, descriptionStyle(), width, 3);
    // A description 33.6 px tall gives 24 + 44 + 8 + 34 = 110 px; rounding up keeps the last line
    // from being cut.
    return QSize(width, kControlTop + kControlHeight + kDescriptionGap + int(std::ceil(block.size().height())));
}

QRectF GraphScopeControl::descriptionRect() const
{
    return QRectF(0, kControlTop + kControlHeight + kDescriptionGap, width(),
                  height() - (kControlTop + kControlHeight + kDescriptionGap));
}

void GraphScopeControl::resizeEvent(QResizeEvent *event)
{
    QWidget *control = m_segments ? static_cast<QWidget *>(m_segments) : m_dropDown;
    control->setGeometry(0, kControlTop, width(), kControlHeight);
    QWidget::resizeEvent(event);
}

void GraphScopeControl::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    const theme::TextBlock label(QStringLiteral("View"), labelStyle().withColor(colors.textMuted), width(), 1);
    // Centres the label in its 18 px band, then moves it 2 px down: a label 16.8 px tall starts at
    // 0.6 + 2 = 2.6.
    label.draw(p, QPointF(0, (kLabelHeight - label.size().height()) / 2 + 2), width(), Qt::AlignLeft);
    const QRectF area = descriptionRect();
    const double t = m_fade->currentValue().isValid() ? m_fade->currentValue().toDouble() : 1.0;
    const theme::TextStyle style = descriptionStyle().withColor(colors.textMuted);
    // At t = 0.3 the old text is drawn at opacity 0.7 and the new one at 0.3, both in the same
    // place.
    if (t < 1 && !m_previousDescription.isEmpty()) {
        p.setOpacity(1 - t);
        theme::TextBlock(m_previousDescription, style, area.width(), 3).draw(p, area.topLeft(), area.width(), Qt::AlignLeft);
    }
    p.setOpacity(t);
    theme::TextBlock(m_description, style, area.width(), 3).draw(p, area.topLeft(), area.width(), Qt::AlignLeft);
}

} // namespace graph
