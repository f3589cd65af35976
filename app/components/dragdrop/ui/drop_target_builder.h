#pragma once
// Any element as a drop target: its content is built for a hovering flag, built again whenever
// the flag changes (true while an acceptable payload hovers), and a drop is carried out by the
// owner. Without a resolver it is just the content, never hovered, and takes nothing.

#include "app/components/dragdrop/ui/drop_target_area.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace dragdrop {

class DropTargetBuilder : public QWidget {
public:
    // Builds the content for the hover flag; the element owns what it returns.
    using Builder = std::function<QWidget *(QWidget *context, bool hovering)>;

    DropTargetBuilder(Builder builder, Resolve resolve, ApplyDrop drop, QWidget *parent = nullptr);

    void setResolve(Resolve resolve) { m_target->setResolve(std::move(resolve)); }
    [[nodiscard]] bool isHovering() const { return m_hovering; }
    [[nodiscard]] QWidget *content() const { return m_content; }

protected:
    [[nodiscard]] DropTargetArea *target() const { return m_target; }

private:
    void rebuild();

    Builder m_builder;
    QPointer<QWidget> m_content;
    bool m_hovering = false;
    DropTargetArea *m_target = nullptr;
};

} // namespace dragdrop
