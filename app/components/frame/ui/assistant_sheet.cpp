/*
 * Covers the host with a dimming layer and slides a card holding the panel up from the bottom.
 * Taps, flings and Escape never close it themselves: they call the owner's callback, and the sheet
 * moves only when setInputs() brings a changed open flag. apply() then handles the focus and runs
 * the slide, whose values all pass through setProgress() to set visibility, position and dimming
 * from one number.
 */
#include "app/components/frame/ui/assistant_sheet.h"

#include "app/components/frame/state/frame_rules.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/motion/state/curves.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace frame {

namespace {

constexpr int kHandleWidth = 40;
constexpr int kHandleHeight = 4;
constexpr int kHandleTop = 12;
constexpr int kHandleGap = 8;
constexpr qreal kScrimOpacity = 0.4;

// The path of a box whose top corners are rounded.
QPainterPath topRounded(const QRectF &box, qreal radius)
{
    // Runs clockwise from the bottom left. Qt counts angles counter-clockwise from three o'clock,
    // so the sweeps of -90 lead from 180 to the top edge and from 90 to the right edge.
    QPainterPath path;
    path.moveTo(box.bottomLeft());
    path.lineTo(box.left(), box.top() + radius);
    path.arcTo(QRectF(box.left(), box.top(), 2 * radius, 2 * radius), 180, -90);
    path.lineTo(box.right() - radius, box.top());
    path.arcTo(QRectF(box.right() - 2 * radius, box.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(box.bottomRight());
    path.closeSubpath();
    return path;
}

class SheetCard final : public QWidget {
public:
    explicit SheetCard(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("assistantSheet"));
        // The corners outside the rounded path must stay unpainted for the dimmed page to show
        // through.
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colors.background);
        p.drawPath(topRounded(QRectF(rect()), AssistantSheet::kCornerRadius));
        QColor handle = colors.text;
        // Scales the text colour's own alpha instead of replacing it: 0.9 becomes 0.18.
        handle.setAlphaF(handle.alphaF() * 0.2);
        p.setBrush(handle);
        const qreal radius = theme::tokensOf(this).radii.handle;
        p.drawRoundedRect(QRectF((width() - kHandleWidth) / 2.0, kHandleTop, kHandleWidth, kHandleHeight),
                          radius, radius);
    }
};

} // namespace

// The host must not be null; the panel and the callback may be missing. Adding the panel to the
// card's layout makes it the card's child, so it is deleted along with the sheet.
AssistantSheet::AssistantSheet(QWidget *host, QWidget *panel, std::function<void()> closeAssistantPanel,
                               Inputs inputs)
    : QWidget(host), m_host(host), m_sheet(new SheetCard(this)), m_panel(panel),
      m_closeAssistantPanel(std::move(closeAssistantPanel)), m_inputs(inputs),
      m_slide(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("assistantSheetLayer"));
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(m_sheet);
    // 12 + 4 + 8 = 24 px on top keep the panel clear of the handle.
    layout->setContentsMargins(0, kHandleTop + kHandleHeight + kHandleGap, 0, 0);
    layout->setSpacing(0);
    if (m_panel)
        layout->addWidget(m_panel, 1);
    host->installEventFilter(this);
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setProgress(value.toReal()); });
    relayout();
    // A sheet created open stands in place at once, without sliding.
    apply(false);
}

AssistantSheet::~AssistantSheet()
{
    // The animation is a child object, deleted only after this class's own members are gone, so it
    // must not deliver another value from here on.
    m_slide->stop();
    disconnect(m_slide, nullptr, this, nullptr);
    if (m_host)
        m_host->removeEventFilter(this);
}

void AssistantSheet::setInputs(Inputs inputs)
{
    if (inputs == m_inputs)
        return;
    const bool openChanged = inputs.open != m_inputs.open;
    m_inputs = inputs;
    // A changed inset moves the card at once; only a change of the open flag animates.
    relayout();
    if (openChanged)
        apply(true);
}

