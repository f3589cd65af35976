#pragma once
// Counts attempts per key (an e-mail, a client address) in a sliding window, in memory: a
// restart forgets them, which is fine for slowing down guessing.

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace server {

class RateLimiter final {
public:
    RateLimiter(int limit, int windowSeconds);

    // Records one attempt under every key, unless one of them is already at the limit: then
    // records nothing and returns the whole seconds until that key has room again.
    [[nodiscard]] std::optional<int> attempt(const std::vector<std::string> &keys,
                                             std::int64_t nowMs);

private:
    void forgetOld(std::deque<std::int64_t> &times, std::int64_t nowMs) const;

    int m_limit;
    std::int64_t m_windowMs;
    std::mutex m_mutex;
    std::unordered_map<std::string, std::deque<std::int64_t>> m_attempts;
};

} // namespace server
