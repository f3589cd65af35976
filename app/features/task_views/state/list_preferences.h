#pragma once
// Per-user view settings of the lists and screens (layout, sort, priority filter, show
// completed, and a few single settings): held in one map, mirrored in the local preference
// store under a per-user prefix, and kept on the server inside "sidebar_config" (a
// storage::MirroredConfig, as the sidebar's and the bottom bar's entries beside them).

#include "app/core/api/http_client.h"
#include "app/core/storage/mirrored_config.h"
#include "app/models/auth.h"
#include "app/models/enum_traits.h"
#include "app/models/enums/goal_sort_option.h"
#include "app/models/enums/note_sort_option.h"
#include "app/models/enums/org_sort_option.h"
#include "app/models/enums/people_sort_option.h"
#include "app/models/enums/tag_sort.h"
#include "app/models/enums/task_priority_filter.h"
#include "app/models/enums/task_sort_option.h"
#include "app/models/enums/task_view_mode.h"
#include "toolkit/json/json.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace task_views {

using toolkit::json::Json;
using toolkit::state::Ref;

// A stored value: a text or a boolean.
using PreferenceValue = std::variant<QString, bool>;
using ListPreferenceMap = std::map<QString, PreferenceValue>;
// Entries in the order they are written and sent; none removes the key.
using PreferenceEntries = std::vector<std::pair<QString, std::optional<PreferenceValue>>>;

// What the list preferences need of the session, the server and the local store. The default
// uses the authentication state, the shared client and the default preference profile.
struct ListPreferencesWiring final {
    // The authentication state; the build watches it through this.
    std::function<models::AuthState(const Ref &)> watchAuth;
    // The same without watching, for the checks after a request.
    std::function<models::AuthState(const Ref &)> readAuth;
    std::function<std::shared_ptr<api::HttpClient>(const Ref &)> client;
    // Throws when the store cannot be had.
    std::function<toolkit::prefs::PreferenceStore &(const Ref &)> store;
};

class ListPreferencesWiringNotifier final
    : public toolkit::state::Notifier<std::shared_ptr<const ListPreferencesWiring>> {
public:
    void set(ListPreferencesWiring wiring)
    {
        setState(std::make_shared<const ListPreferencesWiring>(std::move(wiring)));
    }

protected:
    std::shared_ptr<const ListPreferencesWiring> build() override;
};

extern const toolkit::state::NotifierUnit<ListPreferencesWiringNotifier>
    listPreferencesWiringProvider;

inline constexpr const char *kLastActiveUserIdKey = "last_active_user_id_v1";

// ---- session and server helpers ---------------------------------------------------------

// The signed-in user's id; while the state is not yet known, the last active user's; else none.
[[nodiscard]] std::optional<QString> resolvePreferenceUserId(const Ref &ref,
                                                             const ListPreferencesWiring &wiring);
// The local store, or none after logging "<tag>: preferences store unavailable: ".
[[nodiscard]] toolkit::prefs::PreferenceStore *readPreferencesOrNull(
    const Ref &ref, const ListPreferencesWiring &wiring, const QString &tag);
// The server's "sidebar_config" object; none when not signed in, when the asking unit went away
// or the user changed meanwhile, when it is not an object, or on failure (logged). Never throws.
[[nodiscard]] QCoro::Task<std::optional<Json>>
fetchRemoteSidebarConfig(Ref ref, std::shared_ptr<const ListPreferencesWiring> wiring,
                         QString tag);
// PUT {"sidebar_config": entries}: true when accepted, queued offline or not signed in (nothing
// sent); false, logged, for any other failure. Never throws.
[[nodiscard]] QCoro::Task<bool> pushSidebarConfig(Ref ref,
                                                  std::shared_ptr<const ListPreferencesWiring> wiring,
                                                  Json entries, QString tag);

// The user id and status the per-user preferences are kept under: a unit built on it rebuilds
// only when these change, not on a mere token refresh.
struct PreferenceScope {
    std::optional<QString> userId;
    models::AuthStatus status = models::AuthStatus::unknown;
    friend bool operator==(const PreferenceScope &, const PreferenceScope &) = default;
};
extern const toolkit::state::ComputedUnit<PreferenceScope> preferenceScopeProvider;
// The user a unit mirrored per user holds, proven once signed in.
[[nodiscard]] storage::MirrorScope mirrorScopeOf(const PreferenceScope &scope);

