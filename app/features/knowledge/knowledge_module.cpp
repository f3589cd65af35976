/*
 * Connects the knowledge feature to the rest of the app through callbacks handed to the sync,
 * router, settings, auth and session registries. Each callback gets its container or ref when it
 * runs, so registering builds no unit and no widget. A "knowledge" change leads to
 * refreshKnowledge, which takes the units already built one after another and reports whether
 * their reads went well.
 */
#include "app/features/knowledge/knowledge_module.h"

#include "app/components/settings/ui/settings_rows.h"
#include "app/core/session/user_data_units.h"
#include "app/core/sync/collection_refresh.h"
#include "app/features/auth/auth_module.h"
#include "app/features/knowledge/state/knowledge_state.h"
#include "app/features/knowledge/ui/count_pill.h"
#include "app/features/knowledge/ui/knowledge_page.h"
#include "app/shell/settings_host/settings_host.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/route_registry.h"

namespace knowledge {

namespace {

using core::sync::ContainerAccess;
using core::sync::RefreshCollection;
namespace ts = toolkit::state;

const RefreshCollection kKnowledge{QStringLiteral("knowledge")};

// Gives true when every refresh it ran succeeded, so with no unit built yet the answer is true as
// well. An empty accessor, or one that yields no container, gives false.
QCoro::Task<bool> refreshKnowledge(ContainerAccess access)
{
    ts::Container *container = access ? access() : nullptr;
    if (!container)
        co_return false;
    bool fine = true;
    // Units not built yet read the server on their first build anyway.
    if (container->exists(knowledgeEntitiesProvider)) {
        QCoro::Task<bool> entries = container->notifier(knowledgeEntitiesProvider).refreshSilently();
        fine = co_await std::move(entries) && fine;
    }
    if (container->exists(pendingPatchesProvider)) {
        QCoro::Task<bool> patches = container->notifier(pendingPatchesProvider).refreshSilently();
        // The co_await stands first on purpose: with `fine && co_await ...` a failure of the
        // entries would skip the wait for this refresh.
        fine = co_await std::move(patches) && fine;
    }
    if (container->exists(profileSummaryProvider)) {
        QCoro::Task<bool> summary = container->notifier(profileSummaryProvider).refreshSilently();
        fine = co_await std::move(summary) && fine;
    }
    // Invalidated and not awaited, so the statistics have no part in the result.
    if (container->exists(patchStatsProvider))
        container->invalidate(patchStatsProvider);
    co_return fine;
}

} // namespace

namespace {
constexpr char32_t kKnowledgeGlyph = 0xE4EF; // psychology
} // namespace

void registerModule()
{
    // Both calls name the same collection: the first ties the change key to it, the second gives
    // it the function that refreshes it.
    core::sync::addChangeKind(QStringLiteral("knowledge"), {kKnowledge});
    core::sync::addCollectionRefresh({kKnowledge, refreshKnowledge}, QStringLiteral("knowledge.lists"));
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/settings/knowledge")), toolkit::router::PageKind::instant,
        [](const toolkit::router::RouteState &) -> QWidget * {
            ts::Container *container = toolkit::router::pageContainer();
            // The route gets a widget even without a container, then an empty one. The cast gives
            // both branches the same type.
            return container ? static_cast<QWidget *>(new KnowledgePage(*container)) : new QWidget;
        }));
    // Each call builds a new row and a new pill, so two settings pages share no widget.
    settings::addSettingsBlock({settings::SettingsSlot::features, 30, [](ts::Container &container) -> QList<QWidget *> {
                                    return {settings::routeRow(QStringLiteral("manageKnowledgeRow"), kKnowledgeGlyph,
                                                               QStringLiteral("Manage knowledge"),
                                                               QStringLiteral("/settings/knowledge"),
                                                               new PendingCountPill(container))};
                                }});
    // The activity card counts the entries this feature holds.
    auth::setKnowledgeCountSource(
        [](const ts::Ref &ref) {
            // Watched and not just read, so the count follows the entries. The error is tested
            // before the data, so a failed read is passed on as an error.
            const ts::AsyncValue<QList<models::KnowledgeEntity>> entries = ref.watch(knowledgeEntitiesProvider);
            if (entries.hasError())
                return ts::AsyncValue<qint64>::error(*entries.error());
            if (!entries.isData())
                return ts::AsyncValue<qint64>::loading();
            return ts::AsyncValue<qint64>::data(qint64(entries.value().size()));
        },
        [](ts::Container &container) { toolkit::async::runDetached(container.notifier(knowledgeEntitiesProvider).refresh(), QStringLiteral("[KnowledgeEntitiesNotifier] Reload")); });
    // These three units hold server data and are ts::Life::Kept. The patch statistics are
    // ts::Life::Dropped and aren't registered.
    session::registerUserDataUnit(47, knowledgeEntitiesProvider);
    session::registerUserDataUnit(47, pendingPatchesProvider);
    session::registerUserDataUnit(47, profileSummaryProvider);
}

} // namespace knowledge
