#pragma once
// The empty part of a title bar: a press and drag moves the window (through the window system,
// or by moving it ourselves when the window system will not), a double click maximises or
// restores it. Other pointer handling passes through to what lies beneath.

#include "app/core/platform/window_manager.h"
#include "toolkit/async/lifetime.h"

#include <QCoroTask>
#include <QPoint>
#include <QWidget>

namespace title_bar {

class TitleBarCaptionArea final : public QWidget {
public:
    explicit TitleBarCaptionArea(platform::WindowManager &windows, QWidget *parent = nullptr);
    ~TitleBarCaptionArea() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    enum class Drag { none, asking, byUs };

    QCoro::Task<> askSystemMove(int attempt);
    void followPointer();

    platform::WindowManager &m_windows;
    Drag m_drag = Drag::none;
    int m_attempt = 0;
    QPoint m_pressGlobal;
    QPoint m_lastGlobal;
    QPoint m_windowStart;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace title_bar
