#pragma once
// What transient content is for, and the form it takes at a window width: pickers are popovers,
// confirmations dialogs, and content to compose or read dialogs in a wide window and sheets in a
// narrow one.

#include "app/components/overlay/state/popover_layout.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace overlay {

enum class SurfaceIntent { pick, confirm, compose, read };
enum class SurfacePresentation { popover, dialog, sheet };

inline constexpr double kCompactWidth = 600;

// A width that is not a number counts as wide.
[[nodiscard]] SurfacePresentation presentationFor(SurfaceIntent intent, double windowWidth);

// True when the window of `context` is narrower than 600 px; no window counts as not compact.
[[nodiscard]] bool isCompactWidth(const QWidget *context);
// The width of the window `context` sits in; NaN when there is none.
[[nodiscard]] double windowWidthOf(const QWidget *context);

using AnchorSource = std::function<std::optional<QRectF>()>;

struct SurfaceOptions {
    PopoverSide side = PopoverSide::start;
    double height = 420;
    double width = 296;
    std::optional<QRectF> anchorRect; // in window coordinates
    AnchorSource anchorSource;        // asked again after each layout: the popover follows it
    double dialogMaxWidth = 560;
};

struct MenuOption {
    QString key;
    QChar icon; // a glyph code point, drawn through app/components/icons; none when null
    QString label;
    bool destructive = false;
    std::optional<QColor> iconColor;
};

} // namespace overlay
