#pragma once
// The signed-in session in secure storage, one blob per server, with the migration of the two
// older layouts and the rules by which a token refresh may rewrite the stored pair.

#include "app/features/auth/state/secure_store.h"
#include "app/models/user.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace auth {

struct StoredSession {
    QString accessToken;
    QString refreshToken;
    models::User user;
    friend bool operator==(const StoredSession &, const StoredSession &) = default;
};

class SessionReadResult final {
public:
    enum class Kind { found, none, corrupt, unreadable };

    [[nodiscard]] static SessionReadResult found(StoredSession session)
    {
        return SessionReadResult(Kind::found, std::move(session));
    }
    [[nodiscard]] static SessionReadResult none() { return SessionReadResult(Kind::none, {}); }
    [[nodiscard]] static SessionReadResult corrupt() { return SessionReadResult(Kind::corrupt, {}); }
    [[nodiscard]] static SessionReadResult unreadable()
    {
        return SessionReadResult(Kind::unreadable, {});
    }

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] bool isFound() const { return m_kind == Kind::found; }
    [[nodiscard]] const std::optional<StoredSession> &session() const { return m_session; }
    // "found", "none", "corrupt" or "unreadable".
    [[nodiscard]] QString kindName() const;

private:
    SessionReadResult(Kind kind, std::optional<StoredSession> session)
        : m_kind(kind), m_session(std::move(session))
    {
    }
    Kind m_kind;
    std::optional<StoredSession> m_session;
};

enum class TokenPersistOutcome {
    patched,
    rewroteFromFallback,
    rebuiltAfterCorruption,
    declinedNoSession,
    declinedStaleSession,
};

// The stored blob's text: {"access_token", "refresh_token", "user"}.
[[nodiscard]] QString encodeSessionBlob(const StoredSession &session);
// None when the text is not such a blob; `error` then says why.
[[nodiscard]] std::optional<StoredSession> decodeSessionBlob(const QString &text,
                                                             QString *error = nullptr);

// "TokenPersistOutcome." + the value's name.
[[nodiscard]] QString toString(TokenPersistOutcome outcome);
[[nodiscard]] bool isPersistSuccess(TokenPersistOutcome outcome);

class SecureStorageService {
public:
    // `legacyBaseUrl` is the server the unscoped older layouts were written for: they are adopted
    // only while that server is the current one, so a session is never sent to another server.
    SecureStorageService(std::shared_ptr<SecureStore> store, std::function<QString()> baseUrl,
                         QString legacyBaseUrl,
                         std::chrono::milliseconds retryDelay = std::chrono::milliseconds(250));
    virtual ~SecureStorageService() = default;
    SecureStorageService(const SecureStorageService &) = delete;
    SecureStorageService &operator=(const SecureStorageService &) = delete;

    [[nodiscard]] virtual QCoro::Task<SessionReadResult> readSession();
    [[nodiscard]] virtual QCoro::Task<> saveSession(QString accessToken, QString refreshToken,
                                                    models::User user);
    [[nodiscard]] virtual QCoro::Task<> clear();
    // Throws models::TokenPersistException.
    [[nodiscard]] virtual QCoro::Task<TokenPersistOutcome>
    updateTokens(QString accessToken, std::optional<models::User> fallbackUser,
                 QString refreshToken, std::function<bool()> stillCurrent = {});

    // "auth_data_v1@" + the server key of the base URL at this moment.
    [[nodiscard]] QString currentKey() const;

private:
    QCoro::Task<SessionReadResult> readLegacySession();
    [[nodiscard]] bool legacyBelongsHere() const;

    std::shared_ptr<SecureStore> m_store;
    std::function<QString()> m_baseUrl;
    QString m_legacyBaseUrl;
    std::chrono::milliseconds m_retryDelay;
};

} // namespace auth
