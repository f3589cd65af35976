/*
 * Plays one entrance as a chain: the first show, a wait if there is one, begin, then an animation
 * from 0 to 1 whose values become the opacity and offset of the image. The constructor wires this
 * up and either leaves the child as it is or conceals it until its turn.
 */
#include "app/components/motion/ui/staggered_entrance.h"

#include "app/components/lifecycle/ui/first_show.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/motion/state/curves.h"
#include "app/components/motion/state/entrance_rules.h"

#include "toolkit/router/motion.h"

#include <QVariantAnimation>

namespace motion {

StaggeredEntrance::StaggeredEntrance(QWidget *child, int index, QWidget *parent)
    : ImageMotionFrame(child, parent), m_index(index), m_controller(new QVariantAnimation(this))
{
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const EntranceFrame frame = staggeredEntranceAt(value.toReal());
        showImage({frame.opacity, QPointF(0, frame.dy)});
    });
    connect(m_controller, &QVariantAnimation::finished, this, [this] { rest(); });
    m_departure.stop(QStringLiteral("delay timer"), m_delay);
    m_departure.releaseTicker(this);

    const auto delay = staggerDelay(index);
    if (!delay || toolkit::motion::reducedMotion())
        return;
    // Concealed before the first show, so the child is not seen in place ahead of its entrance.
    // The return above must come first: a row that never begins must not be concealed.
    conceal();
    lifecycle::onFirstShow(this, [this, wait = *delay] {
        if (wait.count() == 0)
            begin();
        else
            m_delay.start(wait, [this] { begin(); });
    });
}

StaggeredEntrance::~StaggeredEntrance() = default;

void StaggeredEntrance::begin()
{
    if (m_started)
        return;
    m_started = true;
    showImage({0.0, QPointF(0, kStaggerRise)});
    lifecycle::playOrSettle(*m_controller, theme::Motion{kStaggerDuration, entranceSpringCurve()});
}

} // namespace motion
