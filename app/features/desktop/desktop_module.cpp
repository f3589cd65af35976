#include "app/features/desktop/desktop_module.h"

namespace desktop {

void registerModule() {}

} // namespace desktop
