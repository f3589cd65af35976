#pragma once
// Whether the sidebar is collapsed, kept in the preference "sidebar_collapsed" (one key for all
// users). Until the start-up has put the window's preference store in, the sidebar counts as open
// and a change holds for this run only; a stored value that is not a flag reads as open.

#include "toolkit/state/units.h"

namespace structure {

inline constexpr const char *kSidebarCollapsedKey = "sidebar_collapsed";

class SidebarCollapsedNotifier final : public toolkit::state::Notifier<bool> {
public:
    // Shows at once; a store that cannot be written is logged and the change still holds.
    void setCollapsed(bool collapsed);
    void toggle() { setCollapsed(!state()); }

protected:
    bool build() override;
};

// True while the sidebar is collapsed.
extern const toolkit::state::NotifierUnit<SidebarCollapsedNotifier> sidebarStateProvider;

} // namespace structure
