// The frame's pieces in the stand-in shell, in light and dark, under build/screens.

#include "app/components/title_bar/ui/plain_title_bar.h"
#include "app/features/panels/state/detail_panel_content.h"
#include "tests/app/features/panels/frame_host.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using panels_testing::FrameHost;

class FrameRenders : public ::testing::Test {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    // The tests fill this by position, so the order of the fields matters: {1280, 760, true,
    // false, false} is a collapsed sidebar, a closed assistant and a hidden detail panel.
    struct Setup {
        double width;
        int height = 760;
        bool collapsed = false;
        bool assistantOpen = false;
        bool detailVisible = true;
        int pendingReviews = 0;
        std::function<void(FrameHost &)> before; // state set before the frame is built
        std::function<void(FrameHost &)> settle; // once shown
    };

    // Draws one named picture per theme. The first callback builds a host with the wanted state,
    // the second lets it come to rest and then applies the last touch.
    void render(const QString &name, const Setup &setup)
    {
        // Declared outside the callbacks, because the second one works on the host the first one
        // made.
        std::unique_ptr<FrameHost> host;
        screen_shots::renderInBothThemes(
            name, QSize(int(setup.width), setup.height),
            [&](QWidget *window) {
                // Drops the previous host first. Assignment alone would construct the new one
                // while the old one was still alive.
                host.reset();
                host = std::make_unique<FrameHost>(setup.width, true, 40);
                toolkit::state::Container &c = host->state.container;
                const int pending = setup.pendingReviews;
                // Replaces the source of the review count before any widget reads it.
                c.overrideBuild(assistant::patchStatsProvider,
                                [pending](toolkit::state::Ref) -> QCoro::Task<assistant::PatchStats> {
                                    co_return assistant::PatchStats{pending};
                                });
                // The preferences are written before build(), so the panels start out open or
                // closed and need no change afterwards.
                host->state.store->setBool(QStringLiteral("sidebar_collapsed"), setup.collapsed);
                host->state.store->setBool(QStringLiteral("detail_panel_visible"), setup.detailVisible);
                host->state.store->setBool(QStringLiteral("ai_dock_open"), setup.assistantOpen);
                if (setup.before)
                    setup.before(*host);
                host->build(window);
            },
            [&] {
                // Queued events run first, then the container's rebuilds, then the events those
                // rebuilds posted.
                for (int i = 0; i < 4; ++i)
                    QApplication::processEvents();
                host->state.container.flush();
                QApplication::processEvents();
                if (setup.settle)
                    setup.settle(*host);
            });
    }

    // Animations are off for the whole fixture, so a picture shows end states. A settle callback
    // can switch them on with a scope of its own.
    toolkit::motion::ReducedMotionScope noMotion{true};
};

TEST_F(FrameRenders, At1280)
{
    // The open sidebar leaves 1280 - 261 = 1019 px here, while the next two pictures have all 1280
    // because it is collapsed.
    render(QStringLiteral("frame_1280_no_room_for_detail"), {1280});
    render(QStringLiteral("frame_1280_collapsed_detail_shown"), {1280, 760, true});
    render(QStringLiteral("frame_1280_collapsed_detail_hidden_strip"), {1280, 760, true, false, false});
}

TEST_F(FrameRenders, At1920)
{
    Setup task{1920};
    task.before = [](FrameHost &h) { h.state.container.notifier(panels::detailPanelContentProvider).showTask(QStringLiteral("t1")); };
    render(QStringLiteral("frame_1920_detail_shown_task"), task);
    render(QStringLiteral("frame_1920_detail_hidden_strip"), {1920, 760, false, false, false});
    render(QStringLiteral("frame_1920_both_panels"), {1920, 760, false, true, true, 3});
}

TEST_F(FrameRenders, TheStripWhereOnlyTheAssistantStandsInTheWay)
{
    // The detail panel is wanted, but with 1600 - 261 = 1339 px and the assistant open it is
    // reduced to its strip.
    render(QStringLiteral("frame_1600_assistant_open_strip"), {1600, 760, false, true, true, 12});
}

TEST_F(FrameRenders, APanelMidClose)
{
    Setup closing{1920};
    // Motion is on just inside this callback. The flush starts the closing and the 90 ms wait
    // decides how far it gets before the picture.
    closing.settle = [](FrameHost &h) {
        toolkit::motion::ReducedMotionScope motion(false);
        h.state.container.notifier(panels::detailPanelVisibleProvider).set(false);
        h.state.container.flush();
        QTest::qWait(90);
    };
    render(QStringLiteral("frame_1920_detail_mid_close"), closing);
}

TEST_F(FrameRenders, TheToggleHoveredWithReviewsWaiting)
{
    Setup hovered{1280, 500};
    hovered.pendingReviews = 4;
    hovered.settle = [](FrameHost &h) {
        QTest::qWait(50);
        // The hover is a made-up enter event sent straight to the toggle, so it does not depend on
        // where the real pointer is.
        QEnterEvent enter(QPointF(30, 30), QPointF(30, 30), h.toggle->mapToGlobal(QPointF(30, 30)));
        QApplication::sendEvent(h.toggle, &enter);
        QApplication::processEvents();
    };
    render(QStringLiteral("frame_1280_toggle_hovered"), hovered);
}

TEST_F(FrameRenders, At560TheFrameIsTheScreenAlone)
{
    std::unique_ptr<FrameHost> host;
    screen_shots::renderInBothThemes(QStringLiteral("frame_560"), {560, 760}, [&](QWidget *window) {
        host.reset();
        host = std::make_unique<FrameHost>(560, true, 40);
        host->build(window);
        // The narrow window's own bar: the shell puts the plain one above its compact layout.
        host->titleBar->hide();
        auto *plain = new title_bar::PlainTitleBar(host->windows);
        // insertWidget belongs to QBoxLayout, hence the cast. It holds because FrameHost::build()
        // gives the shell a QVBoxLayout. The insertion also hands the parentless bar to the shell.
        static_cast<QVBoxLayout *>(host->shell->layout())->insertWidget(0, plain);
        // Collapsed after build(), so the change travels through the sidebar's watch and frees 261
        // of the 560 px.
        host->state.container.notifier(structure::sidebarStateProvider).setCollapsed(true);
    });
}

} // namespace
