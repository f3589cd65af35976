#include "app/features/organize/ui/target_drop_zone.h"

#include "app/features/organize/state/drag_session.h"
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
    m_target = new dragdrop::DropTargetArea(
        this,
        [this](const dragdrop::Payload &any) -> std::optional<dragdrop::Change> {
            const DragPayload *payload = payloadOf(any);
            if (!payload || !acceptsDrag(*payload))
                return std::nullopt;
            return dragdrop::toChange(DropCoordinator::resolveTaskDrop(*payload, *m_site));
        },
        [this](const dragdrop::Payload &any, const dragdrop::Change &change) {
            const DragPayload *payload = payloadOf(any);
            const auto *action = std::any_cast<DropAction>(&change);
            if (payload && action)
                drop(*payload, *action);
        },
        [this](bool hovering) {
            m_hovering = hovering;
            rebuild();
        });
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
    if (!m_site && m_hovering)
        m_target->hoverChanged(std::nullopt);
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

void TargetDropZone::drop(const DragPayload &payload, const DropAction &action)
{
    applyPlaceDrop(this, m_container, payload, action, m_noteDrop);
}

void applyPlaceDrop(QWidget *context, toolkit::state::Container &container,
                    const DragPayload &payload, const DropAction &action,
                    const TargetDropZone::NoteDrop &noteDrop)
{
    if (payload.as<DragPayload::SectionItem>())
        return;
    if (const auto *note = payload.as<DragPayload::NoteItem>()) {
        if (noteDrop)
            noteDrop(action, note->note);
        return;
    }
    if (const models::Task *task = payload.task())
        applyProjectTaskDrop(context, container, action, *task, std::nullopt, {});
    // A block resolved here is accepted and left alone: blocks move inside their editor.
}

} // namespace organize
