#include "app/components/message_text/ui/markdown_text_view.h"

#include "app/components/message_text/state/markdown_blocks.h"
#include "app/components/message_text/ui/image_chip_painter.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFrame>

#include <cmath>

namespace message_text {
namespace {

void forEachFrame(QTextFrame *frame, const std::function<void(QTextFrame *)> &visit)
{
    for (QTextFrame *child : frame->childFrames()) {
        visit(child);
        forEachFrame(child, visit);
    }
}

} // namespace

MarkdownTextView::MarkdownTextView(QWidget *parent)
    : QTextBrowser(parent), m_document(new QTextDocument(this)), m_chips(new ImageChipPainter(this))
{
    // Not a field: the theme's style sheet leaves it without fill, border or padding.
    setProperty("readOnlyText", true);
    setDocument(m_document);
    m_document->documentLayout()->registerHandler(kImageChipObject, m_chips);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setUndoRedoEnabled(false);
    setSelectable(true);
    setScrolling(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (m_onLinkTapped) {
            const auto onLinkTapped = m_onLinkTapped;
            onLinkTapped(url);
        }
    });
}

MarkdownTextView::~MarkdownTextView() = default;

void MarkdownTextView::setStreamingMarkdown(const QString &markdown, std::shared_ptr<const MarkdownStyleSheet> sheet)
{
    if (!sheet)
        return;
    if (sheet != m_streamSheet || !markdown.startsWith(m_streamSource)) {
        m_sheet = *sheet;
        buildMarkdownDocument(*m_document, QString(), m_sheet);
        m_streamSheet = std::move(sheet);
        m_stableEnd = 0;
        m_tailPosition = 0;
        m_stableContent = {};
    }
    QTextCursor tail(m_document);
    tail.setPosition(m_tailPosition);
    tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    tail.removeSelectedText();
    const qsizetype boundary = stableBlockBoundary(markdown, m_stableEnd);
    if (boundary > m_stableEnd) {
        const MarkdownContent settled =
            appendMarkdownDocument(*m_document, markdown.mid(m_stableEnd, boundary - m_stableEnd), m_sheet);
        m_stableContent.images += settled.images;
        m_stableContent.links += settled.links;
        m_stableEnd = boundary;
        m_tailPosition = m_document->characterCount() - 1;
    }
    const MarkdownContent open = appendMarkdownDocument(*m_document, markdown.mid(m_stableEnd), m_sheet);
    m_content = m_stableContent;
    m_content.images += open.images;
    m_content.links += open.links;
    m_streamSource = markdown;
    documentReplaced();
}

void MarkdownTextView::setMarkdown(const QString &markdown, const MarkdownStyleSheet &sheet)
{
    m_streamSource.clear();
    m_streamSheet.reset();
    m_sheet = sheet;
    m_content = buildMarkdownDocument(*m_document, markdown, sheet);
    documentReplaced();
}

void MarkdownTextView::setPlain(const QString &text, const theme::TextStyle &style)
{
    m_streamSource.clear();
    m_streamSheet.reset();
    m_sheet = {};
    m_content = {};
    buildPlainDocument(*m_document, text, style);
    documentReplaced();
}

void MarkdownTextView::documentReplaced()
{
    m_naturalWidth = -1;
    // The view's own cursor moved along with the build; back to the top, not scrolled after it.
    setTextCursor(QTextCursor(m_document));
    verticalScrollBar()->setValue(0);
    updateGeometry();
    viewport()->update();
    emit contentReplaced();
}

void MarkdownTextView::setScrolling(bool scrolling)
{
    m_scrolling = scrolling;
    setVerticalScrollBarPolicy(scrolling ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, scrolling ? QSizePolicy::Maximum : QSizePolicy::Preferred);
    updateGeometry();
}

void MarkdownTextView::setSelectable(bool selectable)
{
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                       : Qt::LinksAccessibleByMouse);
    setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
}

QVariant MarkdownTextView::loadResource(int, const QUrl &)
{
    ++m_resourceRequests;
    return {};
}

qreal MarkdownTextView::idealTextWidth() const
{
    // Unwrapped: the width the longest line needs, whatever width the view has now. Kept until
    // the content changes, since measuring lays the whole document out twice.
    if (m_naturalWidth < 0) {
        const qreal previous = m_document->textWidth();
        m_document->setTextWidth(-1);
        m_naturalWidth = m_document->idealWidth();
        m_document->setTextWidth(previous);
    }
    return m_naturalWidth;
}

QRect MarkdownTextView::endOfTextRect() const
{
    QTextCursor end(m_document);
    end.movePosition(QTextCursor::End);
    // Past a trailing collapsed block, the end of the last written text.
    while (end.block().length() <= 1 && end.block().previous().isValid()) {
        end.movePosition(QTextCursor::PreviousBlock);
        end.movePosition(QTextCursor::EndOfBlock);
    }
    return cursorRect(end).translated(viewport()->pos());
}

int MarkdownTextView::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const qreal textWidth = std::max(width - margins.left() - margins.right(), 1);
    const qreal previous = m_document->textWidth();
    // Setting a width lays the whole document out again, even the same width.
    if (qFuzzyCompare(previous, textWidth))
        return int(std::ceil(m_document->size().height())) + margins.top() + margins.bottom();
    m_document->setTextWidth(textWidth);
    const qreal height = m_document->size().height();
    m_document->setTextWidth(previous);
    return int(std::ceil(height)) + margins.top() + margins.bottom();
}

QSize MarkdownTextView::sizeHint() const
{
    // Wide enough to read; layouts give it the width they have and ask for the height.
    const int width = 240;
    if (m_scrolling)
        return {width, int(std::ceil(m_document->size().height()))};
    return {width, heightForWidth(this->width() > 0 ? this->width() : width)};
}

QSize MarkdownTextView::minimumSizeHint() const
{
    return m_scrolling ? QSize(0, 0) : QSize(0, heightForWidth(width() > 0 ? width() : 200));
}

void MarkdownTextView::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    if (!m_scrolling)
        updateGeometry();
}

void MarkdownTextView::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(viewport());
        paintDecorations(painter);
    }
    QTextBrowser::paintEvent(event);
}

void MarkdownTextView::paintDecorations(QPainter &painter)
{
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    forEachFrame(m_document->rootFrame(), [&](QTextFrame *frame) {
        const int kind = frame->frameFormat().intProperty(kFrameKindProperty);
        if (kind == 0)
            return;
        const QRectF rect = layout->frameBoundingRect(frame).translated(offset);
        if (FrameKind(kind) == FrameKind::code) {
            painter.setBrush(m_sheet.codeBlockFill);
            painter.drawRoundedRect(rect, m_sheet.codeBlockRadius, m_sheet.codeBlockRadius);
        } else {
            painter.setBrush(m_sheet.quoteBar);
            painter.drawRect(QRectF(rect.left(), rect.top(), m_sheet.quoteBarWidth, rect.height()));
        }
    });
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (BlockKind(block.blockFormat().intProperty(kBlockKindProperty)) != BlockKind::rule)
            continue;
        // The rule's own line, across the width its frame gives it.
        const QTextLayout *lines = block.layout();
        if (!lines || lines->lineCount() == 0)
            continue;
        const QTextLine line = lines->lineAt(0);
        const qreal y = std::round(lines->position().y() + line.y() + line.height() / 2 + offset.y());
        const QRectF frame = layout->frameBoundingRect(m_document->frameAt(block.position()));
        painter.setBrush(m_sheet.ruleColor);
        painter.drawRect(QRectF(frame.left() + offset.x(), y, frame.width(), 1));
    }
}

} // namespace message_text
