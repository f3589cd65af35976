/*
 * Lays the scratch pad over the main window's content: ScratchPadPanel paints the dimmed backdrop
 * and the card's shadow, and a PanelCard child holds a ScratchPadBody. Being shown is one value in
 * the state container, and close, a press on the backdrop and a successful pop-out end in setting
 * it to false. The card's place is kept in m_offset, which is empty until place() first runs with
 * a real size and then follows drags of the title row, seen through eventFilter. A finished drag
 * writes the place to the container, where the next panel's first placement reads it.
 */
#include "app/features/secondary_windows/ui/scratch_pad_panel.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/secondary_windows/state/scratch_pad_position.h"
#include "app/features/secondary_windows/state/scratch_pad_window.h"
#include "app/features/secondary_windows/state/secondary_windows.h"
#include "app/features/secondary_windows/ui/scratch_pad_body.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/motion.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPropertyAnimation>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace secondary_windows {

namespace {

constexpr char32_t kScratchGlyph = 0xF3E8;

constexpr qreal kCornerRadius = 16;
constexpr int kBackdropAlpha = 77; // 30 % black

// Only flips the shared value. Callers capture the container and not the panel, since hiding can
// take the panel and its body away.
void hideScratchPad(toolkit::state::Container &container)
{
    container.notifier(desktop::scratchPadVisibilityProvider).set(false);
}

// The card: its rounded fill, and presses on it stay on it rather than closing the panel.
class PanelCard final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const theme::AppColors colors = theme::appColorsOf(this);
        p.setPen(QPen(colors.borderStrong, 1));
        p.setBrush(colors.surfaceRaised);
        // The half-pixel inset keeps the 1 px line whole: on a card 200 px wide it is centred at
        // 0.5 and 199.5.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    // The body's own fills stay inside the rounded corners.
    void resizeEvent(QResizeEvent *) override
    {
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
        // A mask clips the child widgets too, which the painted fill cannot do. It depends on the
        // size, so each resize builds it again.
        setMask(QRegion(outline.toFillPolygon().toPolygon()));
    }
};

} // namespace

ScratchPadPanel::ScratchPadPanel(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("scratchPadPanel"));
    setAttribute(Qt::WA_StyledBackground, false);
    m_card = new PanelCard(this);
    m_card->setObjectName(QStringLiteral("scratchPadCard"));
    m_motion = new QPropertyAnimation(m_card, "geometry", this);
    const auto &motion = theme::tokensOf(this).motion.resize;
    m_motion->setDuration(int(motion.duration.count()));
    m_motion->setEasingCurve(motion.curve);
    // The shadow around the card is painted by the panel, so each animation step repaints the
    // panel; otherwise the shadow would lag behind the card.
    connect(m_motion, &QPropertyAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(0);

    // The title row: the pad's icon, 10 px, "Scratch Pad" in bold filling the row.
    auto *title = new QWidget;
    title->setObjectName(QStringLiteral("scratchPadTitleRow"));
    // The header moves the card.
    title->setCursor(Qt::SizeAllCursor);
    title->installEventFilter(this);
    m_header = title;
    auto *row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *icon = new QLabel(title);
    icon->setFixedSize(20, 20);
    icon->setPixmap(icons::pixmap(kScratchGlyph, 20, theme::appColorsOf(this).accent));
    row->addWidget(icon);
    auto *name = new theme::TextLabel(QStringLiteral("Scratch Pad"), theme::TextStyle{15, 700, 0, 1.25}, title);
    structure::followAppColor(name, &theme::AppColors::text);
    row->addWidget(name, 1);

    toolkit::state::Container *state = &container;
    ScratchPadBody::Inputs inputs;
    inputs.title = title;
    inputs.onClose = [state]() -> QCoro::Task<> {
        hideScratchPad(*state);
        co_return;
    };
    // This read settles once whether there is a pop-out button. The click reads the provider again
    // and does nothing if the set is gone by then.
    if (container.read(windowSetProvider))
        inputs.onPopOut = [state] {
            const std::shared_ptr<const platform::MultiWindow> windows = state->read(windowSetProvider);
            if (!windows)
                return;
            // The panel closes only when a window came up to hold the pad; hiding it lets its body
            // go, which saves what it holds first. The state container outlives every window.
            toolkit::async::runDetached(
                [](std::shared_ptr<const platform::MultiWindow> set, toolkit::state::Container *state) -> QCoro::Task<> {
                    // The set and the container come in as parameters, not captures: a coroutine
                    // keeps its parameters in its own frame, while this temporary lambda may be
                    // gone when the task resumes.
                    auto opening = ScratchPadWindow::openOrFocus(std::move(set));
                    if ((co_await std::move(opening)).has_value())
                        hideScratchPad(*state);
                }(windows, state),
                QStringLiteral("[SEC] scratch pad pop-out"));
        };
    m_body = new ScratchPadBody(container, std::move(inputs), m_card);
    column->addWidget(m_body, 1);
    m_popOut = m_body->findChild<QWidget *>(QStringLiteral("scratchPadPopOut"));
    m_close = m_body->findChild<QWidget *>(QStringLiteral("scratchPadClose"));
}

