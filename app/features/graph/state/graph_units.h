#pragma once
// The graph's state units: which graph is fetched and how far it reaches, the item in focus,
// selected and highlighted, the walk, how the view is shown and filtered, the graph shown and
// searched, and the click logger. They outlive the graph screen; its leaving resets them
// (resetGraphUnits) unless a newer screen took them over, and so does every sign-in and
// sign-out.

#include "app/features/graph/state/graph_data.h"
#include "app/features/graph/state/graph_views.h"
#include "app/features/graph/state/graph_focus.h"
#include "app/features/graph/state/graph_walk.h"
#include "app/features/graph/state/interactions_logger.h"
#include "app/models/enums/graph_view_mode.h"
#include "app/models/graph_scope.h"
#include "app/models/link.h"
#include "toolkit/state/state.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace graph {

// The eight kinds of item the graph shows.
[[nodiscard]] const QStringList &graphNodeKinds();
inline constexpr int kGraphKindCount = 8;

// ---- the graph fetched ---------------------------------------------------------------------

// The query from the focus, density and context units: the focus wins and makes the density
// nearby; the context counts only without a focus and at a density other than all.
[[nodiscard]] models::GraphQuery graphQueryFor(const toolkit::state::Ref &ref);

// The graph of the current query. The workspace graph comes from its cache at once (30 s old at
// most, refreshed behind it) and is assembled once per reply; the graph around an item is
// fetched every time.
class GraphDataNotifier final : public toolkit::state::AsyncNotifier<GraphData> {
protected:
    QCoro::Task<GraphData> build() override;

private:
    // The graph of a list of replies, the last one's again for the same list (the first reply;
    // the empty graph for none).
    GraphData assembled(const QList<models::WorkspaceGraph> &list);
    static QCoro::Task<GraphData> assembleLoaded(GraphDataNotifier *self, toolkit::async::Lifetime::Guard alive,
                                                 QCoro::Task<QList<models::WorkspaceGraph>> loading);

    std::optional<QList<models::WorkspaceGraph>> m_lastList;
    GraphData m_lastGraph;
};

extern const toolkit::state::AsyncNotifierUnit<GraphDataNotifier> graphDataProvider;

// ---- what the screen keeps -------------------------------------------------------------------

class GraphKeyNotifier final : public toolkit::state::Notifier<std::optional<QString>> {
public:
    void set(std::optional<QString> key) { setState(std::move(key)); }

protected:
    std::optional<QString> build() override { return std::nullopt; }
};

// The selected item, and the generation that tells a graph screen whether the units are still
// the ones it took: it goes up at every build of the unit and every screen that takes them.
class GraphSelectedNodeNotifier final : public toolkit::state::Notifier<std::optional<QString>> {
public:
    void set(std::optional<QString> key) { setState(std::move(key)); }
    [[nodiscard]] static std::uint64_t generation();
    // A new screen's generation.
    [[nodiscard]] static std::uint64_t takeForScreen();

protected:
    std::optional<QString> build() override;
};

class GraphPathNotifier final : public toolkit::state::Notifier<QSet<QString>> {
public:
    void set(QSet<QString> pairKeys) { setState(std::move(pairKeys)); }

protected:
    QSet<QString> build() override { return {}; }
};

class GraphSearchQueryNotifier final : public toolkit::state::Notifier<QString> {
public:
    void set(QString query) { setState(std::move(query)); }

protected:
    QString build() override { return {}; }
};

class GraphWalkNotifier final : public toolkit::state::Notifier<GraphWalkState> {
public:
    void set(GraphWalkState walk) { setState(std::move(walk)); }

protected:
    GraphWalkState build() override { return {}; }
};

class GraphViewModeNotifier final : public toolkit::state::Notifier<models::GraphViewMode> {
public:
    void set(models::GraphViewMode mode) { setState(mode); }

protected:
    models::GraphViewMode build() override { return models::GraphViewMode::items; }
};

