#pragma once
// The pop of a ticked check: ticking plays the selection haptic and runs 200 ms in which the
// fill grows to full and the check swells to 1.15 and back; unticking runs the same backwards
// without a haptic. A check made ticked starts at its end. The child (the check box) gets the
// values through the frame callback; the pop itself is its image, scaled about its middle.

#include "app/components/lifecycle/ui/departure.h"
#include "app/components/motion/state/entrance_rules.h"
#include "app/components/motion/ui/image_motion_frame.h"

#include <functional>

class QVariantAnimation;

namespace motion {

class CheckPop final : public ImageMotionFrame {
public:
    CheckPop(QWidget *child, bool checked, QWidget *parent = nullptr);
    ~CheckPop() override;

    [[nodiscard]] bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    [[nodiscard]] qreal fill() const { return m_pop.fill; }
    [[nodiscard]] qreal scale() const { return m_pop.scale; }
    [[nodiscard]] QVariantAnimation *controller() const { return m_controller; }
    // Called with every new frame, and with the end of a run before it starts.
    void setOnFrame(std::function<void(const CheckPopFrame &)> onFrame);

private:
    void run(qreal target);
    void apply(qreal t);

    bool m_checked;
    qreal m_value;
    CheckPopFrame m_pop;
    QVariantAnimation *m_controller;
    std::function<void(const CheckPopFrame &)> m_onFrame;
    lifecycle::Departure m_departure{QStringLiteral("CheckPop")}; // last
};

} // namespace motion
