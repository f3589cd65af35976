#include "app/features/shortcuts/shortcuts_module.h"

namespace shortcuts {

void registerModule() {}

} // namespace shortcuts
