// The global hotkeys through the whole program on a real X display: another program holding one
// combination, the scratch-pad key bringing the window forward from behind another program's
// window (with NumLock off and on), the same key putting it away, a new combination chosen, and
// the keys given back at Quit.
#include "app/boot/main_window_root.h"
#include "app/features/desktop/state/desktop_services.h"
#include "app/features/desktop/state/desktop_units.h"
#include "runner/host_window.h"
#include "tests/flows/flow_test.h"
#include "tests/support/event_loop.h"
#include "tests/support/x_client.h"
#include "toolkit/log/log.h"
#include "toolkit/state/container.h"

#include <QApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace flows {
namespace {

using testing_support::XClient;

constexpr quint16 kControlShift = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;

class HotkeyFlow : public FlowTest {
protected:
    [[nodiscard]] desktop::HotkeyRegistrationState registration() const
    {
        return boot::mainWindowRoot(window()->engine())->runtime().hotkeys->registrationState();
    }
    // The window in front with the scratch pad open and holding the keyboard focus.
    [[nodiscard]] bool scratchPadInFront() const
    {
        QWidget *panel = find(QStringLiteral("scratchPadPanel"));
        QWidget *focus = QApplication::focusWidget();
        return window()->isActiveWindow() && panel && focus && panel->isAncestorOf(focus);
    }
};

TEST_P(HotkeyFlow, TheScratchPadKeyBringsTheWindowForwardAndQuitGivesTheKeysBack)
{
    const QByteArray display = qgetenv("DISPLAY");
    XClient rival(display);
    ASSERT_TRUE(rival.grab('a', kControlShift));
    toolkit::log::Capture log;
    signInThroughApi();
    ASSERT_TRUE(waitUntil([&] { return registration().scratchPadRegistered; }));
    EXPECT_FALSE(registration().createTaskRegistered);
    EXPECT_TRUE(log.contains(QStringLiteral("[HotkeyService] create-task hotkey (Ctrl+Shift+A) rejected by OS")));

    for (const bool numLock : {false, true}) {
        SCOPED_TRACE(numLock ? "NumLock on" : "NumLock off");
        if (numLock)
            rival.tap(XClient::kNumLock);
        // Another program comes in front; the window stays open behind it.
        rival.takeFocus();
        ASSERT_TRUE(waitUntil([&] { return !window()->isActiveWindow(); }));
        rival.chord(' ');
        ASSERT_TRUE(waitUntil([&] { return scratchPadInFront(); })) << "the window stayed behind";
        if (!numLock) {
            // Closed, so the next round opens it again.
            click(waitFor(QStringLiteral("Close"), find(QStringLiteral("scratchPadPanel"))));
            ASSERT_TRUE(waitUntil([&] { return !find(QStringLiteral("scratchPadPanel")); }));
        }
    }
    // Pressed again while the window is in front: it goes away.
    rival.chord(' ');
    ASSERT_TRUE(waitUntil([&] { return window()->isMinimized(); }));
    rival.tap(XClient::kNumLock);

    // Ctrl+Alt+A, as the shortcut settings choose it: free, so it registers.
    testing_support::runTask(
        container().notifier(desktop::createTaskBindingProvider).set(desktop::createTaskHotkeyPresets().at(1)));
    ASSERT_TRUE(waitUntil([&] { return registration().createTaskRegistered; }));

    // After Quit another program may take the keys.
    boot::mainWindowRoot(window()->engine())->quit();
    ASSERT_TRUE(waitUntil([&] { return rival.grab(' ', kControlShift); })) << "the scratch-pad key is still held";
    EXPECT_TRUE(rival.grab('a', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
}
// The shortcut rows of "/settings" say what the system gave: another program holding Ctrl+Shift+A
// leaves the create-task row "Not active…"; Ctrl+Alt+A chosen in its drop-down registers, and the
// row reads its description again.
TEST_P(HotkeyFlow, TheShortcutRowSaysWhenTheSystemRefusedItAndAFreePresetMendsIt)
{
    const QByteArray display = qgetenv("DISPLAY");
    XClient rival(display);
    ASSERT_TRUE(rival.grab('a', kControlShift));
    signInThroughApi();
    ASSERT_TRUE(waitUntil([&] { return registration().scratchPadRegistered; }));
    go(QStringLiteral("/settings"));
    QWidget *row = waitFor(QStringLiteral("createTaskShortcutRow"));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(waitUntil([&] {
        return find(QStringLiteral("Not active, another app may be using this shortcut."), row) != nullptr;
    }));
    click(waitFor(QStringLiteral("createTaskPresets"), row));
    QWidget *menu = waitFor(QStringLiteral("dropdownMenu"));
    ASSERT_NE(menu, nullptr);
    click(waitFor(QStringLiteral("Ctrl+Alt+A"), menu));
    ASSERT_TRUE(waitUntil([&] { return registration().createTaskRegistered; }));
    EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("Opens quick add task from anywhere."), row) != nullptr; }));
    boot::mainWindowRoot(window()->engine())->quit();
}

VARNOSET_FLOW_WIDTHS(HotkeyFlow);

} // namespace
} // namespace flows
