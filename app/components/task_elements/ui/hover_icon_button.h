#pragma once
// The small icon button of task rows and the detail ("Set due date", "More actions"): a 14 px
// glyph in a 22 px box that fills faintly and takes the text colour while hovered.

#include "app/components/interaction/ui/pressable.h"

class QVariantAnimation;

namespace task_elements {

class HoverIconButton final : public interaction::Pressable {
public:
    HoverIconButton(char32_t glyph, const QColor &color, std::function<void()> onTap, const QString &tooltip,
                    QWidget *parent = nullptr);

    // 0 … 1 towards the hovered look.
    [[nodiscard]] qreal hoverness() const { return m_hover; }

    QSize sizeHint() const override { return {22, 22}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_glyph;
    QColor m_color;
    QVariantAnimation *m_motion;
    qreal m_hover = 0;
};

} // namespace task_elements
