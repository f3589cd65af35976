// Markdown into our own document: headings, code, quotes, tables, lists, rules, inline code and
// links land in the blocks and frames the view paints; images become chips and load nothing.

#include "app/components/message_text/state/markdown_blocks.h"
#include "app/components/message_text/state/markdown_document.h"
#include "app/components/message_text/state/markdown_style_sheet.h"
#include "app/components/message_text/ui/markdown_text_view.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using message_text::BlockKind;
using message_text::FrameKind;

// The static holder keeps the sheet alive for the whole run, so the reference stays valid even
// after a sheet for another palette has been requested.
const message_text::MarkdownStyleSheet &chatSheet()
{
    static const auto sheet = message_text::chatMarkdownStyleSheet(theme::AppColors::light());
    return *sheet;
}

// One line per block that holds text: its kind, what encloses it, and its text.
QStringList outline(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // QTextDocument puts empty blocks around frames and tables. Leaving them out lets the
        // expected outlines list content only.
        if (block.text().isEmpty())
            continue;
        const QTextBlockFormat format = block.blockFormat();
        QString line;
        // A block without the kind property reads as 0, and any kind not named here, a rule for
        // example, is listed as a paragraph.
        switch (BlockKind(format.intProperty(message_text::kBlockKindProperty))) {
        case BlockKind::heading:
            line = QStringLiteral("h%1").arg(format.intProperty(message_text::kHeadingLevelProperty));
            break;
        case BlockKind::code:
            line = QStringLiteral("code");
            break;
        case BlockKind::listItem:
            // Only a decimal list gives "ol"; an item with another list style, or with no list at
            // all, is listed as "ul".
            line = block.textList() && block.textList()->format().style() == QTextListFormat::ListDecimal
                       ? QStringLiteral("ol")
                       : QStringLiteral("ul");
            break;
        case BlockKind::tableCell:
            line = QStringLiteral("cell");
            break;
        default:
            line = QStringLiteral("p");
        }
        // Walks from the innermost frame outwards and puts each prefix in front, so the outermost
        // ends up first. Code inside a quote becomes "frame>code" and then "quote>frame>code". The
        // root frame encloses everything and is left out.
        for (QTextFrame *frame = block.document()->frameAt(block.position()); frame && frame != document.rootFrame();
             frame = frame->parentFrame()) {
            const int kind = frame->frameFormat().intProperty(message_text::kFrameKindProperty);
            if (FrameKind(kind) == FrameKind::quote)
                line = QStringLiteral("quote>") + line;
            else if (FrameKind(kind) == FrameKind::code)
                line = QStringLiteral("frame>") + line;
            else if (qobject_cast<QTextTable *>(frame))
                line = QStringLiteral("table>") + line;
        }
        lines.append(line + QStringLiteral(":") + block.text());
    }
    return lines;
}

