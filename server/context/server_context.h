#pragma once
// What the routes share: options, the store, the token keys, the sign-in and mail rate limits,
// the mail outbox, the assistant's running replies, what every write sets off and what a user's
// first call reads ahead.

#include "server/context/chat_hub.h"
#include "server/context/background_work.h"
#include "server/context/first_calls.h"
#include "server/context/server_options.h"
#include "server/context/write_effects.h"
#include "server/credentials/rate_limiter.h"
#include "server/credentials/token_service.h"
#include "server/mail/outbox.h"
#include "server/store/change_log.h"
#include "server/store/database.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server {

// Mails one address or one account may be sent an hour (reset links, deletion codes): enough to
// ask again, too few to fill a mailbox.
inline constexpr int kMailsPerHour = 5;

struct ServerContext final {
    // Opens the store in the data folder and loads (or makes) the token secret; throws
    // std::exception with a reason on failure.
    explicit ServerContext(const ServerOptions &serverOptions);

    ServerContext(const ServerContext &) = delete;
    ServerContext &operator=(const ServerContext &) = delete;

    ServerOptions options;
    Database database;
    TokenService tokens;
    RateLimiter authLimiter;
    RateLimiter mailLimiter; // keys "email:<address>" and "user:<id>"
    ChangeHub changes;
    Outbox outbox;
    ChatHub chat;
    // What every write sets off, registered with the routes.
    WriteEffects writeEffects;
    FirstCalls firstCalls;
    // "http://H:N" once the server has bound its port; links in mails start with it.
    std::string origin;
    // "https://H:N" of the listener with TLS once bound; empty without one. The releases'
    // download addresses point at it.
    std::string tlsOrigin;
    // Last: its jobs use the store, so it ends first.
    BackgroundWork background;
};

[[nodiscard]] std::int64_t nowMilliseconds();
// What nowMilliseconds answers from now on (none: the system clock again); only the test
// routes set it.
void setTestNow(std::optional<std::int64_t> nowMs);

} // namespace server
