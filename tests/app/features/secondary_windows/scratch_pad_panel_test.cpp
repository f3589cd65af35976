// The floating scratch pad's pop-out when no window comes up: the pad stays where it is.
#include "app/core/platform/multi_window.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/secondary_windows/state/secondary_windows.h"
#include "app/features/secondary_windows/ui/scratch_pad_panel.h"
#include "tests/support/event_loop.h"
#include "toolkit/log/log.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace secondary_windows;

TEST(ScratchPadPanelPopOut, ThePanelStaysOpenWhenNoWindowCameBack)
{
    // No multi-window plug-in answers here, so creating the window fails.
    toolkit::engine::BinaryMessenger messenger;
    auto windows = std::make_shared<const platform::MultiWindow>(&messenger);
    toolkit::state::Container c;
    c.notifier(windowSetProvider).use(windows);
    c.notifier(desktop::scratchPadVisibilityProvider).set(true);
    QWidget host;
    host.resize(1000, 700);
    auto *panel = new ScratchPadPanel(c, &host);
    panel->setGeometry(host.rect());
    host.show();
    ASSERT_NE(panel->popOutButton(), nullptr);

    toolkit::log::Capture log;
    QTest::mouseClick(panel->popOutButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil([&] { return log.contains(QStringLiteral("[SEC] createWindow failed: ")); }));
    testing_support::processEvents();
    c.flush();
    EXPECT_TRUE(c.read(desktop::scratchPadVisibilityProvider));
}

} // namespace
