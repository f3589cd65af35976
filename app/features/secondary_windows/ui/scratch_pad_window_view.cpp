/*
 * Fills the separate scratch-pad window with a painted rounded panel and a ScratchPadBody, which
 * is given a title row and a close button made here. The title row is a DragArea: a left press on
 * it drags the window and a left double click toggles maximizing. Dragging, maximizing and hiding
 * go through actOnWindow, which finds the WindowManager behind a SecondaryWindowHandle and starts
 * the task without waiting for it. The view does no saving itself; its part in closing is the
 * onClose that hides the window.
 */
#include "app/features/secondary_windows/ui/scratch_pad_window_view.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/core/platform/window_manager.h"
#include "app/features/secondary_windows/state/scratch_pad_window.h"
#include "app/features/secondary_windows/ui/scratch_pad_body.h"
#include "toolkit/async/detached.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <functional>

namespace secondary_windows {

namespace {

constexpr char32_t kScratchPadGlyph = 0xF3E8;
constexpr int kHeaderHeight = 52;
constexpr int kChipIconSize = 13;
constexpr int kCloseGlyphSize = 18;
constexpr int kCloseTarget = 32;

const QString kViewTag = QStringLiteral("[SEC] scratch pad window");

// Runs an action on the window when it is still there; failures are logged and ignored.
void actOnWindow(const SecondaryWindowHandle &window,
                 const std::function<QCoro::Task<>(platform::WindowManager &)> &action)
{
    // Widgets and closures hold copies of the handle, so one can be used after its window has
    // gone; the action is then skipped.
    if (!window.isValid())
        return;
    platform::WindowManager &manager = platform::WindowManager::of(window.messenger.data());
    // The action is called here and its task left running, so callers have nothing to wait on.
    // Pass plain functions, as this file does: a coroutine lambda with captures would lose them
    // when the function object is destroyed, while its task may still be suspended.
    toolkit::async::runDetached(action(manager), kViewTag);
}

QCoro::Task<> dragUnlessFullScreen(platform::WindowManager &window)
{
    // The answer is awaited first, so the drag is asked for only after it, and not at all in full
    // screen.
    const bool fullScreen = co_await window.isFullScreen();
    if (!fullScreen)
        co_await window.startDragging();
}

QCoro::Task<> hideWindow(platform::WindowManager &window)
{
    co_await window.hide();
}

// The whole header is the window's drag area.
class DragArea final : public QWidget {
public:
    DragArea(SecondaryWindowHandle window, QWidget *parent)
        : QWidget(parent), m_window(std::move(window))
    {
        setObjectName(QStringLiteral("scratchPadHeader"));
        setCursor(Qt::SizeAllCursor);
        setFixedHeight(kHeaderHeight);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            actOnWindow(m_window, dragUnlessFullScreen);
        QWidget::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // Qt sends press, release, then double click: the first press has already asked for a drag
        // in mousePressEvent, and the second arrives here instead of there.
        if (event->button() == Qt::LeftButton)
            actOnWindow(m_window, ScratchPadWindow::toggleMaximize);
        QWidget::mouseDoubleClickEvent(event);
    }

private:
    SecondaryWindowHandle m_window;
};

// A pill with the pin glyph and its label, tinted with the accent.
class Chip final : public QWidget {
public:
    Chip(const QString &text, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("alwaysOnTopChip"));
        const theme::Tokens &tokens = theme::tokensOf(parent);
        const theme::AppColors colors = theme::appColorsOf(parent);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(tokens.spacing.md, tokens.spacing.xs, tokens.spacing.md,
                                tokens.spacing.xs);
        row->setSpacing(tokens.spacing.xs);
        auto *pin = new QLabel(this);
        pin->setFixedSize(kChipIconSize, kChipIconSize);
        pin->setPixmap(icons::namedPixmap(QStringLiteral("push_pin"), kChipIconSize,
                                          colors.accentText, devicePixelRatioF()));
        auto *label = new theme::TextLabel(
            text, tokens.text.statusLabel.withColor(colors.accentText), this);
        label->setObjectName(QStringLiteral("alwaysOnTopLabel"));
        label->setWordWrap(false);
        row->addWidget(pin, 0, Qt::AlignVCenter);
        row->addWidget(label, 0, Qt::AlignVCenter);
        // Holds the chip at its layout's size hint, so the header row can neither stretch the pill
        // nor squeeze its label.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(colors.accentTint);
        // A radius of half the height makes the ends half circles: a chip 25 px high gives r a
        // height of 24 and a radius of 12.
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
};

class CloseAction final : public QAbstractButton {
public:
    explicit CloseAction(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("scratchPadClose"));
        setAccessibleName(QStringLiteral("Close"));
        setToolTip(QStringLiteral("Close"));
        setCursor(Qt::PointingHandCursor);
        // Tab can reach the button, but a click on it does not take the focus, which stays where
        // it was, for instance in the editor.
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(kCloseTarget, kCloseTarget);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown() || m_keyboardFocus) {
            p.setPen(Qt::NoPen);
            // A press has its own colour; hover and keyboard focus share the other, so a focused
            // button looks like a hovered one.
            p.setBrush(isDown() ? colors.pressedOverlay : colors.hoverOverlay);
            p.drawEllipse(rect());
        }
        const qreal ratio = devicePixelRatioF();
        const QPixmap glyph = icons::pixmap(icons::glyphs::close, kCloseGlyphSize,
                                            colors.textMuted, ratio);
        // With a 32 px target and an 18 px glyph this is (7, 7), in logical pixels; the screen's
        // ratio only goes into making the pixmap.
        const QPointF at((width() - kCloseGlyphSize) / 2.0, (height() - kCloseGlyphSize) / 2.0);
        p.drawPixmap(at, glyph);
    }
    void enterEvent(QEnterEvent *event) override
    {
        // paintEvent asks underMouse(), so entering and leaving each need a repaint for the circle
        // to appear and go.
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }
    // Only a focus the keyboard moved here shows; the one a window takes when it opens does not.
    void focusInEvent(QFocusEvent *event) override
    {
        m_keyboardFocus = event->reason() == Qt::TabFocusReason
                          || event->reason() == Qt::BacktabFocusReason;
        update();
        QAbstractButton::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        m_keyboardFocus = false;
        update();
        QAbstractButton::focusOutEvent(event);
    }

private:
    bool m_keyboardFocus = false;
};

