#pragma once
// The square icon button with a selected look: 44 × 44 with 10 px corners and a 20 px icon;
// selected, a tinted fill, a thin border and the icon in the text colour, otherwise the bare icon
// in the muted colour. Its label is its tooltip and what assistive tools read, with its selected
// state; a tap gives a light tick, then runs the action.

#include "app/components/interaction/ui/pressable.h"

#include <functional>

namespace controls {

class SquareIconToggle final : public interaction::Pressable {
    Q_OBJECT
public:
    static constexpr int kSide = 44;
    static constexpr int kIconSize = 20;
    static constexpr qreal kRadius = 10;

    SquareIconToggle(char32_t icon, const QString &label, std::function<void()> action, bool selected = false,
                     QWidget *parent = nullptr);

    // The icon, label and selected flag together: a toggle shows its two states as two faces.
    void setFace(char32_t icon, const QString &label, bool selected);
    [[nodiscard]] char32_t icon() const { return m_icon; }
    [[nodiscard]] const QString &label() const { return m_label; }

    QSize sizeHint() const override { return {kSide, kSide}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintBackground(QPainter &painter) override;
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QString m_label;
};

} // namespace controls
