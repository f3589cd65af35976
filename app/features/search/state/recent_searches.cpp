/*
 * Holds the user's recent queries as notifier state and mirrors them to the preference store. A
 * build starts with an empty list and queues the load for a later event-loop turn. Adding and
 * clearing change the state first and the store second, so a failing store loses persistence but
 * not the list on screen.
 */
#include "app/features/search/state/recent_searches.h"

#include "app/features/auth/auth_module.h"
#include "toolkit/log/log.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace search {

namespace {

namespace ts = toolkit::state;
using toolkit::prefs::PreferenceStore;

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

// Having no key is an ordinary result: add and clear then skip the store and change just the list
// in memory.
std::optional<QString> recentSearchesKey(const ts::Ref &ref)
{
    const models::AuthState auth = ref.read(auth::authStateProvider);
    if (!auth::isSignedIn(auth) || !auth.user)
        return std::nullopt;
    return QStringLiteral("search_recent_queries_") + auth.user->id;
}

QStringList RecentSearchesNotifier::build()
{
    // Watched, not just read, so a change of sign-in runs the build again and the previous user's
    // list gives way to an empty one.
    const models::AuthState auth = ref().watch(auth::authStateProvider);
    if (auth::isSignedIn(auth) && auth.user) {
        // Loaded on the next turn, so the build's own value is the empty list; a rebuild
        // before then (another sign-in) drops it.
        const auto guard = ref().lifetime();
        // Copied out because auth is a local that no longer exists when the queued call runs.
        const QString userId = auth.user->id;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, guard, userId] {
                if (guard)
                    load(userId);
            },
            Qt::QueuedConnection);
    }
    return {};
}

// Throws on a missing store so that the callers' catch blocks log it like any other storage
// failure.
PreferenceStore &RecentSearchesNotifier::store() const
{
    PreferenceStore *found = ref().read(recentSearchesStoreProvider);
    if (!found)
        throw std::runtime_error("no preference store");
    return *found;
}

std::optional<QString> RecentSearchesNotifier::key() const
{
    return recentSearchesKey(ref());
}

void RecentSearchesNotifier::load(const QString &userId)
{
    try {
        PreferenceStore &prefs = store();
        const QString userKey = QStringLiteral("search_recent_queries_") + userId;
        const QString sharedKey = QString::fromLatin1(kSharedRecentSearchesKey);
        // If the user has no list, a shared [a, b] becomes theirs; if they have one, the shared
        // list is dropped. It is removed in both cases, so the next user to sign in can't inherit
        // it.
        if (const std::optional<QStringList> shared = prefs.getStringList(sharedKey)) {
            if (!prefs.getStringList(userKey) && !shared->isEmpty())
                prefs.setStringList(userKey, *shared);
            prefs.remove(sharedKey);
        }
        const QStringList stored = prefs.getStringList(userKey).value_or(QStringList());
        // With nothing stored, the state is left as it is and no needless change is published.
        if (!stored.isEmpty())
            setState(stored);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[RecentSearches] Failed to load from storage: ") + errorText(error));
    }
}

void RecentSearchesNotifier::add(const QString &query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return;
    // The new spelling replaces the old: adding " tea " to [milk, Tea] gives [tea, milk]. A new
    // query on a full list of six makes seven, and the cut below drops the oldest.
    QStringList next{trimmed};
    const QString lowered = trimmed.toLower();
    for (const QString &entry : state())
        if (entry.toLower() != lowered)
            next.append(entry);
    if (next.size() > kRecentSearchesKept)
        next = next.mid(0, kRecentSearchesKept);
    setState(next);
    try {
        if (const std::optional<QString> userKey = key())
            store().setStringList(*userKey, next);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[RecentSearches] Failed to persist search: ") + errorText(error));
    }
}

void RecentSearchesNotifier::clear()
{
    setState({});
    try {
        if (const std::optional<QString> userKey = key())
            store().remove(*userKey);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[RecentSearches] Failed to clear preferences: ") + errorText(error));
    }
}

const ts::NotifierUnit<RecentSearchesNotifier> recentSearchesProvider(
    QStringLiteral("recentSearchesProvider"), ts::Life::Kept);

// Hands out the address of the shared instance, which the unit does not own.
const ts::ComputedUnit<PreferenceStore *> recentSearchesStoreProvider(
    QStringLiteral("recentSearchesStoreProvider"), ts::Life::Kept, [](ts::Ref) {
        return &PreferenceStore::instance();
    });

} // namespace search