TEST(MarkdownDocument, BlocksLandWhereTheViewPaintsThem)
{
    struct Case {
        const char *name;
        const char *markdown;
        QStringList outline;
    };
    // Some expectations are easy to miss: the language after the opening fence is not shown, the
    // indent before "int b;" is kept, a plain line break becomes a space, and two spaces before
    // the break give a line separator within the same block.
    const Case cases[] = {
        {"headings", "# One\n## Two\n### Three\n#### Four",
         {QStringLiteral("h1:One"), QStringLiteral("h2:Two"), QStringLiteral("h3:Three"), QStringLiteral("h4:Four")}},
        {"fenced code keeps its lines", "Before\n\n```cpp\nint a;\n  int b;\n```\nAfter",
         {QStringLiteral("p:Before"), QStringLiteral("frame>code:int a;"), QStringLiteral("frame>code:  int b;"),
          QStringLiteral("p:After")}},
        {"quote with a nested code block", "> said\n>\n> ```\n> x\n> ```",
         {QStringLiteral("quote>p:said"), QStringLiteral("quote>frame>code:x")}},
        {"bullets and numbers", "- one\n- two\n\n1. first\n2. second",
         {QStringLiteral("ul:one"), QStringLiteral("ul:two"), QStringLiteral("ol:first"), QStringLiteral("ol:second")}},
        {"table", "| a | b |\n|---|--:|\n| 1 | 2 |",
         {QStringLiteral("table>cell:a"), QStringLiteral("table>cell:b"), QStringLiteral("table>cell:1"),
          QStringLiteral("table>cell:2")}},
        {"soft and hard breaks", "one\ntwo  \nthree", {QStringLiteral("p:one two") + QChar::LineSeparator + QStringLiteral("three")}},
        {"entities", "a &amp; b &#x41; &lt;", {QStringLiteral("p:a & b A <")}},
        {"what follows a table stays out of it", "| a |\n|---|\n| 1 |\n\nafter",
         {QStringLiteral("table>cell:a"), QStringLiteral("table>cell:1"), QStringLiteral("p:after")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so that no blocks or formats carry over from the one
        // before.
        QTextDocument document;
        message_text::buildMarkdownDocument(document, QString::fromUtf8(c.markdown), chatSheet());
        EXPECT_EQ(outline(document), c.outline) << outline(document).join(QStringLiteral(" | ")).toStdString();
    }
}

TEST(MarkdownDocument, StylesComeFromTheSheet)
{
    QTextDocument document;
    message_text::buildMarkdownDocument(document,
                                        QStringLiteral("# Title\n\nSay **this** and `that` at [the site](https://a.example/x)\n\n> quoted\n\n---"),
                                        chatSheet());
    // The heading has to be the very first block, and the paragraph the one right after it. An
    // empty block between them would break the lookups below.
    const QTextBlock heading = document.begin();
    EXPECT_EQ(heading.charFormat().font().pixelSize(), 22);
    EXPECT_EQ(heading.charFormat().fontWeight(), 500);

    const QTextBlock paragraph = heading.next();
    QTextCharFormat bold, code, link;
    // A fragment is a run of text with one format, so each styled phrase comes out as exactly one
    // fragment. If a phrase is not found, its format stays empty and the checks after the loop
    // fail.
    for (auto it = paragraph.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.text() == QStringLiteral("this"))
            bold = fragment.charFormat();
        else if (fragment.text() == QStringLiteral("that"))
            code = fragment.charFormat();
        else if (fragment.text() == QStringLiteral("the site"))
            link = fragment.charFormat();
    }
    EXPECT_EQ(bold.fontWeight(), 700);
    EXPECT_EQ(code.fontFamilies().toStringList(), QStringList{QStringLiteral("monospace")});
    EXPECT_EQ(code.background().color(), chatSheet().inlineCodeFill);
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), QStringLiteral("https://a.example/x"));
    EXPECT_EQ(link.foreground().color(), theme::AppColors::light().accent);
    EXPECT_TRUE(link.fontUnderline());

    // Stepping from block to block also enters frames, but blocks without text may lie on the way,
    // so the quote is found by its text.
    QTextBlock quoted = paragraph.next();
    while (quoted.isValid() && quoted.text() != QStringLiteral("quoted"))
        quoted = quoted.next();
    ASSERT_TRUE(quoted.isValid());
    const QTextCharFormat quotedText = quoted.begin().fragment().charFormat();
    EXPECT_TRUE(quotedText.fontItalic());
    EXPECT_EQ(quotedText.foreground().color(), theme::AppColors::light().textMuted);

    // The rule is looked for by its kind over the whole document, so its position does not matter
    // here.
    bool rule = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        rule = rule || BlockKind(block.blockFormat().intProperty(message_text::kBlockKindProperty)) == BlockKind::rule;
    EXPECT_TRUE(rule);
}

