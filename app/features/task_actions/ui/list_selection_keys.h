#pragma once
// A task or note list's multi-selection keys over the list selection unit: Escape while the list
// is selecting clears its selection; a shift click extends it from the anchor, a control or meta
// click toggles the item (either starts the selection when the list has none).

#include "app/components/selection/ui/multi_selection_keys.h"
#include "toolkit/state/watch.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace task_actions {

class ListSelectionKeys final : public QObject {
public:
    struct Setup {
        QString listKey;
        QString kind; // "task" or "note"
        std::function<QString(QPoint listPos)> itemAt; // empty where no item is
        std::function<QStringList()> orderedIds;
        selection::MultiSelectionKeys::EditingText editingText; // focus::isEditingText when none
        QWidget *clickArea = nullptr;
    };

    ListSelectionKeys(QWidget *list, toolkit::state::Container &container, Setup setup);

    [[nodiscard]] selection::MultiSelectionKeys *keys() const { return m_keys; }

private:
    void click(QPoint pos, Qt::KeyboardModifiers held);

    Setup m_setup;
    selection::MultiSelectionKeys *m_keys = nullptr;
    toolkit::state::Watch m_watch;
};

} // namespace task_actions