// The title element of the pad's header: the whole of it moves the window.
QWidget *buildTitle(QWidget *view, const WindowArguments &arguments, const SecondaryWindowHandle &window)
{
    const theme::Tokens &tokens = theme::tokensOf(view);
    // The view is only the first parent; the body takes the row over when it gets it as its title.
    auto *header = new DragArea(window, view);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(tokens.spacing.md);
    auto *icon = new QLabel(header);
    icon->setFixedSize(20, 20);
    icon->setPixmap(icons::pixmap(kScratchPadGlyph, 20, theme::appColorsOf(view).accent, view->devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto *title = new theme::TextLabel(QStringLiteral("Scratch Pad"), tokens.text.surfaceTitle,
                                       header);
    title->setObjectName(QStringLiteral("scratchPadTitle"));
    title->setWordWrap(false);
    structure::followAppColor(title, &theme::AppColors::text);
    // Keeps the layout from shrinking the label below its full text when the window is narrow.
    title->setMinimumWidth(title->sizeHint().width());
    row->addWidget(title, 0, Qt::AlignVCenter);
    // Decided once from the arguments; nothing here adds or removes the chip later.
    if (arguments.alwaysOnTop)
        row->addWidget(new Chip(QStringLiteral("Always on top"), header), 0, Qt::AlignVCenter);
    // The leftover width stays bare DragArea, so the empty part of the row drags the window too.
    row->addStretch(1);
    return header;
}

} // namespace

ScratchPadWindowView::ScratchPadWindowView(toolkit::state::Container &container, WindowArguments arguments,
                                           SecondaryWindowHandle window, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("scratchPadWindow"));
    // Comes before buildTitle, which turns icon glyphs into pixmaps at once and so needs the fonts
    // by then.
    icons::ensureFontsLoaded();
    auto *column = new QVBoxLayout(this);
    // Inside the panel's outline.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    m_header = buildTitle(this, arguments, window);
    // onPopOut is left empty, so the body shows no pop-out button in this window.
    ScratchPadBody::Inputs inputs;
    inputs.title = m_header;
    inputs.closeButton = new CloseAction(this);
    // Closing only hides the window; the pad stays for the next time it is shown.
    inputs.onClose = [window]() -> QCoro::Task<> {
        // The closure holds its own copy of the handle and does not depend on this view. The hide
        // runs detached, so the task handed back to the body ends without waiting for it.
        actOnWindow(window, hideWindow);
        co_return;
    };
    m_body = new ScratchPadBody(container, std::move(inputs), this);
    column->addWidget(m_body, 1);
}

void ScratchPadWindowView::paintEvent(QPaintEvent *)
{
    // The window's own background is transparent, so the panel's rounded corners show.
    const theme::AppColors colors = theme::appColorsOf(this);
    const qreal radius = theme::tokensOf(this).radii.large;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // The fill goes first so that the outline, drawn on the same path, lies over its edge. Nothing
    // is painted outside the path, and the layout's 1 px margin keeps the body from covering the
    // outline.
    p.fillPath(panel, colors.background);
    p.setPen(QPen(colors.borderStrong, 1));
    p.drawPath(panel);
}

} // namespace secondary_windows
