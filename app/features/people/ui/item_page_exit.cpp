/*
 * Looks at application shutdown first, so the container is not asked for the sign-in state once
 * the program is closing down.
 */
#include "app/features/people/ui/item_page_exit.h"

#include "app/features/auth/auth_module.h"

#include <QCoreApplication>

namespace people {

bool maySaveOnTheWayOut(toolkit::state::Container &container)
{
    if (QCoreApplication::closingDown())
        return false;
    return auth::isSignedIn(container.read(auth::authStateProvider));
}

} // namespace people
