/*
 * Opens, places, animates and closes the surfaces over a window. Surface::open finds or makes the
 * window's stack, builds card and content, pushes the surface, then lays it out, shows it, gives
 * it focus and starts the entry animation. Both layout and animation end in applyProgress, which
 * derives the card's geometry from the resting rectangle and the progress. Closing goes through
 * finish, which leaves the stack's list at once but keeps the widget as a child until its exit has
 * run. The stack therefore uses its list for order and focus, and its child widgets for deciding
 * what still covers the page.
 */
#include "app/components/overlay/ui/overlay_stack.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/fraction_sheet_frame.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace overlay {

namespace {

// A sheet takes at most this share of the window's height (nine sixteenths), however tall its
// content asks to be, so the page stays in view above it.
constexpr double kSheetMaxHeightFactor = 9.0 / 16.0;

} // namespace

QEasingCurve surfaceCurve()
{
    return theme::lightTokens().motion.surfaceEnter.curve;
}

QEasingCurve surfaceCurveFlipped()
{
    return theme::lightTokens().motion.surfaceLeave.curve;
}

// ---- OverlayStack -----------------------------------------------------------------------

OverlayStack::OverlayStack(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("overlayStack"));
    setGeometry(window->rect());
    // The filter is how the stack learns of the window's resizes and layout requests. It starts
    // hidden, since a visible stack without a mask would take the page's clicks.
    window->installEventFilter(this);
    hide();
}

OverlayStack::~OverlayStack()
{
    // Surfaces die with the stack as children; they must not call back into it.
    for (const auto &surface : std::as_const(m_surfaces))
        if (surface)
            surface->m_stack = nullptr;
    // Surfaces playing their exit have already left m_surfaces but are still children, so the list
    // alone would miss them.
    for (Surface *surface : findChildren<Surface *>(Qt::FindDirectChildrenOnly))
        surface->m_stack = nullptr;
    // Floating panels die with it too; their goodbye must not reach a stack half gone.
    for (const QPointer<QWidget> &panel : std::as_const(m_floating))
        if (panel)
            disconnect(panel, nullptr, this, nullptr);
}

