#include "app/features/settings/state/settings_units.h"

namespace settings {

const toolkit::state::NotifierUnit<MemoryEnabledNotifier> memoryEnabledProvider(
    QStringLiteral("memoryEnabledProvider"), toolkit::state::Life::Kept);

} // namespace settings
