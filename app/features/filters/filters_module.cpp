/*
 * Joins the filters to the rest of the program: one call registers the results page, the drafts'
 * reset and the notes that a custom filter finds, and the free functions pass editor and delete
 * requests on. A new filter with given conditions goes through the shared draft store: the
 * conditions are put there under the new-filter key, then the editor is opened with no filter.
 */
#include "app/features/filters/filters_module.h"

#include "app/core/session/user_data_units.h"
#include "app/features/filters/state/filter_drafts.h"
#include "app/features/filters/state/filter_evaluation.h"
#include "app/features/filters/state/filter_mutations.h"
#include "app/features/filters/ui/filter_editor.h"
#include "app/features/filters/ui/filter_results_screen.h"
#include "app/features/notes/notes_module.h"
#include "toolkit/router/route_registry.h"

namespace filters {

void registerModule()
{
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/filters/:id")), toolkit::router::PageKind::instant,
        [](const toolkit::router::RouteState &state) -> QWidget * {
            toolkit::state::Container *container = toolkit::router::pageContainer();
            // Without a page container the route still gives a plain empty widget, never null.
            return container ? static_cast<QWidget *>(new FilterResultsScreen(*container, state.param(QStringLiteral("id"))))
                             : new QWidget;
        }));
    session::registerUserDataUnit(31, filterDraftsProvider);
    notes::useCustomFilterNotes(&filterResultsNotesProvider);
}

QCoro::Task<std::optional<FilterEditorResult>> showFilterEditor(QWidget *context, toolkit::state::Container &container,
                                                                std::optional<models::PinnedFilter> filter)
{
    return openFilterEditor(context, container, std::move(filter));
}

QCoro::Task<std::optional<FilterEditorResult>> showNewFilterEditorFrom(QWidget *context,
                                                                       toolkit::state::Container &container,
                                                                       models::FilterCriteria criteria)
{
    FilterDrafts &drafts = container.notifier(filterDraftsProvider);
    // A kept draft wins and the conditions passed in are dropped, so unfinished work is not
    // overwritten. The put must come before the editor opens.
    if (!drafts.draftOf(kNewFilterKey))
        drafts.putDraft(kNewFilterKey, PinnedFilterDraft{QString(), std::nullopt, std::move(criteria)});
    return openFilterEditor(context, container, std::nullopt);
}

models::FilterCriteria criteriaOf(const FilterEditorResult &result)
{
    // Goes by whether a filter is present, not by `kind`.
    return result.filter ? result.filter->criteria : result.criteria;
}

QCoro::Task<> deleteFilter(toolkit::state::Container &container, QString id)
{
    return container.notifier(filterMutationsProvider).deleteFilter(std::move(id));
}

} // namespace filters
