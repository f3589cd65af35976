#pragma once
// The people feature's one entry, and what other features use of it: the derived lists and
// counts over the organizations and people lists, and the writes of both. It registers the
// "/organizations" and "/people" screens and a person's page, "/people/:id".

#include "app/features/people/state/people_mutations.h"
#include "app/features/people/state/people_units.h"

namespace people {

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace people
