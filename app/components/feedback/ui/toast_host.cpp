/*
 * Shows the container's current toast as a child widget laid over the window. A change of the
 * provider goes through present(), which swaps the ToastView, while place() sets the geometry
 * again on window resizes, offset changes and steps of the view's motion. When a view has finished
 * leaving, its callback dismisses that toast in the notifier; a resulting empty value comes back
 * to present() and clears the host.
 */
#include "app/components/feedback/ui/toast_host.h"

#include "app/components/feedback/state/entity_action.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/lifecycle/ui/bottom_bar_height.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include "toolkit/log/log.h"

#include <QEvent>
#include <QPainter>

namespace feedback {

namespace {

// Room for the card's shadow around it.
int shadowRoom(const QWidget *host)
{
    return theme::tokensOf(host).spacing.md;
}

} // namespace

ToastHost::ToastHost(QWidget *window, toolkit::state::Container &container)
    : QWidget(window), m_window(window), m_container(container), m_watch(container)
{
    icons::ensureFontsLoaded();
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
    // The host is no part of a layout, so it has to see the window's resize events itself.
    m_window->installEventFilter(this);
    m_watch.on(lifecycle::bottomOverlayOffsetProvider(),
               [this](const double &height) { setBottomOffset(qRound(height)); });
    m_watch.on(currentToastProvider,
               [this](const std::optional<ToastMessage> &toast) { present(toast); });
}

ToastHost::~ToastHost()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void ToastHost::setBottomOffset(int pixels)
{
    if (pixels == m_bottomOffset)
        return;
    m_bottomOffset = pixels;
    place();
}

void ToastHost::setBottomInset(int pixels)
{
    if (pixels == m_bottomInset)
        return;
    m_bottomInset = pixels;
    place();
}

int ToastHost::cardWidth(int windowWidth) const
{
    // With a side inset of 16, a window 500 wide gives 400, one 360 wide gives 328, and one 20
    // wide gives 0 instead of a negative width.
    return qMax(0, qMin(kMaxWidth, windowWidth - 2 * theme::tokensOf(this).insets.toastSide));
}

QRect ToastHost::restingRect(QSize window, int cardHeight, int bottomSpace) const
{
    const int width = cardWidth(window.width());
    const int left = (window.width() - width) / 2;
    // For a window 800 high, a bottom space of 60, an inset of 16 and a card 48 high, the bottom
    // is 724 and the top 676.
    const int bottom = window.height() - bottomSpace - theme::tokensOf(this).insets.toastBottom;
    return {left, bottom - cardHeight, width, cardHeight};
}

bool ToastHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void ToastHost::present(const std::optional<ToastMessage> &toast)
{
    // The same toast announced again keeps its view, so neither its entry nor its countdown starts
    // over.
    if (toast && m_view && m_view->toast().identity() == toast->identity())
        return;
    dropView();
    if (!toast)
        return;
    const std::uint64_t identity = toast->identity();
    ToastView::Callbacks callbacks;
    callbacks.dismissed = [this, identity] {
        // Only the toast that left: a newer one may already be in the unit.
        m_container.notifier(currentToastProvider).dismiss(identity);
    };
    callbacks.undo = [this](const ToastAction &action) { runUndo(action); };
    // The entry offset in place() depends on the view's progress, so each step has to move the
    // card.
    callbacks.progress = [this](qreal) { place(); };
    // The view already reports progress from its constructor, while m_view is still empty and
    // place() returns early. The call to place() at the end is therefore the one that first
    // positions the card.
    m_view = new ToastView(*toast, std::move(callbacks), this);
    QWidget::show();
    raise();
    m_view->show();
    place();
}

void ToastHost::dropView()
{
    if (!m_view)
        return;
    // Replaced or cleared: gone at once, and its late callbacks can no longer reach us.
    m_view->detach();
    m_view->hide();
    // Not deleted directly, because this can run inside a callback of the same view, whose code
    // still has to return.
    m_view->deleteLater();
    m_view = nullptr;
    hide();
}

void ToastHost::place()
{
    if (!m_view || !m_window)
        return;
    // Width comes first, since the height of a wrapped message depends on it.
    const int width = cardWidth(m_window->width());
    const int height = m_view->hasHeightForWidth() ? m_view->heightForWidth(width)
                                                   : m_view->sizeHint().height();
    // A negative bottom inset counts as 0. While the view enters, the card is then pushed down by
    // the missing share of its height: at progress 0.25, a card 48 high sits 36 pixels below its
    // resting place.
    QRect card = restingRect(m_window->size(), height,
                             qMax(m_bottomInset, 0) + m_bottomOffset);
    // Entry: from one card-height below its place.
    card.translate(0, qRound((1.0 - m_view->entryProgress()) * height));
    const int room = shadowRoom(this);
    // The host is larger than the card by the room on every side, in window coordinates; the view
    // is then set in from the host's own corner by the same amount.
    setGeometry(card.adjusted(-room, -room, room, room));
    m_view->setGeometry(room, room, card.width(), card.height());
    raise();
}

void ToastHost::paintEvent(QPaintEvent *)
{
    if (!m_view)
        return;
    // The card's shadow, in the room left around it.
    const theme::AppColors colors = theme::appColorsOf(this);
    const QRectF card = QRectF(m_view->geometry());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal radius = m_view->radius();
    for (const theme::BoxShadow &shadow : colors.shadowSmall) {
        // The blur is approximated by a flat rounded shape grown by the spread plus a third of the
        // blur: spread 0 and blur 12 give 4 pixels. Growth stops at the room that place() leaves
        // around the card.
        const qreal grow = qMin<qreal>(shadow.spreadRadius + shadow.blurRadius / 3, shadowRoom(this));
        p.setBrush(shadow.color);
        p.drawRoundedRect(card.translated(shadow.offset).adjusted(-grow, -grow, grow, grow),
                          radius + grow, radius + grow);
    }
}

void ToastHost::runUndo(const ToastAction &action)
{
    if (!action.undo)
        return;
    QCoro::Task<> running = runEntityAction(m_container, action.undo);
    Q_UNUSED(running); // frees itself when done; failures end in a toast
}

} // namespace feedback
