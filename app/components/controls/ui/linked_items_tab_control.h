#pragma once
// The two tabs over an item's tasks and notes, "Tasks (3)" and "Notes (1)", the item's default
// tab first, each in one half of the width with its label centred over an underline. A tap picks
// a tab; a tab dragged sideways follows the pointer (lifted, inside the control) and, once past
// 40 % of a half, the other tab slides into its place; letting go there (or the drag being
// cancelled there) makes the tab that was on the right the default (when the owner lets it).
// Painted as one widget; Left and Right move between the tabs, Enter and Space pick.

#include "app/components/controls/state/linked_tab_order.h"

#include <QColor>
#include <QWidget>

class QVariantAnimation;

#include <array>
#include <functional>
#include <optional>

namespace controls {

class LinkedItemsTabControl final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        ContentTab current = ContentTab::tasks;
        int taskCount = 0;
        int noteCount = 0;
        QString defaultTab = QStringLiteral("tasks"); // "notes" puts the notes first
        std::function<void(ContentTab)> onSelect;
        // Given "tasks" or "notes"; none: dragging does nothing.
        std::function<void(const QString &)> onSetDefault;
        std::optional<QColor> textColour;
        std::optional<QColor> mutedColour;
    };

    static constexpr qreal kDefaultDragShare = 0.4;

    explicit LinkedItemsTabControl(Inputs inputs, QWidget *parent = nullptr);
    ~LinkedItemsTabControl() override;

    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }
    // The tabs in shown order, and their labels.
    [[nodiscard]] std::array<ContentTab, 2> order() const;
    [[nodiscard]] QString labelOf(ContentTab tab) const;
    // The half of the width a tab sits in now (moving while it slides or is dragged).
    [[nodiscard]] QRect tabRect(int position) const;
    // Picks the tab at that position, as a tap does.
    void pick(int position);
    // The system took the pointer away: the drag ends where it is.
    void cancelDrag();
    [[nodiscard]] bool isDragging() const { return m_dragged >= 0; }
    [[nodiscard]] qreal dragScale() const { return m_scale; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    [[nodiscard]] int positionAt(QPoint pos) const;
    [[nodiscard]] int half() const { return width() / 2; }
    // Where each tab (by its place in the order) goes when not dragged.
    [[nodiscard]] int targetLeft(int position) const;
    void slideTo(int position, int left);
    void settleTabs(bool animate);
    void endDrag();

    Inputs m_inputs;
    int m_pressed = -1;
    QPoint m_pressPos;
    int m_dragged = -1; // the place of the dragged tab
    qreal m_offset = 0;
    bool m_pastThreshold = false;
    int m_focusPosition = 0;
    std::array<qreal, 2> m_left{0, 0};
    std::array<QVariantAnimation *, 2> m_slides{};
    // 0 … 1 towards the selected look, per tab by content.
    std::array<qreal, 2> m_selected{0, 0};
    std::array<QVariantAnimation *, 2> m_looks{};
    qreal m_scale = 1;
    QVariantAnimation *m_lift = nullptr;
};

} // namespace controls
