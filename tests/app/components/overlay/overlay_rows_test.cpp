// The overlay views go away as their lifecycle rows say.

#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "overlay_fixture.h"
#include "tests/support/event_loop.h"
#include "tests/support/release_log.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using overlay_testing::HostWindow;

// The log expects the text listener and the key handler to be released before the focus node.
// Otherwise the field's own teardown could still call back into options whose owner may be going
// away.
TEST(OverlayRows, TheSearchFieldLeavesItsListenerAndKeysBeforeItsOwnField)
{
    HostWindow host;
    QStringList reported;
    int escapes = 0;
    overlay::AppSearchFieldOptions options;
    options.onChanged = [&](const QString &text) { reported << text; };
    options.onEscape = [&] { ++escapes; };
    auto *field = new overlay::AppSearchField(options, host.window.get());
    field->show();
    field->lineEdit()->setFocus();
    // Each key reports the whole text so far, hence "a" and then "ab". A third entry after the
    // delete would mean that teardown had reported a change.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("ab"));

    release_log::ReleaseLog log;
    delete field; // while focused and holding text
    EXPECT_TRUE(log.follows({QStringLiteral("AppSearchField"), {"text listener", "key handler"}, {"focus node"}, false}));
    EXPECT_EQ(reported, (QStringList{"a", "ab"})) << "nothing reported on the way out";
    EXPECT_EQ(escapes, 0);
}

TEST(OverlayRows, APopoverCardReleasesItsEntranceAnimationOnceEvenMidEntry)
{
    // Reduced motion gives a card already at rest; with motion the delete lands during the
    // entrance. The animation must be released once in both.
    for (const bool reduced : {true, false}) {
        SCOPED_TRACE(reduced ? "settled" : "mid-entry");
        toolkit::motion::ReducedMotionScope motion{reduced};
        HostWindow host;
        overlay::SurfaceOptions options;
        options.anchorRect = QRectF(100, 100, 40, 20);
        QPointer<overlay::Surface> surface = overlay::openAdaptiveSurface(
            host.window.get(), [](overlay::Surface &) { return new QWidget; }, overlay::SurfaceIntent::pick, options);
        ASSERT_TRUE(surface);
        bool closed = false;
        surface->onClosed([&](const overlay::SurfaceResult &) { closed = true; });

        release_log::ReleaseLog log;
        // Deleted directly and not dismissed, so no exit runs, yet the closed callback must still
        // be called.
        delete surface.data(); // its window goes, say
        EXPECT_TRUE(log.follows({QStringLiteral("popover card"), {}, {"entrance animation"}, false}));
        EXPECT_TRUE(closed) << "the opener still hears that it went";
        // Runs events while the host is alive, so that anything still queued for the deleted
        // surface would show up in this pass.
        testing_support::processEvents();
    }
}

} // namespace
