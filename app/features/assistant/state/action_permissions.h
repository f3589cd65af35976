#pragma once
// The user's choices of how the assistant handles each kind of action: the server's calls, the
// list unit with its optimistic change, and the catalogue of actions the settings page offers.
// An action without an entry is ask; the client never stores ask (choosing it deletes the entry).

#include "app/core/api/http_client.h"
#include "app/core/api/wake.h"
#include "app/models/action_permission.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QHash>

namespace assistant {

using models::ActionPermission;
using models::ActionPermissionLevel;

class ActionPermissionRepository final {
public:
    explicit ActionPermissionRepository(std::shared_ptr<api::HttpClient> client) : m_client(std::move(client)) {}

    // GET "/users/me/action-permissions": the entries in the server's order; one that does not
    // read fails the list.
    QCoro::Task<QList<ActionPermission>> list() const;
    // Ask is a reset; any other level a PUT of {"permission"}.
    QCoro::Task<> set(QString actionType, ActionPermissionLevel level) const;
    QCoro::Task<> reset(QString actionType) const;

private:
    std::shared_ptr<api::HttpClient> m_client;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<ActionPermissionRepository>>
    actionPermissionRepositoryProvider;

class ActionPermissionsNotifier final : public toolkit::state::AsyncNotifier<QList<ActionPermission>> {
public:
    // Shown at once, sorted by action type, then sent; a change the offline queue took stands. A
    // refusal reloads the list from the server and offers Retry in a toast.
    QCoro::Task<> setPermission(QString actionType, ActionPermissionLevel level);
    // Loads the list again, showing loading meanwhile; a failure stays in the state.
    QCoro::Task<> reload();
    // After a change elsewhere: the new list replaces the held one only when it differs; a
    // failure is logged and the list kept.
    QCoro::Task<bool> refreshSilently();

protected:
    QCoro::Task<QList<ActionPermission>> build() override;

private:
    // A server list shows the changes made since it was asked for, and those still on their way:
    // whichever the server answered first, the list never shows a change undone.
    struct Change {
        quint64 number = 0;
        QString actionType;
        ActionPermissionLevel level = ActionPermissionLevel::ask;
        bool inFlight = true;
    };
    [[nodiscard]] QList<ActionPermission> withChangesSince(QList<ActionPermission> permissions, quint64 asked) const;
    QCoro::Task<QList<ActionPermission>> fetch();

    QList<Change> m_recent;
    quint64 m_lastChange = 0;
    // Per action, the end of its last send: a change goes out only after the one before it, so
    // the server keeps the last choice.
    QHash<QString, std::shared_ptr<api::detail::Wake>> m_sends;
};

extern const toolkit::state::AsyncNotifierUnit<ActionPermissionsNotifier> actionPermissionsProvider;

inline const QString kPermissionSaveFailed =
    QStringLiteral("Couldn't save that permission, check your connection and try again.");

// The level held for an action, ask without an entry.
[[nodiscard]] ActionPermissionLevel permissionLevelOf(const QList<ActionPermission> &permissions,
                                                      const QString &actionType);
// The list after a change of one action: its entry replaced (none for ask), sorted by type.
[[nodiscard]] QList<ActionPermission> withPermission(QList<ActionPermission> permissions, const QString &actionType,
                                                     ActionPermissionLevel level);

// The actions the permissions page offers, in its order, each with its group.
struct PermissionAction {
    QString actionType;
    QString group;
};
[[nodiscard]] const QList<PermissionAction> &actionPermissionCatalogue();

} // namespace assistant
