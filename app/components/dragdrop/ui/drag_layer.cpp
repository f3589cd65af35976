/*
 * Runs one drag at a time inside a window. Beginning a drag stores the payload, opens a session
 * and installs an application-wide event filter, which turns mouse, touch and key events into
 * moves, a release or a cancel. Each new position is tested against the registered receivers, and
 * changes of hover are reported to them. Release and cancel clear the hover and tear the drag down
 * before they call the receiver or the missed handler. A set m_payload marks a drag in progress;
 * without it moves, releases and cancels do nothing.
 */
#include "app/components/dragdrop/ui/drag_layer.h"

#include "app/components/dragdrop/ui/drag_feedback_card.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QTouchEvent>

#include <algorithm>

namespace dragdrop {
namespace {

// Where the widget shows the point: inside it and inside every ancestor that clips it.
bool showsPoint(const QWidget *widget, const QWidget *window, QPoint globalPos)
{
    // A row scrolled out of its viewport fails at the viewport's rect, although its own rect
    // contains the point.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (!w->rect().contains(w->mapFromGlobal(globalPos)))
            return false;
        if (w == window)
            return true;
    }
    return false;
}

int depthOf(const QWidget *widget)
{
    int depth = 0;
    for (const QWidget *w = widget; w; w = w->parentWidget())
        ++depth;
    return depth;
}

} // namespace

