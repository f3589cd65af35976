/*
 * Destroys a toast view at different moments and checks that nothing of it lives on. The release
 * log has to match the row of the case, the fake clock may hold no timers, and no progress call
 * may arrive once the view is gone.
 */
#include "app/components/feedback/ui/toast_view.h"

#include "tests/support/event_loop.h"
#include "tests/support/release_log.h"

#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using feedback::ToastMessage;
using feedback::ToastView;

TEST(ToastViewRow, GoesAwayAsItsRowSays)
{
    struct Case {
        const char *name;
        bool undo;
        bool dismissedFirst;
        bool moving; // removed during its entry, with motion on
        release_log::Row row;
    };
    const QString view = QStringLiteral("ToastView");
    const Case cases[] = {
        {"shown", false, false, false, {view, {"auto-dismiss timer"}, {}, true}},
        {"undo, shown", true, false, false, {view, {"auto-dismiss timer"}, {"countdown"}, true}},
        {"mid-entry", false, false, true, {view, {"auto-dismiss timer"}, {}, true}},
        // The timer no longer runs once the toast left by itself.
        {"dismissed first", false, true, false, {view, {}, {}, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Motion is reduced except in the mid-entry case, where the view is removed while its
        // entry is still under way.
        toolkit::motion::ReducedMotionScope motion{!c.moving};
        toolkit::time::FakeTime time;
        QWidget window;
        window.resize(600, 400);
        window.show();
        const ToastMessage toast =
            c.undo ? ToastMessage::undoable(QStringLiteral("Task deleted"),
                                            []() -> QCoro::Task<> { co_return; })
                   : ToastMessage(QStringLiteral("Task completed"));
        int progressAfterRemoval = 0;
        bool removed = false;
        // Adding the bool counts 0 before the removal and 1 after it, so only late calls show up.
        auto shown = std::make_unique<ToastView>(
            toast,
            ToastView::Callbacks{.progress = [&](qreal) { progressAfterRemoval += removed; }},
            &window);
        if (c.dismissedFirst)
            shown->dismiss();

        // Opened after the optional dismiss(), so it records only what the destruction itself
        // releases.
        release_log::ReleaseLog log;
        shown.reset();
        removed = true;
        EXPECT_TRUE(log.follows(c.row));
        EXPECT_EQ(time.pendingTimers(), 0u) << "no auto-dismiss or countdown tick is left";
        testing_support::processEvents();
        EXPECT_EQ(progressAfterRemoval, 0) << "nothing calls back into the removed toast";
    }
}

} // namespace
