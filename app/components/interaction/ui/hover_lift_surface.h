#pragma once
// A tap surface that lifts its child 1 px while the pointer is over it and presses it 1 px down
// while pressed; the child learns the hovered state (over it and not pressed) to draw itself.

#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace interaction {

class HoverLiftSurface final : public QWidget {
    Q_OBJECT
public:
    explicit HoverLiftSurface(QWidget *child, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *child() const { return m_child; }
    // The click cursor shows while there is an action.
    void setOnTap(std::function<void()> onTap);

    // Over it and not pressed.
    [[nodiscard]] bool isHovered() const { return m_hovered && !m_pressed; }
    [[nodiscard]] bool isPressed() const { return m_pressed; }
    // The child's shift down in pixels: −1 lifted, +1 pressed, 0 at rest; between while moving.
    [[nodiscard]] qreal childShift() const { return m_shift; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

signals:
    void hoveredChanged(bool hovered);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setPointerState(bool over, bool pressed);
    void placeChild();

    QWidget *m_child;
    QVariantAnimation *m_motion;
    std::function<void()> m_onTap;
    qreal m_shift = 0;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace interaction