// ---- the preferences unit ---------------------------------------------------------------

class ListPreferences final : public toolkit::state::Notifier<ListPreferenceMap>,
                              public std::enable_shared_from_this<ListPreferences> {
public:
    static constexpr const char *kServerPrefix = "list_";

    // One entry; waits for setAll and ignores its verdict.
    QCoro::Task<> set(QString key, PreferenceValue value);
    // True when the server accepted the change or nothing needed sending; false when it refused
    // and the change was rolled back. A server read that began before it keeps it.
    QCoro::Task<bool> setAll(PreferenceEntries entries);

    [[nodiscard]] ListPreferenceMap readLocal();
    QCoro::Task<> fetchFromServer();
    void writeAllLocal(const ListPreferenceMap &values);

    // "list_pref_u_<id>_", or none without a user.
    [[nodiscard]] const std::optional<QString> &prefix() const { return m_prefix; }

protected:
    ListPreferenceMap build() override;

private:
    void writeLocal(const QString &key, const std::optional<PreferenceValue> &value);
    [[nodiscard]] toolkit::prefs::PreferenceStore *store();
    [[nodiscard]] storage::MirroredConfig::Hooks mirrorHooks();

    std::shared_ptr<const ListPreferencesWiring> m_wiring;
    std::optional<QString> m_prefix;
    storage::MirroredConfig m_mirror{mirrorHooks()};
};

extern const toolkit::state::NotifierUnit<ListPreferences> listPreferencesProvider;

// ---- typed views ------------------------------------------------------------------------

// Entries under the prefix whose value is a text naming a value of E; the id is the rest.
template<typename E>
[[nodiscard]] std::map<QString, E> enumPreferences(const ListPreferenceMap &values,
                                                   const QString &prefix)
{
    std::map<QString, E> out;
    for (auto it = values.lower_bound(prefix); it != values.end() && it->first.startsWith(prefix);
         ++it) {
        const QString *text = std::get_if<QString>(&it->second);
        if (!text)
            continue;
        if (const std::optional<E> value = models::enumFromName<E>(*text))
            out.emplace(it->first.mid(prefix.size()), *value);
    }
    return out;
}

template<typename E>
[[nodiscard]] E enumPreference(const ListPreferenceMap &values, const QString &key, E fallback)
{
    const auto it = values.find(key);
    if (it == values.end())
        return fallback;
    const QString *text = std::get_if<QString>(&it->second);
    if (!text)
        return fallback;
    return models::enumFromName<E>(*text).value_or(fallback);
}

[[nodiscard]] std::map<QString, bool> showCompletedPreferences(const ListPreferenceMap &values);

// What a list shows when it has no usable entry.
[[nodiscard]] models::TaskSortOption defaultTaskSort(const QString &listId);
[[nodiscard]] models::TaskSortOption taskSortFor(const std::map<QString, models::TaskSortOption> &sorts,
                                                 const QString &listId);

extern const toolkit::state::ComputedUnit<std::map<QString, models::TaskViewMode>>
    taskViewModesProvider;
extern const toolkit::state::ComputedUnit<std::map<QString, models::TaskSortOption>>
    taskSortsProvider;
extern const toolkit::state::ComputedUnit<std::map<QString, models::TaskPriorityFilter>>
    taskPriorityFiltersProvider;
extern const toolkit::state::ComputedUnit<std::map<QString, models::NoteSortOption>>
    noteSortsProvider;
extern const toolkit::state::ComputedUnit<std::map<QString, models::GoalSortOption>>
    goalSortsProvider;
extern const toolkit::state::ComputedUnit<std::map<QString, bool>> showCompletedProvider;
extern const toolkit::state::ComputedUnit<models::OrgSortOption> orgSortProvider;
extern const toolkit::state::ComputedUnit<models::PeopleSortOption> peopleSortProvider;
// The tags screen's order: "tags_sort" by value name; `usage` when missing or unknown.
extern const toolkit::state::ComputedUnit<models::TagSort> tagSortProvider;

} // namespace task_views
