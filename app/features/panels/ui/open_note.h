#pragma once
// Opening a note from anywhere: in the detail panel when the layout has room for one, else as
// its page.

#include "toolkit/state/state.h"

#include <QString>

namespace panels {

void openNote(toolkit::state::Container &container, const QString &noteId);

} // namespace panels
