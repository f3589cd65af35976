/*
 * Derives the set of unavailable destinations from two watched switches and the order of the views
 * from that set, so a change of either switch reaches both. The open state of the compact drawer
 * is separate from them and is kept.
 */
#include "app/features/navigation/state/destination_units.h"

#include "app/features/assistant/assistant_module.h"
#include "app/features/notes/notes_module.h"
#include "app/features/settings/settings_module.h"

namespace navigation {

namespace ts = toolkit::state;

const ts::ComputedUnit<QSet<NavDestinationId>> unavailableDestinationsProvider(
    QStringLiteral("unavailableDestinationsProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        return unavailableDestinations(ref.watch(settings::dailyNoteEnabledProvider),
                                       ref.watch(assistant::aiAssistantAvailableProvider));
    });

// Watches the set rather than the two switches, so both units answer from the same rule.
const ts::ComputedUnit<QList<NavDestinationId>> visibleViewOrderProvider(
    QStringLiteral("visibleViewOrderProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return visibleViewOrder(ref.watch(unavailableDestinationsProvider)); });

const ts::NotifierUnit<DrawerOpenNotifier> compactDrawerOpenProvider(
    QStringLiteral("compactDrawerOpenProvider"), ts::Life::Kept);

} // namespace navigation
