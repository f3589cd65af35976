/*
 * Hands synthetic input straight to a chosen widget, whether or not the position lies inside it,
 * so a test can drag past a widget's edge. The mouse helpers share one sender that derives the
 * local position from the global one, and the event is handled before the call returns. A test
 * fills the stage's window with widgets, shows it, then sends a press, moves and a release in that
 * order.
 */
#pragma once
// Pointer and touch events as the application delivers them (through its event filters), and a
// window that shows a drag stage.

#include "app/components/dragdrop/ui/drag_layer.h"

#include "toolkit/state/container.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QTouchEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace dragdrop_test {

inline void sendMouse(QWidget *to, QEvent::Type type, QPoint global, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    const QPointF local = to->mapFromGlobal(QPointF(global));
    QMouseEvent event(type, local, local, QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

inline void pressAt(QWidget *to, QPoint global)
{
    sendMouse(to, QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton);
}
inline void dragTo(QWidget *to, QPoint global)
{
    sendMouse(to, QEvent::MouseMove, global, Qt::NoButton, Qt::LeftButton);
}
inline void releaseAt(QWidget *to, QPoint global)
{
    sendMouse(to, QEvent::MouseButtonRelease, global, Qt::LeftButton, Qt::NoButton);
}

inline QPointingDevice *touchScreen()
{
    // Created on first use and then shared, so the events of one touch sequence name the same
    // device.
    static QPointingDevice *device = QTest::createTouchDevice();
    return device;
}

inline void sendTouch(QWidget *to, QEvent::Type type, QPoint global)
{
    const QEventPoint::State state = type == QEvent::TouchBegin   ? QEventPoint::Pressed
                                     : type == QEvent::TouchEnd ? QEventPoint::Released
                                                                : QEventPoint::Updated;
    const QPointF scene = to->window()->mapFromGlobal(QPointF(global));
    // The point id is fixed at 1, so a begin, its updates and its end count as one finger.
    QEventPoint point(1, state, scene, QPointF(global));
    QTouchEvent event(type, touchScreen(), Qt::NoModifier, {point});
    QApplication::sendEvent(to, &event);
}

inline QPoint globalAt(const QWidget *w, QPoint local)
{
    return w->mapToGlobal(local);
}

// Members are destroyed in reverse order: the window and its child widgets go first, while the
// container they may refer to still exists.
struct Stage {
    toolkit::state::Container container;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

    void show(QSize size = {480, 400})
    {
        window->resize(size);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    [[nodiscard]] dragdrop::DragLayer *layer() { return dragdrop::DragLayer::of(window.get()); }
};

} // namespace dragdrop_test
