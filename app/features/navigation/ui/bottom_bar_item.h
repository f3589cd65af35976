#pragma once
// One slot of the bottom bar: the destination's icon over its short label, painted. Selected,
// the filled icon in the accent; else the outline icon in the muted colour. In the bar's edit
// mode the slot rocks about its centre, (2t - 1) x 0.025 rad with t running 0 -> 1 -> 0 in
// 220 ms steps (odd slots start half-way), carries a remove control, and can be picked up after
// a 120 ms hold. Outside edit mode a long press starts the edit mode.

#include "app/components/interaction/ui/pressable.h"
#include "app/features/navigation/state/nav_destinations.h"
#include "toolkit/time/clock.h"

#include <QPointer>

#include <chrono>
#include <functional>

class QVariantAnimation;

namespace navigation {

class BottomBarItem final : public interaction::Pressable {
    Q_OBJECT
public:
    static constexpr qreal kMaxAngle = 0.025;
    static constexpr std::chrono::milliseconds kSwing{220};
    static constexpr std::chrono::milliseconds kLongPress{500};
    static constexpr std::chrono::milliseconds kPickUpHold{120};
    static constexpr int kIconSize = 22;
    static constexpr int kRemoveTarget = 44;
    static constexpr int kRemoveCircle = 18;

    struct Inputs {
        NavDestinationId destination = NavDestinationId::today;
        int position = 0;
        bool selected = false;
        bool editing = false;
        int badge = 0; // shown from 1
        bool dropHovered = false;
        bool dragged = false;
        friend bool operator==(const Inputs &, const Inputs &) = default;
    };
    struct Callbacks {
        std::function<void(NavDestinationId)> activate;
        std::function<void()> longPress;
        std::function<void(NavDestinationId)> remove;
        // The slot was held in edit mode: lift it from this point of the item.
        std::function<void(BottomBarItem *item, QPoint localPos)> pickUp;
    };

    BottomBarItem(Inputs inputs, Callbacks callbacks, QWidget *parent = nullptr);
    ~BottomBarItem() override;

    void setInputs(const Inputs &inputs);
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }

    // Radians; 0 outside edit mode.
    [[nodiscard]] qreal angle() const;
    // The swing's t, 0 ... 1.
    [[nodiscard]] qreal swing() const { return m_t; }
    [[nodiscard]] bool isRocking() const;
    [[nodiscard]] interaction::Pressable *removeControl() const { return m_remove; }

    // The badge's text: the number below 10, else "9+"; none below 1.
    [[nodiscard]] static QString badgeText(int count);

    // The slot upright and unselected, for the lifted copy that follows the pointer.
    [[nodiscard]] QPixmap uprightPicture() const;
    // Paints the slot's face (icon, label, badge) into `box`, turned by `angle`.
    void paintFace(QPainter &painter, const QRectF &box, qreal angle, bool selected) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void startRocking();
    void stopRocking();
    void placeRemove();

    Inputs m_inputs;
    Callbacks m_callbacks;
    interaction::Pressable *m_remove = nullptr;
    QVariantAnimation *m_rock = nullptr;
    qreal m_t = 0;
    bool m_suppressTap = false;
    QPoint m_pressPos;
    toolkit::time::Timer m_longPress;
    toolkit::time::Timer m_hold;
};

} // namespace navigation
