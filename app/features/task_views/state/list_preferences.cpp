/*
 * Holds the list preferences as one map of texts and flags, and splits it into typed units for the
 * views. A build returns the values cached in the local store and starts a fetch, whose answer
 * then replaces them. Edits go through a mirror, which uses the hooks given here to show them,
 * cache them and push them to the server. The user id from the auth state selects the cached
 * entries, so a change of user rebuilds the map. A key has three forms: bare in the map, with a
 * server prefix in sidebar_config, and with a per-user prefix in the store.
 */
#include "app/features/task_views/state/list_preferences.h"

#include "app/components/preferences/state/preference_calls.h"
#include "app/core/api/api_client_units.h"
#include "app/features/auth/auth_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

namespace task_views {

using toolkit::prefs::PreferenceStore;

namespace {

const QString kTag = QStringLiteral("ListPreferences");

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

bool signedIn(const models::AuthState &state)
{
    return auth::isSignedIn(state);
}

// std::get throws for anything but a text once the flag is ruled out, so a further type in
// PreferenceValue needs its own branch here and in the store writers.
Json toJson(const PreferenceValue &value)
{
    if (const bool *flag = std::get_if<bool>(&value))
        return *flag;
    return std::get<QString>(value).toStdString();
}

// Text and boolean members only; other types are skipped.
std::optional<PreferenceValue> preferenceValueOf(const Json &value)
{
    if (value.is_boolean())
        return PreferenceValue(value.get<bool>());
    if (value.is_string())
        return PreferenceValue(QString::fromStdString(value.get<std::string>()));
    // A null member ends here too; the show hook relies on that to turn a deletion into a local
    // removal.
    return std::nullopt;
}

// The key "org_sort" becomes "list_org_sort"; valuesOf undoes this.
std::string serverKey(const QString &key)
{
    return (QString::fromLatin1(ListPreferences::kServerPrefix) + key).toStdString();
}

// The entries under "list_" whose value is a text or a boolean, by key without it.
ListPreferenceMap valuesOf(const Json &config)
{
    const QString serverPrefix = QString::fromLatin1(ListPreferences::kServerPrefix);
    ListPreferenceMap values;
    for (const auto &[key, value] : config.items()) {
        // Members without the prefix belong to something other than the list preferences and stay
        // out of the map.
        const QString name = QString::fromStdString(key);
        if (!name.startsWith(serverPrefix))
            continue;
        if (std::optional<PreferenceValue> entry = preferenceValueOf(value))
            values.insert_or_assign(name.mid(serverPrefix.size()), std::move(*entry));
    }
    return values;
}

// The type of a stored key is not known beforehand, so it is read as a text first and then as a
// flag. A mistyped first reading has to count as no value, or the second would not be reached. An
// entry that is neither is left out by readLocal.
std::optional<PreferenceValue> storedValue(const PreferenceStore &store, const QString &key)
{
    if (const auto text = toolkit::prefs::ignoringMistyped([&] { return store.getString(key); }))
        return PreferenceValue(*text);
    if (const auto flag = toolkit::prefs::ignoringMistyped([&] { return store.getBool(key); }))
        return PreferenceValue(*flag);
    return std::nullopt;
}

} // namespace

// Boils the auth state down to a status and a user id, so a change elsewhere in it leaves the
// scope equal and does not make ListPreferences rebuild and fetch again.
const toolkit::state::ComputedUnit<PreferenceScope> preferenceScopeProvider(
    QStringLiteral("preferenceScopeProvider"), toolkit::state::Life::Dropped, [](Ref ref) {
        const auto wiring = ref.watch(listPreferencesWiringProvider);
        PreferenceScope scope;
        scope.status = wiring->watchAuth(ref).status;
        scope.userId = resolvePreferenceUserId(ref, *wiring);
        return scope;
    });

// A scope can carry a user without being proven: while the status is unknown, the id may be the
// remembered one from the last session. An empty id counts as no user.
storage::MirrorScope mirrorScopeOf(const PreferenceScope &scope)
{
    storage::MirrorScope mirror;
    if (scope.userId && !scope.userId->isEmpty())
        mirror.user = scope.userId;
    mirror.proven = scope.status == models::AuthStatus::authenticated;
    return mirror;
}

// ---- wiring -----------------------------------------------------------------------------

std::shared_ptr<const ListPreferencesWiring> ListPreferencesWiringNotifier::build()
{
    // The functions take the Ref at each call instead of capturing one, so watchAuth subscribes
    // whichever unit calls it. readAuth only looks, which suits the coroutines below, where a
    // change of session must not become a dependency.
    ListPreferencesWiring wiring;
    wiring.watchAuth = [](const Ref &ref) { return ref.watch(auth::authStateProvider); };
    wiring.readAuth = [](const Ref &ref) { return ref.read(auth::authStateProvider); };
    wiring.client = [](const Ref &ref) { return ref.read(api::apiClientProvider); };
    // The return type is spelled out because a lambda without one returns by value.
    wiring.store = [](const Ref &) -> PreferenceStore & { return PreferenceStore::instance(); };
    return std::make_shared<const ListPreferencesWiring>(std::move(wiring));
}

const toolkit::state::NotifierUnit<ListPreferencesWiringNotifier>
    listPreferencesWiringProvider(QStringLiteral("listPreferencesWiringProvider"),
                                  toolkit::state::Life::Kept);

// ---- session and server helpers ---------------------------------------------------------

std::optional<QString> resolvePreferenceUserId(const Ref &ref, const ListPreferencesWiring &wiring)
{
    try {
        const models::AuthState state = wiring.watchAuth(ref);
        // A user in the state wins, whatever the status says.
        if (state.user && !state.user->id.isEmpty())
            return state.user->id;
        // A known status without a user is a definite answer, so the remembered id is not used and
        // the last user's values do not show after signing out.
        if (state.status != models::AuthStatus::unknown)
            return std::nullopt;
        // While the status is still unknown, the remembered id lets that user's cached values show
        // before the session is settled.
        const std::optional<QString> last =
            wiring.store(ref).getString(QString::fromLatin1(kLastActiveUserIdKey));
        if (last && !last->isEmpty())
            return last;
        return std::nullopt;
    } catch (const toolkit::state::ProgrammingError &) {
        // Passed on ahead of the general clause, so a programming error surfaces instead of
        // reading as "no user".
        throw;
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[PreferenceScope] Could not resolve the scope: ") + errorText(error));
        return std::nullopt;
    }
}

// Turns a store that cannot be opened into null, which callers treat as nothing to read or write.
// The pointer is borrowed from the wiring and must not be deleted.
PreferenceStore *readPreferencesOrNull(const Ref &ref, const ListPreferencesWiring &wiring,
                                       const QString &tag)
{
    try {
        return &wiring.store(ref);
    } catch (const std::exception &error) {
        appLog(tag + QStringLiteral(": preferences store unavailable: ") + errorText(error));
        return nullptr;
    }
}

// The parameters are taken by value because the coroutine can outlive the calling statement. An
// empty result means no usable answer, whether from a missing session, a failure or a user who
// changed meanwhile.
QCoro::Task<std::optional<Json>> fetchRemoteSidebarConfig(
    Ref ref, std::shared_ptr<const ListPreferencesWiring> wiring, QString tag)
{
    // Taken before the wait, so that afterwards it tells whether ref may still be used.
    const auto guard = ref.lifetime();
    const QString failure = tag + QStringLiteral(": server fetch failed: ");
    try {
        const models::AuthState before = wiring->readAuth(ref);
        if (!signedIn(before))
            co_return std::nullopt;
        // Copied before the wait, to be compared with the user signed in when the answer arrives.
        const QString userId = before.user->id;
        auto reading = preferences::fetchPreferenceMap(wiring->client(ref),
                                                       QString::fromLatin1(preferences::kPreferencesPath), failure);
        const std::optional<Json> map = co_await std::move(reading);
        if (!map || !guard)
            co_return std::nullopt;
        // The guard speaks for the unit, not for the account, so the session is read again: an
        // answer fetched for one user must not be handed to the next.
        const models::AuthState after = wiring->readAuth(ref);
        if (!signedIn(after) || after.user->id != userId)
            co_return std::nullopt;
        // An empty object is a valid answer and leads to an empty map; a missing or differently
        // typed member is no answer and leaves the shown values alone.
        const Json *config = toolkit::json::member(*map, "sidebar_config");
        if (!config || !config->is_object())
            co_return std::nullopt;
        Json copy = *config;
        co_return copy;
    } catch (const std::exception &error) {
        appLog(failure + errorText(error));
    }
    co_return std::nullopt;
}

// False means that the server refused the entries or that sending threw. A send queued offline
// counts as success, because the local value is kept.
QCoro::Task<bool> pushSidebarConfig(Ref ref, std::shared_ptr<const ListPreferencesWiring> wiring,
                                    Json entries, QString tag)
{
    try {
        const models::AuthState state = wiring->readAuth(ref);
        // Without a session there is no server copy to update, so the change stands locally and is
        // reported as done.
        if (!signedIn(state))
            co_return true;
        Json body = Json::object();
        body["sidebar_config"] = std::move(entries);
        auto sending = preferences::sendPreferences(wiring->client(ref), QString::fromLatin1(preferences::kPreferencesPath),
                                                    std::move(body), tag + QStringLiteral(": server sync failed: "));
        const preferences::SendOutcome outcome = co_await std::move(sending);
        if (outcome == preferences::SendOutcome::queued)
            appLog(tag + QStringLiteral(": queued offline, keeping local value"));
        co_return outcome != preferences::SendOutcome::refused;
    } catch (const std::exception &error) {
        appLog(tag + QStringLiteral(": server sync failed: ") + errorText(error));
    }
    co_return false;
}

// ---- the preferences unit ---------------------------------------------------------------

ListPreferenceMap ListPreferences::build()
{
    // Must be set before the fetch below starts, since the fetch takes the wiring from this
    // member.
    m_wiring = ref().watch(listPreferencesWiringProvider);
    const PreferenceScope scope = ref().watch(preferenceScopeProvider);
    // The notifier lives on through rebuilds, so without this reset the previous user's prefix
    // would remain when nobody is signed in, and readLocal would return that user's values.
    m_prefix.reset();
    // For user "42" the key "org_sort" is stored as "list_pref_u_42_org_sort".
    if (scope.userId && !scope.userId->isEmpty())
        m_prefix = QStringLiteral("list_pref_u_") + *scope.userId + QLatin1Char('_');
    // The mirror has to enter the new scope before the fetch, which reads through it. The answer
    // tells whether earlier changes still wait to be sent.
    const bool sendWaiting = m_mirror.enter(mirrorScopeOf(scope));
    // Detached, so the build does not wait for the network and can return the cached values.
    toolkit::async::runDetached(fetchFromServer(), kTag);
    if (sendWaiting)
        toolkit::async::runDetached(m_mirror.sendWaiting(lifetime()), kTag);
    return readLocal();
}

// Null stands for two cases, no user and no usable store. A non-null result also proves that
// m_prefix is set, which is why callers dereference it without a test of their own.
PreferenceStore *ListPreferences::store()
{
    if (!m_prefix)
        return nullptr;
    return readPreferencesOrNull(ref(), *m_wiring, kTag);
}

ListPreferenceMap ListPreferences::readLocal()
{
    ListPreferenceMap values;
    try {
        PreferenceStore *prefs = store();
        if (!prefs)
            return values;
        const QString &prefix = *m_prefix;
        // The store also holds other settings and other users' entries, so the keys are filtered
        // by this user's prefix, which is then cut off for the map.
        for (const QString &key : prefs->keys()) {
            if (!key.startsWith(prefix))
                continue;
            if (std::optional<PreferenceValue> value = storedValue(*prefs, key))
                values.insert_or_assign(key.mid(prefix.size()), std::move(*value));
        }
    } catch (const std::exception &error) {
        appLog(kTag + QStringLiteral(": local cache parse failed: ") + errorText(error));
        // Entries read before the failure are dropped as well, so the result is either complete or
        // empty.
        return {};
    }
    return values;
}

QCoro::Task<> ListPreferences::fetchFromServer()
{
    // Keeps the notifier alive across the wait, as its members are used afterwards.
    const std::shared_ptr<ListPreferences> self = shared_from_this();
    const Ref handle = ref();
    // Ends at a rebuild (another user): an answer given after it is stale.
    const auto asking = handle.lifetime();
    try {
        auto reading = m_mirror.read(asking, fetchRemoteSidebarConfig(handle, m_wiring, kTag));
        const std::optional<Json> config = co_await std::move(reading);
        if (!config || !asking)
            co_return;
        const ListPreferenceMap values = valuesOf(*config);
        // The shown map is replaced as a whole, not merged. It is shown before it is cached, and
        // writeAllLocal handles its own errors, so a failed write leaves the new values on screen.
        setState(values);
        writeAllLocal(values);
    } catch (const std::exception &error) {
        appLog(kTag + QStringLiteral(": server fetch failed: ") + errorText(error));
    }
}

void ListPreferences::writeAllLocal(const ListPreferenceMap &values)
{
    try {
        PreferenceStore *prefs = store();
        if (!prefs)
            return;
        for (const auto &[key, value] : values) {
            // Flags and texts are written under their own types, which storedValue probes when it
            // reads them back.
            if (const bool *flag = std::get_if<bool>(&value))
                prefs->setBool(*m_prefix + key, *flag);
            else
                prefs->setString(*m_prefix + key, std::get<QString>(value));
        }
    } catch (const std::exception &error) {
        appLog(kTag + QStringLiteral(": cache-all write failed: ") + errorText(error));
    }
}

void ListPreferences::writeLocal(const QString &key, const std::optional<PreferenceValue> &value)
{
    try {
        PreferenceStore *prefs = store();
        if (!prefs)
            return;
        const QString stored = *m_prefix + key;
        // No value means the preference was removed, so its key goes too; an empty text in its
        // place would read back as a chosen value.
        if (!value)
            prefs->remove(stored);
        else if (const bool *flag = std::get_if<bool>(&*value))
            prefs->setBool(stored, *flag);
        else
            prefs->setString(stored, std::get<QString>(*value));
    } catch (const std::exception &error) {
        appLog(kTag + QStringLiteral(": cache write failed: ") + errorText(error));
    }
}

QCoro::Task<> ListPreferences::set(QString key, PreferenceValue value)
{
    PreferenceEntries entries{{std::move(key), std::move(value)}};
    auto write = setAll(std::move(entries));
    // The answer of setAll is dropped here; a caller that must know whether the change was
    // accepted calls setAll itself.
    co_await std::move(write);
}

// Sends only the entries that differ from the shown map; an entry without a value asks for the
// key's removal.
QCoro::Task<bool> ListPreferences::setAll(PreferenceEntries entries)
{
    const std::shared_ptr<ListPreferences> self = shared_from_this();
    const auto alive = lifetime();
    // Used only until the write begins, because the show hook replaces the state this refers to.
    const ListPreferenceMap &current = state();
    Json changes = Json::object();
    for (const auto &[key, value] : entries) {
        // Removing an absent key is no change, nor is setting an equal value. Equality includes
        // the type, so the text "true" differs from the flag true.
        const auto it = current.find(key);
        const bool same = value ? (it != current.end() && it->second == *value)
                                : it == current.end();
        // A removal travels as null: dropping "org_sort" gives {"list_org_sort": null}.
        if (!same)
            changes[serverKey(key)] = value ? toJson(*value) : Json(nullptr);
    }
    // Nothing to change counts as success and spares the mirror and the server a call.
    if (changes.empty())
        co_return true;
    auto writing = m_mirror.write(alive, std::move(changes));
    co_return co_await std::move(writing);
}

// The lambdas hold a bare this, so the hooks must not be called after the notifier is gone.
storage::MirroredConfig::Hooks ListPreferences::mirrorHooks()
{
    storage::MirroredConfig::Hooks hooks;
    // The mirror works with server keys, so the prefix is added here and taken off again in show.
    hooks.shown = [this] {
        Json entries = Json::object();
        for (const auto &[key, value] : state())
            entries[serverKey(key)] = toJson(value);
        return entries;
    };
    // The entries are the whole config to display, while the changes name just the keys to touch
    // in the store. The state is set first, then the changed keys are written or removed.
    hooks.show = [this](const Json &entries, const Json &changes) {
        setState(valuesOf(entries));
        const qsizetype skip = QString::fromLatin1(kServerPrefix).size();
        // The prefix is cut without a test because setAll builds its keys with serverKey:
        // "list_org_sort" becomes "org_sort".
        for (const auto &[key, value] : changes.items())
            writeLocal(QString::fromStdString(key).mid(skip), preferenceValueOf(value));
    };
    hooks.push = [this](Json entries) {
        return pushSidebarConfig(ref(), m_wiring, std::move(entries), kTag);
    };
    return hooks;
}

const toolkit::state::NotifierUnit<ListPreferences>
    listPreferencesProvider(QStringLiteral("listPreferencesProvider"), toolkit::state::Life::Kept);

// ---- typed views ------------------------------------------------------------------------

std::map<QString, bool> showCompletedPreferences(const ListPreferenceMap &values)
{
    const QString prefix = QStringLiteral("show_completed_");
    std::map<QString, bool> out;
    // The map is ordered, so keys with this prefix lie next to each other: the loop starts at the
    // first possible one and stops at the first without it. "show_completed_inbox" set to true
    // gives "inbox" with true; a text under such a key is skipped.
    for (auto it = values.lower_bound(prefix); it != values.end() && it->first.startsWith(prefix);
         ++it)
        if (const bool *flag = std::get_if<bool>(&it->second))
            out.emplace(it->first.mid(prefix.size()), *flag);
    return out;
}

// "project_7" starts in manual order, while a list such as "today" starts by priority.
models::TaskSortOption defaultTaskSort(const QString &listId)
{
    return listId.startsWith(QStringLiteral("project_")) ? models::TaskSortOption::manual
                                                         : models::TaskSortOption::priority;
}

// The map holds only what was chosen, so a list without an entry falls back to its default.
models::TaskSortOption taskSortFor(const std::map<QString, models::TaskSortOption> &sorts,
                                   const QString &listId)
{
    const auto it = sorts.find(listId);
    return it != sorts.end() ? it->second : defaultTaskSort(listId);
}

namespace {

// The prefix is captured as a bare pointer and read at each build, so it must be a string literal
// or live as long as the unit.
template<typename E>
toolkit::state::ComputedUnit<std::map<QString, E>> enumMapUnit(const char *name,
                                                               const char *prefix)
{
    return toolkit::state::ComputedUnit<std::map<QString, E>>(
        QString::fromLatin1(name), toolkit::state::Life::Dropped, [prefix](Ref ref) {
            return enumPreferences<E>(ref.watch(listPreferencesProvider),
                                      QString::fromLatin1(prefix));
        });
}

} // namespace

// These units watch the whole preference map, so any edit recomputes them, but a changed note sort
// leaves the task view map equal and its watchers undisturbed.
const toolkit::state::ComputedUnit<std::map<QString, models::TaskViewMode>> taskViewModesProvider =
    enumMapUnit<models::TaskViewMode>("ListPreferences.taskViewModes", "task_view_");
const toolkit::state::ComputedUnit<std::map<QString, models::TaskSortOption>> taskSortsProvider =
    enumMapUnit<models::TaskSortOption>("ListPreferences.taskSorts", "task_sort_");
const toolkit::state::ComputedUnit<std::map<QString, models::TaskPriorityFilter>>
    taskPriorityFiltersProvider = enumMapUnit<models::TaskPriorityFilter>(
        "ListPreferences.taskPriorityFilters", "task_priority_filter_");
const toolkit::state::ComputedUnit<std::map<QString, models::NoteSortOption>> noteSortsProvider =
    enumMapUnit<models::NoteSortOption>("ListPreferences.noteSorts", "note_sort_");
const toolkit::state::ComputedUnit<std::map<QString, models::GoalSortOption>> goalSortsProvider =
    enumMapUnit<models::GoalSortOption>("ListPreferences.goalSorts", "goal_sort_");
// Has its own reader because these values are flags, not the names of enum choices.
const toolkit::state::ComputedUnit<std::map<QString, bool>> showCompletedProvider(
    QStringLiteral("ListPreferences.showCompleted"), toolkit::state::Life::Dropped,
    [](Ref ref) { return showCompletedPreferences(ref.watch(listPreferencesProvider)); });
// One choice for the whole view, so the key is complete and not a prefix; the last argument is the
// fallback.
const toolkit::state::ComputedUnit<models::OrgSortOption> orgSortProvider(
    QStringLiteral("ListPreferences.orgSort"), toolkit::state::Life::Dropped, [](Ref ref) {
        return enumPreference(ref.watch(listPreferencesProvider), QStringLiteral("org_sort"),
                              models::OrgSortOption::alphabetical);
    });
// Saved choices are found by this exact key, plural included, so renaming it would lose them.
const toolkit::state::ComputedUnit<models::TagSort> tagSortProvider(
    QStringLiteral("ListPreferences.tagSort"), toolkit::state::Life::Dropped, [](Ref ref) {
        return enumPreference(ref.watch(listPreferencesProvider), QStringLiteral("tags_sort"),
                              models::TagSort::usage);
    });
const toolkit::state::ComputedUnit<models::PeopleSortOption> peopleSortProvider(
    QStringLiteral("ListPreferences.peopleSort"), toolkit::state::Life::Dropped, [](Ref ref) {
        return enumPreference(ref.watch(listPreferencesProvider), QStringLiteral("people_sort"),
                              models::PeopleSortOption::byOrganization);
    });

} // namespace task_views
