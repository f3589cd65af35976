#include "app/features/links/links_module.h"

namespace links {

void registerModule() {}

} // namespace links
