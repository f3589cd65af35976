#pragma once
// The saved filters' one entry: the results page "/filters/<id>", the drafts in the user-data
// reset; the editor and the writes that other features open.

#include "app/models/pinned_filter.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <optional>

class QWidget;

namespace filters {

// What the editor closed with: the saved filter, or the conditions of an "Apply".
struct FilterEditorResult {
    enum class Kind { saved, applied };
    Kind kind = Kind::saved;
    std::optional<models::PinnedFilter> filter; // saved
    models::FilterCriteria criteria;            // applied
};

// Called once at start-up; calling it again changes nothing.
void registerModule();

// "New filter" without a filter, "Edit filter" with one: a sheet at 85 % of the window's height
// below 600 px, else a dialog. Nothing when dismissed.
QCoro::Task<std::optional<FilterEditorResult>> showFilterEditor(QWidget *context, toolkit::state::Container &container,
                                                                std::optional<models::PinnedFilter> filter);

// "New filter" begun from these conditions with an empty name, unless a new filter's draft is
// kept: the editor goes on from that.
QCoro::Task<std::optional<FilterEditorResult>> showNewFilterEditorFrom(QWidget *context,
                                                                       toolkit::state::Container &container,
                                                                       models::FilterCriteria criteria);

// The conditions an editor closed with: the saved filter's, or those applied.
[[nodiscard]] models::FilterCriteria criteriaOf(const FilterEditorResult &result);

// The delete of a saved filter; a refusal puts it back at the end of the list and is thrown.
QCoro::Task<> deleteFilter(toolkit::state::Container &container, QString id);

} // namespace filters
