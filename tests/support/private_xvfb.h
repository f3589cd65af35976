#pragma once
// An X server of the test's own: Xvfb on a display it picks itself (-displayfd), stopped by its
// pid, so nothing reaches the desktop's real display.

#include <QByteArray>
#include <QProcess>

#include <memory>

namespace testing_support {

class PrivateXvfb final {
public:
    PrivateXvfb();
    ~PrivateXvfb();
    PrivateXvfb(const PrivateXvfb &) = delete;
    PrivateXvfb &operator=(const PrivateXvfb &) = delete;

    [[nodiscard]] bool started() const { return !m_display.isEmpty(); }
    // ":N", for xcb_connect.
    [[nodiscard]] const QByteArray &display() const { return m_display; }

private:
    std::unique_ptr<QProcess> m_server;
    QByteArray m_display;
};

} // namespace testing_support
