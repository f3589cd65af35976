#pragma once
// A row of a freshly shown list that rises in after the rows above it: row i waits 25 ms × i,
// then fades in and rises 10 px along the entrance spring over 250 ms. Rows from the tenth on
// are there at once, and a row starts at most once. With animations off every row is there at
// once.

#include "app/components/lifecycle/ui/departure.h"
#include "app/components/motion/ui/image_motion_frame.h"

#include "toolkit/time/clock.h"

class QVariantAnimation;

namespace motion {

class StaggeredEntrance final : public ImageMotionFrame {
public:
    StaggeredEntrance(QWidget *child, int index, QWidget *parent = nullptr);
    ~StaggeredEntrance() override;

    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] bool hasStarted() const { return m_started; }
    [[nodiscard]] QVariantAnimation *controller() const { return m_controller; }

private:
    void begin();

    int m_index;
    bool m_started = false;
    QVariantAnimation *m_controller;
    toolkit::time::Timer m_delay;
    lifecycle::Departure m_departure{QStringLiteral("StaggeredEntrance")}; // last
};

} // namespace motion
