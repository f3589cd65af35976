#pragma once
// The name an approval shows for the item a tool changes by id: the first loaded list that has
// the id names it, tasks, then notes and projects, then the lists the features above register
// (goals). Nothing is fetched for it.

#include "toolkit/state/container.h"

#include <QString>

#include <functional>
#include <optional>

namespace assistant {

using LoadedTitleSource = std::function<std::optional<QString>(toolkit::state::Container &, const QString &id)>;

// The name of the item with `id` in a loaded list unit; a list not loaded yet names nothing.
template <typename Unit, typename Name>
[[nodiscard]] std::optional<QString> loadedTitleIn(toolkit::state::Container &container, const Unit &unit,
                                                   const QString &id, Name name)
{
    const auto list = container.read(unit);
    if (!list.hasValue())
        return std::nullopt;
    for (const auto &item : list.value())
        if (item.id == id)
            return name(item);
    return std::nullopt;
}

// Asked after the lists before it, in the order of registration; once at start-up.
void addLoadedTitleSource(LoadedTitleSource source);

[[nodiscard]] std::optional<QString> loadedItemTitle(toolkit::state::Container &container, const QString &id);

} // namespace assistant
