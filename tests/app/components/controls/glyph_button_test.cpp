// The glyph-only button: its box in each of the looks its users give it, its label and tap, and
// the tinted hover.

#include "app/components/controls/ui/glyph_button.h"

#include "toolkit/router/motion.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using controls::GlyphButton;

struct Stage {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // In force before the constructor body shows the window. With reduced motion the hover value
    // jumps straight to 0 or 1, so a test can read it right after the event instead of waiting.
    toolkit::motion::ReducedMotionScope noMotion{true};

    Stage()
    {
        window->resize(300, 200);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
};

TEST(GlyphButton, BoxLabelAndTapForEachLook)
{
    struct Case {
        const char *name;
        int iconSize;
        std::optional<GlyphButton::Box> box;
        // The expected side is the larger of the least size and the glyph plus padding on both
        // sides. The list header gives 22 + 2 * 8 = 38, raised to 44; the task row gives 14 + 2 *
        // 4 = 22 with nothing to raise it. Without a box, 16 + 2 * 6 = 28 is raised to 32 and 24 +
        // 2 * 6 = 36 stands.
        int side;
    };
    const Case cases[] = {
        {"panel header: at least 32", 16, std::nullopt, 32},
        {"panel header: a large glyph keeps its padding", 24, std::nullopt, 36},
        {"list header add: a 44 px tap area", 22, GlyphButton::Box{8, 44, 22}, 44},
        {"task row: 4 px round a 14 px glyph, no least size", 14, GlyphButton::Box{4, 0, 4}, 22},
        {"sidebar footer", 20, GlyphButton::Box{8, 36, 8}, 36},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        int taps = 0;
        auto *button = new GlyphButton(0xE89E, c.iconSize, QStringLiteral("Open full view"), [&taps] { ++taps; },
                                       stage.window.get());
        if (c.box)
            button->setBox(*c.box);
        // Qt does not show a child that is added to a window already on screen, so the button has
        // to be shown itself before it can be clicked.
        button->show();
        EXPECT_EQ(button->size(), QSize(c.side, c.side));
        EXPECT_EQ(button->accessibleName(), QStringLiteral("Open full view"));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(taps, 1);
    }
}

TEST(GlyphButton, TintFollowsTheHoverOnlyWhenAsked)
{
    Stage stage;
    auto *plain = new GlyphButton(0xEF11, 14, QStringLiteral("Set due date"), {}, stage.window.get());
    auto *tinted = new GlyphButton(0xEF11, 14, QStringLiteral("Set due date"), {}, stage.window.get());
    tinted->setHover(GlyphButton::Hover::tint);
    for (GlyphButton *button : {plain, tinted}) {
        // The event is built by hand and sent directly, so the result does not depend on where the
        // real pointer is.
        QEnterEvent enter(QPointF(4, 4), button->mapToGlobal(QPointF(4, 4)), button->mapToGlobal(QPointF(4, 4)));
        QApplication::sendEvent(button, &enter);
    }
    EXPECT_DOUBLE_EQ(plain->hoverness(), 0);
    EXPECT_DOUBLE_EQ(tinted->hoverness(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tinted, &leave);
    EXPECT_DOUBLE_EQ(tinted->hoverness(), 0);
}

} // namespace
