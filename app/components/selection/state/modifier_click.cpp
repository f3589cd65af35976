/*
 * Splits a selection click into two steps: the press is accepted or refused with the modifiers
 * held, and those same modifiers later choose between extending and toggling.
 */
#include "app/components/selection/state/modifier_click.h"

namespace selection {

std::optional<Qt::KeyboardModifiers> acceptModifierPress(Qt::MouseButton button, bool editingText,
                                                         Qt::KeyboardModifiers held)
{
    if (button != Qt::LeftButton || editingText)
        return std::nullopt;
    if (!(held & (Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier)))
        return std::nullopt;
    // The whole set goes back, so Alt held along with Control stays in it.
    return held;
}

SelectionClick selectionClickFor(Qt::KeyboardModifiers held)
{
    // Control with Shift extends; Control alone toggles.
    return held.testFlag(Qt::ShiftModifier) ? SelectionClick::extend : SelectionClick::toggle;
}

} // namespace selection
