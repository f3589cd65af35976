/*
 * Turns markdown into the blocks, frames, lists and tables of a QTextDocument while md4c's
 * callbacks arrive. Builder writes at one cursor: block callbacks open structure there, span
 * callbacks change counters and flags, and text goes in with the format these add up to. Two flags
 * link the steps: m_fresh says that the empty block under the cursor can be reused,
 * m_frameJustClosed that a gap belongs above what comes next. Code and image alt text are
 * collected first and written when their block or span closes. Plain text takes a separate path
 * without the parser.
 */
#include "app/components/message_text/state/markdown_document.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <md4c.h>

#include <cmath>

#include <vector>

namespace message_text {
namespace {

// The permissive autolink flags make bare web and mail addresses arrive as link spans, so they are
// styled and recorded like written links.
constexpr unsigned kFlags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_PERMISSIVEURLAUTOLINKS
                            | MD_FLAG_PERMISSIVEWWWAUTOLINKS | MD_FLAG_PERMISSIVEEMAILAUTOLINKS;

// Handles the ten names below and numeric entities; any other entity is returned as it was
// written, so the reader sees its source text.
QString decodeEntity(const QString &entity)
{
    static const QHash<QString, QString> named = {
        {QStringLiteral("&amp;"), QStringLiteral("&")},   {QStringLiteral("&lt;"), QStringLiteral("<")},
        {QStringLiteral("&gt;"), QStringLiteral(">")},    {QStringLiteral("&quot;"), QStringLiteral("\"")},
        {QStringLiteral("&apos;"), QStringLiteral("'")},  {QStringLiteral("&nbsp;"), QString(QChar(0xA0))},
        {QStringLiteral("&copy;"), QString(QChar(0xA9))}, {QStringLiteral("&mdash;"), QString(QChar(0x2014))},
        {QStringLiteral("&ndash;"), QString(QChar(0x2013))}, {QStringLiteral("&hellip;"), QString(QChar(0x2026))},
    };
    if (const auto found = named.find(entity); found != named.end())
        return *found;
    if (entity.startsWith(QLatin1String("&#")) && entity.endsWith(QLatin1Char(';'))) {
        const bool hex = entity.size() > 3 && (entity.at(2) == QLatin1Char('x') || entity.at(2) == QLatin1Char('X'));
        bool ok = false;
        // Cuts off the prefix and the semicolon: "&#x41;" has 6 characters, so mid(3, 2) gives
        // "41", read as hex; "&#65;" has 5, so mid(2, 2) gives "65". Both become "A".
        const uint code = entity.mid(hex ? 3 : 2, entity.size() - (hex ? 4 : 3)).toUInt(&ok, hex ? 16 : 10);
        // Zero, surrogates and values above the Unicode range are no characters to insert; they
        // fall through to the unchanged text.
        if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
    }
    return entity;
}

// Joins the pieces md4c splits an attribute into, so entities in a link target or image title are
// decoded too. An attribute without text, such as a missing title, gives an empty string.
QString attributeText(const MD_ATTRIBUTE &attribute)
{
    QString out;
    if (!attribute.text)
        return out;
    // md4c ends the offsets with one equal to the size. That entry stops the loop and lets `i + 1`
    // be read for the last piece.
    for (unsigned i = 0; attribute.substr_offsets[i] < attribute.size; ++i) {
        const MD_OFFSET start = attribute.substr_offsets[i];
        const MD_OFFSET end = attribute.substr_offsets[i + 1];
        const QString piece = QString::fromUtf8(attribute.text + start, qsizetype(end - start));
        switch (attribute.substr_types[i]) {
        case MD_TEXT_ENTITY:
            out += decodeEntity(piece);
            break;
        case MD_TEXT_NULLCHAR:
            out += QChar(0xFFFD);
            break;
        default:
            out += piece;
        }
    }
    return out;
}

QTextCharFormat charFormatOf(const theme::TextStyle &style)
{
    QTextCharFormat format;
    format.setFont(style.font(), QTextCharFormat::FontPropertiesAll);
    // Spacing is set after the font, because setFont() with all properties writes the font's own
    // spacing into the format.
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(style.letterSpacing);
    if (style.color.isValid())
        format.setForeground(style.color);
    return format;
}

// Serves one run: the counters, stacks and collected links start empty and are not reset. It keeps
// references to the document and the sheet, so both must outlive it.
class Builder final {
public:
    Builder(QTextDocument &document, const MarkdownStyleSheet &sheet)
        : m_doc(document), m_sheet(sheet), m_cursor(&document)
    {
    }

