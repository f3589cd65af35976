/*
 * Plays an entrance on a framed child: a linear animation from 0 to 1 feeds apply(), which turns
 * the progress into opacity and scale, and rest() runs when it finishes.
 */
#include "app/components/logo/ui/empty_state_entrance.h"

#include "app/components/lifecycle/ui/first_show.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/motion/state/curves.h"
#include "app/components/motion/state/motion_presets.h"

#include "toolkit/router/motion.h"

#include <QVariantAnimation>

namespace logo {

namespace {

constexpr std::chrono::milliseconds kEntrance{400};
constexpr qreal kStartScale = 0.9;

} // namespace

EmptyStateEntrance::EmptyStateEntrance(QWidget *child, QWidget *parent)
    : motion::ImageMotionFrame(child, parent), m_controller(new QVariantAnimation(this))
{
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    connect(m_controller, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { apply(value.toReal()); });
    connect(m_controller, &QVariantAnimation::finished, this, [this] { rest(); });
    // Returning before conceal() matters: the hook that would reveal the child is not installed
    // either.
    if (toolkit::motion::reducedMotion())
        return;
    conceal();
    lifecycle::onFirstShow(this, [this] {
        // Sets the first pose before the controller starts, so the block begins at scale 0.9.
        apply(0);
        // The controller is linear because apply() bends the progress itself, with a separate
        // curve for opacity and for scale.
        lifecycle::playOrSettle(*m_controller, motion::linearController(kEntrance));
    });
}

EmptyStateEntrance::~EmptyStateEntrance() = default;

void EmptyStateEntrance::apply(qreal t)
{
    static const QEasingCurve fade = motion::easeOut();
    static const QEasingCurve grow = motion::easeOutCubic();
    // A curve value of 0.5 gives 0.9 + 0.1 × 0.5 = 0.95.
    const qreal scale = kStartScale + (1 - kStartScale) * grow.valueForProgress(t);
    showImage({fade.valueForProgress(t), QPointF(), scale});
}

} // namespace logo
