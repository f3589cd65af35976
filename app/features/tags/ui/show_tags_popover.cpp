/*
 * Opens the tag picker on a titled surface and turns each list of ids it reports into a save
 * through the container's TagMutations. The save callback carries a lifetime guard beside the raw
 * pointer and checks it before each save, since a report can come after the state is gone. The
 * coroutine ends with the surface and drops its result, because the changes have already left
 * through the callback.
 */
#include "app/features/tags/ui/show_tags_popover.h"

#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/features/tags/state/tag_mutations.h"
#include "app/features/tags/ui/tag_picker.h"

#include <stdexcept>

namespace tags {

namespace {

// The window's state went away before this save's turn came: it is refused like any failure.
QCoro::Task<> assignWhileAlive(toolkit::async::Lifetime::Guard unit, TagMutations *mutations,
                               models::TaggableEntityType kind, QString id, QStringList tagIds)
{
    // Must stay ahead of the first use of `mutations`, a raw pointer that keeps nothing alive. The
    // throw reaches whoever awaits the task.
    if (!unit)
        throw std::runtime_error("the tag mutations are gone");
    QCoro::Task<> assigning = mutations->assignTagsToEntity(kind, std::move(id), std::move(tagIds));
    co_await std::move(assigning);
}

} // namespace

QCoro::Task<> showTagsPopover(QWidget *context, toolkit::state::Container &container, QString itemId,
                              models::TaggableEntityType itemType, QStringList currentTagIds,
                              std::optional<QRectF> anchor)
{
    TagMutations *mutations = &container.notifier(tagMutationsProvider);
    auto unit = mutations->lifetime();
    TagPicker::Inputs inputs{std::move(currentTagIds),
                             [unit, mutations, itemType, itemId](QStringList ids) {
                                 return assignWhileAlive(unit, mutations, itemType, itemId, std::move(ids));
                             }};
    overlay::TitledOptions options;
    options.anchorRect = anchor;
    QCoro::Task<overlay::SurfaceResult> showing = overlay::showTitledSurface(
        [&container, inputs](overlay::Surface &) -> QWidget * { return new TagPicker(container, inputs); },
        context, overlay::SurfaceIntent::pick, QStringLiteral("Tags"), options);
    (void)co_await std::move(showing);
}

} // namespace tags
