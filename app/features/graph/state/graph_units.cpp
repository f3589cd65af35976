/*
 * Connects the graph screen's state as units that watch one another. Focus, density and context
 * make a query, graphDataProvider turns the query into a graph, and filteredGraphDataProvider cuts
 * that graph down for display. Search reads the uncut graph, so it can find items the filters
 * hide. A generation counter settles which screen may reset the units: a screen takes a number
 * with takeForScreen and hands it back to resetGraphUnitsIfCurrent when it goes.
 */
#include "app/features/graph/state/graph_units.h"

#include "app/core/api/api_client_units.h"
#include "app/features/auth/auth_module.h"
#include "app/features/graph/state/graph_assembly.h"
#include "app/features/graph/state/graph_views.h"
#include "app/features/links/links_module.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <chrono>

namespace graph {

namespace ts = toolkit::state;
using models::GraphDensity;

namespace {

// The workspace graph is read again behind its cached copy once that is this old.
constexpr std::chrono::seconds kWorkspaceMaxAge{30};

// Kept outside the notifier so that a rebuilt notifier goes on counting instead of starting again
// at 0, which would let old numbers match once more.
std::uint64_t g_selectedGeneration = 0;

// Wraps a graph that is already known, so build() can return a task on every path.
QCoro::Task<GraphData> ready(GraphData graph)
{
    co_return graph;
}

// The repository and the query are taken by value: they live in the coroutine's frame and outlast
// the build() call that started it.
QCoro::Task<GraphData> fetchAround(std::shared_ptr<links::LinkRepository> repository, models::GraphQuery query)
{
    QCoro::Task<models::WorkspaceGraph> fetching = repository->fetchGraph(std::move(query));
    const models::WorkspaceGraph reply = co_await std::move(fetching);
    co_return assembleGraphData(reply);
}

} // namespace

const QStringList &graphNodeKinds()
{
    // The count has to agree with kGraphKindCount in the header. "date" has a place in the
    // legend's order but is not in this list, so the kind filter does not start with it.
    static const QStringList kinds = {QStringLiteral("task"),    QStringLiteral("note"),
                                      QStringLiteral("person"),  QStringLiteral("organization"),
                                      QStringLiteral("project"), QStringLiteral("area"),
                                      QStringLiteral("goal"),    QStringLiteral("habit")};
    return kinds;
}

// ---- the graph fetched ---------------------------------------------------------------------

models::GraphQuery graphQueryFor(const ts::Ref &ref)
{
    const std::optional<QString> focus = ref.watch(graphFocusEntityProvider);
    GraphDensity density = ref.watch(graphDensityProvider);
    std::optional<QString> anchor = focus;
    // The context unit is watched only when it can affect the query; with a focus, or at density
    // all, the query does not depend on it.
    if (!focus && density != GraphDensity::all)
        anchor = ref.watch(graphContextEntityProvider);
    if (focus)
        density = GraphDensity::nearby;
    models::GraphQuery query;
    query.density = density;
    if (anchor && density != GraphDensity::all) {
        const QStringList parts = anchor->split(QLatin1Char(':'));
        // A key has to split into exactly two parts. "task:42" gives type "task" and id "42";
        // "task" or "a:b:c" leaves the query with its density but no context.
        if (parts.size() == 2) {
            query.contextType = parts[0];
            query.contextId = parts[1];
        }
    }
    return query;
}

// isSharedWith only compares the lists' storage, so it is tried before the comparison by content.
// An empty list is remembered like any other, with the empty graph as its result.
GraphData GraphDataNotifier::assembled(const QList<models::WorkspaceGraph> &list)
{
    // The same reply again (a late copy of the first load, a refresh that found nothing new)
    // gives the very same graph.
    if (m_lastList && (list.isSharedWith(*m_lastList) || list == *m_lastList))
        return m_lastGraph;
    GraphData graph = list.isEmpty() ? GraphData() : assembleGraphData(list.first());
    // Both members are set only after assembly has succeeded. If it throws, the earlier list and
    // its graph still belong together.
    m_lastList = list;
    m_lastGraph = graph;
    return graph;
}

QCoro::Task<GraphData> GraphDataNotifier::build()
{
    const ts::Ref &r = ref();
    const models::GraphQuery query = graphQueryFor(r);
    const std::shared_ptr<links::LinkRepository> repository = r.watch(links::linkRepositoryProvider);
    // A graph around an item goes past both the cache and the remembered list, and leaves the
    // latter untouched for the next workspace query.
    if (!query.isWorkspace())
        return fetchAround(repository, query);

    // The refresh can arrive long after this call has returned. The callback tests this guard
    // before it touches `this`, and drops the list once the guard has ended.
    const auto build = r.lifetime();
    std::function<void(QList<models::WorkspaceGraph>)> refreshed = [this, build](QList<models::WorkspaceGraph> list) {
        if (!build)
            return;
        try {
            setData(assembled(list));
        } catch (...) {
            // The graph shown stays.
            appLog(QStringLiteral("[graph] refreshed workspace graph not assembled (ignored): ")
                   + toolkit::async::describeException(std::current_exception()));
        }
    };
    storage::Deferred<QList<models::WorkspaceGraph>> cached =
        storage::cachedFetch(repository->workspaceGraph(), std::move(refreshed), kWorkspaceMaxAge);
    // A cached value is assembled within this call, with no wait; otherwise assembleLoaded waits
    // for the first load. A later refresh comes through the callback in either case.
    if (cached.isReady())
        return ready(assembled(cached.value()));
    return assembleLoaded(this, lifetime(), std::move(cached).toTask());
}

// Static, with the notifier and its guard as parameters, because the notifier may be destroyed
// during the wait. `self` must not be used after the co_await until `alive` has been tested.
QCoro::Task<GraphData> GraphDataNotifier::assembleLoaded(GraphDataNotifier *self, toolkit::async::Lifetime::Guard alive,
                                                         QCoro::Task<QList<models::WorkspaceGraph>> loading)
{
    const QList<models::WorkspaceGraph> list = co_await std::move(loading);
    if (!alive)
        co_return GraphData(); // nobody reads it: the unit is gone
    co_return self->assembled(list);
}

const ts::AsyncNotifierUnit<GraphDataNotifier> graphDataProvider(QStringLiteral("graphDataProvider"), ts::Life::Kept);

// ---- what the screen keeps -------------------------------------------------------------------

std::uint64_t GraphSelectedNodeNotifier::generation()
{
    return g_selectedGeneration;
}

// If one screen takes 5 and a newer one takes 6, the first one's delayed reset still carries 5 and
// does nothing.
std::uint64_t GraphSelectedNodeNotifier::takeForScreen()
{
    return ++g_selectedGeneration;
}

std::optional<QString> GraphSelectedNodeNotifier::build()
{
    // A rebuild also makes earlier numbers stale, so a screen from before a sign-out cannot reset
    // the units that were begun again after it.
    ++g_selectedGeneration;
    return std::nullopt;
}

const ts::NotifierUnit<GraphKeyNotifier> graphContextEntityProvider(QStringLiteral("graphContextEntityProvider"),
                                                                    ts::Life::Kept);
const ts::NotifierUnit<GraphSelectedNodeNotifier> graphSelectedNodeProvider(QStringLiteral("graphSelectedNodeProvider"),
                                                                            ts::Life::Kept);
const ts::NotifierUnit<GraphPathNotifier> graphHighlightedPathProvider(QStringLiteral("graphHighlightedPathProvider"),
                                                                       ts::Life::Kept);
const ts::NotifierUnit<GraphSearchQueryNotifier> graphSearchQueryProvider(QStringLiteral("graphSearchQueryProvider"),
                                                                          ts::Life::Kept);
const ts::NotifierUnit<GraphWalkNotifier> graphWalkProvider(QStringLiteral("graphWalkProvider"), ts::Life::Kept);
const ts::NotifierUnit<GraphViewModeNotifier> graphViewModeProvider(QStringLiteral("graphViewModeProvider"),
                                                                    ts::Life::Kept);

// ---- the view filters ----------------------------------------------------------------------

QSet<QString> GraphFilters::build()
{
    return QSet<QString>(graphNodeKinds().begin(), graphNodeKinds().end());
}

void GraphFilters::toggleKind(const QString &kind)
{
    // Works on a copy and hands the whole set to setState. The kind is not checked against
    // graphNodeKinds(), and removing the last one leaves an empty set.
    QSet<QString> next = state();
    if (next.contains(kind))
        next.remove(kind);
    else
        next.insert(kind);
    setState(std::move(next));
}

void GraphFilters::showAllKinds()
{
    setState(QSet<QString>(graphNodeKinds().begin(), graphNodeKinds().end()));
}

const ts::NotifierUnit<GraphFilters> graphFiltersProvider(QStringLiteral("graphFiltersProvider"), ts::Life::Kept);
// The starting values, true here and false for weak links below, are repeated in
// resetGraphFilters; change them together.
const ts::NotifierUnit<GraphSwitchNotifier> graphShowOnlyConnectedProvider(
    QStringLiteral("graphShowOnlyConnectedProvider"), ts::Life::Kept,
    [] { return std::make_shared<GraphSwitchNotifier>(true); });
const ts::NotifierUnit<GraphSwitchNotifier> graphShowWeakProvider(QStringLiteral("graphShowWeakProvider"),
                                                                  ts::Life::Kept,
                                                                  [] { return std::make_shared<GraphSwitchNotifier>(false); });

void resetGraphFilters(ts::Container &container)
{
    container.notifier(graphFiltersProvider).showAllKinds();
    container.notifier(graphShowOnlyConnectedProvider).set(true);
    container.notifier(graphShowWeakProvider).set(false);
}

void showEverything(ts::Container &container)
{
    // The order matters: resetGraphFilters turns only-connected on, so switching it off has to
    // come second.
    resetGraphFilters(container);
    container.notifier(graphShowOnlyConnectedProvider).set(false);
}

void selectGraphDensity(ts::Container &container, models::GraphDensity density)
{
    // Focus and context stay as they are. While a focus is set, the query remains nearby whatever
    // density is chosen here.
    container.notifier(graphDensityProvider).set(density);
    container.notifier(graphWalkProvider).set(GraphWalkState());
}

// ---- what the screen shows -----------------------------------------------------------------

namespace {

// The graph of the data unit, the last one while loading or failed, else the empty graph.
GraphData dataGraphOf(const ts::AsyncValue<GraphData> &state)
{
    const GraphData *graph = state.valueOrNull();
    return graph ? *graph : GraphData();
}

} // namespace

const ts::ComputedUnit<GraphData> filteredGraphDataProvider(
    QStringLiteral("filteredGraphDataProvider"), ts::Life::Kept, [](ts::Ref ref) {
        // The grouped view returns before the other units are watched, so kinds, only-connected,
        // density, selection and focus have no part in it.
        if (ref.watch(graphViewModeProvider) == models::GraphViewMode::constellation)
            return groupByProjectAndArea(dataGraphOf(ref.watch(graphDataProvider)), ref.watch(graphShowWeakProvider));
        const GraphData graph = dataGraphOf(ref.watch(graphDataProvider));
        const QSet<QString> kinds = ref.watch(graphFiltersProvider);
        const bool onlyConnected = ref.watch(graphShowOnlyConnectedProvider);
        const bool showWeak = ref.watch(graphShowWeakProvider);
        const GraphDensity densityUnit = ref.watch(graphDensityProvider);
        const std::optional<QString> selected = ref.watch(graphSelectedNodeProvider);
        const std::optional<QString> focus = ref.watch(graphFocusEntityProvider);
        // The same rule as in graphQueryFor, focus means nearby; the two must agree, or the view
        // would be filtered at another density than the one fetched. Below, the focus also takes
        // precedence over the selection.
        const GraphDensity density = focus ? GraphDensity::nearby : densityUnit;
        return filterGraphForView(graph, density, kinds, focus ? focus : selected, onlyConnected, showWeak);
    });

// A unit of its own, so that typing a query does not prepare the titles again; the shared pointer
// spares readers a copy of them.
const ts::ComputedUnit<std::shared_ptr<const GraphSearchTitles>> graphSearchTitlesProvider(
    QStringLiteral("graphSearchTitlesProvider"), ts::Life::Kept, [](ts::Ref ref) {
        return std::make_shared<const GraphSearchTitles>(graphSearchTitles(dataGraphOf(ref.watch(graphDataProvider))));
    });

const ts::ComputedUnit<QStringList> graphSearchResultsProvider(
    QStringLiteral("graphSearchResultsProvider"), ts::Life::Kept, [](ts::Ref ref) {
        const QString query = ref.watch(graphSearchQueryProvider);
        // A blank query returns before the titles are watched. Any other query is passed on
        // untrimmed.
        if (query.trimmed().isEmpty())
            return QStringList();
        return graphSearchResults(*ref.watch(graphSearchTitlesProvider), query);
    });

const ts::ComputedUnit<QSet<QString>> graphSearchMatchesProvider(
    QStringLiteral("graphSearchMatchesProvider"), ts::Life::Kept, [](ts::Ref ref) {
        // The list keeps the order of the results; this set is for quick membership tests.
        const QStringList keys = ref.watch(graphSearchResultsProvider);
        return QSet<QString>(keys.begin(), keys.end());
    });

const ts::ComputedFamily<QSet<QString>, QString> graphConnectedKeysProvider(
    QStringLiteral("graphConnectedKeysProvider"),
    [](ts::Ref ref, const QString &key) { return connectedKeys(ref.watch(filteredGraphDataProvider), key); });

// ---- clicks --------------------------------------------------------------------------------

namespace {

const ts::ComputedUnit<std::optional<QString>> signedInUserIdProvider(
    QStringLiteral("graph.signedInUserIdProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return auth::watchSignedInUserId(ref); });

} // namespace

const ts::ComputedUnit<std::shared_ptr<InteractionsLogger>> interactionsLoggerProvider(
    QStringLiteral("interactionsLoggerProvider"), ts::Life::Kept, [](ts::Ref ref) {
        const std::optional<QString> user = ref.watch(signedInUserIdProvider);
        auto logger = std::make_shared<InteractionsLogger>(ref.watch(api::apiClientProvider));
        // Disposal can come twice, from the listener below and again from here, so
        // InteractionsLogger::dispose has to bear a repeated call. The captured pointer keeps the
        // logger alive until then.
        ref.onDispose([logger] { logger->dispose(); });
        // An unwatched unit is built again only when next read: the old user's clicks must stop
        // when the user changes, not then.
        ref.listen(signedInUserIdProvider, [logger, user](const std::optional<QString> *, const std::optional<QString> &next) {
            // `user` is the id this logger was built for. Signing out gives no id, which also
            // differs and stops the logger; a notice with the same id leaves it running.
            if (next != user)
                logger->dispose();
        });
        return logger;
    });

// ---- resets --------------------------------------------------------------------------------

void resetGraphUnits(ts::Container &container)
{
    (void)GraphSelectedNodeNotifier::takeForScreen();
    // The generation is raised before any unit is changed, so a screen's number is used up by its
    // own reset. The values set below repeat what the notifiers' build() methods give, such as no
    // key, an empty search and the items view; a new starting value belongs in both places.
    container.notifier(graphSelectedNodeProvider).set(std::nullopt);
    container.notifier(graphContextEntityProvider).set(std::nullopt);
    container.notifier(graphFocusEntityProvider).set(std::nullopt);
    container.notifier(graphDensityProvider).set(GraphDensity::all);
    container.notifier(graphHighlightedPathProvider).set({});
    container.notifier(graphSearchQueryProvider).set({});
    container.notifier(graphWalkProvider).set({});
    container.notifier(graphViewModeProvider).set(models::GraphViewMode::items);
}

bool resetGraphUnitsIfCurrent(ts::Container &container, std::uint64_t generation)
{
    // The test is for equality: a screen that took 5 resets only while the count is still 5, and a
    // second call with 5 then returns false.
    if (GraphSelectedNodeNotifier::generation() != generation)
        return false;
    resetGraphUnits(container);
    return true;
}

std::vector<const ts::UnitBase *> graphUserDataUnits()
{
    // Kept by hand: a new unit that holds a user's data has to be added here. The kind filter and
    // the two switches are not listed, so this reset leaves them alone. The pointers refer to
    // namespace-level objects, so the caller does not own them.
    return {&interactionsLoggerProvider,  &graphSelectedNodeProvider,  &graphFocusEntityProvider,
            &graphContextEntityProvider,  &graphSearchQueryProvider,   &graphHighlightedPathProvider,
            &graphDensityProvider,        &graphViewModeProvider,      &graphWalkProvider,
            &graphDataProvider,           &filteredGraphDataProvider,  &graphSearchTitlesProvider,
            &graphSearchResultsProvider,  &graphSearchMatchesProvider};
}

} // namespace graph
