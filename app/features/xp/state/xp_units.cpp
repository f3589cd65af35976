#include "app/features/xp/state/xp_units.h"

namespace xp {

const toolkit::state::NotifierUnit<XpCelebration> xpCelebrationProvider{QStringLiteral("xpCelebrationProvider"),
                                                                        toolkit::state::Life::Kept};

} // namespace xp
