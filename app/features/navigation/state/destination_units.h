#pragma once
// Which destinations can be shown now and the order the views are offered in, as units that
// follow the daily-note switch and the assistant's availability.

#include "app/features/navigation/state/nav_destinations.h"
#include "toolkit/state/state.h"

namespace navigation {

extern const toolkit::state::ComputedUnit<QSet<NavDestinationId>> unavailableDestinationsProvider;
extern const toolkit::state::ComputedUnit<QList<NavDestinationId>> visibleViewOrderProvider;

// Whether the compact drawer is open: what a screen's menu button sets to open it.
class DrawerOpenNotifier final : public toolkit::state::Notifier<bool> {
public:
    void set(bool open) { setState(open); }

protected:
    bool build() override { return false; }
};
extern const toolkit::state::NotifierUnit<DrawerOpenNotifier> compactDrawerOpenProvider;

} // namespace navigation
