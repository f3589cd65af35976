/*
 * Registers the feature's pages with the router and its two archive rows with the settings.
 * registerModule is the entry point; the helpers above it turn a pattern and a page type or
 * archive kind into a route that carries a builder callback. Each builder looks up the page
 * container when it runs, not at registration, and hands it to the page it makes.
 */
#include "app/features/people/people_module.h"

#include "app/components/settings/ui/settings_rows.h"
#include "app/features/people/ui/organization_page.h"
#include "app/features/people/ui/people_archive_page.h"
#include "app/features/people/ui/organizations_screen.h"
#include "app/features/people/ui/people_screen.h"
#include "app/features/people/ui/person_page.h"
#include "app/shell/settings_host/settings_host.h"
#include "toolkit/router/route_registry.h"

namespace people {

namespace {

// Page must be constructible from a container and an id. The parameter is read by the name "id",
// so a pattern passed here has to spell it ":id": with "/people/:id", the path "/people/42" builds
// the page for "42".
template<typename Page>
toolkit::router::Route itemRoute(const QString &pattern)
{
    return toolkit::router::Route::page(
        toolkit::router::RoutePattern(pattern), toolkit::router::PageKind::detail,
        [](const toolkit::router::RouteState &state) -> QWidget * {
            toolkit::state::Container *container = toolkit::router::pageContainer();
            // Without a container the route still yields a widget, an empty one, rather than a
            // null pointer.
            return container ? static_cast<QWidget *>(new Page(*container, state.param(QStringLiteral("id"))))
                             : new QWidget;
        });
}

// One page class serves both archives. The kind is captured by value because the builder outlives
// this call.
toolkit::router::Route archiveRoute(const QString &pattern, PeopleArchivePage::Kind kind)
{
    return toolkit::router::Route::page(
        toolkit::router::RoutePattern(pattern), toolkit::router::PageKind::instant,
        [kind](const toolkit::router::RouteState &) -> QWidget * {
            toolkit::state::Container *container = toolkit::router::pageContainer();
            return container ? static_cast<QWidget *>(new PeopleArchivePage(*container, kind)) : new QWidget;
        });
}

// The strings are captured by value, as the row is built after this function has returned. The
// container passed to the block is not needed for a row that only links to a route.
settings::SettingsBlock archiveRow(int order, QString name, char32_t icon, QString title, QString route)
{
    return {settings::SettingsSlot::archived, order,
            [name, icon, title, route](toolkit::state::Container &) -> QList<QWidget *> {
                return {settings::routeRow(name, icon, title, route)};
            }};
}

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
    toolkit::router::addRoute(itemRoute<PersonDetailPage>(QStringLiteral("/people/:id")));
    toolkit::router::addRoute(itemRoute<OrganizationDetailPage>(QStringLiteral("/organizations/:id")));
    // Where the settings page's "Archived" group finds the archived people and organizations.
    toolkit::router::addRoute(archiveRoute(QStringLiteral("/settings/archived-people"), PeopleArchivePage::Kind::people));
    toolkit::router::addRoute(
        archiveRoute(QStringLiteral("/settings/archived-organizations"), PeopleArchivePage::Kind::organizations));
    // The route text in each row has to equal the archive pattern registered above; the two are
    // separate literals, so change them together.
    settings::addSettingsBlock(archiveRow(10, QStringLiteral("archivedPeopleRow"), kArchivedPersonGlyph,
                                          QStringLiteral("People"), QStringLiteral("/settings/archived-people")));
    settings::addSettingsBlock(archiveRow(20, QStringLiteral("archivedOrganizationsRow"), kArchivedOrganizationGlyph,
                                          QStringLiteral("Organizations"),
                                          QStringLiteral("/settings/archived-organizations")));
}

} // namespace people
