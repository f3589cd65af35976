#pragma once
// The palette of the theme in force at a place of the widget tree.

#include "app/components/theme/state/palette.h"

class QWidget;

namespace theme {

// The light palette when that theme carries none (or there is no theme at all). A copy: the
// theme may be replaced later.
[[nodiscard]] AppColors appColorsOf(const QWidget *widget);

} // namespace theme
