#pragma once
// A top-level window with the real window plug-in and its window-manager client, for title bar
// widgets to act on.

#include "app/core/platform/window_manager.h"
#include "plugins/window/window_plugin.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace title_bar_testing {

class TitleBarTest : public ::testing::Test {
protected:
    ~TitleBarTest() override { delete window.data(); }

    // Puts the widget into the window, shows the window at a known place and waits for it.
    template<typename W>
    W *mount(W *widget, QRect geometry = QRect(100, 100, 800, 600))
    {
        layout->addWidget(widget);
        layout->addStretch(1);
        window->setGeometry(geometry);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.data()));
        testing_support::processEvents();
        return widget;
    }

    toolkit::engine::BinaryMessenger messenger;
    QPointer<QWidget> window{new QWidget};
    QVBoxLayout *layout = [this] {
        auto *l = new QVBoxLayout(window.data());
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        return l;
    }();
    plugins::window::WindowPlugin plugin{&messenger, [this] { return window.data(); }};
    platform::WindowManager &windows = platform::WindowManager::of(&messenger);
};

} // namespace title_bar_testing
