/*
 * Holds the user's permission level for assistant actions: the repository speaks to the server,
 * the notifier keeps the list that is shown. A change appears in the list first and is sent
 * afterwards; sends for one action type run one after another, while different types do not wait
 * for each other. m_recent remembers recent changes, so that a list read that overlaps them does
 * not bring an old level back. The level ask is expressed by the absence of an entry.
 */
#include "app/features/assistant/state/action_permissions.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/edits/optimistic_edit.h"
#include "app/core/repositories/client_call.h"
#include "app/core/repositories/write_call.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <algorithm>

namespace assistant {

namespace ts = toolkit::state;

namespace {

using toolkit::json::Json;
using toolkit::json::JsonText;

const QString kPath = QStringLiteral("/users/me/action-permissions");

// The action type is one segment of the path, however it is spelt.
QString entryPath(const QString &actionType)
{
    return kPath + QLatin1Char('/') + api::pathSegment(actionType);
}

} // namespace

QCoro::Task<QList<ActionPermission>> ActionPermissionRepository::list() const
{
    QCoro::Task<JsonText> reading = repositories::sendRequest(m_client, QStringLiteral("GET"), kPath, std::nullopt, {});
    const JsonText reply = co_await std::move(reading);
    co_return api::decodeReplyList<ActionPermission>(reply, QStringLiteral("ActionPermissionRepository.list"));
}

QCoro::Task<> ActionPermissionRepository::set(QString actionType, ActionPermissionLevel level) const
{
    // ask is what permissionLevelOf gives for a type without an entry, so choosing it deletes the
    // server's entry rather than writing one.
    if (level == ActionPermissionLevel::ask) {
        QCoro::Task<> resetting = reset(std::move(actionType));
        co_await std::move(resetting);
        co_return;
    }
    QCoro::Task<JsonText> sending = repositories::sendWrite(
        m_client, {QStringLiteral("PUT"), entryPath(actionType),
                   Json{{"permission", std::string(models::enumWire(level))}}});
    co_await std::move(sending);
}

QCoro::Task<> ActionPermissionRepository::reset(QString actionType) const
{
    QCoro::Task<JsonText> sending =
        repositories::sendWrite(m_client, {QStringLiteral("DELETE"), entryPath(actionType), std::nullopt});
    co_await std::move(sending);
}

const ts::ComputedUnit<std::shared_ptr<ActionPermissionRepository>> actionPermissionRepositoryProvider{
    QStringLiteral("actionPermissionRepositoryProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return std::make_shared<ActionPermissionRepository>(ref.watch(api::apiClientProvider)); }};

// Kept while unwatched: a change queued offline stays on the page when it is opened again. A
// failed read stays failed (the page says so) until the page is opened again.
const ts::AsyncNotifierUnit<ActionPermissionsNotifier> actionPermissionsProvider{
    QStringLiteral("actionPermissionsProvider"), ts::Life::Kept, {}, ts::neverRetry};

QCoro::Task<QList<ActionPermission>> ActionPermissionsNotifier::build()
{
    (void)ref().watch(actionPermissionRepositoryProvider);
    // The watch above only ties this build to the repository; fetch uses read, as it also runs
    // outside build.
    return fetch();
}

QCoro::Task<QList<ActionPermission>> ActionPermissionsNotifier::fetch()
{
    const auto guard = lifetime();
    // Noted before the request goes out. If it is 4 here and change 5 is made while the list is
    // under way, the reply may still hold the old level, and withChangesSince lays change 5 over
    // it.
    const quint64 asked = m_lastChange;
    const std::shared_ptr<ActionPermissionRepository> repository = ref().read(actionPermissionRepositoryProvider);
    QCoro::Task<QList<ActionPermission>> listing = repository->list();
    QList<ActionPermission> permissions = co_await std::move(listing);
    if (guard)
        permissions = withChangesSince(std::move(permissions), asked);
    co_return permissions;
}

QList<ActionPermission> ActionPermissionsNotifier::withChangesSince(QList<ActionPermission> permissions,
                                                                    quint64 asked) const
{
    // Applied in the order they were recorded, so the last change of a type wins. An answered
    // change numbered up to `asked` is left out: it was settled before the read began, and the
    // reply's level stands.
    for (const Change &change : m_recent)
        if (change.number > asked || change.inFlight)
            permissions = withPermission(std::move(permissions), change.actionType, change.level);
    return permissions;
}

QCoro::Task<> ActionPermissionsNotifier::reload()
{
    const auto guard = lifetime();
    if (!guard)
        co_return;
    // The old list is carried along while loading; a failure below replaces it with the error and
    // is not thrown to the caller.
    setState(ts::AsyncValue<QList<ActionPermission>>::loading().withPrevious(state()));
    try {
        QCoro::Task<QList<ActionPermission>> listing = fetch();
        QList<ActionPermission> permissions = co_await std::move(listing);
        if (guard)
            setData(std::move(permissions));
    } catch (...) {
        if (guard)
            setState(ts::AsyncValue<QList<ActionPermission>>::error(ts::AsyncError::of(std::current_exception())));
    }
}

// Unlike reload, shows neither a loading state nor an error: a failure is logged and returned as
// false, and the list stays as it was.
QCoro::Task<bool> ActionPermissionsNotifier::refreshSilently()
{
    const auto guard = lifetime();
    if (!guard)
        co_return false;
    try {
        QCoro::Task<QList<ActionPermission>> listing = fetch();
        QList<ActionPermission> permissions = co_await std::move(listing);
        if (!guard)
            co_return false;
        // Read after the wait, since a change may have altered the list meanwhile. An equal list
        // is not set again, which spares the watchers a needless update.
        const ts::AsyncValue<QList<ActionPermission>> now = state();
        if (!now.isData() || now.value() != permissions)
            setData(std::move(permissions));
        co_return true;
    } catch (...) {
        appLog(QStringLiteral("[ActionPermissions] Silent refresh failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    co_return false;
}

QCoro::Task<> ActionPermissionsNotifier::setPermission(QString actionType, ActionPermissionLevel level)
{
    const auto guard = lifetime();
    if (!guard)
        co_return;
    const std::shared_ptr<ActionPermissionRepository> repository = ref().read(actionPermissionRepositoryProvider);
    const quint64 number = ++m_lastChange;
    // The wake of the previous send for this type is picked up before this call's own replaces it.
    // That makes a chain: a third change waits for the second, which waits for the first.
    const std::shared_ptr<api::detail::Wake> before = m_sends.value(actionType);
    const auto sent = std::make_shared<api::detail::Wake>();
    m_sends.insert(actionType, sent);
    edits::OptimisticEdit<ts::Nothing> edit;
    edit.apply = [this, actionType, level, number] {
        // Recorded as in flight before the list changes, so a read answered from now on keeps the
        // new level. An entry in flight at the front stops the trimming, so the record can grow
        // past 32.
        m_recent.append({number, actionType, level, true});
        // A list read that began long ago is not waited for by this many changes.
        while (m_recent.size() > 32 && !m_recent.first().inFlight)
            m_recent.removeFirst();
        const ts::AsyncValue<QList<ActionPermission>> now = state();
        const QList<ActionPermission> *held = now.valueOrNull();
        setData(withPermission(held ? *held : QList<ActionPermission>{}, actionType, level));
    };
    // Without this wait two quick changes of one action could reach the server in the wrong order
    // and leave the older level there.
    edit.prepare = [before]() -> QCoro::Task<> {
        if (!before || before->fired)
            co_return;
        api::detail::WakeGuard waiting{before};
        co_await before;
    };
    // The captures of a coroutine lambda live in the lambda object, not in the coroutine, so the
    // edit must stay alive until the task has ended.
    edit.call = [repository, actionType, level]() -> QCoro::Task<ts::Nothing> {
        QCoro::Task<> sending = repository->set(actionType, level);
        co_await std::move(sending);
        co_return ts::Nothing{};
    };
    edit.commit = [](ts::Nothing) -> QCoro::Task<> { co_return; };
    // The list shows the change; the queue sends it once the connection is back.
    edit.keepOffline = [] {};
    // What the server holds comes back by the reload below, not by taking the change back here.
    edit.undo = [] {};
    // co_await is not allowed in a catch block, so the exception is kept and dealt with after it.
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<ts::Nothing>> running = edits::runOptimisticEdit<ts::Nothing>(guard, std::move(edit));
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before the lifetime check, and after success and failure alike: a later change of this
    // type may be waiting on it and would otherwise never be sent.
    sent->fire();
    if (!guard)
        co_return;
    // Only while the entry is still this call's own. If a newer change has put its wake there,
    // removing it would let the next one overtake that change.
    if (m_sends.value(actionType) == sent)
        m_sends.remove(actionType);
    // Searched by number, since the index may have moved while the send ran. An accepted change
    // stays recorded, no longer in flight, because a read asked before it may still come back.
    for (qsizetype i = 0; i < m_recent.size(); ++i)
        if (m_recent.at(i).number == number) {
            if (failure)
                m_recent.removeAt(i); // refused: no list shows it again
            else
                m_recent[i].inFlight = false;
            break;
        }
    if (!failure)
        co_return;
    appLog(QStringLiteral("[ActionPermissions] Persisting permission failed: ")
           + toolkit::async::describeException(failure));
    // The refused change has left m_recent by now; otherwise fetch would lay it over the server's
    // list again.
    QCoro::Task<> reloading = reload();
    co_await std::move(reloading);
    if (!guard)
        co_return;
    feedback::showSaveFailedToast(
        ref().notifier(feedback::currentToastProvider),
        [this, guard, actionType, level] {
            // The retry belongs to this notifier while it lives.
            if (guard)
                toolkit::async::runDetached(setPermission(actionType, level),
                                            QStringLiteral("[ActionPermissions] Retry"));
        },
        kPermissionSaveFailed);
}

ActionPermissionLevel permissionLevelOf(const QList<ActionPermission> &permissions, const QString &actionType)
{
    for (const ActionPermission &permission : permissions)
        if (permission.actionType == actionType)
            return permission.permission;
    return ActionPermissionLevel::ask;
}

QList<ActionPermission> withPermission(QList<ActionPermission> permissions, const QString &actionType,
                                       ActionPermissionLevel level)
{
    // Removes every entry of the type, duplicates included, so at most one is left. With
    // create_note and update_task in the list, setting delete_note to a level other than ask puts
    // it between them; setting create_note to ask only takes it out.
    permissions.removeIf([&](const ActionPermission &permission) { return permission.actionType == actionType; });
    if (level != ActionPermissionLevel::ask)
        permissions.append({actionType, level});
    std::stable_sort(permissions.begin(), permissions.end(), [](const ActionPermission &a, const ActionPermission &b) {
        return a.actionType < b.actionType;
    });
    return permissions;
}

const QList<PermissionAction> &actionPermissionCatalogue()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The types listed here are no limit: the repository and the notifier take any text as
    // an action type.
    static const QList<PermissionAction> catalogue = [] {
        const QString tasks = QStringLiteral("Tasks");
        const QString notes = QStringLiteral("Notes");
        const QString projects = QStringLiteral("Projects & Goals");
        const QString calendar = QStringLiteral("Calendar");
        const QString memory = QStringLiteral("Memory");
        return QList<PermissionAction>{
            {QStringLiteral("create_task"), tasks},
            {QStringLiteral("update_task"), tasks},
            {QStringLiteral("complete_task"), tasks},
            {QStringLiteral("delete_task"), tasks},
            {QStringLiteral("create_note"), notes},
            {QStringLiteral("update_note"), notes},
            {QStringLiteral("delete_note"), notes},
            {QStringLiteral("create_project"), projects},
            {QStringLiteral("update_project"), projects},
            {QStringLiteral("create_goal"), projects},
            {QStringLiteral("update_goal_progress"), projects},
            {QStringLiteral("create_calendar_event"), calendar},
            {QStringLiteral("update_calendar_event"), calendar},
            {QStringLiteral("delete_calendar_event"), calendar},
            {QStringLiteral("save_to_memory"), memory},
            {QStringLiteral("update_memory"), memory},
            {QStringLiteral("delete_memory"), memory},
        };
    }();
    return catalogue;
}

} // namespace assistant
