#pragma once
// A home folder in which an earlier session of a signed-in user left its preferences and stored
// session, for benches that start the whole program: the server needs no account, since the
// client reads only "sub" and "exp" of the access token.

#include "app/core/api/api_config.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/session_api_client.h"
#include "app/features/onboarding/state/onboarding_controller.h"
#include "toolkit/async/detached.h"
#include "toolkit/json/json.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>

namespace bench {

// This process and its children keep their files under `home`.
inline void pointHomeAt(const QString &home)
{
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home + "/cache").toUtf8());
}

// Runs a task on the event loop to its end; false when it threw (the detached runner logged it).
inline bool runToEnd(QCoro::Task<> task, const QString &what)
{
    bool done = false;
    bool ok = false;
    toolkit::async::runDetached(
        [](QCoro::Task<> t, bool &d, bool &o) -> QCoro::Task<> {
            try {
                co_await std::move(t);
                o = true;
            } catch (...) {
            }
            d = true;
        }(std::move(task), done, ok),
        what);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return ok;
}

// An access token as the server issues it, valid for a day: the start has no reason to refresh it.
inline QString accessTokenFor(const char *user)
{
    using toolkit::json::Json;
    const auto part = [](const Json &json) {
        return toolkit::json::dumpBytes(json).toBase64(QByteArray::Base64UrlEncoding
                                                       | QByteArray::OmitTrailingEquals);
    };
    const qint64 expires = toolkit::time::clock().now().millisecondsSinceEpoch() / 1000 + 86400;
    return QString::fromLatin1(part(Json{{"alg", "HS256"}, {"typ", "JWT"}}) + '.'
                               + part(Json{{"sub", user}, {"exp", expires}}) + ".c2lnbmF0dXJl");
}

inline models::User benchUserNamed(const char *user)
{
    models::User account;
    account.id = QString::fromLatin1(user);
    account.email = QStringLiteral("bench@example.test");
    account.displayName = QStringLiteral("Bench");
    account.timezone = QStringLiteral("UTC");
    account.emailVerified = true;
    account.createdAt = toolkit::time::Timestamp::utc(2026, 1, 1, 8);
    account.updatedAt = account.createdAt;
    return account;
}

// The preferences (the server, the last user, onboarding done) and the session its sign-in
// stored (this machine has no keyring: the program's private file). Needs an application object.
inline bool storeSignedInSession(toolkit::state::Container &container, const char *server, const char *user)
{
    toolkit::prefs::PreferenceStore &prefs = toolkit::prefs::PreferenceStore::instance();
    prefs.setString(QStringLiteral("server_url"), QString::fromLatin1(server));
    prefs.setString(QStringLiteral("last_active_user_id_v1"), QString::fromLatin1(user));
    onboarding::OnboardingLocalFlag(prefs).markCompleted(QString::fromLatin1(user));
    api::ApiConfig::setBaseUrl(QString::fromLatin1(server));
    // As the start-up wires it: the session scope, and with it the cache's folder, names the server.
    auth::useSessionApiClient(container);

    auth::AuthStateNotifier &session = container.notifier(auth::authStateProvider);
    runToEnd(session.restoreResult(), QStringLiteral("bench restore"));
    runToEnd(session.setSession(accessTokenFor(user), QStringLiteral("bench-refresh-token"), benchUserNamed(user)),
             QStringLiteral("bench sign-in"));
    bool stored = false;
    runToEnd(
        [](std::shared_ptr<auth::SecureStorageService> storage, bool &found) -> QCoro::Task<> {
            QCoro::Task<auth::SessionReadResult> reading = storage->readSession();
            found = (co_await std::move(reading)).isFound();
        }(container.read(auth::secureStorageServiceProvider), stored),
        QStringLiteral("bench session check"));
    if (!stored)
        std::fprintf(stderr, "the session was not stored\n");
    return stored;
}

} // namespace bench
