/*
 * Shows the picker in a titled surface and waits for it to close. The picker's callback and the
 * waiting coroutine share one heap-held optional, which carries the destination across.
 * `container` is captured by reference and has to outlive the surface.
 */
#include "app/features/organize/ui/show_location_popover.h"

#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/features/organize/ui/location_search_picker.h"

#include <QPointer>

#include <memory>

namespace organize {

QCoro::Task<std::optional<models::MoveDestination>>
showLocationPopover(QWidget *context, toolkit::state::Container &container,
                    std::optional<QRectF> anchor, std::optional<QString> currentAreaId,
                    std::optional<QString> currentProjectId)
{
    // The choice is kept here; the surface closes with a mark only.
    auto chosen = std::make_shared<std::optional<models::MoveDestination>>();
    overlay::TitledOptions options;
    options.width = 400;
    options.height = 280;
    options.anchorRect = anchor;
    QCoro::Task<overlay::SurfaceResult> showing = overlay::showTitledSurface(
        [&container, chosen, currentAreaId, currentProjectId](overlay::Surface &surface) -> QWidget * {
            const QPointer<overlay::Surface> frame(&surface);
            return new LocationSearchPicker(
                container,
                {currentAreaId, currentProjectId, [chosen, frame](const models::MoveDestination &where) {
                     *chosen = where;
                     // The choice is stored before the close, so it is in place when the closing
                     // resumes the coroutine. The QPointer covers a surface that has gone by then.
                     if (frame)
                         frame->close(QVariant(true));
                 }});
        },
        context, overlay::SurfaceIntent::pick, QStringLiteral("Location"), options);
    const overlay::SurfaceResult result = co_await std::move(showing);
    // An empty result means dismissed.
    if (!result)
        co_return std::nullopt;
    co_return *chosen;
}

} // namespace organize
