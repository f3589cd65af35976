/*
 * Decides which update view lies over the window, places it and keeps it on top. Sign-in and
 * update phase lead to arrange(), which swaps the view and then calls place() and keepOnTop(); the
 * bottom offset leads to place() alone. One event filter sits on the window throughout, a second
 * on the application while a view is shown. The second also keeps the keyboard from what lies
 * under the forced screen.
 */
#include "app/features/updates/ui/update_overlay.h"

#include "app/components/lifecycle/ui/bottom_bar_height.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/auth/auth_module.h"
#include "app/features/updates/state/update_units.h"
#include "app/features/updates/ui/forced_update_screen.h"
#include "app/features/updates/ui/update_banner.h"
#include "toolkit/state/watch.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace updates {

using models::UpdatePhase;

UpdateOverlay::UpdateOverlay(toolkit::state::Container &container, QWidget *window)
    : QWidget(window), m_container(container), m_window(window), m_watch(container)
{
    setObjectName(QStringLiteral("updateOverlay"));
    hide();
    m_window->installEventFilter(this);
    m_watch.on(lifecycle::bottomOverlayOffsetProvider(), [this](const double &height) {
        m_bottomOffset = qRound(height);
        place();
    });
    auth::onAuthStateChange(
        m_watch,
        [this](const models::AuthState *, const models::AuthState &) {
            // Both states passed in are ignored; the answer is read from the container.
            m_signedIn = auth::signedIn(m_container);
            arrange();
        },
        true);
    m_watch.on(updateControllerProvider, [this](const UpdateState &state) {
        // A download the forced-update screen started stays on it.
        const UpdatePhase phase = state.required && state.phase == UpdatePhase::downloading ? UpdatePhase::forced : state.phase;
        // Progress steps leave the phase as it is and end here; the view on show follows them
        // through its own watch.
        if (phase == m_phase)
            return;
        m_phase = phase;
        arrange();
    });
}

UpdateOverlay::~UpdateOverlay()
{
    if (m_filtering)
        qApp->removeEventFilter(this);
    if (m_window)
        m_window->removeEventFilter(this);
}

void UpdateOverlay::arrange()
{
    // The forced screen needs no sign-in, the banner does: an available update shows nothing while
    // signed out, and signing in brings the banner up.
    Shown next = Shown::nothing;
    if (m_phase == UpdatePhase::forced)
        next = Shown::forcedScreen;
    else if (m_phase != UpdatePhase::idle && m_signedIn)
        next = Shown::banner;
    // Going from an offered update to its download still means the banner, so the same widget
    // stays.
    if (next == m_shown)
        return;
    // Set before place() and keepOnTop() run, as both return at once while this says nothing.
    m_shown = next;
    delete m_banner;
    m_banner = nullptr;
    delete m_forced;
    m_forced = nullptr;
    if (next == Shown::banner) {
        m_banner = new UpdateBanner(m_container, this);
        m_banner->show();
    } else if (next == Shown::forcedScreen) {
        m_forced = new ForcedUpdateScreen(m_container, this);
        m_forced->show();
    }
    // Watched while shown only: every event of the application passes the filter.
    const bool filtering = next != Shown::nothing;
    if (filtering != m_filtering) {
        m_filtering = filtering;
        if (filtering)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }
    setVisible(next != Shown::nothing);
    place();
    keepOnTop();
    if (m_forced) {
        // The screen takes the keyboard from whatever lies under it.
        QWidget *focus = QApplication::focusWidget();
        // Focus that is already inside the overlay stays where it is.
        if (!focus || !isInside(focus))
            m_forced->primaryButton()->setFocus(Qt::OtherFocusReason);
    }
}

void UpdateOverlay::place()
{
    if (!m_window || m_shown == Shown::nothing)
        return;
    const QRect window = m_window->rect();
    if (m_forced) {
        setGeometry(window);
        m_forced->setGeometry(rect());
        return;
    }
    const theme::Tokens &tokens = theme::tokensOf(this);
    // With a side inset of 16, a 1000 px window gives 440 and a 400 px one 368.
    const int width = std::max(0, std::min(UpdateBanner::kMaxWidth, window.width() - 2 * tokens.insets.toastSide));
    const int height = m_banner->heightForWidth(width);
    // The banner is hung from its lower edge: in an 800 px window with an offset of 60 and an
    // inset of 20 that edge is at 720, so a 150 px banner starts at 570.
    const int bottom = window.height() - m_bottomOffset - tokens.insets.toastBottom;
    setGeometry((window.width() - width) / 2, bottom - height, width, height);
    m_banner->setGeometry(rect());
}

void UpdateOverlay::keepOnTop()
{
    // The flag turns away a call that arrives while raise() is still running.
    if (m_raising || m_shown == Shown::nothing)
        return;
    m_raising = true;
    raise();
    m_raising = false;
}

bool UpdateOverlay::isInside(QObject *object) const
{
    // Starts at the object itself, so the overlay counts as inside.
    for (QObject *at = object; at; at = at->parent())
        if (at == this)
            return true;
    return false;
}

bool UpdateOverlay::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_window) {
        if (type == QEvent::Resize)
            place();
        else if (type == QEvent::ChildAdded)
            // A layer made later starts above this one.
            QTimer::singleShot(0, this, [this] { keepOnTop(); });
        return false;
    }
    // A sibling changed its place in the stack. The overlay itself is left out, or its own raise()
    // would set off the next one.
    if (type == QEvent::ZOrderChange && watched != this && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->parentWidget() == m_window) {
        QTimer::singleShot(0, this, [this] { keepOnTop(); });
        return false;
    }
    // The filter sees the request before the card does, so the height is read one event loop turn
    // later.
    if (type == QEvent::LayoutRequest && m_banner && watched == m_banner->card())
        QTimer::singleShot(0, this, [this] { place(); });
    if (!m_forced || isInside(watched))
        return false;
    // Nothing under the screen may be typed into or opened by a shortcut.
    if (type == QEvent::Shortcut)
        return true;
    // Other top-level windows keep their keys: a key press for a field in this window is
    // swallowed, one for a field in a separate dialog goes through.
    const bool under = watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == window();
    if (!under)
        return false;
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

} // namespace updates
