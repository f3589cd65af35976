#pragma once
// The projects feature's one entry: the "projects" change key, the silent refresh of the project
// list, and that list in the user-data reset.

#include <QString>

#include <functional>

namespace toolkit::state {
class Container;
}

namespace projects {

// Called once at start-up, before sync starts; calling it again changes nothing.
void registerModule();

} // namespace projects

// ---- what the features above may use of this one -------------------------------------
#include "app/features/projects/state/area_mutations.h"
#include "app/features/projects/state/project_mutations.h"
#include "app/features/projects/state/project_units.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/projects/ui/area_actions.h"
#include "app/features/projects/ui/project_actions.h"
#endif
