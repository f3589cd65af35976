/*
 * Drives a check's fill and pop from one controller, which runs to 1 for ticked and to 0 for
 * unticked. A change of state starts a run; each value goes through apply, which updates the
 * stored frame, the painted image and the owner's callback. When the run finishes, rest puts the
 * real child back.
 */
#include "app/components/motion/ui/check_pop.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/motion/state/motion_presets.h"

#include <QVariantAnimation>

#include <cmath>

namespace motion {

// m_pop is computed from m_value, so m_value has to stay declared before it.
CheckPop::CheckPop(QWidget *child, bool checked, QWidget *parent)
    : ImageMotionFrame(child, parent), m_checked(checked), m_value(checked ? 1.0 : 0.0),
      m_pop(checkPopAt(m_value)), m_controller(new QVariantAnimation(this))
{
    connect(m_controller, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { apply(value.toReal()); });
    connect(m_controller, &QVariantAnimation::finished, this, [this] { rest(); });
    m_departure.releaseTicker(this);
}

CheckPop::~CheckPop() = default;

void CheckPop::setOnFrame(std::function<void(const CheckPopFrame &)> onFrame)
{
    m_onFrame = std::move(onFrame);
    if (m_onFrame)
        m_onFrame(m_pop);
}

void CheckPop::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    if (checked)
        interaction::haptics::selectionClick();
    run(checked ? 1.0 : 0.0);
}

void CheckPop::run(qreal target)
{
    m_controller->stop();
    // The child takes its end look first, so the image that pops is the ticked (or unticked) box.
    if (m_onFrame)
        m_onFrame(CheckPopFrame{checkPopAt(target).fill, 1.0});
    // Makes apply below grab the child anew, now in its end look.
    regrab();
    // A tick undone at 0.4 runs from there to 0 and takes 80 of the 200 ms.
    const qreal from = m_value;
    m_controller->setStartValue(from);
    m_controller->setEndValue(target);
    // From wherever a reversed run got to, in that share of the time.
    const auto share = std::chrono::milliseconds(
        std::max<long long>(1, std::llround(kCheckPopDuration.count() * std::abs(target - from))));
    apply(from);
    lifecycle::playOrSettle(*m_controller, linearController(share));
}

void CheckPop::apply(qreal t)
{
    m_value = t;
    m_pop = checkPopAt(t);
    showImage({1.0, QPointF(), m_pop.scale});
    if (m_onFrame)
        m_onFrame(m_pop);
}

} // namespace motion
