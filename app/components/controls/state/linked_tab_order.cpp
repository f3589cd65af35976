/*
 * Keeps the chosen tab as an index into a fixed order of two and reports changes through a
 * callback. A jump reports at once; an animated move only marks itself pending until the
 * animation's end is passed in.
 */
#include "app/components/controls/state/linked_tab_order.h"

#include <algorithm>

namespace controls {

std::array<ContentTab, 2> linkedTabOrder(QStringView itemKind)
{
    if (itemKind == u"note" || itemKind == u"notes")
        return {ContentTab::notes, ContentTab::tasks};
    return {ContentTab::tasks, ContentTab::notes};
}

LinkedTabController::LinkedTabController(QStringView itemKind, ContentTab initialTab, TabChanged onTabChanged)
    : m_order(linkedTabOrder(itemKind)), m_onTabChanged(std::move(onTabChanged))
{
    // No report here: the callback hears only of later moves.
    m_index = m_order[0] == initialTab ? 0 : 1;
}

void LinkedTabController::jumpTo(int index)
{
    index = std::clamp(index, 0, int(m_order.size()) - 1);
    m_changing = false;
    if (index == m_index)
        return;
    m_index = index;
    report();
}

void LinkedTabController::animateTo(int index)
{
    index = std::clamp(index, 0, int(m_order.size()) - 1);
    if (index == m_index)
        return;
    // The index moves now, so currentTab() already names the new tab while the report waits.
    m_index = index;
    m_changing = true;
}

void LinkedTabController::animationEnded()
{
    if (!m_changing)
        return;
    m_changing = false;
    report();
}

void LinkedTabController::report()
{
    if (m_onTabChanged)
        m_onTabChanged(currentTab());
}

} // namespace controls