OverlayStack *OverlayStack::existing(const QWidget *context)
{
    if (!context)
        return nullptr;
    const QWidget *window = context->window();
    return window ? window->findChild<OverlayStack *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

OverlayStack *OverlayStack::of(QWidget *context)
{
    if (!context)
        return nullptr;
    if (auto *stack = existing(context))
        return stack;
    return new OverlayStack(context->window());
}

QList<Surface *> OverlayStack::surfaces() const
{
    QList<Surface *> open;
    for (const auto &surface : m_surfaces)
        if (surface)
            open.append(surface.data());
    return open;
}

// Entries are QPointers and read null once their surface is deleted, so nulls are skipped rather
// than taken for the top.
Surface *OverlayStack::top() const
{
    for (auto it = m_surfaces.crbegin(); it != m_surfaces.crend(); ++it)
        if (*it)
            return it->data();
    return nullptr;
}

void OverlayStack::push(Surface *surface)
{
    m_surfaces.append(surface);
    // A mask left from floating panels would clip the new surface and let clicks through to the
    // page.
    clearMask();
    showOnTop(surface);
}

void OverlayStack::showOnTop(QWidget *entry)
{
    setGeometry(parentWidget()->rect());
    show();
    raise();
    entry->raise();
}

// Takes a surface out of the order and settles the keyboard focus. If it was the top, focus
// returns to the widget that had it before opening; if that widget is gone or hidden, the surface
// below picks its own. A surface not in the list is ignored.
void OverlayStack::remove(Surface *surface)
{
    const qsizetype index = m_surfaces.indexOf(surface);
    if (index < 0)
        return;
    const bool wasTop = top() == surface;
    m_surfaces.removeAt(index);
    if (wasTop) {
        if (QWidget *target = surface->m_restoreFocus.data(); target && target->isVisible())
            target->setFocus(Qt::PopupFocusReason);
        else if (Surface *below = top())
            below->takeFocus();
        return;
    }
    // A surface under the top went away: whatever above meant to give the focus back to inside
    // it now goes where the removed one would have given it.
    for (qsizetype i = index; i < m_surfaces.size(); ++i) {
        // Example: dialog B was opened from a button in A, so B would return focus to that button.
        // If A closes first, B inherits A's own return target instead of pointing into a closing
        // surface.
        Surface *above = m_surfaces.at(i);
        if (above && above->m_restoreFocus && surface->isAncestorOf(above->m_restoreFocus))
            above->m_restoreFocus = surface->m_restoreFocus;
    }
}

void OverlayStack::hideWhenEmpty()
{
    updateCover();
}

void OverlayStack::addFloating(QWidget *panel)
{
    m_floating.append(panel);
    panel->setParent(this);
    panel->installEventFilter(this);
    // The QPointer to a dying panel is already null when destroyed is emitted, so removing the
    // null entries drops it.
    connect(panel, &QObject::destroyed, this, [this] {
        m_floating.removeAll(nullptr);
        updateCover();
    });
    showOnTop(panel);
    updateCover();
}

QList<QWidget *> OverlayStack::floatingPanels() const
{
    QList<QWidget *> out;
    for (const auto &panel : m_floating)
        if (panel)
            out.append(panel.data());
    return out;
}

// Picks one of three states: a whole cover while any surface is shown, a cover masked to the
// panels when only those are shown, or hidden. With one panel at (100, 200) sized 240 by 160, a
// click at (50, 50) goes to the page.
void OverlayStack::updateCover()
{
    // Looks at children, not m_surfaces, so a surface still fading out keeps the cover whole.
    // isHidden is used because isVisible would be false for every child while the stack itself is
    // hidden.
    const auto children = findChildren<Surface *>(Qt::FindDirectChildrenOnly);
    if (std::any_of(children.cbegin(), children.cend(), [](const Surface *s) { return !s->isHidden(); })) {
        clearMask();
        return;
    }
    QRegion floating;
    for (const auto &panel : std::as_const(m_floating))
        if (panel && !panel->isHidden())
            floating += panel->geometry();
    if (floating.isEmpty()) {
        clearMask();
        hide();
        return;
    }
    // A mask also decides where the pointer lands: outside it, on the page below.
    setMask(floating);
    if (isHidden()) {
        show();
        raise();
    }
}

// Watches two kinds of object: floating panels, whose moves, resizes and visibility changes alter
// the mask, and the window. On a resize, closing surfaces are laid out too, as they are still on
// screen; the deferred pass covers only the open ones. Events are observed and passed on, not
// consumed.
bool OverlayStack::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != parentWidget() && watched->parent() == this) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide)
            updateCover();
        return QWidget::eventFilter(watched, event);
    }
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            for (Surface *surface : findChildren<Surface *>(Qt::FindDirectChildrenOnly))
                surface->relayout();
        } else if (event->type() == QEvent::LayoutRequest) {
            // After the window's own layout has run: anchors may have moved.
            QTimer::singleShot(0, this, [this] {
                for (Surface *surface : surfaces())
                    surface->relayout();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Surface ----------------------------------------------------------------------------

Surface::Surface(OverlayStack *stack, const SurfaceSetup &setup)
    : QWidget(stack), m_stack(stack), m_setup(setup),
      m_departure(setup.presentation == SurfacePresentation::popover ? QStringLiteral("popover card")
                                                                     : QStringLiteral("surface"))
{
    // Its entry (or exit) animation goes first, so nothing it emits reaches the half-gone surface.
    m_departure.onRelease(QStringLiteral("entrance animation"), [this] {
        if (!m_animation)
            return false;
        m_animation->blockSignals(true);
        delete std::exchange(m_animation, nullptr);
        return true;
    });
    setFocusPolicy(Qt::ClickFocus);
    // The surface fills the whole stack and the card sits inside it, so a press beside the card
    // lands on the surface itself and can dismiss it.
    setGeometry(stack->rect());
    if (m_setup.presentation == SurfacePresentation::popover)
        setAccessibleName(QStringLiteral("Dismiss"));
    m_layout.anchor = m_setup.options.anchorRect;
    m_layout.side = m_setup.options.side;
    m_layout.width = m_setup.options.width;
    m_layout.height = m_setup.options.height;
}

// A surface deleted without being closed still counts as dismissed: it leaves the stack, and its
// callbacks and waiting coroutines get an empty result. After finish has run, m_finished keeps
// this from happening twice.
Surface::~Surface()
{
    if (!m_finished) {
        m_finished = true;
        if (m_stack)
            m_stack->remove(this);
        deliver(std::nullopt);
    }
}

Surface *Surface::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto *surface = qobject_cast<const Surface *>(w))
            return const_cast<Surface *>(surface);
    return nullptr;
}

// The order matters: the theme is copied before colours and radii are read from the surface, and
// the content exists before the first layout and focus search. While the builder runs, the surface
// is not yet on the stack, so top() still gives the one below.
Surface *Surface::open(QWidget *context, const SurfaceSetup &setup, const ContentBuilder &builder)
{
    OverlayStack *stack = OverlayStack::of(context);
    if (!stack)
        return nullptr;
    QWidget *window = context->window();
    auto *surface = new Surface(stack, setup);

    // The popover sits under the window, not under the caller: it keeps the caller's theme.
    if (const QWidget *holder = theme::themeHolderOf(context); holder && holder != window) {
        if (const theme::Theme *t = theme::themeOf(holder))
            theme::setThemeFor(surface, std::make_shared<const theme::Theme>(*t));
        surface->setPalette(holder->palette());
        surface->setStyleSheet(holder->styleSheet());
    }
    // Read before the new surface takes the focus; later it would name a widget inside the surface
    // itself.
    surface->m_restoreFocus = window->focusWidget();

    const theme::AppColors colors = theme::appColorsOf(surface);
    const theme::Radii &radii = theme::tokensOf(surface).radii;
    auto *card = new SurfaceCard(surface);
    CardLook look;
    switch (setup.presentation) {
    case SurfacePresentation::popover:
        look = {colors.surface, colors.border, radii.large, false, colors.shadowLarge};
        break;
    case SurfacePresentation::dialog:
        if (setup.card)
            look = {colors.surface, colors.border, radii.card, false, {}};
        else
            look = {Qt::transparent, Qt::transparent, 0, false, {}};
        break;
    case SurfacePresentation::sheet:
        look = {colors.surface, Qt::transparent, radii.card, true, {}};
        break;
    }
    card->setLook(look);
    if (setup.presentation == SurfacePresentation::dialog)
        card->setAccessibleDescription(QStringLiteral("dialog"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    surface->m_card = card;
    // Lets the surface see the card's layout requests and lay itself out again when the content's
    // size changes.
    card->installEventFilter(surface);

    surface->m_content = builder ? builder(*surface) : nullptr;
    if (surface->m_content)
        layout->addWidget(surface->m_content);

    stack->push(surface);
    surface->relayout();
    surface->show();
    surface->takeFocus();

    surface->setProgress(0);
    surface->m_animation = new QVariantAnimation(surface);
    surface->m_animation->setStartValue(0.0);
    surface->m_animation->setEndValue(1.0);
    connect(surface->m_animation, &QVariantAnimation::valueChanged, surface,
            [surface](const QVariant &v) { surface->setProgress(v.toReal()); });
    lifecycle::playOrSettle(*surface->m_animation, theme::tokensOf(surface).motion.surfaceEnter);
    return surface;
}

void Surface::close(const QVariant &value)
{
    finish(value);
}

void Surface::dismiss()
{
    finish(std::nullopt);
}

// Common end of close and dismiss; calls after the first do nothing. The surface leaves the stack
// before its exit plays, so the one below is already the top and can take Escape. The result is
// delivered last, without waiting for the exit animation.
void Surface::finish(SurfaceResult result)
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_stack)
        m_stack->remove(this);
    // While it fades out, the surface lets the mouse through and can't regain the focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    if (m_animation)
        m_animation->stop();

    // Hiding comes first, because the stack stays up as long as one of its surface children is not
    // hidden.
    const auto removeNow = [this] {
        hide();
        if (m_stack)
            m_stack->hideWhenEmpty();
        deleteLater();
    };
    if (!isVisible() || m_progress <= 0) {
        removeNow();
    } else {
        if (!m_animation)
            m_animation = new QVariantAnimation(this);
        // Drops the entry's handler; otherwise each step of the reused animation would call
        // setProgress twice.
        m_animation->disconnect(this);
        // Starts from the present progress, so a surface closed at 0.4 of its entry goes from 0.4
        // to 0 without jumping to fully shown.
        m_animation->setStartValue(m_progress);
        m_animation->setEndValue(0.0);
        connect(m_animation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &v) { setProgress(v.toReal()); });
        connect(m_animation, &QVariantAnimation::finished, this, removeNow);
        lifecycle::playOrSettle(*m_animation, theme::tokensOf(this).motion.surfaceLeave);
    }
    deliver(result);
}

