#pragma once
// The saved filters' writes with their local list edits. A create carries a client-made id and
// is shown once the server has it, or at once when the offline queue took it (the replay then
// makes that one filter); an update shows at once and goes back on a refusal; a delete leaves
// the list at once and comes back at the end on a refusal. A write queued offline counts as done.

#include "app/models/pinned_filter.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QString>

namespace filters {

class FilterMutations final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    QCoro::Task<models::PinnedFilter> createFilter(models::CreatePinnedFilterRequest request);
    // A filter not in the loaded list is sent as it is and shown only if it comes back into it.
    QCoro::Task<models::PinnedFilter> updateFilter(QString id, models::UpdatePinnedFilterRequest request);
    // Nothing at all for a filter not in the loaded list.
    QCoro::Task<> deleteFilter(QString id);

protected:
    toolkit::state::Nothing build() override { return {}; }
};

extern const toolkit::state::NotifierUnit<FilterMutations> filterMutationsProvider;

} // namespace filters
