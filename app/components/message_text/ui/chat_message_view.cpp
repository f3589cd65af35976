/*
 * Shows one chat message by feeding its content to a text view and placing that view, the copy
 * button and the caret by hand, without a layout. New inputs or a new palette pass through
 * applyContent and applyCopyRow; placeChildren then sets the positions, and does so again on a
 * resize and when the text view reports new content. The role and the streaming state decide which
 * parts show. The text must be placed before the caret, which is measured from the end of the
 * text.
 */
#include "app/components/message_text/ui/chat_message_view.h"

#include "app/core/services/system_clipboard.h"
#include "app/components/lifecycle/ui/after_frame.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/message_text/state/markdown_style_sheet.h"
#include "app/components/message_text/ui/markdown_text_view.h"
#include "app/components/message_text/ui/message_action_button.h"
#include "app/components/message_text/ui/streaming_caret.h"
#include "app/components/theme/ui/app_colors.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>

#include <cmath>

namespace message_text {
namespace {

constexpr char32_t kCopyIcon = 0xF66C;
constexpr char32_t kCopiedIcon = 0xF636;
constexpr qreal kBubbleShare = 0.82;
constexpr int kBubblePadX = 14;
constexpr int kBubblePadY = 10;
constexpr int kRowGap = 4;
constexpr auto kCopiedFor = std::chrono::seconds(2);
constexpr auto kRowFade = std::chrono::milliseconds(150);

} // namespace

ChatMessageView::ChatMessageView(Inputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_text(new MarkdownTextView(this)),
      m_copy(new MessageActionButton(this)), m_caret(new StreamingCaret(this))
{
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_copy->setAction([this] { copy(); });
    m_copy->setRowOpacity(0);
    m_rowFade.setStartValue(0.0);
    m_rowFade.setEndValue(0.0);
    connect(&m_rowFade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_rowOpacity = value.toReal();
        m_copy->setRowOpacity(m_rowOpacity);
    });
    connect(m_text, &MarkdownTextView::contentReplaced, this, [this] { placeChildren(); });
    // The text is laid out again when its view gets its width, which may come after ours.
    connect(m_text->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { placeCaret(); });
    applyContent();
    applyCopyRow();
}

ChatMessageView::~ChatMessageView()
{
    // Timers first: none may call back into a half-destroyed view.
    m_copiedTimers.clear();
    m_rowFade.stop();
}

void ChatMessageView::setInputs(Inputs inputs)
{
    // The new inputs are stored first, since applyContent and applyCopyRow read m_inputs; the old
    // ones serve only for the comparisons.
    const Inputs old = std::exchange(m_inputs, std::move(inputs));
    // A finished reply is built once more in full: a streamed one was built in pieces.
    if (old.message.content != m_inputs.message.content || old.message.role != m_inputs.message.role
        || (old.isStreaming && !m_inputs.isStreaming))
        applyContent();
    if (old.isStreaming != m_inputs.isStreaming || old.showActions != m_inputs.showActions
        || old.message.role != m_inputs.message.role) {
        applyCopyRow();
        // The copy row adds to the height, so parents must ask for it again.
        updateGeometry();
        placeChildren();
    }
}

void ChatMessageView::setOnLinkTapped(std::function<void(const QUrl &)> onLinkTapped)
{
    m_text->setOnLinkTapped(std::move(onLinkTapped));
}

bool ChatMessageView::isUser() const
{
    return m_inputs.message.role == models::ChatRole::user;
}

bool ChatMessageView::hasCopyRow() const
{
    return !isUser() && m_inputs.showActions && !m_inputs.isStreaming;
}

void ChatMessageView::applyContent()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    if (isUser())
        m_text->setPlain(m_inputs.message.content, theme::TextStyle{14, 400, 0.25, 1.5, colors.text});
    else if (m_inputs.isStreaming)
        m_text->setStreamingMarkdown(m_inputs.message.content, chatMarkdownStyleSheet(colors));
    else
        m_text->setMarkdown(m_inputs.message.content, *chatMarkdownStyleSheet(colors));
    updateGeometry();
    placeChildren();
}

void ChatMessageView::applyCopyRow()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    if (m_copied)
        m_copy->setLook(kCopiedIcon, QStringLiteral("Copied"), colors.green);
    else
        m_copy->setLook(kCopyIcon, QStringLiteral("Copy"), colors.textMuted);
    m_copy->setVisible(hasCopyRow());
    m_caret->setVisible(!isUser() && m_inputs.isStreaming);
}