    MarkdownContent run(const QString &markdown, bool append)
    {
        // An appending run leaves the margin, indent width and default font alone, so it relies on
        // an earlier build having set them.
        if (!append) {
            m_doc.clear();
            m_doc.setDocumentMargin(0);
            m_doc.setIndentWidth(m_sheet.listIndent);
            m_doc.setDefaultFont(m_sheet.paragraph.font());
        }
        m_cursor = QTextCursor(&m_doc);
        m_cursor.movePosition(QTextCursor::End);
        // A block's length counts its separator, so an empty block has length 1.
        m_fresh = m_cursor.block().length() <= 1;
        // Appended after earlier blocks: the first new one is spaced from them.
        m_frameJustClosed = m_fresh && m_cursor.block().previous().isValid();
        // md4c hands the callbacks pointers into this buffer, so it must live until md_parse()
        // returns; the callbacks copy what they keep.
        const QByteArray source = markdown.toUtf8();
        MD_PARSER parser{};
        parser.flags = kFlags;
        // md4c is a C library and takes plain function pointers. The lambdas capture nothing, and
        // the builder comes back through the user data pointer given to md_parse().
        parser.enter_block = [](MD_BLOCKTYPE type, void *detail, void *self) {
            return static_cast<Builder *>(self)->enterBlock(type, detail);
        };
        parser.leave_block = [](MD_BLOCKTYPE type, void *detail, void *self) {
            return static_cast<Builder *>(self)->leaveBlock(type, detail);
        };
        parser.enter_span = [](MD_SPANTYPE type, void *detail, void *self) {
            return static_cast<Builder *>(self)->enterSpan(type, detail);
        };
        parser.leave_span = [](MD_SPANTYPE type, void *detail, void *self) {
            return static_cast<Builder *>(self)->leaveSpan(type, detail);
        };
        parser.text = [](MD_TEXTTYPE type, const MD_CHAR *text, MD_SIZE size, void *self) {
            return static_cast<Builder *>(self)->text(type, text, size);
        };
        // One edit block: the layout hears of the whole build once, not of every insertion.
        QTextCursor batch(&m_doc);
        batch.beginEditBlock();
        md_parse(source.constData(), MD_SIZE(source.size()), &parser, this);
        // Still fresh here means that the run ended on a quote or code frame, or wrote nothing.
        // After a table endTable() has already collapsed the block.
        if (m_fresh)
            collapseTrailingEmptyBlock();
        batch.endEditBlock();
        return m_content;
    }

private:
    // One open list. `list` stays null until the first item, because Qt creates a list from an
    // existing block; `format` waits here until then.
    struct ListLevel {
        QTextListFormat format;
        QTextList *list = nullptr;
        bool tight = true;
    };

