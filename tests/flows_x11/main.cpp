// The flows that need a real X display (global hotkeys, window activation): an Xvfb of the
// program's own and a stand-in window manager on it, started before the application so that Qt
// connects to it, and stopped at the end.
#include "tests/support/fake_window_manager.h"
#include "tests/support/test_program.h"

#include <QByteArray>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Xvfb on a display it picks (-displayfd); its pid and ":N", or -1 when it did not start.
std::pair<pid_t, std::string> startXvfb()
{
    int fds[2];
    if (pipe(fds) != 0)
        return {-1, {}};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1600x1000x24",
               static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (pid <= 0 || number.empty())
        return {-1, {}};
    return {pid, ':' + number};
}

} // namespace

int main(int argc, char **argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    if (listing)
        return testing_support::runTestProgram(argc, argv);
    const auto [pid, display] = startXvfb();
    if (pid < 0) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");
    int result = 1;
    {
        testing_support::FakeWindowManager manager{QByteArray::fromStdString(display)};
        if (manager.running())
            result = testing_support::runTestProgram(argc, argv);
        else
            std::fprintf(stderr, "the stand-in window manager did not start\n");
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return result;
}
