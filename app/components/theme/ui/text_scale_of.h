#pragma once
// The application's text ratio where a widget is shown: how much larger the platform draws text
// than at its standard 96 dots per inch (a font setting of 144 gives 1.5). Our text roles are set
// in pixels, so layouts that grow with the user's text read this ratio.

#include "app/components/theme/state/text_scale.h"

#include <optional>

class QWidget;

namespace theme {

// 1 at the standard size; never below 0.5.
[[nodiscard]] double textScaleOf(const QWidget *widget);
// The ratio every widget reads instead of the screen's, for tests and the gallery; none: the
// screen's again.
void setTextScaleOverride(std::optional<double> scale);

// Whether the stacked, large-text form of a layout is used there.
[[nodiscard]] bool usesLargeText(const QWidget *widget);

} // namespace theme
