#pragma once
// What a write sets off beyond its own rows and its change-log entry: the search index, the link
// upkeep, the learner. Each is registered by the folder that keeps it (RouteTable::
// afterEveryWrite), so the write scope names none of them.

#include <functional>
#include <string_view>
#include <vector>

namespace server {

class WriteScope; // server/http/write_scope.h

struct WriteEffect final {
    using Step = std::function<void(WriteScope &write, std::string_view entityKey,
                                    std::string_view entityId)>;
    // Inside the write's transaction, after the entity was saved or removed; either may be empty.
    // One that writes more (a link) logs it through the same scope, which runs the effects again
    // for that entity.
    Step changed;
    Step removed;
};

// The registered effects, run in the order they were added. Filled while the routes are
// registered, only read once the server serves.
class WriteEffects final {
public:
    void add(WriteEffect effect) { m_effects.push_back(std::move(effect)); }

    void changed(WriteScope &write, std::string_view entityKey, std::string_view entityId) const;
    void removed(WriteScope &write, std::string_view entityKey, std::string_view entityId) const;

private:
    std::vector<WriteEffect> m_effects;
};

} // namespace server
