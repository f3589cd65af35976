#pragma once
// One write of a signed-in caller: its transaction, the change-log entries it makes, what the
// registered effects do after each, and the wake-up of the caller's realtime streams once the
// write has committed.

#include "server/context/server_context.h"
#include "server/context/write_effects.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace server {

class WriteScope final {
public:
    // Without effects: a scope that only reads (an ownership check) or a test's own.
    WriteScope(Database &database, const std::string &userId, std::int64_t nowMs,
               const WriteEffects *effects = nullptr);

    WriteScope(const WriteScope &) = delete;
    WriteScope &operator=(const WriteScope &) = delete;

    [[nodiscard]] Database &database() const { return m_database; }
    [[nodiscard]] const std::string &userId() const { return m_userId; }
    // One time for everything the write stamps.
    [[nodiscard]] std::int64_t now() const { return m_now; }

    // Logs for "/sync/changes" that the entity was saved, or removed, then runs the effects.
    void changed(std::string_view entityKey, std::string_view entityId);
    void removed(std::string_view entityKey, std::string_view entityId);

    // Hands the changed keys to the hub for after the outermost commit; a rollback drops them.
    void publishOnCommit(ChangeHub &hub) const;

private:
    Database &m_database;
    const std::string &m_userId;
    std::int64_t m_now;
    const WriteEffects *m_effects;
    std::set<std::string> m_keys;
};

// Runs fn(WriteScope &) in one transaction and returns what it returns. A throw (a RouteError
// refusing the write, too) rolls everything back and nobody is told of anything.
template<typename Fn>
auto runWrite(ServerContext &context, const std::string &userId, Fn &&fn)
{
    return context.database.transaction([&] {
        WriteScope scope(context.database, userId, nowMilliseconds(), &context.writeEffects);
        if constexpr (std::is_void_v<decltype(fn(scope))>) {
            fn(scope);
            scope.publishOnCommit(context.changes);
        } else {
            auto result = fn(scope);
            scope.publishOnCommit(context.changes);
            return result;
        }
    });
}

} // namespace server
