#pragma once
// Resizing a window without a system frame from the 6 px along its sides: the cursor shows the
// edge, and a press hands the resize to the window system, or resizes the window ourselves when
// the window system will not. Only while the window is neither maximised nor full screen.
//
// It watches the window's own QWindow, which sees every pointer event before the widgets do.

#include "app/core/platform/window_manager.h"
#include "toolkit/async/lifetime.h"

#include <QCoroTask>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace title_bar {

class WindowEdgeResizer final : public QObject {
public:
    // Lives as long as the window (its parent).
    WindowEdgeResizer(QWidget *window, platform::WindowManager &windows);
    ~WindowEdgeResizer() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Drag { none, asking, byUs };

    void attachToHandle();
    [[nodiscard]] bool resizable() const;
    void showEdgeCursor(std::optional<platform::ResizeEdge> edge);
    bool pointerEvent(QEvent *event);
    QCoro::Task<> askSystemResize(int attempt, platform::ResizeEdge edge);
    void followPointer();

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    platform::WindowManager &m_windows;
    Drag m_drag = Drag::none;
    platform::ResizeEdge m_edge = platform::ResizeEdge::right;
    int m_attempt = 0;
    QPoint m_pressGlobal;
    QPoint m_lastGlobal;
    QRect m_startGeometry;
    bool m_cursorShown = false;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace title_bar
