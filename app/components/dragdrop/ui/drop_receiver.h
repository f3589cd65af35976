#pragma once
// A place that takes drops. It covers a widget (its area) and registers with the drag layer for
// as long as it lives; the layer asks the deepest visible receiver under the pointer what a drop
// there would change. A receiver can hold several slots (the rows of a list): the hit names the
// slot, and the layer reports a hover again only when the slot or the receiver changes.

#include "app/components/dragdrop/state/drag_session.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <any>
#include <optional>

namespace dragdrop {

// What a drop would do, as the receiver's owner understands it (a task drop puts
// organize::DropAction in).
using Change = std::any;

// An optional answer as a change: none stays none (an optional put straight into an any would
// be a change even when empty).
template<typename T>
[[nodiscard]] std::optional<Change> toChange(std::optional<T> answer)
{
    if (!answer)
        return std::nullopt;
    return Change(std::move(*answer));
}

struct DropHit {
    qsizetype slot = 0;
    Change change;
};

class DropReceiver {
public:
    explicit DropReceiver(QWidget *area);
    virtual ~DropReceiver();
    DropReceiver(const DropReceiver &) = delete;
    DropReceiver &operator=(const DropReceiver &) = delete;

    [[nodiscard]] QWidget *dropArea() const { return m_area; }

    // None: refused here; the layer then shows nothing and a release drops nothing.
    [[nodiscard]] virtual std::optional<DropHit> resolveAt(const Payload &payload, QPoint areaPos) = 0;
    // The hovered slot, or none once the payload has left (or the drag ended).
    virtual void hoverChanged(const std::optional<DropHit> &hit) = 0;
    virtual void dropped(const Payload &payload, const DropHit &hit) = 0;

    // Every live receiver, in the order they were made.
    [[nodiscard]] static const QList<DropReceiver *> &all();

private:
    QPointer<QWidget> m_area;
};

} // namespace dragdrop
