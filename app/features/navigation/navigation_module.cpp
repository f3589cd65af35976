#include "app/features/navigation/navigation_module.h"

#include "app/features/navigation/ui/app_router.h"

namespace navigation {

void registerModule()
{
}

toolkit::router::Router *appRouter(toolkit::state::Container &container)
{
    return container.read(appRouterProvider)->router();
}

} // namespace navigation
