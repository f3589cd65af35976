#include "app/features/settings/state/settings_units.h"

namespace settings {

const toolkit::state::NotifierUnit<DailyNoteEnabledNotifier> dailyNoteEnabledProvider(
    QStringLiteral("dailyNoteEnabledProvider"), toolkit::state::Life::Kept);

} // namespace settings
