#pragma once
// The multi-selection of every task and note list, by the list key its screen chooses ("inbox",
// "today", "project_" + id ...). A list is in selection mode exactly while it has an entry; the
// entry names the selected ids, their kind and the anchor a Shift-click extends from.

#include "toolkit/state/state.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <tuple>

namespace tasks {

struct ListSelection {
    bool active = true;
    QSet<QString> ids;
    QString kind; // "task" or "note"
    QString anchorId;

    friend bool operator==(const ListSelection &, const ListSelection &) = default;
};

using ListSelections = std::map<QString, ListSelection>;

class ListSelectionNotifier final : public toolkit::state::Notifier<ListSelections> {
public:
    // Replaces any older entry of the list.
    void startSelection(const QString &listKey, const QString &kind, const QString &itemId);
    // Only for a list in selection mode; kind and anchor stay.
    void setSelectedIds(const QString &listKey, QSet<QString> ids);
    void selectAll(const QString &listKey, const QStringList &allIds);
    // The list stays in selection mode with nothing selected.
    void deselectAll(const QString &listKey);
    // Adds or removes the id, which becomes the anchor either way; removing the last one ends
    // selection mode.
    void toggleSelected(const QString &listKey, const QString &itemId);
    // Adds every id from the anchor to `itemId` along the list's order, anchor kept; with either
    // missing from the order, adds the id alone and makes it the anchor.
    void extendSelectionTo(const QString &listKey, const QString &itemId,
                           const QStringList &orderedIds);
    void clearSelection(const QString &listKey);

    [[nodiscard]] bool isSelecting(const QString &listKey) const
    {
        return state().contains(listKey);
    }

protected:
    ListSelections build() override { return {}; }

private:
    void put(const QString &listKey, ListSelection selection);
};

extern const toolkit::state::NotifierUnit<ListSelectionNotifier> listSelectionProvider;

// Each of these changes only when its own value does, so a row watching its own id is not
// rebuilt by a change of another row.
extern const toolkit::state::ComputedFamily<QSet<QString>, QString> selectedIdsProvider;
extern const toolkit::state::ComputedFamily<int, QString> selectedCountProvider;
extern const toolkit::state::ComputedFamily<bool, QString> isSelectionActiveProvider;
extern const toolkit::state::ComputedUnit<bool> anySelectionActiveProvider;
// (list key, item id)
extern const toolkit::state::ComputedFamily<bool, std::tuple<QString, QString>>
    isItemSelectedProvider;

// The ids in the list's display order, then any others (hidden by a filter meanwhile) by id.
[[nodiscard]] QStringList inDisplayOrder(const QSet<QString> &ids, const QStringList &allIds);

// Where a clicked item stands: its list's key and ids in display order. The list body gives it.
struct SelectionScope {
    QString listKey;
    QStringList orderedIds;
};

// A selection click on an item of `listKey` (a modifier click, or a plain one in selection
// mode): outside selection mode it starts one with the item; with Shift, inside its own list's
// scope, it extends to the item; otherwise it toggles the item.
void selectionClick(ListSelectionNotifier &selection, const QString &listKey, const QString &kind,
                    const QString &itemId, bool shift, const std::optional<SelectionScope> &scope);

} // namespace tasks
