#pragma once
// Makes a widget one drop target: its owner says what a payload would change there (none:
// refused), hears when an acceptable payload starts and stops hovering, and carries the drop out.

#include "app/components/dragdrop/ui/drop_receiver.h"

#include <QObject>

#include <functional>
#include <optional>

namespace dragdrop {

using Resolve = std::function<std::optional<Change>(const Payload &)>;
using ApplyDrop = std::function<void(const Payload &, const Change &)>;

class DropTargetArea final : public QObject, public DropReceiver {
public:
    using Hover = std::function<void(bool hovering)>;

    // Without a resolver the area accepts nothing.
    DropTargetArea(QWidget *area, Resolve resolve, ApplyDrop drop, Hover hover = {});

    void setResolve(Resolve resolve);
    [[nodiscard]] bool isHovering() const { return m_hovering; }

    std::optional<DropHit> resolveAt(const Payload &payload, QPoint areaPos) override;
    void hoverChanged(const std::optional<DropHit> &hit) override;
    void dropped(const Payload &payload, const DropHit &hit) override;

private:
    Resolve m_resolve;
    ApplyDrop m_drop;
    Hover m_hover;
    bool m_hovering = false;
};

} // namespace dragdrop
