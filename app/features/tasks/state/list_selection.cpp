/*
 * Keeps the multi-selection of all lists in one map by list key, where having an entry is what
 * selection mode means. A change copies the map, edits the copy and sets it as the new state, and
 * the computed units narrow that state down to one list or one item for their watchers. Clicks
 * come in through selectionClick, which starts, extends or toggles. Apart from startSelection, the
 * public changes do nothing for a list without an entry, so starting has to come first.
 */
#include "app/features/tasks/state/list_selection.h"

#include <algorithm>

namespace tasks {

using toolkit::state::Life;
using toolkit::state::Ref;

// Creates the entry when the key is missing, so callers that may only change an existing one look
// it up first.
void ListSelectionNotifier::put(const QString &listKey, ListSelection selection)
{
    ListSelections next = state();
    next[listKey] = std::move(selection);
    setState(std::move(next));
}

void ListSelectionNotifier::startSelection(const QString &listKey, const QString &kind,
                                           const QString &itemId)
{
    put(listKey, ListSelection{true, {itemId}, kind, itemId});
}

void ListSelectionNotifier::setSelectedIds(const QString &listKey, QSet<QString> ids)
{
    const auto it = state().find(listKey);
    if (it == state().end())
        return;
    ListSelection changed = it->second;
    changed.ids = std::move(ids);
    put(listKey, std::move(changed));
}

void ListSelectionNotifier::selectAll(const QString &listKey, const QStringList &allIds)
{
    setSelectedIds(listKey, QSet<QString>(allIds.begin(), allIds.end()));
}

void ListSelectionNotifier::deselectAll(const QString &listKey)
{
    setSelectedIds(listKey, {});
}

void ListSelectionNotifier::toggleSelected(const QString &listKey, const QString &itemId)
{
    const auto it = state().find(listKey);
    if (it == state().end())
        return;
    ListSelection changed = it->second;
    // The removal reports whether the id was there, so one call both tests for it and takes it
    // out.
    if (!changed.ids.remove(itemId))
        changed.ids.insert(itemId);
    // Toggling a when only a is selected erases the entry, whereas deselectAll leaves an empty one
    // behind.
    if (changed.ids.isEmpty()) {
        clearSelection(listKey);
        return;
    }
    changed.anchorId = itemId;
    put(listKey, std::move(changed));
}

void ListSelectionNotifier::extendSelectionTo(const QString &listKey, const QString &itemId,
                                              const QStringList &orderedIds)
{
    const auto it = state().find(listKey);
    if (it == state().end())
        return;
    ListSelection changed = it->second;
    // An empty anchor becomes -1, so it takes the same path as an anchor that is missing from the
    // order.
    const qsizetype from = changed.anchorId.isEmpty() ? -1 : orderedIds.indexOf(changed.anchorId);
    const qsizetype to = orderedIds.indexOf(itemId);
    if (from < 0 || to < 0) {
        changed.ids.insert(itemId);
        changed.anchorId = itemId;
    } else {
        // The range runs either way and includes both ends: with the order a, b, c, d, anchor d
        // and item b, the indexes 3 and 1 add b, c and d. Ids selected earlier outside the range
        // stay selected.
        for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
            changed.ids.insert(orderedIds[i]);
    }
    put(listKey, std::move(changed));
}

void ListSelectionNotifier::clearSelection(const QString &listKey)
{
    // Leaving early avoids setting a new state for a list that has nothing to clear.
    if (!state().contains(listKey))
        return;
    ListSelections next = state();
    next.erase(listKey);
    setState(std::move(next));
}

const toolkit::state::NotifierUnit<ListSelectionNotifier> listSelectionProvider(std::nullopt,
                                                                                  Life::Kept);

namespace {

const ListSelection *entryOf(const ListSelections &selections, const QString &listKey)
{
    const auto it = selections.find(listKey);
    return it == selections.end() ? nullptr : &it->second;
}

// The entry points into the map: a temporary one would be gone before the entry is read.
const ListSelection *entryOf(ListSelections &&selections, const QString &listKey) = delete;

} // namespace

const toolkit::state::ComputedFamily<QSet<QString>, QString> selectedIdsProvider(
    std::nullopt, [](Ref ref, const QString &listKey) {
        const ListSelections selections = ref.watch(listSelectionProvider);
        const ListSelection *entry = entryOf(selections, listKey);
        return entry ? entry->ids : QSet<QString>();
    });

const toolkit::state::ComputedFamily<int, QString> selectedCountProvider(
    std::nullopt, [](Ref ref, const QString &listKey) {
        const ListSelections selections = ref.watch(listSelectionProvider);
        const ListSelection *entry = entryOf(selections, listKey);
        return entry ? int(entry->ids.size()) : 0;
    });

const toolkit::state::ComputedFamily<bool, QString> isSelectionActiveProvider(
    std::nullopt, [](Ref ref, const QString &listKey) {
        const ListSelections selections = ref.watch(listSelectionProvider);
        return entryOf(selections, listKey) != nullptr;
    });

const toolkit::state::ComputedUnit<bool> anySelectionActiveProvider(
    std::nullopt, Life::Dropped, [](Ref ref) { return !ref.watch(listSelectionProvider).empty(); });

const toolkit::state::ComputedFamily<bool, std::tuple<QString, QString>> isItemSelectedProvider(
    std::nullopt, [](Ref ref, const std::tuple<QString, QString> &item) {
        const ListSelections selections = ref.watch(listSelectionProvider);
        const ListSelection *entry = entryOf(selections, std::get<0>(item));
        return entry && entry->ids.contains(std::get<1>(item));
    });

// Walks the list's order first and looks for leftovers only when the sizes differ: ids {x, c, a}
// with the order a, b, c give a, c, then x. The size test relies on allIds holding no duplicates.
QStringList inDisplayOrder(const QSet<QString> &ids, const QStringList &allIds)
{
    QStringList out;
    out.reserve(ids.size());
    for (const QString &id : allIds)
        if (ids.contains(id))
            out.push_back(id);
    if (out.size() == ids.size())
        return out;
    const QSet<QString> shown(allIds.begin(), allIds.end());
    QStringList rest;
    for (const QString &id : ids)
        if (!shown.contains(id))
            rest.push_back(id);
    // A QSet iterates in no fixed order, so without the sort the hidden ids could come out
    // differently each time.
    std::sort(rest.begin(), rest.end());
    return out + rest;
}

void selectionClick(ListSelectionNotifier &selection, const QString &listKey, const QString &kind,
                    const QString &itemId, bool shift, const std::optional<SelectionScope> &scope)
{
    if (!selection.isSelecting(listKey)) {
        selection.startSelection(listKey, kind, itemId);
        return;
    }
    // A scope of another list is passed over, since its order says nothing about this one; the
    // click then toggles despite Shift.
    if (shift && scope && scope->listKey == listKey) {
        selection.extendSelectionTo(listKey, itemId, scope->orderedIds);
        return;
    }
    selection.toggleSelected(listKey, itemId);
}

} // namespace tasks
