/*
 * Lets the edges of a frameless window be dragged to resize it, by filtering events on two
 * objects: the widget, to learn when its QWindow appears or is replaced, and that QWindow, to see
 * the pointer before the widgets inside do. A left press on an edge asks the window system to
 * resize; if it declines, followPointer() sets the geometry as the pointer moves. m_drag runs from
 * none through asking to none or byUs, and m_attempt marks which press an answer belongs to.
 */
#include "app/components/title_bar/ui/window_edge_resizer.h"

#include "app/components/title_bar/state/resize_edges.h"
#include "toolkit/async/detached.h"

#include <QEvent>
#include <QMouseEvent>

#include <exception>

namespace title_bar {

using platform::ResizeEdge;

namespace {

Qt::CursorShape cursorFor(ResizeEdge edge)
{
    switch (edge) {
    case ResizeEdge::top:
    case ResizeEdge::bottom: return Qt::SizeVerCursor;
    case ResizeEdge::left:
    case ResizeEdge::right: return Qt::SizeHorCursor;
    case ResizeEdge::topLeft:
    case ResizeEdge::bottomRight: return Qt::SizeFDiagCursor;
    case ResizeEdge::topRight:
    case ResizeEdge::bottomLeft: return Qt::SizeBDiagCursor;
    }
    // The switch has no default, so a compiler can warn of an edge without a case.
    return Qt::ArrowCursor;
}

} // namespace

WindowEdgeResizer::WindowEdgeResizer(QWidget *window, platform::WindowManager &windows)
    : QObject(window), m_window(window), m_windows(windows)
{
    // The QWindow exists once the widget is shown, and may be made anew when flags change.
    window->installEventFilter(this);
    // A window already shown may send no Show for a while, so its handle is taken now if there is
    // one.
    attachToHandle();
}

WindowEdgeResizer::~WindowEdgeResizer()
{
    m_lifetime.end();
    if (m_handle)
        m_handle->removeEventFilter(this);
}

void WindowEdgeResizer::attachToHandle()
{
    // Null until the native window exists; nothing but the widget is watched then.
    QWindow *handle = m_window ? m_window->windowHandle() : nullptr;
    if (handle == m_handle)
        return;
    if (m_handle)
        m_handle->removeEventFilter(this);
    m_handle = handle;
    if (handle)
        handle->installEventFilter(this);
}

bool WindowEdgeResizer::resizable() const
{
    if (!m_window || !(m_window->windowFlags() & Qt::FramelessWindowHint))
        return false; // the window system's frame resizes it
    return !(m_window->windowState()
             & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

void WindowEdgeResizer::showEdgeCursor(std::optional<ResizeEdge> edge)
{
    if (edge) {
        m_window->setCursor(cursorFor(*edge));
        m_cursorShown = true;
    } else if (m_cursorShown) {
        // Undone only if set here, so plain moves inside the window do not clear a cursor set
        // elsewhere.
        m_window->unsetCursor();
        m_cursorShown = false;
    }
}

bool WindowEdgeResizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
            attachToHandle();
        return false;
    }
    if (watched != m_handle || !m_window)
        return false;
    return pointerEvent(event);
}

bool WindowEdgeResizer::pointerEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_drag != Drag::none) {
            m_lastGlobal = mouse->globalPosition().toPoint();
            if (m_drag == Drag::byUs)
                followPointer();
            // Moves of a drag are kept from the widgets inside; moves without one pass on once the
            // cursor is set.
            return true;
        }
        showEdgeCursor(resizable() ? resizeEdgeAt(m_window->size(), mouse->position()) : std::nullopt);
        return false;
    }
    case QEvent::MouseButtonPress:
    // The second press of a quick pair arrives as a double click and has to start a resize like
    // the first.
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !resizable())
            return false;
        const auto edge = resizeEdgeAt(m_window->size(), mouse->position());
        if (!edge)
            return false;
        m_drag = Drag::asking;
        m_edge = *edge;
        m_pressGlobal = mouse->globalPosition().toPoint();
        m_lastGlobal = m_pressGlobal;
        // geometry() leaves out the window's frame, as setGeometry() in followPointer() does, so
        // the two match.
        m_startGeometry = m_window->geometry();
        toolkit::async::runDetached(askSystemResize(++m_attempt, *edge),
                                    QStringLiteral("WindowEdgeResizer: resize"));
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_drag == Drag::none)
            return false;
        m_drag = Drag::none;
        return true;
    case QEvent::Leave:
        // During a drag the pointer may leave the window, and the edge's cursor stays.
        if (m_drag == Drag::none)
            showEdgeCursor(std::nullopt);
        return false;
    default:
        return false;
    }
}

QCoro::Task<> WindowEdgeResizer::askSystemResize(int attempt, ResizeEdge edge)
{
    const auto guard = m_lifetime.guard();
    bool taken = false;
    try {
        taken = co_await m_windows.tryStartResizing(edge);
    } catch (const std::exception &) {
        taken = false; // no window system behind it: we resize the window
    }
    // The guard goes first, as a destroyed resizer has no members to read. An answer counts only
    // for the latest press, and only while that press still waits for it.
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

void WindowEdgeResizer::followPointer()
{
    if (!m_window || m_lastGlobal == m_pressGlobal)
        return;
    // The whole offset since the press is applied to the starting geometry, so steps do not add up
    // errors: pressed at (400, 300) with the pointer at (430, 290), it is (30, -10). The window's
    // own size limits go along with it.
    m_window->setGeometry(resizedGeometry(m_startGeometry, m_edge, m_lastGlobal - m_pressGlobal,
                                          m_window->minimumSize(), m_window->maximumSize()));
}

} // namespace title_bar
