/*
 * Registration does nothing here, so calling it has no effect.
 */
#include "app/features/organize/organize_module.h"

namespace organize {

void registerModule() {}

} // namespace organize
