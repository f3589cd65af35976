#pragma once
// Reading the assistant's reply streams in server tests: the whole stream at once, or live on a
// thread of its own while the test answers approvals or hangs up.

#include "tests/server/account_client.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace server_tests {

struct StreamReply final {
    int status = 0;
    std::vector<Json> events; // the data of each block, read as JSON
    std::string raw;          // every byte as it came
};

// The events of a stream's text; a block that is not JSON becomes its text.
inline std::vector<Json> eventsOf(const std::string &raw)
{
    std::vector<Json> events;
    std::size_t start = 0;
    for (std::size_t end; (end = raw.find("\n\n", start)) != std::string::npos; start = end + 2) {
        const std::string block = raw.substr(start, end - start);
        if (block.rfind("data: ", 0) != 0)
            continue;
        const std::string data = block.substr(6);
        events.push_back(toolkit::json::tryParse(std::string_view(data)).value_or(Json(data)));
    }
    return events;
}

inline std::vector<std::string> typesOf(const std::vector<Json> &events)
{
    std::vector<std::string> types;
    for (const Json &event : events)
        types.push_back(event.is_object() ? event.value("type", std::string("?")) : std::string("?"));
    return types;
}

// POSTs and reads to the end. A reply that is not a stream keeps its body in `raw`.
inline StreamReply postStream(httplib::Client &client, const std::string &path, const std::string &body,
                              httplib::Headers headers)
{
    httplib::Request request;
    request.method = "POST";
    request.path = path;
    request.headers = std::move(headers);
    request.body = body;
    if (!body.empty())
        request.set_header("Content-Type", "application/json");
    const httplib::Result result = client.send(request);
    StreamReply reply;
    if (!result)
        return reply;
    reply.status = result->status;
    reply.raw = result->body;
    reply.events = eventsOf(reply.raw);
    return reply;
}

// A stream read on a thread of its own.
class LiveStream final {
public:
    LiveStream(int port, std::string path, std::string body, httplib::Headers headers)
        : m_client("127.0.0.1", port)
    {
        m_client.set_read_timeout(60);
        m_thread = std::thread([this, path = std::move(path), body = std::move(body),
                                headers = std::move(headers)]() mutable {
            httplib::Request request;
            request.method = "POST";
            request.path = path;
            request.headers = std::move(headers);
            request.body = body;
            if (!request.body.empty())
                request.set_header("Content-Type", "application/json");
            request.response_handler = [this](const httplib::Response &response) {
                const std::lock_guard lock(m_mutex);
                m_status = response.status;
                return true;
            };
            request.content_receiver = [this](const char *data, std::size_t length, std::uint64_t, std::uint64_t) {
                const std::lock_guard lock(m_mutex);
                m_raw.append(data, length);
                m_events = eventsOf(m_raw);
                m_changed.notify_all();
                return !m_hungUp;
            };
            (void)m_client.send(request);
            const std::lock_guard lock(m_mutex);
            m_done = true;
            m_changed.notify_all();
        });
    }
    ~LiveStream()
    {
        hangUp();
        if (m_thread.joinable())
            m_thread.join();
    }
    LiveStream(const LiveStream &) = delete;
    LiveStream &operator=(const LiveStream &) = delete;

    // The first event of that type, once it has come.
    std::optional<Json> waitFor(const std::string &type, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::unique_lock lock(m_mutex);
        std::optional<Json> found;
        m_changed.wait_for(lock, timeout, [&] {
            for (const Json &event : m_events)
                if (event.is_object() && event.value("type", std::string()) == type) {
                    found = event;
                    return true;
                }
            return m_done;
        });
        return found;
    }
    // How many events have come.
    std::size_t count()
    {
        const std::lock_guard lock(m_mutex);
        return m_events.size();
    }
    // Closes the connection as a client that stopped reading does.
    void hangUp()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_hungUp = true;
        }
        m_client.stop();
    }
    // Waits for the end of the stream.
    StreamReply finish(std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, timeout, [&] { return m_done; });
        return StreamReply{m_status, m_events, m_raw};
    }

private:
    httplib::Client m_client;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Json> m_events;
    std::string m_raw;
    int m_status = 0;
    bool m_done = false;
    bool m_hungUp = false;
};

} // namespace server_tests
