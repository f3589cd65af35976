#include "app/features/organize/ui/target_drop_zone.h"

#include "app/features/organize/ui/visible_task_lists_scope.h"

#include <QVBoxLayout>

namespace organize {

TargetDropZone::TargetDropZone(toolkit::state::Container &container, std::optional<DropSite> site,
                               Builder builder, QWidget *parent)
    : QWidget(parent), m_container(container), m_site(std::move(site)),
      m_builder(std::move(builder))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    rebuild();
}

TargetDropZone::TargetDropZone(toolkit::state::Container &container, const DropTarget &target,
                               Builder builder, QWidget *parent)
    : TargetDropZone(container, DropSite(TargetSite{target, std::nullopt, std::nullopt, std::nullopt}),
                     std::move(builder), parent)
{
}

void TargetDropZone::setSite(std::optional<DropSite> site)
{
    m_site = std::move(site);
    if (!m_site && m_hovering) {
        m_hovering = false;
        rebuild();
    }
}

void TargetDropZone::rebuild()
{
    if (!m_builder)
        return;
    QWidget *next = m_builder(this, m_hovering);
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = next;
    if (next)
        layout()->addWidget(next);
}

bool TargetDropZone::acceptsDrag(const DragPayload &payload) const
{
    return targetDropZoneAccepts(payload, m_site);
}

void TargetDropZone::dragEntered(const DragPayload &payload)
{
    if (m_hovering || !acceptsDrag(payload))
        return;
    m_hovering = true;
    selectionHaptic();
    rebuild();
}

void TargetDropZone::dragLeft()
{
    if (!m_hovering)
        return;
    m_hovering = false;
    rebuild();
}

void TargetDropZone::dropped(const DragPayload &payload)
{
    dragLeft();
    if (!m_site)
        return;
    const std::optional<DropAction> action = DropCoordinator::resolveTaskDrop(payload, *m_site);
    if (!action || payload.as<DragPayload::SectionItem>())
        return;
    if (const auto *note = payload.as<DragPayload::NoteItem>()) {
        if (m_noteDrop)
            m_noteDrop(*action, note->note);
        return;
    }
    if (const models::Task *task = payload.task())
        applyProjectTaskDrop(this, m_container, *action, *task, std::nullopt, {});
    // A block resolved here is accepted and left alone: blocks move inside their editor.
}

} // namespace organize
