#include "app/features/search/search_module.h"

#include "app/features/auth/state/user_data_reset.h"
#include "app/features/search/state/search_units.h"

namespace search {

void registerModule()
{
    auth::registerUserDataUnit(44, searchResultsProvider);
}

} // namespace search
