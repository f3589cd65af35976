#pragma once
// An event stream of a TestServer read over a plain socket, so the framing is seen byte for byte.

#include "toolkit/json/json.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <string>
#include <vector>

namespace server_tests {

using toolkit::json::Json;

// An event stream read over a plain socket, so the framing is seen byte for byte.
class EventStreamConnection final {
    using Clock = std::chrono::steady_clock;


public:
    EventStreamConnection(int port, const std::string &accessToken)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_socket < 0
            || ::connect(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            return;
        std::string request = "GET /realtime/events HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                              "Accept: text/event-stream\r\nCache-Control: no-cache\r\n";
        if (!accessToken.empty())
            request += "Authorization: Bearer " + accessToken + "\r\n";
        request += "\r\n";
        if (::send(m_socket, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size()))
            return;
        // The status line and headers.
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (m_raw.find("\r\n\r\n") == std::string::npos && readSome(deadline)) {
        }
        const std::size_t end = m_raw.find("\r\n\r\n");
        if (end == std::string::npos)
            return;
        m_head = m_raw.substr(0, end + 2);
        m_raw.erase(0, end + 4);
        if (m_head.rfind("HTTP/1.1 ", 0) == 0)
            m_status = std::stoi(m_head.substr(9, 3));
    }
    ~EventStreamConnection() { close(); }

    EventStreamConnection(const EventStreamConnection &) = delete;
    EventStreamConnection &operator=(const EventStreamConnection &) = delete;

    void close()
    {
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
    }

    [[nodiscard]] int status() const { return m_status; }
    // A header's value, by its name in lower case.
    [[nodiscard]] std::string header(const std::string &lowerName) const
    {
        std::string lower = m_head;
        for (char &c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        const std::size_t at = lower.find("\r\n" + lowerName + ":");
        if (at == std::string::npos)
            return {};
        std::size_t begin = at + 3 + lowerName.size();
        while (begin < m_head.size() && m_head[begin] == ' ')
            ++begin;
        return m_head.substr(begin, m_head.find("\r\n", begin) - begin);
    }

    // Reads until the decoded body holds `count` whole frames (text up to a blank line), the
    // stream ends, or the timeout passes; returns the frames read so far, then forgets them.
    std::vector<std::string> frames(std::size_t count, std::chrono::milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        while (completeFrames() < count && !m_ended && readSome(deadline))
            decode();
        decode();
        std::vector<std::string> out;
        std::size_t end = 0;
        while ((end = m_body.find("\n\n")) != std::string::npos) {
            out.push_back(m_body.substr(0, end + 2));
            m_body.erase(0, end + 2);
        }
        return out;
    }

    // The JSON of each "data:" frame among frames.
    static std::vector<Json> events(const std::vector<std::string> &frames)
    {
        std::vector<Json> out;
        for (const std::string &frame : frames)
            if (frame.rfind("data: ", 0) == 0)
                out.push_back(toolkit::json::tryParse(std::string_view(frame).substr(6))
                                  .value_or(Json("not JSON: " + frame)));
        return out;
    }

    // True once the server closed the connection (within the timeout).
    bool waitForEnd(std::chrono::milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        while (!m_closed && readSome(deadline)) {
        }
        return m_closed;
    }

    [[nodiscard]] bool sawCarriageReturnInBody() const { return m_sawCarriageReturn; }

private:
    // One read, waiting no later than deadline; false on timeout, error or end of stream.
    bool readSome(Clock::time_point deadline)
    {
        if (m_socket < 0 || m_closed)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry{m_socket, POLLIN, 0};
        if (::poll(&entry, 1, int(left.count())) <= 0)
            return false;
        char buffer[4096];
        const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (got <= 0) {
            m_closed = true;
            return false;
        }
        m_raw.append(buffer, std::size_t(got));
        return true;
    }

    // Moves whole chunks of the chunked body from m_raw to m_body.
    void decode()
    {
        while (true) {
            const std::size_t line = m_raw.find("\r\n");
            if (line == std::string::npos)
                return;
            const std::size_t size = std::stoul(m_raw.substr(0, line), nullptr, 16);
            if (m_raw.size() < line + 2 + size + 2)
                return;
            const std::string chunk = m_raw.substr(line + 2, size);
            m_sawCarriageReturn = m_sawCarriageReturn || chunk.find('\r') != std::string::npos;
            m_body += chunk;
            m_raw.erase(0, line + 2 + size + 2);
            if (size == 0)
                m_ended = true;
        }
    }

    [[nodiscard]] std::size_t completeFrames() const
    {
        std::size_t count = 0;
        for (std::size_t at = m_body.find("\n\n"); at != std::string::npos;
             at = m_body.find("\n\n", at + 2))
            ++count;
        return count;
    }

    int m_socket = -1;
    int m_status = 0;
    std::string m_head;
    std::string m_raw;  // received, not yet decoded
    std::string m_body; // decoded, not yet handed out
    bool m_closed = false;
    bool m_ended = false;
    bool m_sawCarriageReturn = false;
};

} // namespace server_tests
