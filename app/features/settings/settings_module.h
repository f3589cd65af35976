#pragma once
// The settings feature: "/settings" and the switches other screens read.

namespace settings {

void registerModule();

} // namespace settings

// ---- what the features above may use of this one -------------------------------------
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/settings/ui/settings_rows.h"
#include "app/features/settings/ui/settings_sections.h"
#endif
