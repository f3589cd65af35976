#pragma once
// The quick add's one entry: its drafts and per-user settings in the user-data reset, and the
// capture bar behind the composer seam.

namespace toolkit::state {
class Container;
}

namespace quick_add {

// Called once at start-up; calling it again changes nothing.
void registerModule();

// The composer seam of `container` opens the capture bar.
void publishCaptureBar(toolkit::state::Container &container);

} // namespace quick_add

// ---- what the features above may use of this one -------------------------------------
#include "app/features/quick_add/state/quick_add_create.h"
#include "app/features/quick_add/state/quick_add_settings.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/quick_add/ui/composer_pickers.h"
#include "app/features/quick_add/ui/mention_text_field.h"
#endif
