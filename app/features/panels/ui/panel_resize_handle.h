#pragma once
// The 8 px strip along a side panel's left edge that proposes another width: dragged, or with
// the arrow keys (Left widens by 16 px, Right narrows, held keys repeat). A drag proposes its
// start width less the pointer's travel, unclamped; the owner clamps. Assistive tools read the
// width as "360 pixels" and can step it up and down.

#include <QString>
#include <QWidget>

#include <functional>

namespace panels {

inline constexpr int kResizeHandleWidth = 8;
inline constexpr double kResizeKeyStep = 16;

class PanelResizeHandle final : public QWidget {
public:
    struct Inputs {
        QString label;
        double width = 0;
        // Absent: the handle changes nothing.
        std::function<void(double proposed)> onWidthChanged;
        std::function<void()> onDragStart;
        std::function<void()> onDragEnd;
    };

    explicit PanelResizeHandle(Inputs inputs, QWidget *parent = nullptr);
    ~PanelResizeHandle() override;

    void setInputs(Inputs inputs);
    void setPanelWidth(double width);
    [[nodiscard]] double panelWidth() const { return m_inputs.width; }
    [[nodiscard]] const QString &label() const { return m_inputs.label; }

    [[nodiscard]] bool isDragging() const { return m_dragging; }
    // Hovered, dragged or showing keyboard focus: the grip is larger and darker.
    [[nodiscard]] bool isActive() const;

    // The texts assistive tools read.
    [[nodiscard]] QString valueText() const;
    [[nodiscard]] QString increasedValueText() const;
    [[nodiscard]] QString decreasedValueText() const;
    static const QString kHint;

    // What the increase and decrease actions (and the arrow keys) do.
    void propose(double width);
    void increase() { propose(m_inputs.width + kResizeKeyStep); }
    void decrease() { propose(m_inputs.width - kResizeKeyStep); }

    [[nodiscard]] QSize sizeHint() const override { return {kResizeHandleWidth, 0}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    void endDrag();

    Inputs m_inputs;
    bool m_hovered = false;
    bool m_dragging = false;
    bool m_focused = false; // shown for keyboard focus only
    double m_dragStartWidth = 0;
    double m_dragStartX = 0;
};

// "360 pixels": the width rounded, halves away from zero.
[[nodiscard]] QString pixelsText(double width);

} // namespace panels
