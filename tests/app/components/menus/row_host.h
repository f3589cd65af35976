#pragma once
// A shown window for one row of a menu, without motion, active so that keys and clicks reach it.

#include "toolkit/router/motion.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace menus_test {

struct RowHost {
    toolkit::motion::ReducedMotionScope noMotion{true};
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QVBoxLayout *layout = new QVBoxLayout(window.get());

    RowHost() { window->resize(400, 500); }
    void add(QWidget *row)
    {
        layout->addWidget(row);
        layout->addStretch(1);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::setActiveWindow(window.get());
    }
    // A click as the pointer makes it: to whatever is under that point of the window.
    void clickAt(QWidget *widget, QPoint at) const
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window.get(), at));
    }
};

} // namespace menus_test