extern const toolkit::state::NotifierUnit<GraphKeyNotifier> graphContextEntityProvider;
extern const toolkit::state::NotifierUnit<GraphSelectedNodeNotifier> graphSelectedNodeProvider;
// Pair keys ("a|b") of the highlighted path.
extern const toolkit::state::NotifierUnit<GraphPathNotifier> graphHighlightedPathProvider;
extern const toolkit::state::NotifierUnit<GraphSearchQueryNotifier> graphSearchQueryProvider;
extern const toolkit::state::NotifierUnit<GraphWalkNotifier> graphWalkProvider;
extern const toolkit::state::NotifierUnit<GraphViewModeNotifier> graphViewModeProvider;

// ---- the view filters ----------------------------------------------------------------------

// The kinds shown; each change replaces the set whole.
class GraphFilters final : public toolkit::state::Notifier<QSet<QString>> {
public:
    void toggleKind(const QString &kind);
    void showAllKinds();
    // The settings sheet's "Hide all" sets the empty set.
    void set(QSet<QString> kinds) { setState(std::move(kinds)); }

protected:
    QSet<QString> build() override;
};

class GraphSwitchNotifier final : public toolkit::state::Notifier<bool> {
public:
    explicit GraphSwitchNotifier(bool initial = false) : m_initial(initial) {}
    void set(bool on) { setState(on); }

protected:
    bool build() override { return m_initial; }

private:
    bool m_initial;
};

extern const toolkit::state::NotifierUnit<GraphFilters> graphFiltersProvider;
// Items without a connection are left out (on at first).
extern const toolkit::state::NotifierUnit<GraphSwitchNotifier> graphShowOnlyConnectedProvider;
// Weak links are shown (off at first).
extern const toolkit::state::NotifierUnit<GraphSwitchNotifier> graphShowWeakProvider;

// All eight kinds, only connected items, no weak links.
void resetGraphFilters(toolkit::state::Container &container);
// The empty state's "Show everything": the filters reset, and the unconnected items shown.
void showEverything(toolkit::state::Container &container);
// The scope control's choice: the density, and the walk back at its start (no history, the whole
// workspace).
void selectGraphDensity(toolkit::state::Container &container, models::GraphDensity density);

// ---- what the screen shows -----------------------------------------------------------------

// The items view or the grouped view of the graph; the last graph (or the empty one) while a
// new one loads or failed.
extern const toolkit::state::ComputedUnit<GraphData> filteredGraphDataProvider;
// The whole graph's titles as the search reads them; the keys of the items whose titles hold the
// search text, and the same as a set.
extern const toolkit::state::ComputedUnit<std::shared_ptr<const GraphSearchTitles>> graphSearchTitlesProvider;
extern const toolkit::state::ComputedUnit<QStringList> graphSearchResultsProvider;
extern const toolkit::state::ComputedUnit<QSet<QString>> graphSearchMatchesProvider;
// The key and the keys it shares an edge with in the graph shown.
extern const toolkit::state::ComputedFamily<QSet<QString>, QString> graphConnectedKeysProvider;

// ---- clicks --------------------------------------------------------------------------------

// The signed-in user's logger; a change of user (or none) stops the old one.
extern const toolkit::state::ComputedUnit<std::shared_ptr<InteractionsLogger>> interactionsLoggerProvider;

// ---- resets --------------------------------------------------------------------------------

// What a leaving graph screen puts back when no newer screen took the units: selection,
// context, focus, density, highlighted path, search, walk and view mode at their first values,
// the generation one further. The filters stay.
void resetGraphUnits(toolkit::state::Container &container);
// The reset a graph screen schedules when it goes: only while the units are still the ones it
// took (`generation`, from GraphSelectedNodeNotifier::takeForScreen). True when it reset them.
bool resetGraphUnitsIfCurrent(toolkit::state::Container &container, std::uint64_t generation);

// The units the sign-in and sign-out reset begins again (the walk among them).
[[nodiscard]] std::vector<const toolkit::state::UnitBase *> graphUserDataUnits();

} // namespace graph
