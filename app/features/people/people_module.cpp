#include "app/features/people/people_module.h"

#include "app/features/people/ui/organizations_screen.h"
#include "app/features/people/ui/people_screen.h"
#include "app/features/people/ui/person_page.h"
#include "toolkit/router/route_registry.h"

namespace people {

namespace {

template<typename Screen>
toolkit::router::Route listRoute(const QString &pattern)
{
    return toolkit::router::Route::page(
        toolkit::router::RoutePattern(pattern), toolkit::router::PageKind::instant,
        [](const toolkit::router::RouteState &) -> QWidget * {
            toolkit::state::Container *container = toolkit::router::pageContainer();
            return container ? static_cast<QWidget *>(new Screen(*container)) : new QWidget;
        });
}

} // namespace

// The two lists, their change keys, refreshes and user-data reset are the core's, and every unit
// here follows them; the feature adds its list screens and a person's page.
void registerModule()
{
    toolkit::router::addRoute(listRoute<OrganizationsScreen>(QStringLiteral("/organizations")));
    toolkit::router::addRoute(listRoute<PeopleListScreen>(QStringLiteral("/people")));
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/people/:id")), toolkit::router::PageKind::detail,
        [](const toolkit::router::RouteState &state) -> QWidget * {
            toolkit::state::Container *container = toolkit::router::pageContainer();
            return container ? static_cast<QWidget *>(new PersonDetailPage(*container, state.param(QStringLiteral("id"))))
                             : new QWidget;
        }));
}

} // namespace people
