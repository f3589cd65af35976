/*
 * Swaps a widget's content whenever the hover flag of its drop target flips. The target's callback
 * stores the flag and calls rebuild, which asks the builder for the next content and retires the
 * old.
 */
#include "app/components/dragdrop/ui/drop_target_builder.h"

#include <QVBoxLayout>

namespace dragdrop {

DropTargetBuilder::DropTargetBuilder(Builder builder, Resolve resolve, ApplyDrop drop, QWidget *parent)
    : QWidget(parent), m_builder(std::move(builder))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_target = new DropTargetArea(this, std::move(resolve), std::move(drop), [this](bool hovering) {
        m_hovering = hovering;
        rebuild();
    });
    rebuild();
}

void DropTargetBuilder::rebuild()
{
    if (!m_builder)
        return;
    // The builder must return a new widget each time, because the previous one is deleted below;
    // null leaves the element empty.
    QWidget *next = m_builder(this, m_hovering);
    if (m_content) {
        layout()->removeWidget(m_content);
        // deleteLater waits for the event loop, so the old content is hidden now to keep it from
        // showing beside the new.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = next;
    if (next)
        layout()->addWidget(next);
}

} // namespace dragdrop
