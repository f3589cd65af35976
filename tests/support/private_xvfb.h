#pragma once
// An X server of the test's own: Xvfb on a display it picks itself (-displayfd), stopped by its
// pid, so nothing reaches the desktop's real display.

#include <QByteArray>
#include <QProcess>

#include <memory>
#include <string>
#include <sys/types.h>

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

// The same for a program's main before its application object exists (Qt's process class needs
// one): started with fork and exec, stopped by its pid with the object.
class ProgramXvfb final {
public:
    ProgramXvfb();
    ~ProgramXvfb();
    ProgramXvfb(const ProgramXvfb &) = delete;
    ProgramXvfb &operator=(const ProgramXvfb &) = delete;

    [[nodiscard]] bool started() const { return m_pid > 0; }
    [[nodiscard]] const std::string &display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

} // namespace testing_support
