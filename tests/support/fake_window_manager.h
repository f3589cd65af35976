#pragma once
// A window manager of the least kind on a test's X server, on a thread of its own: it maps and
// configures what clients ask, says it supports _NET_ACTIVE_WINDOW, and grants an activation
// request by giving the window the input focus at the request's time, so the X server's own rule
// (a focus change older than the last one is ignored) stands in for focus-stealing prevention.

#include <QByteArray>

#include <atomic>
#include <thread>

struct xcb_connection_t;

namespace testing_support {

class FakeWindowManager final {
public:
    explicit FakeWindowManager(const QByteArray &display);
    ~FakeWindowManager();
    FakeWindowManager(const FakeWindowManager &) = delete;
    FakeWindowManager &operator=(const FakeWindowManager &) = delete;

    [[nodiscard]] bool running() const { return m_running; }
    // Activation requests read so far, and the window and time of the last.
    [[nodiscard]] int activationRequests() const { return m_activations; }
    [[nodiscard]] unsigned lastActivatedWindow() const { return m_lastWindow; }
    [[nodiscard]] unsigned lastActivationTime() const { return m_lastTime; }

private:
    void run(xcb_connection_t *connection, unsigned activeWindow);

    QByteArray m_display;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_activations{0};
    std::atomic<unsigned> m_lastWindow{0};
    std::atomic<unsigned> m_lastTime{0};
    xcb_connection_t *m_connection = nullptr;
    unsigned m_checkWindow = 0;
    std::thread m_thread;
};

} // namespace testing_support
