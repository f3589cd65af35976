#include "app/features/assistant/assistant_module.h"

namespace assistant {

void registerModule() {}

} // namespace assistant
