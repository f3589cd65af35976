#pragma once
// Idempotency-Key on writes: a key the same user sent before answers the first reply again
// (status and body) without running the write a second time. Clients replay queued writes up
// to 7 days late, so keys are kept that long.

#include "server/http/auth_context.h"

#include <cstdint>

namespace server {

class Database;

enum class KeyStorage {
    // The handler runs inside the transaction that stores its key: nothing can commit
    // without the other. The store is held for the whole handler.
    WithTheWrite,
    // For handlers that do slow work (password hashing) that must not hold the store: the key
    // is stored after the handler's own transaction, and a crash in between can lose it.
    AfterTheWrite,
};

// Like authenticated(), and for a request that carries "Idempotency-Key": replays the stored
// reply of that user's key, or runs handler and stores its reply (server errors excepted, so
// a retry can still succeed).
[[nodiscard]] RouteHandler idempotentWrite(ServerContext &context, UserHandler handler,
                                           KeyStorage storage = KeyStorage::WithTheWrite);

// Drops keys older than 7 days.
void purgeOldIdempotencyKeys(Database &database, std::int64_t nowMs);

} // namespace server
