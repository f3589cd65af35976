#pragma once
// The window's in-window drag (no modal QDrag loop): while a payload follows the pointer, the
// layer lies over the window, grabs the mouse, draws the lifted card at the pointer and tells
// the receiver under the pointer that the payload comes and goes; a release over an accepting
// receiver drops there, Escape cancels. A drag whose release may have gone elsewhere (the window
// lost the focus, another widget took the grab, a button was pressed) is cancelled rather than
// dropped at the next release. The drag session unit is set meanwhile.

#include "app/components/dragdrop/state/drag_session.h"
#include "app/components/dragdrop/ui/drop_receiver.h"

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace dragdrop {

class DragFeedbackCard;

struct DragPicture {
    QPixmap pixmap;  // the source as it looked when the drag started
    QPoint hotSpot;  // where in the picture the pointer holds it
    qreal cornerRadius = 8;
};

class DragLayer final : public QWidget {
    Q_OBJECT
public:
    // The layer of the window `context` sits in, made on first use; null without a context.
    [[nodiscard]] static DragLayer *of(QWidget *context);
    ~DragLayer() override;

    // Starts following the pointer from `globalPos`; a drag still in progress is cancelled first.
    void begin(toolkit::state::Container &container, Payload payload, QPoint globalPos = {},
               std::optional<DragPicture> picture = std::nullopt);
    void moveTo(QPoint globalPos);
    // Drops on the accepting receiver under the point, if any, and ends the drag.
    void release(QPoint globalPos);
    void cancel();
    // Called once when the drag in progress ends without a drop (released where nothing takes
    // it, or cancelled), with the picture's top-left corner on screen; the next drag clears it.
    void setMissedHandler(std::function<void(QPoint pictureTopLeft)> missed) { m_missed = std::move(missed); }

    [[nodiscard]] bool isDragging() const { return m_payload.has_value(); }
    [[nodiscard]] DropReceiver *hoveredReceiver() const { return m_hovered; }
    [[nodiscard]] std::optional<qsizetype> hoveredSlot() const;
    [[nodiscard]] DragFeedbackCard *feedbackCard() const { return m_card; }

    // The deepest visible receiver of this window under the point, whether it accepts or not.
    [[nodiscard]] DropReceiver *receiverAt(QPoint globalPos) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DragLayer(QWidget *window);
    friend class DropReceiver;
    void receiverGone(DropReceiver *receiver);
    void setHovered(DropReceiver *receiver, std::optional<DropHit> hit);
    void placeCard(QPoint globalPos);
    void finish();
    [[nodiscard]] bool grabLost() const;

    QPointer<QWidget> m_window;
    toolkit::state::Container *m_container = nullptr;
    std::optional<Payload> m_payload;
    std::uint64_t m_session = 0;
    DropReceiver *m_hovered = nullptr;
    std::optional<DropHit> m_hit;
    std::optional<QPoint> m_last;
    DragFeedbackCard *m_card = nullptr;
    QPoint m_hotSpot;
    bool m_grabbed = false;
    std::function<void(QPoint)> m_missed;
};

} // namespace dragdrop
