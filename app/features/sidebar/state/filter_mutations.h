#pragma once
// Deleting a saved filter: it leaves the loaded list at once, the server deletes it and the
// cached entity goes; a refusal (not a write queued offline) puts it back at the end of the list
// and reaches the caller.

#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QString>

namespace sidebar {

class FilterMutations final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // Nothing at all for a filter not in the loaded list.
    QCoro::Task<> deleteFilter(QString id);

protected:
    toolkit::state::Nothing build() override { return {}; }
};

extern const toolkit::state::NotifierUnit<FilterMutations> filterMutationsProvider;

} // namespace sidebar
