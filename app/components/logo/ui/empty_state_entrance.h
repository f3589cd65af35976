#pragma once
// The empty state's entrance: its block fades in (ease-out) while it grows from 0.9 to its
// size (ease-out cubic) over 400 ms, from its first show on; with animations off it is there
// at once.

#include "app/components/motion/ui/image_motion_frame.h"

class QVariantAnimation;

namespace logo {

class EmptyStateEntrance final : public motion::ImageMotionFrame {
public:
    explicit EmptyStateEntrance(QWidget *child, QWidget *parent = nullptr);
    ~EmptyStateEntrance() override;

    [[nodiscard]] QVariantAnimation *controller() const { return m_controller; }

private:
    void apply(qreal t);

    QVariantAnimation *m_controller;
};

} // namespace logo
