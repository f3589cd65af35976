/*
 * Turns modifier clicks on a list into changes of the shared selection state kept under
 * m_setup.listKey. click asks the setup which item lies under the pointer, then starts, extends or
 * toggles the selection through the notifier. The watch follows the same state and gives the key
 * handler an exit action just while this list has an entry.
 */
#include "app/features/projects/ui/list_selection_keys.h"

#include "app/features/projects/state/list_view_units.h"

namespace projects {

ListSelectionKeys::ListSelectionKeys(QWidget *list, toolkit::state::Container &container, Setup setup)
    : QObject(list), m_setup(std::move(setup)), m_watch(container)
{
    m_keys = new selection::MultiSelectionKeys(list, m_setup.clickArea, m_setup.editingText);
    m_keys->setModifierClick([this](QPoint pos, Qt::KeyboardModifiers held) { click(pos, held); });
    m_watch.on(listSelectionProvider, [this](const std::map<QString, ListSelection> &selections) {
        if (!selections.contains(m_setup.listKey)) {
            m_keys->setExitAction({});
            return;
        }
        m_keys->setExitAction([this] { m_watch.notifier(listSelectionProvider).clear(m_setup.listKey); });
    });
}

void ListSelectionKeys::click(QPoint pos, Qt::KeyboardModifiers held)
{
    const QString id = m_setup.itemAt ? m_setup.itemAt(pos) : QString();
    if (id.isEmpty())
        return;
    ListSelections &selections = m_watch.notifier(listSelectionProvider);
    // Without an entry there is nothing to extend or toggle, so the first click starts one, even
    // with Shift held.
    if (!selections.state().contains(m_setup.listKey)) {
        selections.start(m_setup.listKey, m_setup.kind, id);
        return;
    }
    if (selection::selectionClickFor(held) == selection::SelectionClick::extend)
        selections.selectRange(m_setup.listKey, id, m_setup.orderedIds ? m_setup.orderedIds() : QStringList());
    else
        selections.toggle(m_setup.listKey, id);
}

} // namespace projects
