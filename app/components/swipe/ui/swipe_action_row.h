#pragma once
// A list row that a finger or a pen can pull sideways to run one of at most two actions, with
// the action's coloured panel showing behind it. Mouse and trackpad drags never swipe: for them
// the row is as if the wrapper were not there. The same actions are offered to assistive tools
// as named actions. A touch takes the row once it has moved sideways more than the slop; one that
// moves up or down first is the list's scroll, and one that stays put reaches the child as the
// click Qt would have made of it.

#include "app/components/swipe/state/row_swipe_action.h"
#include "app/components/swipe/state/swipe_track.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPointingDevice;
class QVariantAnimation;

namespace swipe {

class SwipeActionRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpringBackMs = 200;
    static constexpr int kArmedScaleMs = 100;
    // How far a touch moves before it counts as a drag, and which way.
    static constexpr qreal kDragSlop = 18;

    // The end action shows at the right edge when the row is pulled left, the start action at the
    // left edge when it is pulled right.
    SwipeActionRow(QWidget *child, std::optional<RowSwipeAction> endAction,
                   std::optional<RowSwipeAction> startAction,
                   qreal triggerDistance = SwipeTrack::kTriggerDistance, bool enabled = true,
                   QWidget *parent = nullptr);

    [[nodiscard]] QWidget *child() const { return m_child; }

    void setActions(std::optional<RowSwipeAction> endAction, std::optional<RowSwipeAction> startAction);
    [[nodiscard]] const std::optional<RowSwipeAction> &startAction() const { return m_start; }
    [[nodiscard]] const std::optional<RowSwipeAction> &endAction() const { return m_end; }

    // Off, the row neither moves nor offers assistive actions, and touches reach the child as
    // usual. Turned off mid-drag, the row springs back without running anything.
    void setSwipeEnabled(bool enabled);
    [[nodiscard]] bool isSwipeEnabled() const { return m_enabled; }

    [[nodiscard]] qreal offset() const { return m_track.offset(); }
    // Where the child is drawn: the spring back's value while it runs, else the offset.
    [[nodiscard]] qreal displayedShift() const;
    // The panels show from a drag's start until its spring back ends.
    [[nodiscard]] bool arePanelsShown() const { return m_dragging; }
    [[nodiscard]] bool isSpringingBack() const;
    // The scale a panel's content is at, and the one it is heading for.
    [[nodiscard]] qreal contentScale(SwipeSide side) const;
    [[nodiscard]] qreal targetContentScale(SwipeSide side) const { return armedScale(side, offset()); }

    // The assistive actions: the labels, start action first; none while off.
    [[nodiscard]] QStringList assistiveActionNames() const;
    // Runs the handler of the action with this label; false when there is none.
    bool runAssistiveAction(const QString &label);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void tabletEvent(QTabletEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Phase { idle, pending, dragging, refused };

    void pointerDown(QPointF global);
    void pointerMove(QPointF global);
    void pointerUp(QPointF global, const QPointingDevice *device);
    void pointerCancel();

    void dragStart();
    void dragUpdate(qreal delta);
    void dragEnd();
    void springBack(qreal from);
    void placeChild();
    // The row takes the child's least and largest sizes, so a layout gives it what the child asks.
    void followChildSize();
    void updateScales();
    void forwardTap(QPointF global, const QPointingDevice *device);

    QWidget *m_child = nullptr;
    std::optional<RowSwipeAction> m_end;
    std::optional<RowSwipeAction> m_start;
    SwipeTrack m_track;
    bool m_enabled = true;
    bool m_dragging = false;
    Phase m_phase = Phase::idle;
    int m_touchId = -1;
    QPointF m_downGlobal;
    QPointF m_lastGlobal;
    QVariantAnimation *m_springBack = nullptr;
    QVariantAnimation *m_startScale = nullptr;
    QVariantAnimation *m_endScale = nullptr;
};

} // namespace swipe