void Surface::deliver(const SurfaceResult &result)
{
    // Marked done before anything is called, so an onClosed made from within a callback runs at
    // once instead of joining a list that has already been emptied.
    m_closeState->done = true;
    m_closeState->value = result;
    auto waiters = std::move(m_closeState->waiters);
    m_closeState->waiters.clear();
    // Resumed from the event loop, never from inside the click or key that closed the surface.
    for (auto handle : waiters)
        QMetaObject::invokeMethod(qApp, [handle] { handle.resume(); }, Qt::QueuedConnection);
    // Unlike the coroutines, callbacks run here directly, in the order they were added. They are
    // moved out first, so each runs once and the list isn't changed while it is walked.
    auto callbacks = std::move(m_callbacks);
    m_callbacks.clear();
    for (const auto &callback : callbacks)
        callback(result);
    emit closed();
}

void Surface::onClosed(std::function<void(const SurfaceResult &)> callback)
{
    if (!callback)
        return;
    if (m_closeState->done)
        callback(m_closeState->value);
    else
        m_callbacks.push_back(std::move(callback));
}

// Static, with the state passed by value: the coroutine holds its own share of the result and
// doesn't touch the surface, which may be deleted before the queued resume runs.
QCoro::Task<SurfaceResult> Surface::awaitClose(std::shared_ptr<CloseState> state)
{
    CloseAwaiter awaiter{state};
    SurfaceResult value = co_await awaiter;
    co_return value;
}

