#pragma once
// The two tabs over an item's tasks and notes, "Tasks (3)" and "Notes (1)", the item's default
// tab first. A tap picks a tab; pressing a tab and dragging it sideways past 40 % of a tab's
// width, then letting go, makes the other tab the default (when the owner lets it). Painted as
// one widget; Left and Right move between the tabs, Enter and Space pick.

#include "app/components/controls/state/linked_tab_order.h"

#include <QColor>
#include <QWidget>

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

    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }
    // The tabs in shown order, and their labels.
    [[nodiscard]] std::array<ContentTab, 2> order() const;
    [[nodiscard]] QString labelOf(ContentTab tab) const;
    [[nodiscard]] QRect tabRect(int position) const;
    // Picks the tab at that position, as a tap does.
    void pick(int position);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    [[nodiscard]] int positionAt(QPoint pos) const;
    [[nodiscard]] int tabWidth(int position) const;

    Inputs m_inputs;
    int m_pressed = -1;
    QPoint m_pressPos;
    bool m_pastThreshold = false;
    int m_focusPosition = 0;
};

} // namespace controls
