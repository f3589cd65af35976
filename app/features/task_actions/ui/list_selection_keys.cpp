/*
 * Ties a list widget's selection keys and modified clicks to the shared selection state, filed
 * under the list's key. A watch on whether that key is selecting sets or empties the exit action,
 * and a click is turned into an item id, then into a toggle or an extension.
 */
#include "app/features/task_actions/ui/list_selection_keys.h"

#include "app/features/tasks/tasks_module.h"

namespace task_actions {

using tasks::listSelectionProvider;

ListSelectionKeys::ListSelectionKeys(QWidget *list, toolkit::state::Container &container, Setup setup)
    : QObject(list), m_setup(std::move(setup)), m_watch(container)
{
    m_keys = new selection::MultiSelectionKeys(list, m_setup.clickArea, m_setup.editingText);
    m_keys->setModifierClick([this](QPoint pos, Qt::KeyboardModifiers held) { click(pos, held); });
    m_watch.on(tasks::isSelectionActiveProvider(m_setup.listKey), [this](bool selecting) {
        if (!selecting) {
            m_keys->setExitAction({});
            return;
        }
        m_keys->setExitAction(
            [this] { m_watch.notifier(listSelectionProvider).clearSelection(m_setup.listKey); });
    });
}

// A click on no item, or a setup without itemAt, changes nothing. The ordered ids are fetched at
// each click, so an extension follows the list's present order.
void ListSelectionKeys::click(QPoint pos, Qt::KeyboardModifiers held)
{
    const QString id = m_setup.itemAt ? m_setup.itemAt(pos) : QString();
    if (id.isEmpty())
        return;
    const QStringList ordered = m_setup.orderedIds ? m_setup.orderedIds() : QStringList();
    tasks::selectionClick(m_watch.notifier(listSelectionProvider), m_setup.listKey, m_setup.kind,
                          id, selection::selectionClickFor(held) == selection::SelectionClick::extend,
                          tasks::SelectionScope{m_setup.listKey, ordered});
}

} // namespace task_actions
