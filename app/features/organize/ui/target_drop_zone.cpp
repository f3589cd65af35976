/*
 * Connects the generic drop target to the task drops. While a payload is over the zone, the first
 * callback turns payload and site into an action; on the drop, the second hands that action to
 * applyPlaceDrop(), which sorts it by what is being dragged.
 */
#include "app/features/organize/ui/target_drop_zone.h"

#include "app/features/organize/state/drag_session.h"
#include "app/features/organize/ui/visible_task_lists_scope.h"

namespace organize {

// Both callbacks read members that are initialised after the base, so the base must not call them
// while it is being constructed. The site is read at each call, so setSite() takes effect from the
// next one.
TargetDropZone::TargetDropZone(toolkit::state::Container &container, std::optional<DropSite> site,
                               Builder builder, QWidget *parent)
    : dragdrop::DropTargetBuilder(
          std::move(builder),
          [this](const dragdrop::Payload &any) -> std::optional<dragdrop::Change> {
              const DragPayload *payload = payloadOf(any);
              if (!payload || !acceptsDrag(*payload))
                  return std::nullopt;
              // `*m_site` relies on acceptsDrag() having refused the payload when there is no
              // site.
              return dragdrop::toChange(DropCoordinator::resolveTaskDrop(*payload, *m_site));
          },
          [this](const dragdrop::Payload &any, const dragdrop::Change &change) {
              const DragPayload *payload = payloadOf(any);
              const auto *action = std::any_cast<DropAction>(&change);
              if (payload && action)
                  applyPlaceDrop(this, m_container, *payload, *action, m_noteDrop);
          },
          parent),
      m_container(container), m_site(std::move(site))
{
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
    // Losing the site in the middle of a hover ends the hover at once; a change to another site
    // leaves it on.
    if (!m_site && isHovering())
        target()->hoverChanged(std::nullopt);
}

bool TargetDropZone::acceptsDrag(const DragPayload &payload) const
{
    return targetDropZoneAccepts(payload, m_site);
}

void applyPlaceDrop(QWidget *context, toolkit::state::Container &container,
                    const DragPayload &payload, const DropAction &action,
                    const TargetDropZone::NoteDrop &noteDrop)
{
    if (payload.as<DragPayload::SectionItem>())
        return;
    if (const auto *note = payload.as<DragPayload::NoteItem>()) {
        // Without a handler a dropped note changes nothing.
        if (noteDrop)
            noteDrop(action, note->note);
        return;
    }
    if (const models::Task *task = payload.task())
        applyProjectTaskDrop(context, container, action, *task, std::nullopt, {});
    // A block resolved here is accepted and left alone: blocks move inside their editor.
}

} // namespace organize
