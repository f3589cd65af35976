#pragma once
// How screens open transient content: they say what it is for, and the surface takes the form that
// suits the purpose and the window width. Each `open…` opens at once and returns the surface (null
// without a context); each `show…` opens the same way and completes when the surface closes.

#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/overlay/ui/surface_intent.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace overlay {

struct TitledOptions {
    double height = 420;
    double width = 296;
    std::optional<QRectF> anchorRect;
    std::optional<QMargins> contentPadding;
    double dialogMaxWidth = 560;
};

// What the surface closed with; nothing when there is none (no window to open it in).
QCoro::Task<SurfaceResult> resultOf(Surface *surface);

// The content as it is, centred over a scrim.
Surface *openAppDialog(QWidget *context, const ContentBuilder &builder, bool barrierDismissible = true);
QCoro::Task<SurfaceResult> showAppDialog(QWidget *context, ContentBuilder builder,
                                         bool barrierDismissible = true);

// The content on the dialog card, at most `dialogMaxWidth` wide.
Surface *openCardDialog(QWidget *context, const ContentBuilder &builder, double dialogMaxWidth = 560);
QCoro::Task<SurfaceResult> showCardDialog(QWidget *context, ContentBuilder builder,
                                          double dialogMaxWidth = 560);

Surface *openAdaptiveSurface(QWidget *context, const ContentBuilder &builder, SurfaceIntent intent,
                             const SurfaceOptions &options = {});
QCoro::Task<SurfaceResult> showAdaptiveSurface(QWidget *context, ContentBuilder builder,
                                               SurfaceIntent intent, SurfaceOptions options = {});

// The adaptive surface with a title bar and close button around the content (a header only on a
// popover, and none there without a title).
Surface *openTitledSurface(const ContentBuilder &builder, QWidget *context, SurfaceIntent intent,
                           const std::optional<QString> &title = std::nullopt,
                           const TitledOptions &options = {});
QCoro::Task<SurfaceResult> showTitledSurface(ContentBuilder builder, QWidget *context,
                                             SurfaceIntent intent,
                                             std::optional<QString> title = std::nullopt,
                                             TitledOptions options = {});

// The popover height of a menu of `count` options.
[[nodiscard]] double anchoredMenuHeight(qsizetype count, bool titled);

// A popover list of options; completes with the chosen key, or none.
Surface *openAnchoredMenu(const QRectF &anchor, QWidget *context, const QList<MenuOption> &options,
                          const std::optional<QString> &selectedKey = std::nullopt,
                          const std::optional<QString> &title = std::nullopt);
QCoro::Task<std::optional<QString>> showAnchoredMenu(QRectF anchor, QWidget *context,
                                                     QList<MenuOption> options,
                                                     std::optional<QString> selectedKey = std::nullopt,
                                                     std::optional<QString> title = std::nullopt);

} // namespace overlay