    // Returns 0 throughout, as do the other callbacks: a different value would make md_parse()
    // stop early.
    int enterBlock(MD_BLOCKTYPE type, void *detail)
    {
        switch (type) {
        case MD_BLOCK_P:
            // A loose list wraps item text in a paragraph, and the block made for the item takes
            // it. In a tight list md4c sends the text without a paragraph. A second paragraph in
            // the same item finds the flag cleared and starts its own block.
            if (m_listItemOpen) {
                // The first paragraph of a list item is the item's own block.
                m_listItemOpen = false;
                return 0;
            }
            startBlock(BlockKind::paragraph, m_sheet.paragraph);
            break;
        case MD_BLOCK_H: {
            const unsigned level = static_cast<MD_BLOCK_H_DETAIL *>(detail)->level;
            // Levels 3 to 6 look the same; the true level is still kept in the block format below.
            const theme::TextStyle &style = level <= 1 ? m_sheet.heading1
                                            : level == 2 ? m_sheet.heading2
                                                         : m_sheet.heading3;
            startBlock(BlockKind::heading, style);
            QTextBlockFormat format = m_cursor.blockFormat();
            format.setProperty(kHeadingLevelProperty, int(level));
            format.setHeadingLevel(int(level));
            m_cursor.setBlockFormat(format);
            break;
        }
        case MD_BLOCK_QUOTE:
            startFrame(FrameKind::quote);
            ++m_quoteDepth;
            break;
        case MD_BLOCK_CODE:
            startFrame(FrameKind::code);
            m_codeText.clear();
            m_inCodeBlock = true;
            break;
        // Raw HTML is shown as written: its text reaches insertText(), which does not interpret
        // tags.
        case MD_BLOCK_HTML:
            startBlock(BlockKind::html, m_sheet.paragraph);
            break;
        case MD_BLOCK_HR:
            startRule();
            break;
        case MD_BLOCK_UL: {
            const auto *ul = static_cast<MD_BLOCK_UL_DETAIL *>(detail);
            QTextListFormat format;
            // The bullet follows the nesting depth, numbered lists included: disc, circle, square,
            // then disc again for a fourth level. The level is pushed after this, so the outermost
            // list sees size 0 and gets indent 1.
            format.setStyle(m_lists.size() % 3 == 0   ? QTextListFormat::ListDisc
                            : m_lists.size() % 3 == 1 ? QTextListFormat::ListCircle
                                                      : QTextListFormat::ListSquare);
            format.setIndent(int(m_lists.size()) + 1);
            m_lists.push_back({format, nullptr, ul->is_tight != 0});
            break;
        }
        case MD_BLOCK_OL: {
            const auto *ol = static_cast<MD_BLOCK_OL_DETAIL *>(detail);
            QTextListFormat format;
            // Qt 6.4's list format has no start number: every numbered list counts from 1.
            format.setStyle(QTextListFormat::ListDecimal);
            Q_UNUSED(ol);
            format.setIndent(int(m_lists.size()) + 1);
            m_lists.push_back({format, nullptr, ol->is_tight != 0});
            break;
        }
        case MD_BLOCK_LI: {
            ListLevel &level = m_lists.back();
            const bool firstItem = level.list == nullptr;
            // The first item is set off from what precedes the list; later items get a gap only in
            // a loose list.
            startBlock(BlockKind::listItem, m_sheet.paragraph, firstItem || !level.tight);
            if (!level.list)
                level.list = m_cursor.createList(level.format);
            else
                level.list->add(m_cursor.block());
            m_listItemOpen = true;
            break;
        }
        case MD_BLOCK_TABLE: {
            const auto *table = static_cast<MD_BLOCK_TABLE_DETAIL *>(detail);
            startTable(int(table->head_row_count + table->body_row_count), int(table->col_count),
                       int(table->head_row_count));
            break;
        }
        case MD_BLOCK_THEAD:
            m_inTableHead = true;
            break;
        case MD_BLOCK_TBODY:
            m_inTableHead = false;
            break;
        case MD_BLOCK_TR:
            // Row and column start at -1 and are raised on entry, so the first cell is row 0,
            // column 0.
            ++m_tableRow;
            m_tableColumn = -1;
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD:
            enterCell(static_cast<MD_BLOCK_TD_DETAIL *>(detail)->align);
            break;
        case MD_BLOCK_DOC:
            break;
        }
        return 0;
    }

    int leaveBlock(MD_BLOCKTYPE type, void *)
    {
        switch (type) {
        case MD_BLOCK_QUOTE:
            --m_quoteDepth;
            endFrame();
            break;
        case MD_BLOCK_CODE:
            m_inCodeBlock = false;
            // The code must be written before endFrame() moves the cursor out of the frame.
            writeCodeBlock();
            endFrame();
            break;
        case MD_BLOCK_UL:
        case MD_BLOCK_OL:
            m_lists.pop_back();
            break;
        case MD_BLOCK_LI:
            m_listItemOpen = false;
            break;
        case MD_BLOCK_TABLE:
            endTable();
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD:
            m_inCell = false;
            break;
        default:
            break;
        }
        return 0;
    }

