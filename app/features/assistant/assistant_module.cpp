/*
 * Connects the assistant to the rest of the app and gives the shell the few things it reads of it.
 * registerModule only fills registries with the permissions refresh, their page, the settings rows
 * and the user-data units; the callbacks registered there do the work later. The other functions
 * are thin views of state units in a container that the caller passes in or watches, and
 * makePanelContent builds the panel widget with closures that read that container on demand.
 */
#include "app/features/assistant/assistant_module.h"

#include "app/components/settings/ui/settings_row_watch.h"
#include "app/core/sync/collection_refresh.h"
#include "app/features/assistant/state/action_permissions.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/assistant/state/chat_stream.h"
#include "app/features/assistant/state/chat_units.h"
#include "app/features/assistant/state/loaded_titles.h"
#include "app/features/assistant/state/privacy_settings.h"
#include "app/features/assistant/ui/action_permissions_page.h"
#include "app/features/assistant/ui/ai_data_access_rows.h"
#include "app/core/session/user_data_units.h"
#include "app/features/assistant/ui/assistant_home_card.h"
#include "app/features/assistant/ui/assistant_panel_content.h"
#include "app/features/assistant/ui/chat_message_list.h"
#include "app/features/assistant/ui/chat_panel_parts.h"
#include "app/features/auth/auth_module.h"
#include "app/models/auth.h"
#include "app/shell/settings_host/settings_host.h"
#include "toolkit/router/route_registry.h"
#include "toolkit/state/watch.h"

namespace assistant {

namespace {

namespace ts = toolkit::state;
using core::sync::ContainerAccess;
using core::sync::RefreshCollection;

const RefreshCollection kActionPermissions{QStringLiteral("actionPermissions")};
constexpr char32_t kPermissionsGlyph = 0xE5C5; // smart_toy

// True also covers the case of no container, where there is nothing to refresh. False comes from
// refreshSilently, when the read failed or the notifier went away meanwhile.
QCoro::Task<bool> refreshActionPermissions(ContainerAccess access)
{
    ts::Container *container = access ? access() : nullptr;
    // Not built yet: its first build reads the server anyway.
    if (!container || !container->exists(actionPermissionsProvider))
        co_return true;
    QCoro::Task<bool> refreshing = container->notifier(actionPermissionsProvider).refreshSilently();
    co_return co_await std::move(refreshing);
}

} // namespace

void registerModule()
{
    // Both calls name the same collection: the first ties the change key to it, the second ties it
    // to the function that refreshes it. A change of that kind needs both to reach
    // refreshActionPermissions.
    core::sync::addChangeKind(QStringLiteral("action_permissions"), {kActionPermissions});
    core::sync::addCollectionRefresh({kActionPermissions, refreshActionPermissions},
                                     QStringLiteral("assistant.actionPermissions"));
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/settings/action-permissions")),
        toolkit::router::PageKind::instant, [](const toolkit::router::RouteState &) -> QWidget * {
            // Looked up when the page is built, not at registration. Without a container the route
            // still gets a widget, an empty one.
            ts::Container *container = toolkit::router::pageContainer();
            return container ? static_cast<QWidget *>(new ActionPermissionsPage(*container)) : new QWidget;
        }));
    settings::addSettingsBlock({settings::SettingsSlot::features, 20, aiAssistantRows});
    // Beside "Manage knowledge", only while the assistant may be shown.
    settings::addSettingsBlock({settings::SettingsSlot::features, 35, [](ts::Container &container) -> QList<QWidget *> {
                                    // The row opens the route added above, so the two path texts
                                    // must stay the same.
                                    return settings::showWhile(
                                        container, aiAssistantAvailableProvider,
                                        {settings::routeRow(QStringLiteral("actionPermissionsRow"), kPermissionsGlyph,
                                                            QStringLiteral("Action permissions"),
                                                            QStringLiteral("/settings/action-permissions"))});
                                }});
    settings::addSettingsBlock({settings::SettingsSlot::aiPrivacy, 0, aiDataAccessRows});
    setCurrentUserRefresh([](toolkit::state::Container &container) { auth::refreshCurrentUser(container, 1); });
    // A running reply is cancelled first, so that nothing of it lands in the next session.
    session::registerUserDataUnit(46, chatStreamProvider);
    session::registerUserDataUnit(47, chatSessionsProvider);
    session::registerUserDataUnit(47, aiPanelSessionIdProvider);
    session::registerUserDataUnit(47, chatInputDraftProvider);
    session::registerUserDataUnit(47, actionPermissionsProvider);
    session::registerUserDataUnit(47, aiEnabledProvider);
    session::registerUserDataUnit(47, aiIncludeTasksProvider);
    session::registerUserDataUnit(47, aiIncludeNotesProvider);
    session::registerUserDataUnit(47, aiIncludeKnowledgeProvider);
    session::registerUserDataUnit(47, aiIncludePeopleProvider);
    session::registerUserDataUnit(47, aiIncludeCalendarProvider);
}

