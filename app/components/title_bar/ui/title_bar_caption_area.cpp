/*
 * Turns a left press into a window move, asking the window system first and moving the window
 * itself if that is refused. The answer comes asynchronously, so m_drag goes from none to asking,
 * then back to none if the system took the move or on to byUs if not. Pointer positions are
 * recorded meanwhile, and followPointer() applies them once the drag is ours. m_attempt tells a
 * late answer from the current press.
 */
#include "app/components/title_bar/ui/title_bar_caption_area.h"

#include "app/core/platform/toggle_maximize.h"
#include "toolkit/async/detached.h"

#include <QMouseEvent>

#include <exception>

namespace title_bar {

TitleBarCaptionArea::TitleBarCaptionArea(platform::WindowManager &windows, QWidget *parent)
    : QWidget(parent), m_windows(windows)
{
    setObjectName(QStringLiteral("titleBarCaptionArea"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

TitleBarCaptionArea::~TitleBarCaptionArea()
{
    // From here on a pending request finds its guard false and touches no member.
    m_lifetime.end();
}

void TitleBarCaptionArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_drag = Drag::asking;
    m_pressGlobal = event->globalPosition().toPoint();
    m_lastGlobal = m_pressGlobal;
    m_windowStart = window()->pos();
    toolkit::async::runDetached(askSystemMove(++m_attempt),
                                QStringLiteral("TitleBarCaptionArea: move"));
}

QCoro::Task<> TitleBarCaptionArea::askSystemMove(int attempt)
{
    const auto guard = m_lifetime.guard();
    bool taken = false;
    try {
        taken = co_await m_windows.tryStartDragging();
    } catch (const std::exception &) {
        taken = false; // no window system behind it: we move the window
    }
    // The guard is tested first, as the other tests read members. A release while asking, a newer
    // press or a double click makes the answer stale.
    if (!guard || attempt != m_attempt || m_drag != Drag::asking)
        co_return;
    // The window system holds the pointer until the button goes up; we may see no release.
    if (taken) {
        m_drag = Drag::none;
        co_return;
    }
    m_drag = Drag::byUs;
    // The pointer may have moved while we asked.
    followPointer();
}

void TitleBarCaptionArea::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag == Drag::none) {
        event->ignore();
        return;
    }
    m_lastGlobal = event->globalPosition().toPoint();
    if (m_drag == Drag::byUs)
        followPointer();
}

void TitleBarCaptionArea::followPointer()
{
    QWidget *top = window();
    if (top->isMaximized() || top->isFullScreen() || m_lastGlobal == m_pressGlobal)
        return;
    // Reckoned from the press, so no error adds up: a window at (50, 50), pressed at (100, 60)
    // with the pointer now at (130, 55), goes to (80, 45).
    top->move(m_windowStart + (m_lastGlobal - m_pressGlobal));
}

void TitleBarCaptionArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::none) {
        event->ignore();
        return;
    }
    m_drag = Drag::none;
}

void TitleBarCaptionArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The window is about to change its state, so the drag ends and an answer still due is
    // dropped.
    m_drag = Drag::none;
    ++m_attempt;
    toolkit::async::runDetached(platform::toggleMaximize(m_windows),
                                QStringLiteral("TitleBarCaptionArea: maximise"));
}

} // namespace title_bar
