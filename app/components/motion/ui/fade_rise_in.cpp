/*
 * Plays one entrance on the image frame: the constructor hides the child, the first show starts
 * the delay if there is one, and go runs the controller. Each value becomes an opacity and a
 * distance below the child's place, and the end of the run puts the real child back. Without
 * animate the constructor returns before hiding anything.
 */
#include "app/components/motion/ui/fade_rise_in.h"

#include "app/components/lifecycle/ui/first_show.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/motion/state/entrance_rules.h"
#include "app/components/motion/state/motion_presets.h"

#include "toolkit/router/motion.h"

#include <QVariantAnimation>

namespace motion {

FadeRiseIn::FadeRiseIn(QWidget *child, bool animate, std::chrono::milliseconds delay, QWidget *parent, qreal share)
    : ImageMotionFrame(child, parent), m_controller(new QVariantAnimation(this)), m_share(share)
{
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const EntranceFrame frame = fadeRiseAt(value.toReal(), height(), m_share);
        showImage({frame.opacity, QPointF(0, frame.dy)});
    });
    connect(m_controller, &QVariantAnimation::finished, this, [this] { rest(); });
    if (!animate)
        return;
    conceal();
    lifecycle::onFirstShow(this, [this, delay] {
        if (delay.count() <= 0)
            go();
        else
            m_delay.start(delay, [this] { go(); });
    });
}

FadeRiseIn::~FadeRiseIn() = default;

void FadeRiseIn::go()
{
    if (toolkit::motion::reducedMotion()) {
        rest();
        return;
    }
    // Sets the run's first frame: with a share of 0.10, a 200 px high card starts 20 px low.
    showImage({0.0, QPointF(0, m_share * height())});
    lifecycle::playOrSettle(*m_controller, linearController(kFadeRiseDuration));
}

} // namespace motion
