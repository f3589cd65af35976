/*
 * Registers the search results as user data and gives the editor's seam a mention search bound to
 * the container, which must outlive that function.
 */
#include "app/features/search/search_module.h"

#include "app/core/session/user_data_units.h"
#include "app/features/editor/editor_module.h"
#include "app/features/search/state/search_repository.h"
#include "app/features/search/state/search_units.h"

namespace search {

void registerModule()
{
    session::registerUserDataUnit(44, searchResultsProvider);
}

void publishMentionSearch(toolkit::state::Container &container)
{
    container.notifier(editor::mentionSearchSeamProvider).set(mentionSearchOf(container));
}

} // namespace search