void ChatMessageView::copy()
{
    // Ended timers are swept here, at the next copy; erasing one from its own callback would
    // destroy the callback while it runs.
    m_copiedTimers.remove_if([](const toolkit::time::Timer &timer) { return !timer.isActive(); });
    services::copyPlainText(m_inputs.message.content);
    if (!isVisible())
        return;
    setCopied(true);
    // A second copy does not extend the first: copied at 0 s and 1.5 s, the flag clears at 2 s,
    // and the timer ending at 3.5 s finds it clear and changes nothing. A list keeps the earlier,
    // running timers in place when one is added.
    toolkit::time::Timer &timer = m_copiedTimers.emplace_back();
    timer.start(kCopiedFor, [this] {
        if (isVisible())
            setCopied(false);
    });
}

void ChatMessageView::setCopied(bool copied)
{
    if (copied == m_copied)
        return;
    m_copied = copied;
    applyCopyRow();
}

void ChatMessageView::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_rowFade.stop();
    // Starts from the opacity shown now, so leaving halfway through the fade turns it round
    // without a jump.
    m_rowFade.setStartValue(m_rowOpacity);
    m_rowFade.setEndValue(hovered ? 1.0 : 0.0);
    lifecycle::playOrSettle(m_rowFade, theme::Motion{kRowFade, QEasingCurve::Linear});
}

void ChatMessageView::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void ChatMessageView::leaveEvent(QEvent *event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

void ChatMessageView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The palette is baked into the document and the copy row's look.
    if (event->type() == QEvent::PaletteChange) {
        // Changed colours bring another sheet pointer, so a streamed text is built again from its
        // start too.
        applyContent();
        applyCopyRow();
    }
}

// Fits the bubble to its unwrapped text, up to the share of the width. At width 510 the limit is
// 418: an ideal text width of 100.2 gives 101 + 28 + 1 = 130, one of 600 gives 418 with the text
// wrapping at 390. The spare pixel keeps rounding from wrapping a line that fits; the lower bound
// leaves the text at least 1 px.
QSize ChatMessageView::bubbleSizeFor(int width) const
{
    const int widest = int(std::floor(width * kBubbleShare));
    const int natural = int(std::ceil(m_text->idealTextWidth())) + 2 * kBubblePadX + 1;
    const int bubbleWidth = std::max(std::min(natural, widest), 2 * kBubblePadX + 1);
    return {bubbleWidth, m_text->heightForWidth(bubbleWidth - 2 * kBubblePadX) + 2 * kBubblePadY};
}

QRect ChatMessageView::bubbleRect() const
{
    if (!isUser())
        return {};
    const QSize size = bubbleSizeFor(width());
    return {width() - size.width(), 0, size.width(), size.height()};
}

int ChatMessageView::heightForWidth(int width) const
{
    if (isUser())
        return bubbleSizeFor(width).height();
    int height = m_text->heightForWidth(width);
    // Counted even while the row is faded out, so hovering does not change the height.
    if (hasCopyRow())
        height += kRowGap + m_copy->sizeHint().height();
    return height;
}

QSize ChatMessageView::sizeHint() const
{
    // Before the first layout the width may be 0, for which no useful height exists.
    const int width = this->width() > 0 ? this->width() : 480;
    return {width, heightForWidth(width)};
}

QSize ChatMessageView::minimumSizeHint() const
{
    return {0, heightForWidth(width() > 0 ? width() : 480)};
}

void ChatMessageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void ChatMessageView::placeChildren()
{
    if (isUser()) {
        const QRect bubble = bubbleRect();
        m_text->setGeometry(bubble.adjusted(kBubblePadX, kBubblePadY, -kBubblePadX, -kBubblePadY));
    } else {
        const int textHeight = m_text->heightForWidth(width());
        m_text->setGeometry(0, 0, width(), textHeight);
        m_copy->move(0, textHeight + kRowGap);
        m_copy->resize(m_copy->sizeHint());
    }
    placeCaret();
    update();
}

void ChatMessageView::placeCaret()
{
    // isVisibleTo asks whether the caret would show once this view does, so it is placed before
    // the first show as well.
    if (!m_caret->isVisibleTo(this))
        return;
    // The text view gives the rectangle in its own coordinates; the shift brings it into ours.
    const QRect end = m_text->endOfTextRect().translated(m_text->pos());
    m_caret->move(end.right() + 3, end.center().y() - m_caret->height() / 2);
    m_caret->raise();
}

void ChatMessageView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    lifecycle::afterFrame(this, [this] { placeCaret(); });
}

void ChatMessageView::paintEvent(QPaintEvent *)
{
    if (!isUser())
        return;
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.borderStrong, 1));
    painter.setBrush(colors.surfaceRaised);
    // Half a pixel inwards, so that the 1 px border covers whole pixels and stays inside the
    // widget.
    painter.drawRoundedRect(QRectF(bubbleRect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace message_text