QCoro::Task<SurfaceResult> Surface::result()
{
    return awaitClose(m_closeState);
}

// Called from the content builder, this only remembers the widget, as the surface isn't visible
// yet; takeFocus uses it on opening. On a visible surface the focus moves at once.
void Surface::setInitialFocus(QWidget *widget)
{
    m_initialFocus = widget;
    if (isVisible() && widget)
        widget->setFocus(Qt::PopupFocusReason);
}

// Tries the chosen widget, then the first usable tab stop, then the surface itself, so that Escape
// still arrives here when the content has nothing to focus.
void Surface::takeFocus()
{
    if (m_initialFocus && isAncestorOf(m_initialFocus)) {
        m_initialFocus->setFocus(Qt::PopupFocusReason);
        return;
    }
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
    setFocus(Qt::PopupFocusReason);
}

bool Surface::focusNextPrevChild(bool next)
{
    // Tab stays inside the surface.
    QList<QWidget *> chain;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain.append(w);
    // True even with nowhere to go: false would tell Qt that no widget was found, and the focus is
    // meant to stay here.
    if (chain.isEmpty())
        return true;
    const qsizetype at = chain.indexOf(window()->focusWidget());
    qsizetype to = 0;
    // With the focus outside the chain, Tab goes to the first stop and Shift+Tab to the last.
    // Otherwise it wraps: with three stops, back from 0 gives (0 + 2) % 3 = 2, and forward from 2
    // gives (2 + 1) % 3 = 0.
    if (at < 0)
        to = next ? 0 : chain.size() - 1;
    else
        to = (at + (next ? 1 : chain.size() - 1)) % chain.size();
    chain.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void Surface::keyPressEvent(QKeyEvent *event)
{
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        // A surface that isn't the top ignores Escape but still accepts it, so the key doesn't
        // travel on to the window.
        if (m_stack && m_stack->top() == this)
            dismiss();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Surface::mousePressEvent(QMouseEvent *event)
{
    // Accepted in every case, so the press doesn't go on to the parent widgets. Presses the
    // content left unhandled also arrive here; the check against the card's rectangle keeps them
    // from dismissing.
    event->accept();
    if (m_card && m_card->geometry().contains(event->position().toPoint()))
        return;
    if (m_setup.barrierDismissible && m_stack && m_stack->top() == this)
        dismiss();
}

bool Surface::eventFilter(QObject *watched, QEvent *event)
{
    // Requests that arrive during a relayout are skipped, since resizing the card can raise them
    // itself. The others are deferred to the event loop, after the current event has been handled.
    if (watched == m_card && event->type() == QEvent::LayoutRequest && !m_relayingOut)
        QTimer::singleShot(0, this, [this] { relayout(); });
    return QWidget::eventFilter(watched, event);
}

// The width is settled first, because wrapping content gets its height from it. With a hint 700
// wide and at most 560 by 500, the height is asked for at 560 and cut at 500. Negative hints or
// limits end as 0.
QSize Surface::cardSizeWithin(const QSize &max) const
{
    const QSize hint = m_card->sizeHint().expandedTo(QSize(0, 0));
    const int w = std::min(hint.width(), max.width());
    const int h = m_card->hasHeightForWidth() ? m_card->heightForWidth(w) : hint.height();
    return {std::max(w, 0), std::clamp(h, 0, std::max(max.height(), 0))};
}

// Works out the card's resting rectangle for the current stack size and then applies the progress,
// so it can run mid-animation. m_relayingOut stops it from entering itself.
void Surface::relayout()
{
    if (!m_card || m_relayingOut)
        return;
    m_relayingOut = true;
    if (m_stack)
        setGeometry(m_stack->rect());
    const QSizeF window = size();
    const int W = width();
    const int H = height();
    // The second pass runs only for a popover whose anchor turned out to have moved. It doesn't
    // ask again, so an anchor that keeps moving can't loop.
    for (int pass = 0; pass < 2; ++pass) {
        switch (m_setup.presentation) {
        case SurfacePresentation::popover: {
            m_placement = placePopover(window, m_layout.margins, m_layout.anchor, m_layout.side,
                                       m_layout.width, m_layout.height);
            // Must be set before the next calls, as the layout's limits and position are computed
            // from its current fields. The limit is then floored so that rounding can't push the
            // card past it.
            m_layout.alignment = m_placement.alignment;
            const QSizeF max = m_layout.maxCardSize(window);
            const QSize card = cardSizeWithin(QSize(int(std::floor(max.width())), int(std::floor(max.height()))));
            const QPointF at = m_layout.cardPosition(window, QSizeF(card));
            m_restingCard = QRect(QPoint(int(std::round(at.x())), int(std::round(at.y()))), card);
            break;
        }
        case SurfacePresentation::dialog: {
            const theme::Insets &insets = theme::tokensOf(this).insets;
            // Without a drawn card the content may use the whole window. With one, a 1000 pixel
            // window and the default 560 limit put a full-width card at x = (1000 - 560) / 2 =
            // 220.
            const double insetX = m_setup.card ? insets.dialogSide : 0;
            const double insetY = m_setup.card ? insets.dialogEnd : 0;
            int maxW = int(W - 2 * insetX);
            if (m_setup.card)
                maxW = std::min(maxW, int(m_setup.dialogMaxWidth));
            const QSize card = cardSizeWithin(QSize(maxW, int(H - 2 * insetY)));
            m_restingCard = QRect(QPoint((W - card.width()) / 2, (H - card.height()) / 2), card);
            break;
        }
        case SurfacePresentation::sheet: {
            // A sheet the user drags has its own bounds, within the window.
            const bool dragged = dynamic_cast<const FractionSheetFrame *>(m_content) != nullptr;
            // In an 800 pixel window an ordinary sheet stops at 800 * 9 / 16 = 450, so content
            // asking for 600 gets 450 and starts at y = 350. A draggable one may get the full 600.
            const int maxH = dragged ? H : int(H * kSheetMaxHeightFactor);
            const int h = std::clamp(m_card->hasHeightForWidth() ? m_card->heightForWidth(W)
                                                                 : m_card->sizeHint().height(),
                                     0, maxH);
            m_restingCard = QRect(0, H - h, W, h);
            break;
        }
        }
        // A moving anchor: ask again after the layout and lay out once more when it moved.
        if (pass == 0 && m_setup.presentation == SurfacePresentation::popover && m_setup.options.anchorSource) {
            const std::optional<QRectF> anchor = m_setup.options.anchorSource();
            if (anchor != m_layout.anchor) {
                m_layout.anchor = anchor;
                continue;
            }
        }
        break;
    }
    applyProgress();
    m_relayingOut = false;
}

void Surface::setProgress(qreal progress)
{
    m_progress = std::clamp(progress, 0.0, 1.0);
    applyProgress();
}

// Starts from m_restingCard each time and leaves it unchanged, so rounding in one step doesn't
// carry into the next.
void Surface::applyProgress()
{
    if (!m_card)
        return;
    QRect geometry = m_restingCard;
    if (m_setup.presentation == SurfacePresentation::sheet) {
        // A sheet slides: one 400 high at progress 0.25 sits 300 pixels below its resting place.
        geometry.translate(0, int(std::round(geometry.height() * (1 - m_progress))));
    } else if (m_setup.presentation == SurfacePresentation::popover && m_progress < 1) {
        const qreal start = theme::tokensOf(this).motion.popoverStartScale;
        const qreal scale = start + (1 - start) * m_progress;
        // The origin runs from -1 (left or top edge) to 1 (right or bottom edge), and that point
        // stays still while the card grows. At scale 0.95 with origin (-1, -1), a 200 by 100 card
        // is 190 by 95 with its top left corner unmoved.
        const QPointF origin(geometry.left() + geometry.width() * (m_placement.origin.x() + 1) / 2,
                             geometry.top() + geometry.height() * (m_placement.origin.y() + 1) / 2);
        const QRectF scaled(origin + (QPointF(geometry.topLeft()) - origin) * scale,
                            QSizeF(geometry.size()) * scale);
        geometry = scaled.toRect();
    }
    m_card->setGeometry(geometry);
    const bool fades = m_setup.presentation != SurfacePresentation::sheet;
    // Popovers and dialogs fade through one effect reused across steps. At full progress it is
    // removed, which also deletes it, so the open card is painted directly rather than through an
    // offscreen pixmap.
    if (fades && m_progress < 1) {
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_card->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(m_card);
            m_card->setGraphicsEffect(effect);
        }
        effect->setOpacity(m_progress);
    } else if (m_card->graphicsEffect()) {
        m_card->setGraphicsEffect(nullptr);
    }
    update();
}

void Surface::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const theme::AppColors colors = theme::appColorsOf(this);
    if (m_setup.presentation != SurfacePresentation::popover) {
        QColor scrim = colors.scrim;
        // The scrim follows the card: a theme alpha of 0.4 is drawn as 0.2 at half progress.
        // Popovers leave the page undimmed.
        scrim.setAlphaF(scrim.alphaF() * m_progress);
        p.fillRect(rect(), scrim);
    }
    if (m_card) {
        // Shadows are painted here because a child widget can't draw outside its own rectangle.
        // The card is painted afterwards, on top of them.
        if (auto *card = dynamic_cast<SurfaceCard *>(m_card); card && !card->look().shadows.isEmpty())
            paintShadows(p, QRectF(m_card->geometry()), card->look().radius, card->look().shadows, m_progress);
    }
}

} // namespace overlay
