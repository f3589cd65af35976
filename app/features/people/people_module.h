#pragma once
// The people feature's one entry, and what other features use of it: the derived lists and
// counts over the organizations and people lists, and the writes of both. It registers the
// "/organizations" and "/people" screens, the pages of one, "/organizations/:id" and
// "/people/:id", and the archived ones' pages with their rows in the settings' "Archived" group.

#include "app/features/people/state/people_mutations.h"
#include "app/features/people/state/people_units.h"

namespace people {

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace people