void AssistantSheet::apply(bool animate)
{
    const qreal target = m_inputs.open ? 1.0 : 0.0;
    m_slide->stop();
    if (m_inputs.open) {
        // Shown before takeFocus(), since a hidden widget cannot receive the keyboard focus right
        // away.
        show();
        raise();
        takeFocus();
    } else {
        m_dragging = false;
        // Focus goes back to where it was before the sheet took it.
        if (m_restoreFocus && isAncestorOf(QApplication::focusWidget()))
            m_restoreFocus->setFocus(Qt::OtherFocusReason);
    }
    if (!animate) {
        setProgress(target);
        return;
    }
    const theme::MotionTokens &motionTokens = theme::tokensOf(this).motion;
    // Starting from the current progress lets a reversed slide go on from where it is: closing at
    // 0.6 runs from 0.6 to 0 without a jump.
    m_slide->setStartValue(m_progress);
    m_slide->setEndValue(target);
    const auto duration = m_inputs.open ? motionTokens.surfaceEnter.duration : motionTokens.surfaceLeave.duration;
    lifecycle::playOrSettle(*m_slide, theme::Motion{duration, motion::easeOutCubic()});
}

void AssistantSheet::setProgress(qreal progress)
{
    m_progress = std::clamp(progress, 0.0, 1.0);
    // Nothing is drawn, and nothing is in the way, once the sheet has gone down.
    setVisible(m_inputs.open || m_progress > 0);
    relayout();
    update();
}

void AssistantSheet::relayout()
{
    if (!m_host)
        return;
    // Must come first, as height() and width() below are read from the new geometry.
    setGeometry(m_host->rect());
    const int h = assistantSheetHeight(height(), m_inputs.bottomInset);
    const int restingTop = height() - std::max(0, m_inputs.bottomInset) - h;
    // For a host 1000 high with an inset of 100 the card is 900 - 100 = 800 high and rests at 1000
    // - 100 - 800 = 100. Half way its top is at 100 + 900 * 0.5 = 550, and at progress 0 it is at
    // 1000, just below the edge.
    const int top = restingTop + int(std::lround((height() - restingTop) * (1 - m_progress)));
    m_sheet->setGeometry(0, top, width(), h);
}

void AssistantSheet::takeFocus()
{
    // Only a widget outside the sheet is remembered, so the sheet never hands the focus back to
    // itself. With nothing focused, an earlier remembered widget stays.
    QWidget *focus = QApplication::focusWidget();
    if (focus && !isAncestorOf(focus))
        m_restoreFocus = focus;
    // Takes the first match in object-tree order, which need not be the tab order. isVisibleTo()
    // asks whether the child would show along with this layer, so it also works while the host is
    // still hidden.
    for (QWidget *child : m_sheet->findChildren<QWidget *>()) {
        if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && child->isVisibleTo(this)) {
            child->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // Without a focusable child the layer holds the focus itself, so that Escape still reaches
    // keyPressEvent().
    setFocus(Qt::OtherFocusReason);
}

void AssistantSheet::requestClose()
{
    // Cleared before the callback, which may call back into setInputs(); no member is touched
    // after it.
    m_dragging = false;
    if (m_closeAssistantPanel)
        m_closeAssistantPanel();
}

bool AssistantSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

void AssistantSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The dimming follows the slide, up to an alpha of 255 * 0.4 = 102 at rest.
    p.fillRect(rect(), QColor(0, 0, 0, int(std::lround(255 * kScrimOpacity * m_progress))));
    const theme::AppColors colors = theme::appColorsOf(this);
    QColor shadow = colors.shadowColor;
    shadow.setAlphaF(shadow.alphaF() * 0.2);
    // Painted here because the card cannot draw outside its own rectangle; as a child it is then
    // drawn on top.
    overlay::paintShadows(p, QRectF(m_sheet->geometry()), kCornerRadius,
                          {theme::BoxShadow{shadow, QPointF(0, -4), 20, 0}});
}

void AssistantSheet::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_inputs.open)
        return;
    // Outside the card the press itself asks to close, and no drag begins.
    if (!m_sheet->geometry().contains(event->position().toPoint())) {
        // A tap on the dimmed page.
        requestClose();
        return;
    }
    m_dragging = true;
    m_velocity.reset();
    m_velocity.add(event->globalPosition().y());
}

void AssistantSheet::mouseMoveEvent(QMouseEvent *event)
{
    // Moves only feed the velocity; the card does not follow the pointer.
    if (m_dragging)
        m_velocity.add(event->globalPosition().y());
}

void AssistantSheet::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    // 60 px down within 0.1 s is 600 px/s and closes, 20 px is 200 and does not. The release adds
    // no sample, so holding still for more than 40 ms before it gives 0.
    if (flingClosesSheet(m_velocity.velocity()))
        requestClose();
}

void AssistantSheet::keyPressEvent(QKeyEvent *event)
{
    // Also reached when the focus is in the panel and the focused widget leaves the key unhandled.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_inputs.open) {
        requestClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace frame