DragLayer::DragLayer(QWidget *window) : QWidget(window), m_window(window)
{
    setObjectName(QStringLiteral("dragLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    m_card = new DragFeedbackCard(this);
    m_card->hide();
}

DragLayer::~DragLayer()
{
    qApp->removeEventFilter(this);
}

DragLayer *DragLayer::of(QWidget *context)
{
    if (!context)
        return nullptr;
    // Only direct children are searched, so the layer of a dialog nested in this window is not
    // taken for the window's own.
    QWidget *window = context->window();
    if (auto *layer = window->findChild<DragLayer *>(QString(), Qt::FindDirectChildrenOnly))
        return layer;
    return new DragLayer(window);
}

void DragLayer::begin(toolkit::state::Container &container, Payload payload, QPoint globalPos,
                      std::optional<DragPicture> picture)
{
    // This runs before any member is overwritten, so the old session ends in its own container and
    // the old missed handler still gets its call.
    if (m_payload)
        cancel();
    m_container = &container;
    // A handler set before begin is lost here; set it afterwards.
    m_missed = {};
    m_payload = std::move(payload);
    m_last.reset();
    m_session = container.notifier(dragSessionProvider).begin(*m_payload, globalPos);
    qApp->installEventFilter(this);
    if (m_window) {
        setGeometry(m_window->rect());
        raise();
        show();
        // Offscreen and minimal platforms cannot grab (tests deliver to widgets directly).
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
            grabMouse();
            m_grabbed = true;
        }
    }
    if (picture && !picture->pixmap.isNull()) {
        m_hotSpot = picture->hotSpot;
        // The picture comes before placeCard, which needs its size to keep the card inside the
        // window.
        m_card->setPicture(picture->pixmap, picture->cornerRadius);
        placeCard(globalPos);
        m_card->show();
        m_card->lift();
    }
}

std::optional<qsizetype> DragLayer::hoveredSlot() const
{
    if (!m_hit)
        return std::nullopt;
    return m_hit->slot;
}

// Acceptance plays no part here: a deep receiver that refuses the payload still hides an accepting
// one around it, since callers ask only the receiver returned.
DropReceiver *DragLayer::receiverAt(QPoint globalPos) const
{
    if (!m_window)
        return nullptr;
    DropReceiver *best = nullptr;
    int bestDepth = -1;
    for (DropReceiver *receiver : DropReceiver::all()) {
        QWidget *area = receiver->dropArea();
        if (!area || !area->isVisible() || area->window() != m_window)
            continue;
        if (!showsPoint(area, m_window, globalPos))
            continue;
        // The deepest wins; of equals, the one made last (drawn above).
        const int depth = depthOf(area);
        if (depth >= bestDepth) {
            best = receiver;
            bestDepth = depth;
        }
    }
    return best;
}

void DragLayer::setHovered(DropReceiver *receiver, std::optional<DropHit> hit)
{
    // No hit counts as no receiver, so m_hovered and m_hit are set or empty together.
    if (!hit)
        receiver = nullptr;
    if (receiver == m_hovered) {
        // Moves within slot 2 tell the receiver nothing; going from slot 2 to 3 does.
        const bool sameSlot = (!hit && !m_hit) || (hit && m_hit && hit->slot == m_hit->slot);
        m_hit = std::move(hit);
        if (!sameSlot && receiver)
            receiver->hoverChanged(m_hit);
        return;
    }
    // The new state is stored before either callback, and the old receiver hears of the leave
    // before the new one hears of the entry. The second call reads m_hovered again, so a receiver
    // that went away during the first is not called.
    DropReceiver *old = m_hovered;
    m_hovered = receiver;
    m_hit = std::move(hit);
    if (old)
        old->hoverChanged(std::nullopt);
    if (m_hovered)
        m_hovered->hoverChanged(m_hit);
}

void DragLayer::moveTo(QPoint globalPos)
{
    if (!m_payload)
        return;
    // A move reaches every widget up the chain: one hit test per position.
    if (m_last == globalPos)
        return;
    m_last = globalPos;
    placeCard(globalPos);
    DropReceiver *receiver = receiverAt(globalPos);
    std::optional<DropHit> hit;
    if (receiver)
        hit = receiver->resolveAt(*m_payload, receiver->dropArea()->mapFromGlobal(globalPos));
    setHovered(receiver, std::move(hit));
}

void DragLayer::release(QPoint globalPos)
{
    if (!m_payload)
        return;
    DropReceiver *receiver = receiverAt(globalPos);
    // A copy, because finish() empties m_payload before the receiver gets it.
    const Payload payload = *m_payload;
    std::optional<DropHit> hit;
    // Resolved afresh, as the release may come at a point no move reported.
    if (receiver)
        hit = receiver->resolveAt(payload, receiver->dropArea()->mapFromGlobal(globalPos));
    const QPoint pictureAt = globalPos - m_hotSpot;
    setHovered(nullptr, std::nullopt);
    // Taken out before the teardown, so it runs at most once and may itself begin a new drag.
    auto missed = std::exchange(m_missed, {});
    finish();
    if (receiver && hit)
        receiver->dropped(payload, *hit);
    else if (missed)
        missed(pictureAt);
}

void DragLayer::cancel()
{
    if (!m_payload)
        return;
    // Computed now because finish() clears m_last. Only moveTo sets that position, so a drag
    // cancelled before its first move has no place to report and the handler is not called.
    const QPoint pictureAt = m_last ? *m_last - m_hotSpot : QPoint();
    setHovered(nullptr, std::nullopt);
    auto missed = std::exchange(m_missed, {});
    const bool known = m_last.has_value();
    finish();
    if (missed && known)
        missed(pictureAt);
}

void DragLayer::receiverGone(DropReceiver *receiver)
{
    if (m_hovered != receiver)
        return;
    // Cleared without hoverChanged, so the next change of hover does not call the departed
    // receiver.
    m_hovered = nullptr;
    m_hit.reset();
}

void DragLayer::placeCard(QPoint globalPos)
{
    if (!m_card->isVisible() && m_card->picture().isNull())
        return;
    // The card follows the pointer but its picture stays whole inside the window: past an edge
    // it would be cut off.
    const QPoint wanted = mapFromGlobal(globalPos) - m_hotSpot;
    // In an 800 px wide layer a 200 px picture may sit at x from 0 to 600, so a wanted 700 becomes
    // 600. For a picture wider than the layer, max keeps the upper bound at 0, since std::clamp
    // needs ordered bounds.
    const QSize room = size() - m_card->picture().deviceIndependentSize().toSize();
    m_card->move(QPoint(std::clamp(wanted.x(), 0, std::max(0, room.width())),
                        std::clamp(wanted.y(), 0, std::max(0, room.height()))));
}

void DragLayer::finish()
{
    qApp->removeEventFilter(this);
    // Released only while this layer holds it, so a grab another widget has taken stays there.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    m_grabbed = false;
    m_card->hide();
    m_card->clear();
    hide();
    m_payload.reset();
    m_last.reset();
    if (m_container)
        m_container->notifier(dragSessionProvider).end(m_session);
    m_container = nullptr;
}

bool DragLayer::grabLost() const
{
    // Where no grab was made, m_grabbed stays false and moves are not mistaken for a lost grab.
    return m_grabbed && QWidget::mouseGrabber() != this;
}

bool DragLayer::eventFilter(QObject *watched, QEvent *event)
{
    // The application filter also sees the window object's copy of an event; only deliveries to
    // widgets count.
    if (!watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        if (grabLost())
            cancel();
        else
            moveTo(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return false;
    case QEvent::MouseButtonRelease:
        // A release reaches every widget up the chain: the first delivery ends the drag.
        if (grabLost())
            cancel();
        else
            release(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The drag's button is held all along: a press means its release went where this layer
        // never saw it. The press itself goes on to its widget.
        cancel();
        return false;
    case QEvent::WindowDeactivate:
        // A dialog or another window took the focus; the release may never come. Cancelled a
        // turn later: the window may be closing, with no room for the picture to fly back in.
        if (watched == m_window)
            QTimer::singleShot(0, this, [this, session = m_session] {
                // The session is the one captured when the event came, so a drag begun in between
                // under another id goes on.
                if (m_payload && m_session == session)
                    cancel();
            });
        return false;
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        const auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            return false;
        // Only the first touch point steers the drag.
        const QPoint at = touch->points().first().globalPosition().toPoint();
        if (event->type() == QEvent::TouchEnd)
            release(at);
        else
            moveTo(at);
        return false;
    }
    case QEvent::TouchCancel:
        cancel();
        return false;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_payload) {
            cancel();
            // Consumed, so the same Escape does not also act on the focused widget.
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace dragdrop
