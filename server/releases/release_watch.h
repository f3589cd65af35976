#pragma once
// Looks at the published releases every few seconds; a manifest that changed since the last look
// announces {"type": "update_available", "platform"} on every open event stream. What is
// published when the server starts is no news.

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace server {

struct ServerContext;

class ReleaseWatch final {
public:
    ReleaseWatch(ServerContext &context, int intervalSeconds);
    ~ReleaseWatch();
    ReleaseWatch(const ReleaseWatch &) = delete;
    ReleaseWatch &operator=(const ReleaseWatch &) = delete;

    void start();
    void stop();

private:
    void look(bool announce);

    ServerContext &m_context;
    int m_intervalSeconds;
    std::map<std::string, std::string> m_seen; // platform -> manifest text
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace server
