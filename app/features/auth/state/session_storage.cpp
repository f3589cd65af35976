#include "app/features/auth/state/session_storage.h"

#include "app/features/auth/state/async_support.h"
#include "app/core/api/api_config.h"
#include "app/models/exceptions.h"
#include "toolkit/json/json.h"
#include "toolkit/log/log.h"

namespace auth {

namespace {

using toolkit::json::Json;

const QString kLegacyBlobKey = QStringLiteral("auth_data_v1");
const QString kAccessKey = QStringLiteral("access_token");
const QString kRefreshKey = QStringLiteral("refresh_token");
const QString kUserKey = QStringLiteral("user_json");

// A parse failure of its own words: parser messages quote the text, and the text holds tokens.
class CorruptBlob final : public std::runtime_error {
public:
    explicit CorruptBlob(const QString &why) : std::runtime_error(why.toStdString()), message(why) {}
    QString message;
};

QString describe(const std::exception &e)
{
    if (const auto *store = dynamic_cast<const SecureStoreError *>(&e))
        return store->message();
    if (const auto *corrupt = dynamic_cast<const CorruptBlob *>(&e))
        return corrupt->message;
    if (const auto *app = dynamic_cast<const models::AppException *>(&e))
        return app->toString();
    return QString::fromUtf8(e.what());
}

models::User readUser(const Json &json)
{
    QString error;
    std::optional<models::User> user = models::tryFromJson<models::User>(json, &error);
    if (!user)
        throw CorruptBlob(QStringLiteral("user record unreadable: ") + error);
    return std::move(*user);
}

StoredSession parseBlob(const QString &text)
{
    const std::optional<Json> json = toolkit::json::tryParse(text.toUtf8());
    if (!json)
        throw CorruptBlob(QStringLiteral("not JSON"));
    if (!json->is_object())
        throw CorruptBlob(QStringLiteral("not a JSON object"));
    const Json *access = toolkit::json::member(*json, "access_token");
    const Json *refresh = toolkit::json::member(*json, "refresh_token");
    const Json *user = toolkit::json::member(*json, "user");
    if (!access || !access->is_string())
        throw CorruptBlob(QStringLiteral("access_token missing or not a string"));
    if (!refresh || !refresh->is_string())
        throw CorruptBlob(QStringLiteral("refresh_token missing or not a string"));
    if (!user || !user->is_object())
        throw CorruptBlob(QStringLiteral("user missing or not an object"));
    return StoredSession{toolkit::json::toQString(access->get<std::string>()),
                         toolkit::json::toQString(refresh->get<std::string>()), readUser(*user)};
}

} // namespace

QString encodeSessionBlob(const StoredSession &session)
{
    Json blob = Json::object();
    blob["access_token"] = toolkit::json::toStd(session.accessToken);
    blob["refresh_token"] = toolkit::json::toStd(session.refreshToken);
    blob["user"] = models::toJson(session.user);
    return toolkit::json::toQString(toolkit::json::dump(blob));
}

std::optional<StoredSession> decodeSessionBlob(const QString &text, QString *error)
{
    try {
        return parseBlob(text);
    } catch (const CorruptBlob &e) {
        if (error)
            *error = e.message;
    }
    return std::nullopt;
}

QString SessionReadResult::kindName() const
{
    switch (m_kind) {
    case Kind::found:
        return QStringLiteral("found");
    case Kind::none:
        return QStringLiteral("none");
    case Kind::corrupt:
        return QStringLiteral("corrupt");
    case Kind::unreadable:
        return QStringLiteral("unreadable");
    }
    return {};
}

QString toString(TokenPersistOutcome outcome)
{
    const char *name = "";
    switch (outcome) {
    case TokenPersistOutcome::patched:
        name = "patched";
        break;
    case TokenPersistOutcome::rewroteFromFallback:
        name = "rewroteFromFallback";
        break;
    case TokenPersistOutcome::rebuiltAfterCorruption:
        name = "rebuiltAfterCorruption";
        break;
    case TokenPersistOutcome::declinedNoSession:
        name = "declinedNoSession";
        break;
    case TokenPersistOutcome::declinedStaleSession:
        name = "declinedStaleSession";
        break;
    }
    return QStringLiteral("TokenPersistOutcome.") + QLatin1String(name);
}

bool isPersistSuccess(TokenPersistOutcome outcome)
{
    return outcome == TokenPersistOutcome::patched
           || outcome == TokenPersistOutcome::rewroteFromFallback
           || outcome == TokenPersistOutcome::rebuiltAfterCorruption;
}

SecureStorageService::SecureStorageService(std::shared_ptr<SecureStore> store,
                                           std::function<QString()> baseUrl,
                                           QString legacyBaseUrl,
                                           std::chrono::milliseconds retryDelay)
    : m_store(std::move(store)), m_baseUrl(std::move(baseUrl)),
      m_legacyBaseUrl(std::move(legacyBaseUrl)), m_retryDelay(retryDelay)
{
}

QString SecureStorageService::currentKey() const
{
    return QStringLiteral("auth_data_v1@") + api::serverScopeKey(m_baseUrl ? m_baseUrl() : QString());
}

bool SecureStorageService::legacyBelongsHere() const
{
    if (m_legacyBaseUrl.trimmed().isEmpty())
        return false;
    return api::normalizeBaseUrl(m_legacyBaseUrl) == api::normalizeBaseUrl(m_baseUrl ? m_baseUrl() : QString());
}

QCoro::Task<SessionReadResult> SecureStorageService::readSession()
{
    const QString key = currentKey();
    std::optional<QString> value;
    try {
        value = co_await m_store->read(key);
    } catch (const std::exception &e) {
        appLog(QStringLiteral("[SecureStorage] blob read failed: ") + describe(e));
        co_return SessionReadResult::unreadable();
    }
    if (!value)
        co_return co_await readLegacySession();
    QString error;
    try {
        co_return SessionReadResult::found(parseBlob(*value));
    } catch (const CorruptBlob &e) {
        error = e.message;
    }
    appLog(QStringLiteral("[SecureStorage] corrupt auth blob, clearing: ") + error);
    co_await clear();
    co_return SessionReadResult::corrupt();
}

QCoro::Task<SessionReadResult> SecureStorageService::readLegacySession()
{
    // An unscoped session of another server stays where it is, unread.
    if (!legacyBelongsHere())
        co_return SessionReadResult::none();

    std::optional<QString> blob;
    try {
        blob = co_await m_store->read(kLegacyBlobKey);
    } catch (const std::exception &e) {
        appLog(QStringLiteral("[SecureStorage] legacy blob read failed: ") + describe(e));
        co_return SessionReadResult::unreadable();
    }
    if (blob) {
        QString error;
        try {
            StoredSession session = parseBlob(*blob);
            co_await saveSession(session.accessToken, session.refreshToken, session.user);
            co_await m_store->remove(kLegacyBlobKey);
            co_return SessionReadResult::found(std::move(session));
        } catch (const std::exception &e) {
            error = describe(e);
        }
        appLog(QStringLiteral("[SecureStorage] corrupt legacy blob, clearing: ") + error);
        co_await m_store->remove(kLegacyBlobKey);
        co_return SessionReadResult::corrupt();
    }

    std::optional<QString> access, refresh, userJson;
    try {
        access = co_await m_store->read(kAccessKey);
        refresh = co_await m_store->read(kRefreshKey);
        userJson = co_await m_store->read(kUserKey);
    } catch (const std::exception &e) {
        appLog(QStringLiteral("[SecureStorage] legacy read failed: ") + describe(e));
        co_return SessionReadResult::unreadable();
    }
    if (!access && !refresh && !userJson)
        co_return SessionReadResult::none();
    if (!access || !refresh || !userJson) {
        co_await clear();
        co_return SessionReadResult::corrupt();
    }
    std::optional<models::User> user;
    QString error;
    try {
        const std::optional<Json> json = toolkit::json::tryParse(userJson->toUtf8());
        if (!json)
            throw CorruptBlob(QStringLiteral("not JSON"));
        user = readUser(*json);
    } catch (const CorruptBlob &e) {
        error = e.message;
    }
    if (!user) {
        appLog(QStringLiteral("[SecureStorage] corrupt legacy user_json, clearing: ") + error);
        co_await clear();
        co_return SessionReadResult::corrupt();
    }
    co_await saveSession(*access, *refresh, *user);
    co_await m_store->remove(kAccessKey);
    co_await m_store->remove(kRefreshKey);
    co_await m_store->remove(kUserKey);
    co_return SessionReadResult::found(StoredSession{*access, *refresh, std::move(*user)});
}

QCoro::Task<> SecureStorageService::saveSession(QString accessToken, QString refreshToken,
                                                models::User user)
{
    const QString blob = encodeSessionBlob(StoredSession{accessToken, refreshToken, user});
    co_await m_store->write(currentKey(), blob);
}

QCoro::Task<> SecureStorageService::clear()
{
    const QString keys[] = {currentKey(), kLegacyBlobKey, kAccessKey, kRefreshKey, kUserKey};
    for (const QString &key : keys)
        co_await m_store->remove(key);
}

QCoro::Task<TokenPersistOutcome>
SecureStorageService::updateTokens(QString accessToken, std::optional<models::User> fallbackUser,
                                   QString refreshToken, std::function<bool()> stillCurrent)
{
    SessionReadResult result = co_await readSession();
    if (result.kind() == SessionReadResult::Kind::unreadable) {
        co_await sleepFor(m_retryDelay);
        result = co_await readSession();
    }
    TokenPersistOutcome outcome = TokenPersistOutcome::patched;
    models::User user;
    switch (result.kind()) {
    case SessionReadResult::Kind::found:
        user = result.session()->user;
        break;
    case SessionReadResult::Kind::unreadable:
        if (!fallbackUser)
            throw models::TokenPersistException(
                QStringLiteral("auth blob unreadable after retry and no fallback user supplied"));
        outcome = TokenPersistOutcome::rewroteFromFallback;
        user = *fallbackUser;
        break;
    case SessionReadResult::Kind::corrupt:
        if (!fallbackUser)
            throw models::TokenPersistException(
                QStringLiteral("auth blob corrupt and no fallback user supplied"));
        outcome = TokenPersistOutcome::rebuiltAfterCorruption;
        user = *fallbackUser;
        break;
    case SessionReadResult::Kind::none:
        appLog(QStringLiteral("[SecureStorage] updateTokens without a stored session"));
        co_return TokenPersistOutcome::declinedNoSession;
    }
    if (stillCurrent && !stillCurrent()) {
        appLog(QStringLiteral("[SecureStorage] updateTokens declined: session ended"));
        co_return TokenPersistOutcome::declinedStaleSession;
    }
    QString writeError;
    try {
        co_await saveSession(accessToken, refreshToken, user);
        co_return outcome;
    } catch (const std::exception &e) {
        writeError = describe(e);
    }
    throw models::TokenPersistException(QStringLiteral("auth blob write failed"), writeError);
}

} // namespace auth
