/*
 * Plays particles on a layer that belongs to the window, so they can be painted beyond the child's
 * edges. start picks directions, creates the layer on first use, centres it over this widget and
 * runs the controller from 0 to 1. Each value passes through apply to the layer, which asks for a
 * repaint only on a difference. The layer is hidden when the run finishes and is kept for the next
 * burst.
 */
#include "app/components/motion/ui/completion_burst.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/motion/state/motion_presets.h"
#include "app/components/theme/ui/app_colors.h"

#include "toolkit/router/motion.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace motion {

namespace {

// Room around the burst for the particles' own size.
int layerSide(qreal size)
{
    // Spans the reach both ways, rounded up, plus 2 px at each edge: a reach of 30.2 gives 61 + 4
    // = 65.
    return int(std::ceil(2 * burstReach(size))) + 4;
}

} // namespace

CompletionBurst::CompletionBurst(QWidget *child, qreal size, std::optional<QColor> color, QWidget *parent)
    : QWidget(parent), m_child(child), m_size(size), m_color(std::move(color)),
      m_controller(new QVariantAnimation(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    connect(m_controller, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { apply(value.toReal()); });
    connect(m_controller, &QVariantAnimation::finished, this, [this] {
        if (m_layer)
            m_layer->hide();
    });
}

CompletionBurst::~CompletionBurst()
{
    // The layer is the window's child and would outlive this widget. If the window has already
    // deleted it, the QPointer is null and nothing happens.
    delete m_layer.data();
}

bool CompletionBurst::isBursting() const
{
    return m_controller->state() == QAbstractAnimation::Running;
}

void CompletionBurst::start()
{
    if (!isVisible() || toolkit::motion::reducedMotion())
        return;
    ++m_bursts;
    m_directions = burstDirections(m_random);
    if (!m_layer)
        m_layer = new BurstLayer(window());
    const int side = layerSide(m_size);
    // Worked out for each burst, as the widget may have moved within its window since the last
    // one.
    const QPoint centre = mapTo(window(), rect().center());
    m_layer->setGeometry(QRect(centre - QPoint(side / 2, side / 2), QSize(side, side)));
    m_layer->show();
    m_layer->raise();
    m_controller->stop();
    lifecycle::playOrSettle(*m_controller, linearController(kBurstDuration));
}

void CompletionBurst::apply(qreal t)
{
    if (!m_layer)
        return;
    const QColor color = m_color.value_or(theme::appColorsOf(this).accent);
    m_layer->setPaint({t, m_directions, m_size, color});
}

BurstLayer::BurstLayer(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("burstLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void BurstLayer::setPaint(const BurstPaint &paint)
{
    const bool differs = !m_everPainted || paint.shouldRepaint(m_painted);
    // m_current is what paintEvent draws; m_painted only serves the next comparison.
    m_current = paint;
    if (differs) {
        // Taken as drawn now, so a second equal frame before the paint does not ask again.
        m_painted = paint;
        m_everPainted = true;
        update();
    }
}

void BurstLayer::paintEvent(QPaintEvent *)
{
    ++m_paints;
    if (!m_current.directions)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF middle = QRectF(rect()).center();
    const QColor warmed = burstColor(m_current.color, m_current.value);
    for (const BurstParticle &particle : burstParticles(m_current.value, *m_current.directions, m_current.size)) {
        QColor color = warmed;
        // Multiplied rather than set, so a translucent colour keeps its share: alpha 0.5 at
        // particle opacity 0.5 draws at 0.25.
        color.setAlphaF(float(color.alphaF() * particle.opacity));
        p.setBrush(color);
        p.drawEllipse(middle + particle.centre, particle.radius, particle.radius);
    }
}

} // namespace motion