    int enterSpan(MD_SPANTYPE type, void *detail)
    {
        switch (type) {
        case MD_SPAN_EM:
            // Counters rather than flags, since emphasis can nest: in "*a *b* c*" the inner close
            // leaves the count at 1 and "c" stays italic.
            ++m_emphasis;
            break;
        case MD_SPAN_STRONG:
            ++m_strong;
            break;
        case MD_SPAN_DEL:
            ++m_struck;
            break;
        case MD_SPAN_CODE:
            m_inlineCode = true;
            break;
        case MD_SPAN_A: {
            const QString href = attributeText(static_cast<MD_SPAN_A_DETAIL *>(detail)->href);
            m_links.push_back(href);
            // The stack shapes the text while the link is open; this list outlives it and is
            // returned to the caller.
            m_content.links.append(href);
            break;
        }
        case MD_SPAN_IMG:
            // The outermost image alone sets source and title. For "![a ![b](x) c](y)" the inner
            // one just adds its "b", giving one chip with alt text "a b c" and source "y".
            if (m_imageDepth++ == 0) {
                const auto *image = static_cast<MD_SPAN_IMG_DETAIL *>(detail);
                m_imageSource = attributeText(image->src);
                m_imageTitle = attributeText(image->title);
                m_imageAlt.clear();
            }
            break;
        default:
            break;
        }
        return 0;
    }

    int leaveSpan(MD_SPANTYPE type, void *)
    {
        switch (type) {
        case MD_SPAN_EM:
            --m_emphasis;
            break;
        case MD_SPAN_STRONG:
            --m_strong;
            break;
        case MD_SPAN_DEL:
            --m_struck;
            break;
        case MD_SPAN_CODE:
            m_inlineCode = false;
            break;
        case MD_SPAN_A:
            if (!m_links.empty())
                m_links.pop_back();
            break;
        case MD_SPAN_IMG:
            if (--m_imageDepth == 0)
                insertImageChip();
            break;
        default:
            break;
        }
        return 0;
    }

    int text(MD_TEXTTYPE type, const MD_CHAR *data, MD_SIZE size)
    {
        QString piece = QString::fromUtf8(data, qsizetype(size));
        switch (type) {
        case MD_TEXT_NULLCHAR:
            piece = QString(QChar(0xFFFD));
            break;
        case MD_TEXT_BR:
            // insertText() starts a new block at "\n". A line separator breaks the line and stays
            // in the block, so no paragraph formatting is repeated.
            piece = m_inCodeBlock ? QStringLiteral("\n") : QString(QChar::LineSeparator);
            break;
        case MD_TEXT_SOFTBR:
            piece = QStringLiteral(" ");
            break;
        case MD_TEXT_ENTITY:
            piece = decodeEntity(piece);
            break;
        default:
            break;
        }
        // Inside an image text is alt text and must not reach the document; it is tested first,
        // before code and normal text.
        if (m_imageDepth > 0) {
            m_imageAlt += piece;
            return 0;
        }
        if (m_inCodeBlock) {
            m_codeText += piece;
            return 0;
        }
        m_cursor.insertText(piece, currentCharFormat());
        m_fresh = false;
        return 0;
    }

    // The paragraph role of the block being written, changed by the spans open now.
    QTextCharFormat currentCharFormat() const
    {
        // The order matters, as later settings override earlier ones: a link inside bold text
        // keeps the weight but takes the link colour, and inline code replaces the bold colour
        // with its own.
        QTextCharFormat format = m_blockChar;
        if (m_emphasis > 0 || m_quoteDepth > 0)
            format.setFontItalic(true);
        if (m_strong > 0 || m_inTableHead) {
            format.setFontWeight(700);
            if (m_sheet.boldColor)
                format.setForeground(*m_sheet.boldColor);
        }
        if (m_struck > 0)
            format.setFontStrikeOut(true);
        if (m_inlineCode) {
            format.setFontFamilies({m_sheet.codeFamily});
            format.setFontFixedPitch(true);
            format.setProperty(QTextFormat::FontPixelSize, int(qRound(m_sheet.codeSize)));
            // Drops the letter spacing that the paragraph style brought along.
            format.setFontLetterSpacing(0);
            format.setForeground(m_sheet.codeColor);
            format.setBackground(m_sheet.inlineCodeFill);
        }
        if (!m_links.empty()) {
            format.setAnchor(true);
            format.setAnchorHref(m_links.back());
            format.setForeground(m_sheet.linkColor);
            format.setFontUnderline(true);
            format.setUnderlineColor(m_sheet.linkUnderlineColor.value_or(m_sheet.linkColor));
        }
        return format;
    }

