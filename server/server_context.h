#pragma once
// What the routes share: options, the store, the token keys, the sign-in rate limit and the
// mail outbox.

#include "server/auth/rate_limiter.h"
#include "server/auth/token_service.h"
#include "server/mail/outbox.h"
#include "server/server_options.h"
#include "server/store/change_log.h"
#include "server/store/database.h"

#include <cstdint>

namespace server {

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
    ChangeHub changes;
    Outbox outbox;
};

[[nodiscard]] std::int64_t nowMilliseconds();

} // namespace server
