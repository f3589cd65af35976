#pragma once
// The tap target round a child view: a click, or Enter, numpad Enter or Space while focused, runs
// its action (those keys are its own: an owner's shortcut on them does not fire); the hover fill shows while hovered or pressed; it is never smaller than the touch
// target of its window; assistive tools read its label and its selected or radio state.

#include <QColor>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

namespace interaction {

class Pressable : public QWidget {
    Q_OBJECT
public:
    explicit Pressable(QWidget *child = nullptr, QWidget *parent = nullptr);

    // Takes the child into the pressable's layout; a previous child is deleted.
    void setChild(QWidget *child);
    [[nodiscard]] QWidget *child() const { return m_child; }

    void setOnTap(std::function<void()> onTap);
    [[nodiscard]] bool hasTapAction() const { return static_cast<bool>(m_onTap); }

    void setLabel(const QString &label) { setAccessibleName(label); }
    void setTooltipText(const QString &text, std::chrono::milliseconds delay = std::chrono::milliseconds(500));

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    // Reported as a radio option (with `selected` as its checked state).
    void setRadioMark(bool radio) { m_radio = radio; }
    [[nodiscard]] bool isRadioMark() const { return m_radio; }

    void setCornerRadius(qreal radius);
    [[nodiscard]] qreal cornerRadius() const { return m_radius; }
    // The fill while hovered or pressed; `hoverFillColor` when not given.
    void setHoverColor(std::optional<QColor> color);
    // The least side; the window's touch target size when not given.
    void setMinimumTarget(std::optional<int> side);

    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] bool isPressed() const { return m_pressed; }

    // Runs the action when enabled; what a click and the keys do.
    void activate();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void hoveredChanged(bool hovered);
    void pressedChanged(bool pressed);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

    // The fill and outline; views drawing their own look override this and may call it.
    virtual void paintBackground(QPainter &painter);

private:
    void setHovered(bool hovered);
    void setPressed(bool pressed);
    [[nodiscard]] int minimumSide() const;

    QWidget *m_child = nullptr;
    std::function<void()> m_onTap;
    std::optional<QColor> m_hoverColor;
    std::optional<int> m_minimumSide;
    qreal m_radius = 0;
    bool m_selected = false;
    bool m_radio = false;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace interaction
