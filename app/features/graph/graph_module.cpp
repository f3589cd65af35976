/*
 * Wires the graph into the application's registries in one pass at start-up and leaves behind
 * callbacks that do the work later. Each callback is handed the state container or looks it up
 * when it runs, so nothing here holds one. makeConnectionsCard stands apart and takes its
 * container from the caller.
 */
#include "app/features/graph/graph_module.h"

#include "app/core/sync/collection_refresh.h"
#include "app/core/sync/sync_service_units.h"
#include "app/core/session/user_data_units.h"
#include "app/features/graph/state/graph_units.h"
#include "app/features/graph/ui/connections_card.h"
#include "app/features/graph/ui/knowledge_graph_view.h"
#include "app/features/links/links_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/route_registry.h"

namespace graph {

namespace {

using core::sync::RefreshCollection;

// After the other features' units: nothing here feeds them.
constexpr int kResetPosition = 48;

} // namespace

void registerModule()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the registrations run, so a call made from inside one of them would return at
    // once too.
    registered = true;

    for (const toolkit::state::UnitBase *unit : graphUserDataUnits())
        session::registerUserDataUnit(kResetPosition, *unit);

    // A refresh of any of these collections leads to one target, the graph data. Links are not
    // among them and get their own hook below.
    core::sync::addDerivedInvalidation(
        {RefreshCollection{QStringLiteral("tasks")}, RefreshCollection{QStringLiteral("notes")},
         core::sync::collections::people, core::sync::collections::organizations,
         RefreshCollection{QStringLiteral("projects")}, core::sync::collections::areas,
         RefreshCollection{QStringLiteral("goals")}, RefreshCollection{QStringLiteral("habits")}},
        {&graphDataProvider});
    links::addLinksInvalidation([](toolkit::state::Container &container) { container.invalidate(graphDataProvider); });

    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/graph")), toolkit::router::PageKind::instant,
        [](const toolkit::router::RouteState &) -> QWidget * {
            // Looked up when the page is built; with no container the route still yields a widget,
            // a blank one.
            toolkit::state::Container *container = toolkit::router::pageContainer();
            return container ? static_cast<QWidget *>(new KnowledgeGraphView(*container)) : new QWidget;
        }));

    core::sync::setInteractionLoggerFlush([](toolkit::state::Container &container) {
        // A logger that was never made has nothing to send.
        if (!container.exists(interactionsLoggerProvider))
            return;
        // The flush runs on its own: this callback returns without waiting for its result.
        toolkit::async::runDetached(container.read(interactionsLoggerProvider)->flush(),
                                    QStringLiteral("[interactions] lifecycle flush"));
    });
}

QWidget *makeConnectionsCard(toolkit::state::Container &container, const QString &kind, const QString &id, QWidget *parent)
{
    return new ConnectionsCard(container, kind, id, parent);
}

} // namespace graph
