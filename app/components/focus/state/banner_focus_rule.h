#pragma once
// Whether the update banner's primary action may take the keyboard focus after the banner's
// first frame: only when the user is not busy elsewhere.

namespace focus {

struct BannerFocusFacts {
    bool bannerShown = false;
    bool editingText = false;
    // Something holds the keyboard focus.
    bool focused = false;
    // ... in a page of the application, not in a dialog, sheet, menu or popover.
    bool focusInPage = false;
    // ... on a scope that only keeps the focus for what lies inside it (a page's root).
    bool focusOnScope = false;
    // ... on a view that took the focus by itself when it was made, and has kept it since.
    bool focusTakenOnCreation = false;
};

[[nodiscard]] bool bannerMayTakeFocus(const BannerFocusFacts &facts);

} // namespace focus
