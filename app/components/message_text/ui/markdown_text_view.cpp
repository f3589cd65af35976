/*
 * Shows markdown or plain text in one document that is refilled in place, and paints code fills,
 * quote bars and rules beneath the text. A streamed reply is split in two: blocks up to
 * m_stableEnd are built once and kept, while the open tail behind m_tailPosition is brought up to
 * date with each delta. A long paragraph at the end of the tail is further cut into small blocks,
 * and a scratch document holding the same tail without cuts shows whether a delta left the cut
 * part unchanged. A setter that changes the content ends in documentReplaced, which resets
 * measurements and tells listeners.
 */
#include "app/components/message_text/ui/markdown_text_view.h"

#include "app/components/message_text/state/markdown_blocks.h"
#include "app/components/message_text/ui/image_chip_painter.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextLayout>

#include <cmath>

namespace message_text {
namespace {

// A streamed paragraph is cut every four lines once it has six, leaving the last two open.
constexpr int kCutAfterLines = 6;
constexpr int kLinesPerCut = 4;
constexpr int kOpenLines = 2;

// Only a paragraph directly in the root frame may be cut: in a list a new block would become a
// further item, and quotes and tables have frames of their own. A block without the mark reads as
// 0, which is no kind.
bool isPlainParagraph(const QTextBlock &block)
{
    if (!block.isValid() || block.textList()
        || BlockKind(block.blockFormat().intProperty(kBlockKindProperty)) != BlockKind::paragraph)
        return false;
    const QTextDocument *document = block.document();
    return document->frameAt(block.position()) == document->rootFrame();
}

void forEachFrame(QTextFrame *frame, const std::function<void(QTextFrame *)> &visit)
{
    for (QTextFrame *child : frame->childFrames()) {
        visit(child);
        forEachFrame(child, visit);
    }
}

} // namespace

// Collects the formats of the blocks and runs that begin in the length characters from base, with
// run positions counted from base so that the result does not depend on where the stretch starts.
// Equal text alone does not prove equal formatting.
MarkdownTextView::CutSignature MarkdownTextView::cutSignature(const QTextDocument &document, int base, int length)
{
    CutSignature signature;
    for (QTextBlock block = document.findBlock(base); block.isValid() && block.position() < base + length;
         block = block.next()) {
        if (block.position() < base)
            continue;
        signature.blocks.append(block.blockFormat());
        for (auto run = block.begin(); !run.atEnd(); ++run) {
            const QTextFragment fragment = run.fragment();
            if (fragment.position() >= base + length)
                break;
            signature.runs.append({fragment.position() - base, fragment.charFormat()});
        }
    }
    return signature;
}

MarkdownTextView::MarkdownTextView(QWidget *parent)
    : QTextBrowser(parent), m_document(new QTextDocument(this)), m_chips(new ImageChipPainter(this))
{
    // Not a field: the theme's style sheet leaves it without fill, border or padding.
    setProperty("readOnlyText", true);
    // The chip handler belongs to this document's layout, and ChatMessageView listens to that same
    // layout, so builds refill the document rather than set another.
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
            // Called through a copy, so the handler may replace m_onLinkTapped while it runs.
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
    // Starts over when the look changed or the text is no longer a continuation. The setters for
    // finished text clear m_streamSheet, so the first delta after them lands here as well; their
    // empty m_streamSource alone would pass as a prefix of anything.
    if (sheet != m_streamSheet || !markdown.startsWith(m_streamSource)) {
        m_sheet = *sheet;
        dropCuts();
        buildMarkdownDocument(*m_document, QString(), m_sheet);
        m_streamSheet = std::move(sheet);
        m_stableEnd = 0;
        m_tailPosition = 0;
        m_stableContent = {};
    }
    m_scratchFresh = false;
    // Suppose the boundary moves from 0 to 120: characters 0 to 119 are appended as settled
    // blocks, m_stableEnd becomes 120, and later deltas of the same stream parse only from there.
    const qsizetype boundary = stableBlockBoundary(markdown, m_stableEnd);
    MarkdownContent open;
    if (boundary > m_stableEnd) {
        // Whatever was cut is settled now: its blocks are built again as they stand.
        dropCuts();
        removeFrom(m_tailPosition);
        const MarkdownContent settled =
            appendMarkdownDocument(*m_document, markdown.mid(m_stableEnd, boundary - m_stableEnd), m_sheet);
        m_stableContent.images += settled.images;
        m_stableContent.links += settled.links;
        m_stableEnd = boundary;
        // characterCount includes the closing paragraph separator, so this is the last cursor
        // position: 2 for a document holding ab.
        m_tailPosition = m_document->characterCount() - 1;
        open = rebuildOpenTail(markdown.mid(m_stableEnd));
    } else if (!replaceAfterCuts(markdown.mid(m_stableEnd), open)) {
        open = rebuildOpenTail(markdown.mid(m_stableEnd));
    }
    m_content = m_stableContent;
    m_content.images += open.images;
    m_content.links += open.links;
    // Stored before cutSettledLines, which reads the open part from it.
    m_streamSource = markdown;
    cutSettledLines();
    documentReplaced();
}

void MarkdownTextView::removeFrom(int position)
{
    QTextCursor tail(m_document);
    tail.setPosition(position);
    tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    tail.removeSelectedText();
}

MarkdownContent MarkdownTextView::rebuildOpenTail(const QString &open)
{
    dropCuts();
    removeFrom(m_tailPosition);
    return appendMarkdownDocument(*m_document, open, m_sheet);
}

// Builds the open part without cuts in a document that is not shown, as a reference for its text
// and formats; m_scratchBase is where it begins there, matching m_tailPosition in the view.
void MarkdownTextView::buildScratch(const QString &open, MarkdownContent *content)
{
    if (!m_scratch)
        m_scratch = new QTextDocument(this);
    m_scratch->clear();
    m_scratchBase = 0;
    if (m_tailPosition > 0) {
        // As in the view, the open part follows a written block.
        QTextCursor(m_scratch).insertText(QStringLiteral("x"));
        m_scratchBase = 1;
    }
    const MarkdownContent built = appendMarkdownDocument(*m_scratch, open, m_sheet);
    if (content)
        *content = built;
    m_scratchFresh = true;
}

// Tries to change only what follows the last cut. It returns false, with the view's document
// untouched, when the cut part reads or looks different now; the caller then builds the whole
// tail.
bool MarkdownTextView::replaceAfterCuts(const QString &open, MarkdownContent &content)
{
    if (m_cuts.isEmpty())
        return false;
    buildScratch(open, &content);
    const int cut = m_cuts.back();
    const QTextBlock last = m_scratch->lastBlock();
    // The open part must still begin with what was cut, and end in the paragraph that was.
    if (!isPlainParagraph(last) || last.position() >= m_scratchBase + cut
        || m_scratch->characterCount() - 1 < m_scratchBase + cut)
        return false;
    if (QStringView(m_scratch->toRawText()).mid(m_scratchBase, cut) != m_cutText
        || cutSignature(*m_scratch, m_scratchBase, cut) != m_cutSignature)
        return false;
    QTextCursor tail(m_document);
    tail.beginEditBlock();
    // Each cut before it put one block break into the view's text.
    tail.setPosition(m_tailPosition + cut + int(m_cuts.size()));
    // With m_tailPosition 100 and cuts 200 and 400 the selection starts at 100 + 400 + 2 = 502.
    tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    tail.removeSelectedText();
    for (auto run = last.begin(); !run.atEnd(); ++run) {
        const QTextFragment fragment = run.fragment();
        // The run that straddles the cut is taken from the cut on: with base 1, cut 400 and a run
        // at 381, from is 401 and the first 20 characters are skipped.
        const int from = std::max(fragment.position(), m_scratchBase + cut);
        if (fragment.position() + fragment.length() > from)
            tail.insertText(fragment.text().mid(from - fragment.position()), fragment.charFormat());
    }
    tail.endEditBlock();
    return true;
}

// Splits the last paragraph at line starts by block breaks that the text itself does not have, and
// records them in m_cuts as rising offsets into the open part, with these breaks left out.
void MarkdownTextView::cutSettledLines()
{
    const QTextBlock last = m_document->lastBlock();
    if (!isPlainParagraph(last) || m_document->textWidth() <= 0)
        return;
    // Lays the block out if the edit has not yet.
    m_document->documentLayout()->blockBoundingRect(last);
    const QTextLayout *lines = last.layout();
    if (!lines || lines->lineCount() < kCutAfterLines)
        return;
    // Every few lines, all but the last two: each block stays small, since a paint shapes the
    // whole of every block it draws.
    QList<int> positions;
    for (int line = kLinesPerCut; line <= lines->lineCount() - kOpenLines; line += kLinesPerCut)
        positions.append(last.position() + lines->lineAt(line).textStart());
    const int before = int(m_cuts.size());
    // Turns a view position into an offset in the open part by taking out the breaks of earlier
    // cuts, which lie before the last block: 502 with m_tailPosition 100 and two cuts is 400.
    const auto offsetOf = [&](int position) { return position - m_tailPosition - before; };
    if (positions.isEmpty() || positions.front() <= last.position()
        || offsetOf(positions.front()) <= (m_cuts.isEmpty() ? 0 : m_cuts.back()))
        return;
    if (!m_scratchFresh)
        buildScratch(m_streamSource.mid(m_stableEnd), nullptr);
    // The open part built alone must hold the same text at the cuts, or the offsets are off.
    const int lastOffset = offsetOf(positions.back());
    if (m_scratch->characterCount() - 1 <= m_scratchBase + lastOffset
        || m_scratch->characterAt(m_scratchBase + lastOffset) != m_document->characterAt(positions.back())
        || m_scratch->characterAt(m_scratchBase + offsetOf(positions.front()))
               != m_document->characterAt(positions.front()))
        return;
    m_cutText = m_scratch->toRawText().mid(m_scratchBase, lastOffset);
    m_cutSignature = cutSignature(*m_scratch, m_scratchBase, lastOffset);
    m_cutWidth = int(m_document->textWidth());
    QTextBlockFormat rest = last.blockFormat();
    // The pieces are one paragraph to the reader, so those that follow get no gap above.
    rest.setTopMargin(0);
    const QTextCharFormat blockChar = last.charFormat();
    QTextCursor cursor(m_document);
    cursor.beginEditBlock();
    // From the end, so that the positions before stay where they were.
    for (qsizetype i = positions.size() - 1; i >= 0; --i) {
        cursor.setPosition(positions.at(i));
        cursor.insertBlock(rest, blockChar);
    }
    cursor.endEditBlock();
    for (const int position : positions)
        m_cuts.append(offsetOf(position));
}

// Forgets the cuts but leaves their breaks in the document, so a caller must also refill or remove
// the cut text.
void MarkdownTextView::dropCuts()
{
    m_cuts.clear();
    m_cutText.clear();
    m_cutSignature = {};
    m_cutWidth = -1;
}

void MarkdownTextView::setMarkdown(const QString &markdown, const MarkdownStyleSheet &sheet)
{
    dropCuts();
    // With no stream source, a resize does not try to cut finished text.
    m_streamSource.clear();
    m_streamSheet.reset();
    m_sheet = sheet;
    m_content = buildMarkdownDocument(*m_document, markdown, sheet);
    documentReplaced();
}

void MarkdownTextView::setPlain(const QString &text, const theme::TextStyle &style)
{
    dropCuts();
    m_streamSource.clear();
    m_streamSheet.reset();
    m_sheet = {};
    m_content = {};
    buildPlainDocument(*m_document, text, style);
    documentReplaced();
}

void MarkdownTextView::documentReplaced()
{
    // Reset before contentReplaced goes out, since ChatMessageView measures the text as soon as it
    // hears it.
    m_naturalWidth = -1;
    // The view's own cursor moved along with the build; back to the top, not scrolled after it.
    // A streamed delta leaves it (and a selection) alone unless it stood in the part built again.
    if (m_streamSource.isEmpty() || textCursor().position() > m_tailPosition)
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

// Leaves out the breaks made by cuts, so that a copied paragraph stays one line. With cuts present
// the data holds plain text only, not the HTML that the base class adds.
QMimeData *MarkdownTextView::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    if (m_cuts.isEmpty() || !selection.hasSelection())
        return QTextBrowser::createMimeDataFromSelection();
    QSet<int> breaks;
    // Break i stands behind i earlier ones: with m_tailPosition 100 and cuts 200 and 400 they are
    // at 300 and 501.
    for (qsizetype i = 0; i < m_cuts.size(); ++i)
        breaks.insert(m_tailPosition + m_cuts.at(i) + int(i));
    QString text;
    for (int at = selection.selectionStart(); at < selection.selectionEnd(); ++at) {
        if (breaks.contains(at))
            continue;
        const QChar c = m_document->characterAt(at);
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            text += QLatin1Char('\n');
        else
            text += c == QChar::Nbsp ? QChar(u' ') : c;
    }
    auto *data = new QMimeData;
    data->setText(text);
    return data;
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
    // At least 1, since a negative width would turn wrapping off.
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
    // The base class gives the document its new width first; the checks below read it.
    QTextBrowser::resizeEvent(event);
    if (!m_cuts.isEmpty() && int(m_document->textWidth()) != m_cutWidth) {
        // The lines break elsewhere at this width: the cut paragraph is built whole again.
        rebuildOpenTail(m_streamSource.mid(m_stableEnd));
        m_scratchFresh = false;
        cutSettledLines();
    } else if (!m_streamSource.isEmpty() && m_cuts.isEmpty()) {
        // The first width a long reply is laid out at.
        m_scratchFresh = false;
        cutSettledLines();
    }
    if (!m_scrolling)
        updateGeometry();
}

void MarkdownTextView::paintEvent(QPaintEvent *event)
{
    {
        // The painter's scope ends before the base class opens its own on the viewport, and
        // painting first puts the fills under the text.
        QPainter painter(viewport());
        paintDecorations(painter);
    }
    QTextBrowser::paintEvent(event);
}

void MarkdownTextView::paintDecorations(QPainter &painter)
{
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    // Layout coordinates start at the top of the document; scrolled down by 50, a frame at 80 is
    // painted at 30.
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
        // Rounded to a whole pixel, since antialiasing would smear a 1 px line over two rows.
        const qreal y = std::round(lines->position().y() + line.y() + line.height() / 2 + offset.y());
        const QRectF frame = layout->frameBoundingRect(m_document->frameAt(block.position()));
        painter.setBrush(m_sheet.ruleColor);
        painter.drawRect(QRectF(frame.left() + offset.x(), y, frame.width(), 1));
    }
}

} // namespace message_text