    QTextBlockFormat blockFormatFor(BlockKind kind, const theme::TextStyle &style, bool spaced) const
    {
        QTextBlockFormat format;
        format.setProperty(kBlockKindProperty, int(kind));
        format.setLineHeight(std::round(style.linePixels()), QTextBlockFormat::FixedHeight);
        format.setTopMargin(spaced ? m_sheet.blockSpacing : 0);
        format.setLeftMargin(containerIndent());
        // A list item is indented by its list's format. Other blocks inside the list, such as a
        // second paragraph, need the indent set here to line up with the item's text.
        if (!m_lists.empty() && kind != BlockKind::listItem)
            format.setIndent(int(m_lists.size()));
        return format;
    }

    // Inside a quote (directly), what follows starts after the bar and the quote's inset.
    qreal containerIndent() const
    {
        // Looks at the innermost frame only, since nested frames add up by themselves. With an
        // inset of 12 and a bar of 3, an inner quote's frame starts 15 into the outer quote, and
        // its text another 15 further in.
        return !m_frames.empty() && m_frames.back() == FrameKind::quote ? m_sheet.quoteInset + m_sheet.quoteBarWidth : 0;
    }

    QTextCharFormat styledChar(const theme::TextStyle &style) const
    {
        QTextCharFormat format = charFormatOf(style);
        if (m_quoteDepth > 0)
            format.setForeground(m_sheet.quoteColor);
        return format;
    }

    // A block for the next content: the fresh one left by a frame or the document's first, or a
    // new one after what is there.
    void startBlock(BlockKind kind, const theme::TextStyle &style, bool spaced = true)
    {
        // False just for the first block of a document, frame or cell, which gets no gap above. An
        // empty block behind a closed frame is fresh too, but counts as following something.
        const bool afterSomething = !m_fresh || m_frameJustClosed;
        const QTextBlockFormat format = blockFormatFor(kind, style, spaced && afterSomething && !m_inCell);
        // Kept for the whole block: text() starts from it for each run of text.
        m_blockChar = styledChar(style);
        if (m_fresh) {
            m_cursor.setBlockFormat(format);
            m_cursor.setBlockCharFormat(m_blockChar);
        } else {
            m_cursor.insertBlock(format, m_blockChar);
        }
        m_fresh = false;
        m_frameJustClosed = false;
    }

    void startRule()
    {
        startBlock(BlockKind::rule, m_sheet.paragraph);
        QTextBlockFormat format = m_cursor.blockFormat();
        format.setLineHeight(17, QTextBlockFormat::FixedHeight);
        m_cursor.setBlockFormat(format);
        m_fresh = false;
    }

    void startFrame(FrameKind kind)
    {
        // An empty block left before the frame (the document's first, or one after another
        // frame) stays empty: it takes no room.
        if (m_fresh)
            collapseBlock(m_cursor);
        QTextFrameFormat format;
        format.setProperty(kFrameKindProperty, int(kind));
        format.setBorder(0);
        // Read before m_fresh is set below, since it is about the place in front of the frame and
        // not the new block inside it.
        const bool spaced = !m_fresh || m_frameJustClosed;
        format.setTopMargin(spaced && !m_inCell ? m_sheet.blockSpacing : 0);
        // A frame has one padding for all sides: a quote's text is inset by its blocks' margin.
        format.setPadding(kind == FrameKind::code ? m_sheet.codeBlockInset : 0);
        // Frames have no block indent, so the list depth becomes a margin. It uses the same step
        // as the document's indent width: two open lists move the frame by two list indents.
        format.setLeftMargin(containerIndent() + m_sheet.listIndent * qreal(m_lists.size()));
        m_cursor.insertFrame(format);
        m_frames.push_back(kind);
        // insertFrame() leaves the cursor in the frame's first, empty block, which the next
        // content takes over without a gap.
        m_fresh = true;
        m_frameJustClosed = false;
    }

    void endFrame()
    {
        QTextFrame *frame = m_cursor.currentFrame();
        QTextFrame *parent = frame ? frame->parentFrame() : nullptr;
        if (!m_frames.empty())
            m_frames.pop_back();
        // The root frame has no parent: with no frame to leave, the cursor stays where it is.
        if (!parent)
            return;
        // Qt keeps a block behind the closed frame. As writing goes on at the end, the parent's
        // last position lies in it, ready for reuse.
        m_cursor = parent->lastCursorPosition();
        m_fresh = true;
        m_frameJustClosed = true;
    }

