#include "app/features/people/people_module.h"

namespace people {

// Nothing to register yet: the two lists, their change keys, refreshes and user-data reset are
// the core's, and every unit here follows them.
void registerModule() {}

} // namespace people
