// The flows that need a real X display (global hotkeys, window activation): an Xvfb of the
// program's own, a stand-in window manager on it and a session bus, started before the
// application so that Qt connects to them, and stopped at the end.
#include "tests/support/fake_window_manager.h"
#include "tests/support/private_dbus.h"
#include "tests/support/private_xvfb.h"
#include "tests/support/test_program.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return testing_support::runTestProgram(argc, argv);
    testing_support::ProgramXvfb xvfb;
    if (!xvfb.started()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");
    // A session bus of the program's own, for the notification server the flows stand in.
    testing_support::PrivateDbus bus;
    if (!bus.started()) {
        std::fprintf(stderr, "dbus-daemon did not start\n");
        return 1;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8().constData(), 1);
    testing_support::FakeWindowManager manager{QByteArray::fromStdString(xvfb.display())};
    if (!manager.running()) {
        std::fprintf(stderr, "the stand-in window manager did not start\n");
        return 1;
    }
    return testing_support::runTestProgram(argc, argv);
}