    void writeCodeBlock()
    {
        QString code = m_codeText;
        // The parser ends the last code line with a newline too. Without the cut, "a\nb\n" would
        // split into three lines, the last one empty.
        if (code.endsWith(QLatin1Char('\n')))
            code.chop(1);
        theme::TextStyle style{m_sheet.codeSize, 400, 0, 1.5, m_sheet.codeColor};
        // Built from the code style alone, so the colour and italics of a surrounding quote do not
        // reach the code.
        QTextCharFormat format = charFormatOf(style);
        format.setFontFamilies({m_sheet.codeFamily});
        format.setFontFixedPitch(true);
        QTextBlockFormat block;
        block.setProperty(kBlockKindProperty, int(BlockKind::code));
        block.setLineHeight(std::round(style.linePixels()), QTextBlockFormat::FixedHeight);
        const QStringList lines = code.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The first line uses the frame's own empty block; inserting one would leave a blank
            // line on top. Empty code still gives one line, as split() returns one empty string.
            if (i == 0) {
                m_cursor.setBlockFormat(block);
                m_cursor.setBlockCharFormat(format);
            } else {
                m_cursor.insertBlock(block, format);
            }
            m_cursor.insertText(lines.at(i), format);
        }
        m_fresh = false;
    }

    void startTable(int rows, int columns, int headRows)
    {
        QTextTableFormat format;
        format.setBorder(1);
        format.setBorderBrush(m_sheet.tableBorder);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellPadding(6);
        format.setCellSpacing(0);
        format.setHeaderRowCount(headRows);
        format.setLeftMargin(containerIndent());
        const bool spaced = !m_fresh || m_frameJustClosed;
        format.setTopMargin(spaced ? m_sheet.blockSpacing : 0);
        if (m_fresh)
            collapseBlock(m_cursor);
        // insertTable() needs at least one row and one column.
        m_table = m_cursor.insertTable(std::max(rows, 1), std::max(columns, 1), format);
        m_tableRow = -1;
        m_tableColumn = -1;
        m_inTableHead = false;
    }

    void enterCell(MD_ALIGN align)
    {
        ++m_tableColumn;
        // A cell outside the table's grid must not be looked up: cellAt() would return an invalid
        // cell without a position to write at.
        if (!m_table || m_tableRow >= m_table->rows() || m_tableColumn >= m_table->columns())
            return;
        m_cursor = m_table->cellAt(m_tableRow, m_tableColumn).firstCursorPosition();
        // A new cell holds one empty block. Marking it fresh makes startBlock() format that block
        // instead of adding a second line to the cell.
        m_fresh = true;
        m_frameJustClosed = false;
        m_inCell = true;
        startBlock(BlockKind::tableCell, m_sheet.paragraph, false);
        QTextBlockFormat format = m_cursor.blockFormat();
        format.setAlignment(align == MD_ALIGN_CENTER  ? Qt::AlignHCenter
                            : align == MD_ALIGN_RIGHT ? Qt::AlignRight
                                                      : Qt::AlignLeft);
        m_cursor.setBlockFormat(format);
    }

    void endTable()
    {
        if (!m_table)
            return;
        QTextFrame *parent = m_table->parentFrame();
        // The block after the table; a parent's last position can still lie in the last cell.
        QTextCursor after(&m_doc);
        after.setPosition(m_table->lastPosition());
        after.movePosition(QTextCursor::NextBlock);
        if (after.currentTable() == m_table && parent)
            after = parent->lastCursorPosition();
        // Qt lays the block right after a table out beside it: that one stays empty and takes no
        // room, and what follows starts in a block of its own.
        collapseBlock(after);
        m_cursor = after;
        m_table = nullptr;
        m_inTableHead = false;
        m_inCell = false;
        // Not fresh, although the block is empty: startBlock() then inserts a new block and gives
        // it a gap above.
        m_fresh = false;
        m_frameJustClosed = false;
    }

    // Stands for the image with one object character whose format carries caption and source. As
    // it starts from the current format, an image inside a link also carries the link's anchor.
    void insertImageChip()
    {
        QTextCharFormat format = currentCharFormat();
        format.setObjectType(kImageChipObject);
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        format.setProperty(kImageCaptionProperty, markdownImageCaption(m_imageAlt, m_imageTitle));
        format.setProperty(kImageSourceProperty, m_imageSource);
        m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
        m_fresh = false;
        ++m_content.images;
    }

