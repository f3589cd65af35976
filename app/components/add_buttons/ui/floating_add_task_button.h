#pragma once
// The round "Add task" button that floats over a narrow window's content, above the bottom bar:
// 56 px across, the add glyph at 28 px, on the accent colour with a soft shadow. Held down it
// shrinks to 92 % in 100 ms, and grows back when let go or when the press is cancelled.

#include "app/components/interaction/ui/pressable.h"

class QVariantAnimation;

namespace add_buttons {

class FloatingAddTaskButton final : public interaction::Pressable {
    Q_OBJECT
public:
    static constexpr int kDiameter = 56;
    static constexpr int kIconSize = 28;
    static constexpr char32_t kGlyph = 0xF535;
    // Room for the shadow around the circle.
    static constexpr int kShadowRoom = 6;

    static constexpr qreal kPressedScale = 0.92;

    explicit FloatingAddTaskButton(QWidget *parent = nullptr);

    // 1 at rest, kPressedScale while held.
    [[nodiscard]] qreal pressScale() const { return m_scale; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *m_press = nullptr;
    qreal m_scale = 1.0;
};

} // namespace add_buttons
