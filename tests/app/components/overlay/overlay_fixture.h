#pragma once
// A shown, active host window with a focused field, for surfaces to open over.

#include "app/components/overlay/ui/overlay_stack.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace overlay_testing {

class HostWindow {
public:
    explicit HostWindow(QSize size = {1000, 700})
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        field = new QLineEdit(window.get());
        field->setObjectName(QStringLiteral("hostField"));
        layout->addWidget(field);
        layout->addStretch(1);
        window->resize(size);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        field->setFocus();
        QApplication::processEvents();
    }

    [[nodiscard]] QWidget *focused() const { return window->focusWidget(); }
    [[nodiscard]] overlay::OverlayStack *stack() const { return overlay::OverlayStack::existing(window.get()); }
    [[nodiscard]] QList<overlay::Surface *> surfaces() const
    {
        return stack() ? stack()->surfaces() : QList<overlay::Surface *>();
    }
    // Escape as the user presses it: to whatever has the focus.
    void pressEscape() const { QTest::keyClick(focused(), Qt::Key_Escape); }

    std::unique_ptr<QWidget> window;
    QLineEdit *field = nullptr;
};

// Surfaces open and close at once, so that tests need not wait for animations.
class OverlayTest : public ::testing::Test {
protected:
    toolkit::motion::ReducedMotionScope m_noMotion{true};
};

} // namespace overlay_testing
