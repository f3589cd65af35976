#pragma once
// Makes any element a drop target for one drop site: the sidebar's rows (a place), its Today,
// Tomorrow and Inbox entries (a day, or the inbox). The content is built again whenever the
// hover flag changes; a drop goes through the coordinator.

#include "app/components/dragdrop/ui/drop_target_builder.h"
#include "app/features/organize/state/drop_coordinator.h"

#include <functional>
#include <optional>

namespace organize {

class TargetDropZone final : public dragdrop::DropTargetBuilder {
public:
    // Carries out a resolved drop of a note (the notes list's apply step).
    using NoteDrop = std::function<void(const DropAction &, const models::Note &)>;

    // No site: the content shows, never hovered, and takes no drops.
    TargetDropZone(toolkit::state::Container &container, std::optional<DropSite> site,
                   Builder builder, QWidget *parent = nullptr);
    // The target site of the place, without a slot.
    TargetDropZone(toolkit::state::Container &container, const DropTarget &target,
                   Builder builder, QWidget *parent = nullptr);

    void setSite(std::optional<DropSite> site);
    void setNoteDrop(NoteDrop noteDrop) { m_noteDrop = std::move(noteDrop); }

    [[nodiscard]] bool acceptsDrag(const DragPayload &payload) const;

private:
    toolkit::state::Container &m_container;
    std::optional<DropSite> m_site;
    NoteDrop m_noteDrop;
};

// Carries out a resolved drop on a place: a task through applyProjectTaskDrop, a note through
// `noteDrop`; a section is never dropped on a row, and a block is accepted and left alone.
void applyPlaceDrop(QWidget *context, toolkit::state::Container &container,
                    const DragPayload &payload, const DropAction &action,
                    const TargetDropZone::NoteDrop &noteDrop = {});

} // namespace organize