TEST(MarkdownDocument, TablesUseTheBorderColourAndBoldHeads)
{
    QTextDocument document;
    message_text::buildMarkdownDocument(document, QStringLiteral("| Name | Due |\n|---|---|\n| Rent | Fri |"),
                                        chatSheet());
    // Keeps the first table found; the cast gives null for a frame that is not a table.
    QTextTable *table = nullptr;
    for (QTextFrame *frame : document.rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable *>(frame);
    ASSERT_NE(table, nullptr);
    // Three lines of Markdown make two rows, since the line of dashes only separates the head from
    // the body.
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(table->format().borderBrush().color(), theme::AppColors::light().border);
    // The weight is read from the cell's first text fragment, as the format of the text is what
    // makes the head bold.
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().begin().fragment().charFormat().fontWeight(), 700);
    EXPECT_EQ(table->cellAt(1, 0).firstCursorPosition().block().text(), QStringLiteral("Rent"));
}

TEST(MarkdownDocument, ImagesBecomeChipsAndNothingIsLoaded)
{
    struct Case {
        const char *markdown;
        const char *caption;
    };
    // The caption is the alt text, then the title, then the word "Image", and text of spaces only
    // counts as missing. The second case therefore falls through to "Sales", and the last, with a
    // blank title too, to "Image".
    const Case cases[] = {
        {"![A chart](https://img.example/c.png \"Sales\")", "A chart"},
        {"![  ](https://img.example/c.png \"Sales\")", "Sales"},
        {"![](https://img.example/c.png)", "Image"},
        {"![](file:///etc/passwd \"  \")", "Image"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.markdown);
        QTextDocument document;
        const auto content = message_text::buildMarkdownDocument(document, QString::fromUtf8(c.markdown), chatSheet());
        EXPECT_EQ(content.images, 1);
        int chips = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                EXPECT_FALSE(format.isImageFormat()) << "no image format: the layout would fetch it";
                // A chip is known by the object type in its character format, and it carries its
                // caption as a property of that format.
                if (format.objectType() == message_text::kImageChipObject) {
                    ++chips;
                    EXPECT_EQ(format.property(message_text::kImageCaptionProperty).toString(),
                              QString::fromLatin1(c.caption));
                }
            }
        }
        // Checked apart from the count the builder returns, so that the number reported and the
        // chips in the document cannot drift apart.
        EXPECT_EQ(chips, 1);
    }
}

