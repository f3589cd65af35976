#pragma once
// The window's in-window drag: a payload follows the pointer through an application event
// filter (no modal QDrag loop), the drop receiver under the pointer is told when the payload
// comes and goes, and a release over it drops there. The drag session unit is set meanwhile.

#include "app/features/organize/state/drop_model.h"
#include "toolkit/state/state.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace organize {

// A widget that takes drops implements this; the layer finds it by walking up from the widget
// under the pointer, so a receiver's own children do not hide it.
class DropReceiver {
public:
    virtual ~DropReceiver() = default;
    [[nodiscard]] virtual bool acceptsDrag(const DragPayload &payload) const = 0;
    virtual void dragEntered(const DragPayload &payload) = 0;
    virtual void dragLeft() = 0;
    virtual void dropped(const DragPayload &payload) = 0;
};

class DragLayer final : public QObject {
    Q_OBJECT
public:
    // The layer of the window `context` sits in, made on first use; null without a context.
    [[nodiscard]] static DragLayer *of(QWidget *context);

    // Starts following the pointer; a drag still in progress is cancelled first.
    void begin(toolkit::state::Container &container, DragPayload payload);
    void moveTo(QPoint globalPos);
    // Drops on the accepting receiver under the point, if any, and ends the drag.
    void release(QPoint globalPos);
    void cancel();

    [[nodiscard]] bool isDragging() const { return m_payload.has_value(); }
    [[nodiscard]] QWidget *hoveredReceiver() const { return m_hovered; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DragLayer(QWidget *window);
    [[nodiscard]] QWidget *receiverAt(QPoint globalPos) const;
    void setHovered(QWidget *receiver);
    void finish();

    QPointer<QWidget> m_window;
    toolkit::state::Container *m_container = nullptr;
    std::optional<DragPayload> m_payload;
    std::uint64_t m_session = 0;
    QPointer<QWidget> m_hovered;
};

} // namespace organize
