/*
 * Keeps one highlighted index over the fixed priority suggestions and mirrors it into the attached
 * row list. Typed queries and arrow keys both end in setHighlighted, which updates the list before
 * it signals; Enter passes the highlighted priority to the owner's callback.
 */
#include "app/components/pickers/ui/priority_suggestion_list.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/pickers/state/picker_highlight.h"
#include "app/components/pickers/ui/picker_row_list.h"

namespace pickers {

PrioritySuggestionList::PrioritySuggestionList(Inputs inputs, QObject *parent)
    : QObject(parent), m_inputs(std::move(inputs))
{
    m_highlighted = priorityHighlightFor(m_inputs.query, 0);
    attachKeys();
}

void PrioritySuggestionList::setInputs(Inputs inputs)
{
    // Both comparisons need the old inputs, so they come before the move.
    const bool newHook = inputs.hook != m_inputs.hook;
    const bool newQuery = inputs.query != m_inputs.query;
    m_inputs = std::move(inputs);
    if (newHook)
        attachKeys();
    // A query change highlights without centring; only arrow moves scroll the list.
    if (newQuery)
        setHighlighted(priorityHighlightFor(m_inputs.query, m_highlighted), false);
}

void PrioritySuggestionList::setList(PickerRowList *list)
{
    m_list = list;
    if (m_list)
        m_list->setHighlighted(m_highlighted);
}

void PrioritySuggestionList::attachKeys()
{
    if (!m_inputs.hook)
        return;
    // The hook is shared and may outlive this object, so its callbacks hold a guarded pointer and
    // do nothing once the object is gone.
    const QPointer<PrioritySuggestionList> self(this);
    m_inputs.hook->arrowUp = [self] {
        if (self)
            self->moveHighlight(-1);
    };
    m_inputs.hook->arrowDown = [self] {
        if (self)
            self->moveHighlight(+1);
    };
    m_inputs.hook->enter = [self] {
        if (self)
            self->chooseHighlighted();
    };
}

void PrioritySuggestionList::setHighlighted(int row, bool centre)
{
    const bool changed = row != m_highlighted;
    m_highlighted = row;
    if (m_list) {
        m_list->setHighlighted(row);
        if (centre) {
            // The centring waits for a frame; by then the list may be destroyed or hidden, and the
            // jump is dropped.
            const QPointer<PickerRowList> list = m_list;
            m_list->centreRowAfterFrame(row, [list] { return list && list->isVisible(); });
        }
    }
    if (changed)
        emit highlightChanged(row);
}

void PrioritySuggestionList::moveHighlight(int delta)
{
    const int count = int(prioritySuggestions().size());
    if (const std::optional<int> moved = movedHighlight(m_highlighted, delta, count))
        setHighlighted(*moved, true);
}

void PrioritySuggestionList::chooseHighlighted()
{
    if (!canChooseHighlight(m_highlighted, int(prioritySuggestions().size())))
        return;
    interaction::haptics::selectionClick();
    if (m_inputs.onSelected)
        m_inputs.onSelected(prioritySuggestions().at(m_highlighted).priority);
}

} // namespace pickers