TEST(MarkdownBlocks, StableCutsBetweenTopLevelBlocks)
{
    struct Case {
        const char *name;
        const char *text;
        // The offset up to which the text is settled and will not be changed by what follows; 0
        // means that nothing is settled yet.
        qsizetype cut;
    };
    // A cut needs a blank line and then a complete first line of a new block. In
    // "One\n\nTwo\nmore" that block starts at 5. With "Tw" still growing there is none, and a list
    // item or an indented line never gives one, because it may belong to the block above. A blank
    // line inside a fence does not count either: the cut at 14 is where "After" starts.
    const Case cases[] = {
        {"one paragraph, still growing", "Hello there", 0},
        {"a blank line, the next line not begun", "One\n\n", 0},
        {"the next block's first line complete", "One\n\nTwo\nmore", 5},
        {"the next line still growing is no cut", "One\n\nTw", 0},
        {"a list item continues the list", "- a\n\n- b\n", 0},
        {"a numbered item too", "1. a\n\n2) b\n", 0},
        {"an indented line belongs to what is above", "- a\n\n  more\n", 0},
        {"inside fenced code nothing is a cut", "```\nx\n\ny\n", 0},
        {"after the fence closes", "```\nx\n\ny\n```\n\nAfter\n", 14},
        {"the last of several", "A\n\nB\n\nC\n", 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(message_text::stableBlockBoundary(QString::fromLatin1(c.text), 0), c.cut);
    }
    // The search starts at B, offset 3, but the result is still counted from the start of the
    // text, hence 6 and not 3.
    EXPECT_EQ(message_text::stableBlockBoundary(QStringLiteral("A\n\nB\n\nC\n"), 3), 6) << "searching on from a cut";
}

TEST(MarkdownBlocks, AStreamedReplyEndsAsTheWholeReplyWouldBe)
{
    // Holds every kind of block the outline can tell apart, including a list item continued after
    // a blank line and code with a blank line in it, where a cut made too early would show.
    const QString reply = QStringLiteral(
        "# Plan\n\nFirst **bold** words and a [link](https://a.example).\n\n- one\n- two\n\n  continued\n\n"
        "```\ncode line\n\nmore code\n```\n\n> quoted\n> still\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n---\n\n"
        "![chart](x.png) done.\n\nLast paragraph");
    const auto sheet = message_text::chatMarkdownStyleSheet(theme::AppColors::light());
    QTextDocument whole;
    const auto wholeContent = message_text::buildMarkdownDocument(whole, reply, *sheet);
    // One view is kept for the whole loop so that each step builds on the last, while the document
    // it is compared with is built from nothing each time.
    message_text::MarkdownTextView view;
    // Steps of 7 characters stop in the middle of emphasis marks, fences and table rows, so
    // half-written Markdown is compared too.
    for (qsizetype length = 0; length <= reply.size(); length += 7) {
        view.setStreamingMarkdown(reply.left(length), sheet);
        QTextDocument fresh;
        message_text::buildMarkdownDocument(fresh, reply.left(length), *sheet);
        ASSERT_EQ(outline(*view.document()), outline(fresh)) << "after " << length << " characters";
    }
    // The loop may stop up to 6 characters short of the end, so the complete reply is sent once
    // more.
    view.setStreamingMarkdown(reply, sheet);
    EXPECT_EQ(outline(*view.document()), outline(whole));
    // The counts must cover the whole reply and not only the part built last.
    EXPECT_EQ(view.content().images, wholeContent.images);
    EXPECT_EQ(view.content().links, wholeContent.links);
}

// What a reader sees of a document at its width: each laid-out line's text (its format's weight
// and link marked) and where it stands.
QStringList shownLines(QTextDocument &document)
{
    document.size(); // the whole layout
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            QString text;
            for (auto run = block.begin(); !run.atEnd(); ++run) {
                const QTextFragment fragment = run.fragment();
                // A fragment's position counts from the start of the document and a line's from
                // the start of its block. In a block at 100, a fragment at 110 with length 8
                // covers 10 to 18; on a line that starts at 12 only 12 to 18 belongs to it.
                const int from = std::max(fragment.position() - block.position(), line.textStart());
                const int to = std::min(fragment.position() - block.position() + fragment.length(),
                                        line.textStart() + line.textLength());
                // The fragment lies wholly on other lines.
                if (to <= from)
                    continue;
                const QTextCharFormat format = fragment.charFormat();
                const QString piece = block.text().mid(from, to - from);
                // Weight is tested first, so a bold link is marked as bold only.
                text += format.fontWeight() >= 700 ? QStringLiteral("<b>%1</b>").arg(piece)
                        : format.isAnchor()        ? QStringLiteral("<a>%1</a>").arg(piece)
                                                   : piece;
            }
            // The line's own y counts from the top of its block, so the block's position is added.
            // The sum lets lines be compared between documents whose blocks are divided
            // differently.
            const qreal y = layout->position().y() + line.y();
            lines.append(QStringLiteral("%1 @%2").arg(text.trimmed()).arg(qRound(y)));
        }
    }
    return lines;
}