bool assistantAvailable(toolkit::state::Container &container)
{
    return container.read(aiAssistantAvailableProvider);
}

void onAssistantAvailable(toolkit::state::Watch &watch, std::function<void(bool available)> changed)
{
    // `changed` is called without a test, so it must not be empty: calling an empty std::function
    // throws std::bad_function_call.
    watch.on(aiAssistantAvailableProvider, [changed = std::move(changed)](const bool &available) {
        changed(available);
    });
}

void onPendingPanelOpen(toolkit::state::Watch &watch, std::function<void(bool pending)> changed)
{
    watch.on(pendingAiPanelOpenProvider, [changed = std::move(changed)](const bool &pending) {
        changed(pending);
    });
}

bool takePendingPanelOpen(toolkit::state::Container &container)
{
    if (!container.read(pendingAiPanelOpenProvider))
        return false;
    // Read and cleared in one call, so a request is taken once: a second call returns false until
    // the unit is set again. The callback of onPendingPanelOpen gets the value and must tell a
    // request from this reset.
    container.notifier(pendingAiPanelOpenProvider).set(false);
    return true;
}

int pendingReviews(toolkit::state::Container &container)
{
    return pendingReviewCount(container.read(patchStatsProvider));
}

toolkit::state::Subscription listenPendingReviews(toolkit::state::Container &container,
                                                  std::function<void(int count)> changed)
{
    // A notification of the stats calls `changed` without comparing counts, so the callback may
    // get the same number twice in a row.
    return container.listen(
        patchStatsProvider,
        [changed = std::move(changed)](const toolkit::state::AsyncValue<PatchStats> *,
                                       const toolkit::state::AsyncValue<PatchStats> &stats) {
            changed(pendingReviewCount(stats));
        },
        false);
}

PanelContent makePanelContent(toolkit::state::Container &container, PanelContentInputs given)
{
    AssistantPanelContent::Inputs inputs;
    inputs.docked = given.docked;
    inputs.close = std::move(given.close);
    inputs.openRoute = std::move(given.openRoute);
    inputs.routeLocation = std::move(given.routeLocation);
    // The closures below keep this bare pointer, so the container must outlive the panel's
    // content.
    ts::Container *state = &container;
    inputs.displayName = [state]() -> std::optional<QString> {
        // Asked at each call, so a changed name or a sign-out is seen without building a new
        // panel; nobody signed in gives nullopt.
        const models::AuthState auth = auth::authState(*state);
        if (!auth.user)
            return std::nullopt;
        return auth.user->displayName;
    };
    inputs.lookup = [state](const QString &id) { return loadedItemTitle(*state, id); };
    // No parent is passed, so the caller takes over the widget. The two closures share a QPointer,
    // which turns null when the widget is destroyed: showsHistory then answers false and
    // setShowHistory does nothing. The `widget` field is a plain pointer and does not follow.
    QPointer<AssistantPanelContent> content = new AssistantPanelContent(container, std::move(inputs));
    return {content, [content] { return content && content->showsHistory(); },
            [content](bool show) {
                if (content)
                    content->setShowHistory(show);
            }};
}

} // namespace assistant
