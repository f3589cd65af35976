#include "app/features/desktop/state/desktop_units.h"

namespace desktop {

namespace ts = toolkit::state;

const ts::NotifierUnit<RequestCounter> quickAddTaskTriggerProvider(
    QStringLiteral("quickAddTaskTriggerProvider"), ts::Life::Kept);
const ts::NotifierUnit<RequestCounter> scratchPadFocusRequestProvider(
    QStringLiteral("scratchPadFocusRequestProvider"), ts::Life::Kept);
const ts::NotifierUnit<Flag> scratchPadVisibilityProvider(
    QStringLiteral("scratchPadVisibilityProvider"), ts::Life::Kept);
const ts::NotifierUnit<TrayEnabledNotifier> systemTrayEnabledProvider(
    QStringLiteral("systemTrayEnabledProvider"), ts::Life::Kept);
const ts::NotifierUnit<UpdateController> updateControllerProvider(
    QStringLiteral("updateControllerProvider"), ts::Life::Kept);

} // namespace desktop