void ScratchPadPanel::place(bool animated)
{
    // Placing against an empty size would already fill m_offset, and the stored position, read
    // only on the first placement, would then be passed over.
    if (size().isEmpty())
        return;
    QRect box;
    if (!m_offset) {
        // The first placement: where it was left, else the middle.
        box = scratchPadPanelRect(size(), 0, m_container.read(scratchPadPositionProvider));
        m_offset = QPointF(box.topLeft());
    } else {
        box = QRect(m_offset->toPoint(), scratchPadPanelSize(size(), 0));
    }
    m_motion->stop();
    if (animated && !toolkit::motion::reducedMotion() && m_card->geometry() != box) {
        // Starts from where the card is now, so a resize during a running animation carries on
        // without a jump.
        m_motion->setStartValue(m_card->geometry());
        m_motion->setEndValue(box);
        m_motion->start();
    } else {
        m_card->setGeometry(box);
    }
    update();
}

void ScratchPadPanel::resizeEvent(QResizeEvent *)
{
    place(m_offset.has_value());
}

void ScratchPadPanel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Later, so that the panel is not deleted inside its own press.
    toolkit::state::Container *state = &m_container;
    // Queued on the application object with only the container captured, so the call still works
    // if the panel is gone when it runs.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [state] { hideScratchPad(*state); }, Qt::QueuedConnection);
}

bool ScratchPadPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_header || !m_offset)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() != Qt::LeftButton)
            break;
        // Global positions, because the header moves with the card and a position local to it
        // would shift during the drag.
        m_dragFrom = press->globalPosition();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_dragFrom)
            break;
        const QPointF at = static_cast<QMouseEvent *>(event)->globalPosition();
        // Adds only the step since the last event. With the offset at (100, 50), a pointer going
        // from (400, 300) to (410, 295) gives (110, 45), which is then clamped for the card's and
        // the panel's sizes.
        m_offset = clampScratchPadOffset(*m_offset + (at - *m_dragFrom), m_card->size(), size());
        m_dragFrom = at;
        // A placement animation still running would pull the card back towards its own end box.
        m_motion->stop();
        m_card->move(m_offset->toPoint());
        update();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_dragFrom)
            break;
        m_dragFrom.reset();
        m_container.notifier(scratchPadPositionProvider).move(*m_offset);
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ScratchPadPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0, 0, 0, kBackdropAlpha));
    QColor shadow = theme::appColorsOf(this).shadowColor;
    // Scales the theme colour's own alpha, so 0.8 becomes 0.2.
    shadow.setAlphaF(shadow.alphaF() * 0.25);
    overlay::paintShadows(p, QRectF(m_card->geometry()), kCornerRadius, {theme::BoxShadow{shadow, QPointF(0, 8), 24, 0}});
}

} // namespace secondary_windows
