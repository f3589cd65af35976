#pragma once
// The shared reorder step of ordered lists (areas here, tags elsewhere): the named items first in
// the given order, the others after them as they were; shown at once, sent, and on a refusal
// the old order put back over the list as it is then, so that what other writes did meanwhile
// (a record created, renamed or removed) stays.

#include "app/core/edits/optimistic_edit.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>

#include <functional>
#include <optional>

namespace projects {

// The items whose key is among `orderedKeys`, in that order (keys naming nothing are skipped;
// of equal keys the later item wins), then the others in their order. `transform` gets the item
// and its position in `orderedKeys`, counting skipped keys.
template<typename T, typename K>
[[nodiscard]] QList<T> arrangeByKeys(const QList<T> &items, const std::function<K(const T &)> &keyOf,
                                     const QList<K> &orderedKeys,
                                     const std::function<T(const T &, qsizetype)> &transform = {})
{
    QHash<K, const T *> byKey;
    for (const T &item : items)
        byKey.insert(keyOf(item), &item);
    QList<T> arranged;
    arranged.reserve(items.size());
    QSet<K> named;
    for (qsizetype j = 0; j < orderedKeys.size(); ++j) {
        named.insert(orderedKeys[j]);
        const auto it = byKey.constFind(orderedKeys[j]);
        if (it == byKey.constEnd())
            continue;
        arranged.append(transform ? transform(**it, j) : **it);
    }
    for (const T &item : items)
        if (!named.contains(keyOf(item)))
            arranged.append(item);
    return arranged;
}

template<typename T, typename K>
struct ReorderSteps {
    std::function<QCoro::Task<>()> persist;
    QList<T> items;
    std::function<K(const T &)> keyOf;
    QList<K> orderedKeys;
    std::function<QCoro::Task<>()> refresh;
    std::function<void(QList<T>)> apply;
    std::function<T(const T &, qsizetype)> transform = {};
    // The list as it is when a refusal comes back; without it the rollback sets `items` again.
    std::function<QList<T>()> current = {};
    // The order to go back to; by default the order of `items`.
    std::optional<QList<K>> orderBefore = {};
};

// Returns once the write is done: reloaded after success, kept when queued offline; a refusal
// rolls back and is rethrown. Nothing is touched once `owner` has ended.
template<typename T, typename K>
QCoro::Task<> applyReorder(toolkit::async::Lifetime::Guard owner, ReorderSteps<T, K> steps)
{
    const QList<T> arranged =
        arrangeByKeys<T, K>(steps.items, steps.keyOf, steps.orderedKeys, steps.transform);
    QList<K> before;
    if (steps.orderBefore) {
        before = *steps.orderBefore;
    } else {
        for (const T &item : steps.items)
            before.append(steps.keyOf(item));
    }
    edits::OptimisticEdit<toolkit::state::Nothing> edit;
    edit.apply = [apply = steps.apply, arranged] { apply(arranged); };
    edit.call = [persist = steps.persist]() -> QCoro::Task<toolkit::state::Nothing> {
        QCoro::Task<> persisting = persist();
        co_await std::move(persisting);
        co_return toolkit::state::Nothing{};
    };
    edit.commit = [refresh = steps.refresh](toolkit::state::Nothing) { return refresh(); };
    edit.undo = [steps, before, arranged] {
        if (!steps.current) {
            steps.apply(steps.items);
            return;
        }
        // An item still as this write left it goes back to its old copy; one that another write
        // changed meanwhile stays as it is now. Then the old order, later records after it.
        QHash<K, T> old;
        for (const T &item : steps.items)
            old.insert(steps.keyOf(item), item);
        QHash<K, T> written;
        for (const T &item : arranged)
            written.insert(steps.keyOf(item), item);
        QList<T> now = steps.current();
        for (T &item : now) {
            const K key = steps.keyOf(item);
            const auto was = old.constFind(key);
            const auto wrote = written.constFind(key);
            if (was != old.constEnd() && wrote != written.constEnd() && *wrote == item)
                item = *was;
        }
        steps.apply(arrangeByKeys<T, K>(now, steps.keyOf, before));
    };
    QCoro::Task<std::optional<toolkit::state::Nothing>> running =
        edits::runOptimisticEdit<toolkit::state::Nothing>(owner, std::move(edit));
    (void)co_await std::move(running);
}

} // namespace projects
