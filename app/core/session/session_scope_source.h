#pragma once
// The window's one source of its current session scope: the start-up tells it the server, the
// authentication state tells it each sign-in and sign-out, and the window's container closes it
// when it goes. Everything that stamps or checks a scope reads it here; it lives on the window's
// UI thread.

#include "app/core/session/session_scope.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace session {

class SessionScopeSource final {
public:
    struct Server {
        // The base URL the window's client talks to; none: no server is known.
        std::function<QString()> baseUrl;
        // The scope key of a base URL; none: the URL itself.
        std::function<QString(const QString &)> keyOf;
    };

    SessionScopeSource() = default;
    explicit SessionScopeSource(Server server) : m_server(std::move(server)) {}

    void setServer(Server server);
    [[nodiscard]] QString baseUrl() const;
    [[nodiscard]] QString serverKeyOf(const QString &baseUrl) const;

    [[nodiscard]] SessionScope current() const;
    // Never once closed.
    [[nodiscard]] bool isCurrent(const SessionScope &scope) const
    {
        return !m_closed && scope == current();
    }

    // A sign-in, also of the user already in scope: every earlier scope ends.
    void startSession(const QString &userId);
    // A sign-out. Nothing changes when nobody was signed in (a restore that found no session).
    void endSession();
    // The window's state is going: every scope ends, also those stamped from now on, so that no
    // work still on its way reaches the window's units.
    void close();

private:
    Server m_server;
    QString m_userId;
    std::uint64_t m_generation = 0;
    bool m_closed = false;
    // The key of the last base URL seen: requests ask for it every time.
    mutable std::optional<std::pair<QString, QString>> m_lastKey;
};

} // namespace session
