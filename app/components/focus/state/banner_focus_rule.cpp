#include "app/components/focus/state/banner_focus_rule.h"

namespace focus {

bool bannerMayTakeFocus(const BannerFocusFacts &facts)
{
    if (!facts.bannerShown || facts.editingText)
        return false;
    if (!facts.focused)
        return true;
    // Focus in an overlay, or moved there by the user, is left where it is.
    if (!facts.focusInPage)
        return false;
    return facts.focusOnScope || facts.focusTakenOnCreation;
}

} // namespace focus
