/*
 * Reads and writes one user's strings in the shared preference store, with a single helper turning
 * the current user and the store into a full key prefix. Reads watch both sources, while writes
 * only read them, so writing does not make the caller depend on either. The title-parsing
 * functions are thin layers over the same pair with a fixed prefix, and a flag is kept as plain
 * text.
 */
#include "app/features/task_views/state/user_scoped_preferences.h"

#include "app/core/sync/sync_service_units.h"
#include "app/features/task_views/state/list_preferences.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

namespace task_views {

namespace {

// Call it only inside a catch block, where there is a current exception to describe.
QString failure()
{
    return toolkit::async::describeException(std::current_exception());
}

// The full prefix and the store, or none (the store's failure logged).
struct Scoped {
    QString prefix;
    std::shared_ptr<toolkit::prefs::PreferenceStore> store;
};

std::optional<Scoped> scoped(const Ref &ref, bool watch, const QString &component, const QString &prefix)
{
    const PreferenceScope scope = watch ? ref.watch(preferenceScopeProvider) : ref.read(preferenceScopeProvider);
    std::shared_ptr<toolkit::prefs::PreferenceStore> store;
    try {
        store = watch ? ref.watch(core::sync::sharedPreferencesProvider)
                      : ref.read(core::sync::sharedPreferencesProvider);
    } catch (const toolkit::state::ProgrammingError &) {
        // Not treated as a missing store: a read calls this helper outside its try, so the error
        // reaches the reader's caller.
        throw;
    } catch (...) {
        appLog(component + QStringLiteral(": preferences store unavailable: ") + failure());
    }
    if (!scope.userId || scope.userId->isEmpty() || !store)
        return std::nullopt;
    // Prefix "title_parsing_" and user "42" give "title_parsing_u_42_", to which the callers
    // append the key.
    return Scoped{prefix + QStringLiteral("u_") + *scope.userId + QLatin1Char('_'), std::move(store)};
}

} // namespace

std::optional<QString> readUserScopedString(const Ref &ref, const QString &key, const QString &component,
                                            const QString &prefix)
{
    const std::optional<Scoped> at = scoped(ref, true, component, prefix);
    if (!at)
        return std::nullopt;
    try {
        return at->store->getString(at->prefix + key);
    } catch (...) {
        appLog(component + QStringLiteral(": cache read failed: ") + failure());
        return std::nullopt;
    }
}

void writeUserScopedString(const Ref &ref, const QString &key, const QString &component, const QString &prefix,
                           const QString &text)
{
    // The lookup is inside the try as well, so even the error that scoped rethrows ends in the log
    // here.
    try {
        const std::optional<Scoped> at = scoped(ref, false, component, prefix);
        if (at)
            at->store->setString(at->prefix + key, text);
    } catch (...) {
        appLog(component + QStringLiteral(": cache write failed: ") + failure());
    }
}

namespace title_parsing {

std::optional<QString> readText(const Ref &ref, const QString &component, const QString &key)
{
    return readUserScopedString(ref, key, component, QString::fromLatin1(kPrefix));
}

std::optional<bool> readFlag(const Ref &ref, const QString &component, const QString &key)
{
    const std::optional<QString> text = readText(ref, component, key);
    // An absent text equals neither word, so it falls through to none, as "True" or "1" would.
    if (text == QStringLiteral("true"))
        return true;
    if (text == QStringLiteral("false"))
        return false;
    return std::nullopt;
}

void writeValue(const Ref &ref, const QString &component, const QString &key, const QString &text)
{
    writeUserScopedString(ref, key, component, QString::fromLatin1(kPrefix), text);
}

} // namespace title_parsing

} // namespace task_views
