#pragma once
// What runs once per signed-in user and process, at the user's first call, before its route:
// each hook posts what it reads ahead (a user's title index) to the background, so that no
// request of the user's waits for it.

#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace server {

struct ServerContext;

class FirstCalls final {
public:
    using Hook = std::function<void(ServerContext &context, const std::string &userId)>;

    // While the routes are registered.
    void add(Hook hook) { m_hooks.push_back(std::move(hook)); }

    // After the caller was authenticated: the hooks, the first time only.
    void called(ServerContext &context, const std::string &userId);

private:
    std::vector<Hook> m_hooks;
    std::mutex m_mutex;
    std::unordered_set<std::string> m_seen; // guarded by m_mutex
};

} // namespace server
