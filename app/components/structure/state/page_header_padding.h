#pragma once
// The leading padding of a page header: 8 px beside its back button, else its own horizontal
// padding; a header that asks for the sidebar's room keeps clear of the floating expand button
// (at least 50 px) while the sidebar is collapsed in a wide window and the header is not inside
// the shell's content area, which makes that room itself.

namespace structure {

inline constexpr int kPageHeaderPadding = 20;
inline constexpr int kPageHeaderBackPadding = 8;
inline constexpr int kSidebarRoomPadding = 50;

struct PageHeaderPaddingInputs {
    bool backShown = false;
    int horizontalPadding = kPageHeaderPadding;
    bool sidebarRoom = false;
    bool sidebarCollapsed = false;
    bool compact = false;
    bool insideAppShell = false;
};

[[nodiscard]] constexpr int pageHeaderLeadingPadding(const PageHeaderPaddingInputs &in)
{
    const int base = in.backShown ? kPageHeaderBackPadding : in.horizontalPadding;
    if (in.sidebarRoom && in.sidebarCollapsed && !in.compact && !in.insideAppShell)
        return base > kSidebarRoomPadding ? base : kSidebarRoomPadding;
    return base;
}

} // namespace structure
