#include "app/components/lifecycle/ui/last_size_keeper.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using lifecycle::LastSizeKeeper;

TEST(LastSizeKeeper, HoldsTheTreeAtTheLastNonEmptySizeWhileTheWindowReportsNone)
{
    struct Case {
        const char *name;
        QList<QSize> reported; // the sizes the window reports, in order
        QRect tree;            // where the tree ends up
        QSize told;            // the window size the tree is told
    };
    const Case cases[] = {
        {"a plain resize is followed", {{800, 600}, {640, 480}}, {0, 0, 640, 480}, {640, 480}},
        {"zero width keeps the last size", {{800, 600}, {0, 600}}, {0, 0, 800, 600}, {800, 600}},
        {"zero height keeps the last size", {{800, 600}, {800, 0}}, {0, 0, 800, 600}, {800, 600}},
        {"minimised and restored", {{800, 600}, {0, 0}, {900, 700}}, {0, 0, 900, 700}, {900, 700}},
        // A size with one zero side is never remembered.
        {"an empty size is not remembered", {{800, 600}, {0, 300}, {0, 0}}, {0, 0, 800, 600}, {800, 600}},
        {"nothing remembered yet", {{0, 0}}, {0, 0, 0, 0}, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto *tree = new QWidget;
        auto *leaf = new QWidget(tree);
        auto *keeper = new LastSizeKeeper(tree, &window);
        window.resize(900, 900);
        keeper->resize(c.reported.first());
        window.show(); // a hidden widget hears of its size only when shown
        for (const QSize &size : c.reported.mid(1))
            keeper->resize(size);
        EXPECT_EQ(tree->geometry(), c.tree);
        EXPECT_EQ(keeper->reportedSize(), c.told);
        EXPECT_EQ(lifecycle::windowSizeOf(leaf), c.told);
    }
}

TEST(WindowSizeOf, IsTheWindowsOwnSizeWithoutAKeeper)
{
    QWidget window;
    window.resize(500, 400);
    auto *child = new QWidget(&window);
    EXPECT_EQ(lifecycle::windowSizeOf(child), QSize(500, 400));
    EXPECT_EQ(lifecycle::windowSizeOf(nullptr), QSize());
}

} // namespace
