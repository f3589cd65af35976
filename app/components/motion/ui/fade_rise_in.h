#pragma once
// A card that fades in while it rises from a share of its height below its place (a tenth unless
// given), over 300 ms, after an optional delay. Without the animate flag it is there at once; with animations off
// it appears, without motion, once the delay has passed.

#include "app/components/motion/state/entrance_rules.h"
#include "app/components/motion/ui/image_motion_frame.h"

#include "toolkit/time/clock.h"

#include <chrono>

class QVariantAnimation;

namespace motion {

class FadeRiseIn final : public ImageMotionFrame {
public:
    FadeRiseIn(QWidget *child, bool animate, std::chrono::milliseconds delay = {}, QWidget *parent = nullptr,
               qreal share = kFadeRiseShare);
    ~FadeRiseIn() override;

    [[nodiscard]] QVariantAnimation *controller() const { return m_controller; }

private:
    void go();

    QVariantAnimation *m_controller;
    qreal m_share;
    toolkit::time::Timer m_delay;
};

} // namespace motion