TEST(MarkdownBlocks, ALongStreamedParagraphLooksAsTheWholeOne)
{
    // A long open paragraph is cut into blocks where its lines broke, so that a delta lays out
    // only its last lines: at every length, and after a width change, the lines read and stand
    // as in the paragraph built whole. Emphasis that closes only late changes lines above the
    // cuts, which are then built again.
    QString words;
    // The number at the end makes each sentence differ, so a line that is lost or repeated shows
    // up in the comparison.
    for (int i = 0; i < 24; ++i)
        words += QStringLiteral("The suppliers want **the timber** order confirmed, see [the note](https://a.example) %1. ")
                     .arg(i);
    const struct {
        const char *name;
        QString reply;
    } cases[] = {
        {"after a settled heading", QStringLiteral("# Plan\n\n") + words},
        {"the reply's first block", words},
        {"emphasis closed at the end", QStringLiteral("**Open ") + words + QStringLiteral(" closed** tail")},
    };
    const auto sheet = message_text::chatMarkdownStyleSheet(theme::AppColors::light());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        message_text::MarkdownTextView view;
        view.resize(320, 200);
        view.show();
        bool cut = false;
        for (qsizetype length = 0; length <= c.reply.size(); length += 11) {
            // Narrows the view one time, halfway through the stream: the test for 320 is false
            // afterwards. Cuts made for the old line breaks then have to give way to new ones.
            if (length > c.reply.size() / 2 && view.width() == 320)
                view.resize(260, 200);
            const QString shown = c.reply.left(length);
            view.setStreamingMarkdown(shown, sheet);
            QTextDocument whole;
            message_text::buildMarkdownDocument(whole, shown, *sheet);
            // Both documents must wrap at the same width, or their lines could not be compared. It
            // is read from the view each time because the view narrows on the way.
            whole.setTextWidth(view.document()->textWidth());
            ASSERT_EQ(shownLines(*view.document()), shownLines(whole)) << "after " << length << " characters";
            // More blocks than in the whole build means that the open paragraph is held in pieces
            // at this length.
            if (view.document()->blockCount() > whole.blockCount()) {
                cut = true;
                // A copy of it all reads as the whole reply would.
                view.selectAll();
                // The caller owns the returned object, so it is put in a smart pointer.
                const std::unique_ptr<QMimeData> copied(view.createMimeDataFromSelection());
                // Breaks between blocks normally become newlines in copied text. The ones that
                // come only from cutting the paragraph must not appear.
                ASSERT_EQ(copied->text(), whole.toPlainText()) << "after " << length << " characters";
            }
        }
        // Without this, a view that never cuts anything would pass all the comparisons above.
        EXPECT_TRUE(cut) << "the paragraph was never cut";
        view.setStreamingMarkdown(c.reply, sheet);
        QTextDocument whole;
        message_text::buildMarkdownDocument(whole, c.reply, *sheet);
        whole.setTextWidth(view.document()->textWidth());
        EXPECT_EQ(shownLines(*view.document()), shownLines(whole));
        // Uses the view that still holds the streamed pieces, so the complete build has to replace
        // them and not add to them.
        view.setMarkdown(c.reply, *sheet);
        EXPECT_EQ(view.document()->blockCount(), whole.blockCount()) << "a finished reply is built whole";
    }
}

TEST(MarkdownStyleSheet, TheLastPalettesSheetIsKept)
{
    // The sheets are compared by identity. Keeping each one in a variable prevents its address
    // from being used again for a later sheet.
    const auto light = message_text::chatMarkdownStyleSheet(theme::AppColors::light());
    EXPECT_EQ(message_text::chatMarkdownStyleSheet(theme::AppColors::light()), light);
    const auto dark = message_text::chatMarkdownStyleSheet(theme::AppColors::dark());
    EXPECT_NE(dark, light);
    EXPECT_EQ(dark->paragraph.color, theme::AppColors::dark().text);
    const auto lightAgain = message_text::chatMarkdownStyleSheet(theme::AppColors::light());
    // Compared by colour and not by identity: the dark sheet was requested in between, so this may
    // be a newly built light one.
    EXPECT_EQ(lightAgain->paragraph.color, light->paragraph.color);
    // The sheet that was just returned is now the one kept, so asking again gives the same object.
    EXPECT_EQ(message_text::chatMarkdownStyleSheet(theme::AppColors::light()), lightAgain);
}

} // namespace