    // Takes the height out of a block that Qt requires and that cannot be removed. The line height
    // alone is not relied on: the font shrinks to one pixel as well, since 0 is no valid font
    // size. The new format carries no block kind.
    static void collapseBlock(QTextCursor &cursor)
    {
        QTextBlockFormat format;
        format.setLineHeight(0, QTextBlockFormat::FixedHeight);
        format.setTopMargin(0);
        format.setBottomMargin(0);
        cursor.setBlockFormat(format);
        QTextCharFormat tiny;
        tiny.setProperty(QTextFormat::FontPixelSize, 1);
        cursor.setBlockCharFormat(tiny);
    }

    // Qt keeps a block after every frame; one left empty at the end takes no room.
    void collapseTrailingEmptyBlock()
    {
        QTextCursor end(&m_doc);
        end.movePosition(QTextCursor::End);
        // A document whose single block is empty is left as it is: there is no frame in front of
        // it to clean up after.
        if (end.block().length() <= 1 && end.block().previous().isValid())
            collapseBlock(end);
    }

    QTextDocument &m_doc;
    const MarkdownStyleSheet &m_sheet;
    QTextCursor m_cursor;
    MarkdownContent m_content;
    // Character format of the current block without any spans; inline formats are derived from it
    // and never written back.
    QTextCharFormat m_blockChar;
    std::vector<ListLevel> m_lists;
    // Used for the indent, where the innermost frame counts. m_quoteDepth answers another
    // question: whether a quote is open at any level, for colour and italics.
    std::vector<FrameKind> m_frames; // the frames open now, innermost last
    std::vector<QString> m_links;
    // Set from startTable() to endTable() and null otherwise. One pointer is enough, as markdown
    // tables do not nest.
    QTextTable *m_table = nullptr;
    QString m_codeText;
    QString m_imageSource;
    QString m_imageTitle;
    QString m_imageAlt;
    int m_tableRow = -1;
    int m_tableColumn = -1;
    int m_quoteDepth = 0;
    int m_emphasis = 0;
    int m_strong = 0;
    int m_struck = 0;
    int m_imageDepth = 0;
    bool m_inlineCode = false;
    bool m_inCodeBlock = false;
    bool m_inTableHead = false;
    bool m_inCell = false;
    bool m_listItemOpen = false;
    // The cursor sits in an empty block nothing was written to yet.
    bool m_fresh = true;
    // That empty block follows a frame or table, so what comes next is spaced from it.
    bool m_frameJustClosed = false;
};

} // namespace

// Alt text wins over the title, and blank text counts as missing: alt "  " with title " Cat "
// gives "Cat".
QString markdownImageCaption(const QString &alt, const QString &title)
{
    if (!alt.trimmed().isEmpty())
        return alt.trimmed();
    if (!title.trimmed().isEmpty())
        return title.trimmed();
    return QStringLiteral("Image");
}

// Replaces whatever the document held.
MarkdownContent buildMarkdownDocument(QTextDocument &document, const QString &markdown,
                                      const MarkdownStyleSheet &sheet)
{
    return Builder(document, sheet).run(markdown, false);
}

// Continues at the end of the document. The result lists the links and images of this piece alone,
// so a caller that wants totals must add them up.
MarkdownContent appendMarkdownDocument(QTextDocument &document, const QString &markdown,
                                       const MarkdownStyleSheet &sheet)
{
    return Builder(document, sheet).run(markdown, true);
}

// Writes one block per line and interprets no markup: "**a**" keeps its asterisks. Blank lines
// stay as empty blocks, so "a\n\nb" gives three, and empty text still gives one formatted block.
void buildPlainDocument(QTextDocument &document, const QString &text, const theme::TextStyle &style)
{
    document.clear();
    document.setDocumentMargin(0);
    document.setDefaultFont(style.font());
    QTextCursor cursor(&document);
    // Groups the insertions, so the layout is updated once at endEditBlock().
    cursor.beginEditBlock();
    const QTextCharFormat format = charFormatOf(style);
    QTextBlockFormat block;
    block.setProperty(kBlockKindProperty, int(BlockKind::paragraph));
    block.setLineHeight(std::round(style.linePixels()), QTextBlockFormat::FixedHeight);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A cleared document still has one empty block, which takes the first line.
        if (i == 0) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(format);
        } else {
            cursor.insertBlock(block, format);
        }
        cursor.insertText(lines.at(i), format);
    }
    cursor.endEditBlock();
}

} // namespace message_text
