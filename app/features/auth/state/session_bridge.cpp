#include "app/features/auth/state/session_bridge.h"

#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/error_text.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <stdexcept>

namespace auth {

namespace {

using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

const QString kBridgeTag = QStringLiteral("[AuthBridge] ");
const QString kGetSession = QStringLiteral("get_session");
const QString kRefreshSession = QStringLiteral("refresh_session");

std::optional<QString> optionalText(const EncodableMap &map, const char *key)
{
    const auto it = map.find(EncodableValue(key));
    if (it == map.end() || it->second.type() != EncodableValue::Type::String)
        return std::nullopt;
    return it->second.toString();
}

std::optional<RefreshOutcome> outcomeNamed(const std::optional<QString> &name)
{
    for (const RefreshOutcome outcome :
         {RefreshOutcome::refreshed, RefreshOutcome::rejected, RefreshOutcome::transient}) {
        if (name && *name == refreshOutcomeName(outcome))
            return outcome;
    }
    return std::nullopt;
}

TokenRefreshResult readRefreshReply(const EncodableValue &reply)
{
    TokenRefreshResult result;
    if (reply.type() != EncodableValue::Type::Map)
        return result;
    const EncodableMap &map = reply.toMap();
    const std::optional<RefreshOutcome> outcome = outcomeNamed(optionalText(map, "outcome"));
    if (!outcome)
        return result;
    const std::optional<QString> access = optionalText(map, "access_token");
    const std::optional<QString> refresh = optionalText(map, "refresh_token");
    // A "refreshed" without its pair would put empty tokens in the state.
    if (*outcome == RefreshOutcome::refreshed
        && (!access || access->isEmpty() || !refresh || refresh->isEmpty()))
        return result;
    result.outcome = *outcome;
    result.accessToken = access.value_or(QString());
    result.refreshToken = refresh.value_or(QString());
    return result;
}

EncodableValue textOrNull(const QString &text)
{
    return text.isEmpty() ? EncodableValue() : EncodableValue(text);
}

} // namespace

// ---- secondary window ---------------------------------------------------------------------

AuthBridge::AuthBridge(toolkit::engine::BinaryMessenger *messenger)
    : m_channel(std::make_shared<toolkit::engine::MethodChannel>(
          messenger, QString::fromLatin1(kAuthBridgeChannel)))
{
}

QCoro::Task<SessionReadResult> AuthBridge::getSession() const
{
    const auto channel = m_channel;
    QString failure;
    try {
        const QString method = kGetSession;
        const EncodableValue noArguments;
        const EncodableValue reply = co_await channel->invokeMethod(method, noArguments);
        if (reply.isNull())
            co_return SessionReadResult::none();
        if (reply.type() != EncodableValue::Type::String)
            throw std::runtime_error("the reply is not a text");
        QString error;
        const std::optional<StoredSession> session = decodeSessionBlob(reply.toString(), &error);
        if (!session)
            throw std::runtime_error(error.toStdString());
        const StoredSession found = *session;
        co_return SessionReadResult::found(found);
    } catch (...) {
        failure = describeCurrentError();
    }
    appLog(kBridgeTag + QStringLiteral("get_session failed: ") + failure);
    co_return SessionReadResult::unreadable();
}

QCoro::Task<TokenRefreshResult> AuthBridge::refreshSession() const
{
    const auto channel = m_channel;
    QString failure;
    try {
        const QString method = kRefreshSession;
        const EncodableValue noArguments;
        const EncodableValue reply = co_await channel->invokeMethod(method, noArguments);
        const TokenRefreshResult result = readRefreshReply(reply);
        co_return result;
    } catch (...) {
        failure = describeCurrentError();
    }
    appLog(kBridgeTag + QStringLiteral("refresh_session failed: ") + failure);
    co_return TokenRefreshResult{};
}

void AuthBridge::saveAuthData() const
{
    appLog(kBridgeTag + QStringLiteral("saveAuthData ignored in secondary window"));
}

void AuthBridge::clearAuthData() const
{
    appLog(kBridgeTag + QStringLiteral("clearAuthData ignored in secondary window"));
}

BridgeSessionStorage::BridgeSessionStorage(std::shared_ptr<const AuthBridge> bridge)
    : SecureStorageService(nullptr, {}, QString()), m_bridge(std::move(bridge))
{
}

QCoro::Task<SessionReadResult> BridgeSessionStorage::readSession()
{
    const auto bridge = m_bridge;
    const SessionReadResult result = co_await bridge->getSession();
    co_return result;
}

QCoro::Task<> BridgeSessionStorage::saveSession(QString, QString, models::User)
{
    m_bridge->saveAuthData();
    co_return;
}

QCoro::Task<> BridgeSessionStorage::clear()
{
    m_bridge->clearAuthData();
    co_return;
}

QCoro::Task<TokenPersistOutcome> BridgeSessionStorage::updateTokens(QString,
                                                                    std::optional<models::User>,
                                                                    QString, std::function<bool()>)
{
    co_return TokenPersistOutcome::declinedNoSession;
}

BridgeRefreshCoordinator::BridgeRefreshCoordinator(std::shared_ptr<const AuthBridge> bridge,
                                                   std::shared_ptr<SecureStorageService> storage)
    : TokenRefreshCoordinator(nullptr, std::move(storage)), m_bridge(std::move(bridge))
{
}

QCoro::Task<TokenRefreshResult> BridgeRefreshCoordinator::refreshOnce(std::optional<QString>,
                                                                      std::optional<models::User>)
{
    // The main window presents its own stored token; the caller's is not sent.
    const auto bridge = m_bridge;
    const TokenRefreshResult result = co_await bridge->refreshSession();
    co_return result;
}

void useAuthBridge(AuthEnvironment &environment, toolkit::engine::BinaryMessenger *messenger)
{
    const auto bridge = std::make_shared<const AuthBridge>(messenger);
    const auto storage = std::make_shared<BridgeSessionStorage>(bridge);
    environment.sessionStorage = storage;
    environment.refreshCoordinator = std::make_shared<BridgeRefreshCoordinator>(bridge, storage);
}

// ---- main window --------------------------------------------------------------------------

namespace {

using toolkit::async::Lifetime;

QCoro::Task<> answerSession(toolkit::state::Container *container, Lifetime::Guard guard, MethodResult result);
QCoro::Task<> answerRefresh(toolkit::state::Container *container, Lifetime::Guard guard, MethodResult result);

} // namespace

AuthBridgePrimary::AuthBridgePrimary(toolkit::engine::BinaryMessenger *messenger,
                                     toolkit::state::Container &container)
    : m_container(&container), m_channel(messenger, QString::fromLatin1(kAuthBridgeChannel))
{
    m_channel.setMethodCallHandler([container = m_container, guard = m_lifetime.guard()](const MethodCall &call,
                                                                                        MethodResult result) {
        if (call.method == kGetSession)
            toolkit::async::runDetached(answerSession(container, guard, std::move(result)), kBridgeTag);
        else if (call.method == kRefreshSession)
            toolkit::async::runDetached(answerRefresh(container, guard, std::move(result)), kBridgeTag);
        else
            result.error(QStringLiteral("auth_bridge"),
                         QStringLiteral("auth bridge: ") + call.method);
    });
    appLog(kBridgeTag + QStringLiteral("primary handler installed"));
}

AuthBridgePrimary::~AuthBridgePrimary()
{
    m_channel.setMethodCallHandler(nullptr);
}

std::unique_ptr<AuthBridgePrimary>
installPrimaryAuthBridge(toolkit::engine::BinaryMessenger *messenger,
                         toolkit::state::Container &container)
{
    return std::make_unique<AuthBridgePrimary>(messenger, container);
}

namespace {

// A call whose window went away meanwhile gets no answer; its result then answers "not
// implemented" by itself, which the asking window reads as a failure.
QCoro::Task<> answerSession(toolkit::state::Container *container, Lifetime::Guard guard, MethodResult result)
{
    if (!guard)
        co_return;
    std::shared_ptr<AuthStateNotifier> notifier = container->notifier(authStateProvider).shared_from_this();
    co_await notifier->restoreResult();
    if (!guard)
        co_return;
    const AuthState state = container->read(authStateProvider);
    if (state.status == AuthStatus::authenticated && state.user && state.accessToken
        && state.refreshToken) {
        result.success(
            encodeSessionBlob(StoredSession{*state.accessToken, *state.refreshToken, *state.user}));
    } else {
        result.success();
    }
}

QCoro::Task<> answerRefresh(toolkit::state::Container *container, Lifetime::Guard guard, MethodResult result)
{
    if (!guard)
        co_return;
    const AuthState before = container->read(authStateProvider);
    const std::optional<QString> refreshToken = before.refreshToken;
    const std::optional<models::User> user = before.user;
    const std::shared_ptr<TokenRefreshCoordinator> coordinator = container->read(tokenRefreshCoordinatorProvider);
    if (!coordinator)
        co_return;
    const TokenRefreshResult refreshed = co_await coordinator->refreshOnce(refreshToken, user);
    if (refreshed.outcome == RefreshOutcome::refreshed) {
        // The main window holds the rotated pair too: its sign-out revokes the token in its
        // state, and the one before the rotation is already dead at the server.
        if (guard) {
            auto &session = container->notifier(authStateProvider);
            toolkit::async::runDetached(session.updateTokens(refreshed.accessToken,
                                                             refreshed.refreshToken),
                                        kBridgeTag);
        }
    }
    EncodableMap reply;
    reply[EncodableValue("outcome")] = EncodableValue(refreshOutcomeName(refreshed.outcome));
    reply[EncodableValue("access_token")] = textOrNull(refreshed.accessToken);
    reply[EncodableValue("refresh_token")] = textOrNull(refreshed.refreshToken);
    result.success(EncodableValue(std::move(reply)));
}

} // namespace

} // namespace auth
