// The chat message and the release notes as a person meets them: the streaming caret and no copy
// row while a reply streams, "Copy" then "Copied" for two seconds on the fake clock, a user
// bubble within 82 % of the width, links reported and never opened, nothing loaded for an image,
// and the code fill and quote bar painted behind the text.

#include "app/components/message_text/ui/chat_message_view.h"
#include "app/components/message_text/ui/markdown_text_view.h"
#include "app/components/message_text/ui/message_action_button.h"
#include "app/components/message_text/ui/release_notes_view.h"
#include "app/components/message_text/ui/streaming_caret.h"
#include "app/components/theme/ui/app_colors.h"

#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextFrame>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using message_text::ChatMessageView;
using namespace std::chrono_literals;

// Each message has the same id, so inputs that a test swaps in later carry the id of the ones they
// replace.
models::ChatMessage messageOf(models::ChatRole role, const QString &content)
{
    models::ChatMessage message;
    message.id = QStringLiteral("m1");
    message.role = role;
    message.content = content;
    return message;
}

// Puts one message view in a shown window with motion off and a fake clock. The order of the
// members matters: the motion scope and the clock are built before the view and, as members are
// destroyed in reverse, outlive the window that owns it.
struct MessageStage {
    toolkit::motion::ReducedMotionScope noMotion{true};
    toolkit::time::FakeTime time;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    ChatMessageView *view;

    // Built before it has a parent, as a list builds its rows; the layout then gives its width.
    explicit MessageStage(ChatMessageView::Inputs inputs, int width = 500)
        : view(new ChatMessageView(std::move(inputs)))
    {
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // Adding the view to the layout makes the window its parent, so the window deletes it and
        // the raw pointer is only borrowed.
        layout->addWidget(view);
        // Takes the spare height, so that the view keeps the height its content asks for and does
        // not fill all 400 px.
        layout->addStretch(1);
        window->resize(width, 400);
        window->show();
        // EXPECT and not ASSERT, because a fatal assertion returns from the function, which
        // GoogleTest does not allow in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The pointer entering the message (sent, since it may already rest there).
    void hover()
    {
        const QPointF at(10, 5);
        // The event wants a local, a window and a global position. The view sits at the window's
        // top left without margins, so one point serves for the first two.
        QEnterEvent enter(at, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &enter);
        QApplication::processEvents();
    }
};

TEST(ChatMessageView, StreamingShowsTheCaretAndNoCopyRow)
{
    // The actions flag, last, is on here as well, so it is the streaming flag alone that keeps the
    // copy row away.
    MessageStage stage({messageOf(models::ChatRole::assistant, QStringLiteral("Working on **it**")), true, true});
    EXPECT_TRUE(stage.view->caret()->isVisible());
    EXPECT_FALSE(stage.view->hasCopyRow());
    stage.hover();
    EXPECT_FALSE(stage.view->copyButton()->isVisible());
    // The caret sits just after the text's end.
    const QRect end = stage.view->textView()->endOfTextRect().translated(stage.view->textView()->pos());
    // QRect::right() is the last pixel inside the rectangle. For text ending at pixel 99 the caret
    // starts at 102, which leaves pixels 100 and 101 free, give or take one.
    EXPECT_NEAR(stage.view->caret()->geometry().left(), end.right() + 3, 1);

    // The same view gets the finished reply, so this checks the change from streaming to done and
    // not just a fresh build.
    stage.view->setInputs({messageOf(models::ChatRole::assistant, QStringLiteral("Working on **it**, done.")), false, true});
    EXPECT_FALSE(stage.view->caret()->isVisible());
    EXPECT_TRUE(stage.view->hasCopyRow());
    // Visible here means that the button is in place. Whether it can be seen depends on the row's
    // opacity, which follows the pointer.
    EXPECT_TRUE(stage.view->copyButton()->isVisible());
    stage.hover();
    // The exact value can be read at once because the stage turns motion off, so there is no fade
    // to wait for.
    EXPECT_EQ(stage.view->copyRowOpacity(), 1.0);
    EXPECT_EQ(stage.view->copyButton()->accessibleName(), QStringLiteral("Copy"));
}

TEST(ChatMessageView, CopyRowShowsOnlyWhileHovered)
{
    MessageStage stage({messageOf(models::ChatRole::assistant, QStringLiteral("Hello")), false, true});
    // The pointer may still rest where an earlier test left it.
    QEvent away(QEvent::Leave);
    QApplication::sendEvent(stage.view, &away);
    EXPECT_EQ(stage.view->copyRowOpacity(), 0.0);
    // At zero opacity the button is still there, so it has to let the mouse through; otherwise a
    // click on what looks like empty space would copy.
    EXPECT_TRUE(stage.view->copyButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    stage.hover();
    EXPECT_EQ(stage.view->copyRowOpacity(), 1.0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(stage.view, &leave);
    EXPECT_EQ(stage.view->copyRowOpacity(), 0.0);

    stage.view->setInputs({messageOf(models::ChatRole::assistant, QStringLiteral("Hello")), false, false});
    EXPECT_FALSE(stage.view->hasCopyRow()) << "no actions asked for";
}

TEST(ChatMessageView, CopiedShowsForTwoSecondsAndTheFirstTimerEndsIt)
{
    MessageStage stage({messageOf(models::ChatRole::assistant, QStringLiteral("The **answer**")), false, true});
    stage.hover();
    QTest::mouseClick(stage.view->copyButton(), Qt::LeftButton);
    // The clipboard gets the Markdown source with its asterisks, not the "The answer" that the
    // view displays.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("The **answer**")) << "the content as written";
    EXPECT_TRUE(stage.view->isCopied());
    EXPECT_EQ(stage.view->copyButton()->accessibleName(), QStringLiteral("Copied"));
    EXPECT_EQ(stage.view->copyButton()->icon(), char32_t(0xF636));
    EXPECT_EQ(stage.view->copyButton()->color(), theme::appColorsOf(stage.view).green);

    // The fake clock moves only when told to, so the limit can be checked to the millisecond:
    // still copied at 1999, over at 2000.
    stage.time.advance(1999ms);
    EXPECT_TRUE(stage.view->isCopied());
    stage.time.advance(1ms);
    EXPECT_FALSE(stage.view->isCopied());
    EXPECT_EQ(stage.view->copyButton()->accessibleName(), QStringLiteral("Copy"));
    EXPECT_EQ(stage.view->copyButton()->icon(), char32_t(0xF66C));

    // A second copy within the two seconds: the first copy's timer still clears it.
    stage.view->copy();
    stage.time.advance(1500ms);
    stage.view->copy();
    // Counted from the first of these two copies this is 2000 ms, while the second copy is just
    // 500 ms old. The state ends all the same, as a new copy does not extend it.
    stage.time.advance(500ms);
    EXPECT_FALSE(stage.view->isCopied());
    // Goes past 3500 ms, where the second copy's own two seconds end, to show that nothing brings
    // the state back.
    stage.time.advance(2s);
    EXPECT_FALSE(stage.view->isCopied());
}

TEST(ChatMessageView, UserBubbleWrapsWithinItsShareAndIsSelectable)
{
    // One word without a space, so it can only fit if lines may break inside a word.
    const QString word = QString(QLatin1Char('w')).repeated(300);
    MessageStage stage({messageOf(models::ChatRole::user, word), false, true}, 500);
    const QRect bubble = stage.view->bubbleRect();
    // At a view width of 500 the limit is 410 px.
    EXPECT_LE(bubble.width(), int(stage.view->width() * 0.82));
    // QRect::right() is left plus width minus one, so a bubble that touches the end of a 500 px
    // view reports 499.
    EXPECT_EQ(bubble.right(), stage.view->width() - 1) << "aligned to the end";
    EXPECT_GT(bubble.height(), 40) << "the long word wraps";
    EXPECT_TRUE(stage.view->textView()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_FALSE(stage.view->hasCopyRow());
    EXPECT_FALSE(stage.view->caret()->isVisible());

    // The long message's stage is still alive here; this one nests its motion scope and clock
    // inside it and is destroyed first.
    MessageStage shortStage({messageOf(models::ChatRole::user, QStringLiteral("Hi")), false, true}, 500);
    EXPECT_LT(shortStage.view->bubbleRect().width(), 100) << "a short message keeps a small bubble";
}

TEST(ChatMessageView, LinksAreReportedNotOpened)
{
    MessageStage stage({messageOf(models::ChatRole::assistant, QStringLiteral("See [the docs](https://docs.example/a) now")),
                        false, true});
    QList<QUrl> tapped;
    stage.view->setOnLinkTapped([&](const QUrl &url) { tapped.append(url); });
    message_text::MarkdownTextView *text = stage.view->textView();
    QTextCursor cursor(text->document());
    // Plain text offsets match document positions here because the message is a single paragraph.
    // In "See the docs now" the word starts at 8, so position 9 falls between its first two
    // letters, well inside the link.
    cursor.setPosition(text->document()->toPlainText().indexOf(QStringLiteral("docs")) + 1);
    const QPoint at = text->cursorRect(cursor).center();
    // A scroll area takes its mouse events on the viewport, and cursorRect() is in viewport
    // coordinates too, so the point needs no mapping.
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(tapped, QList<QUrl>{QUrl(QStringLiteral("https://docs.example/a"))});
    EXPECT_TRUE(text->source().isEmpty()) << "the browser never navigates";
    EXPECT_TRUE(text->document()->toPlainText().startsWith(QStringLiteral("See the docs")));
}

TEST(ChatMessageView, AnImageReferenceLoadsNothing)
{
    MessageStage stage({messageOf(models::ChatRole::assistant,
                                  QStringLiteral("Here: ![Revenue chart](http://127.0.0.1:9/chart.png) and ![](logo.png)")),
                        false, true});
    // Rendering the window makes layout and painting happen first, so a load that either of them
    // started would be in the count below.
    stage.window->grab();
    message_text::MarkdownTextView *text = stage.view->textView();
    EXPECT_EQ(text->content().images, 2);
    EXPECT_EQ(text->resourceRequests(), 0);
    // Kept for last: for a name it does not hold, QTextDocument::resource() itself asks for the
    // resource to be loaded, which could disturb the request count read before it.
    EXPECT_FALSE(text->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("logo.png"))).isValid());
}

TEST(MarkdownTextView, PaintsTheRoundedCodeFillAndTheQuoteBar)
{
    toolkit::motion::ReducedMotionScope noMotion{true};
    auto view = std::make_unique<message_text::MarkdownTextView>();
    const auto sheet = message_text::chatMarkdownStyleSheet(theme::AppColors::light());
    view->setMarkdown(QStringLiteral("```\nlet x = 1\nlet y = 2\n```\n\n> a quoted line"), *sheet);
    // Gives the view the full height of its content, so nothing is scrolled and document
    // coordinates can be used directly as viewport coordinates below.
    view->resize(400, view->heightForWidth(400));
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Pixels are looked up with layout coordinates, which match the image as long as the device
    // pixel ratio is 1.
    const QImage shot = view->viewport()->grab().toImage();

    QTextFrame *code = nullptr;
    QTextFrame *quote = nullptr;
    for (QTextFrame *frame : view->document()->rootFrame()->childFrames()) {
        // Whatever is not code is taken for the quote. That works because the Markdown above makes
        // just one frame of each kind; another kind of frame would end up in the quote's place.
        const auto kind = message_text::FrameKind(frame->frameFormat().intProperty(message_text::kFrameKindProperty));
        (kind == message_text::FrameKind::code ? code : quote) = frame;
    }
    ASSERT_TRUE(code && quote);
    const QRect codeRect = view->document()->documentLayout()->frameBoundingRect(code).toAlignedRect();
    // Near the right edge, where the short code lines do not reach, so the sample is the fill and
    // not a letter.
    const QColor background = shot.pixelColor(codeRect.right() - 2, codeRect.center().y());
    // The sample for comparison lies outside the block. Where the offset would leave the image,
    // coordinate 0 is used: with a block ending at x 395, 415 is past the 400 px width, so column
    // 0 is read.
    EXPECT_NE(background, shot.pixelColor(codeRect.right() + 20 < shot.width() ? codeRect.right() + 20 : 0,
                                           codeRect.bottom() + 200 < shot.height() ? codeRect.bottom() + 200 : 0))
        << "the code block has a fill";
    // Both samples are in the same pixel row, one at the corner and one 12 px along. A square
    // corner would give them the same colour.
    EXPECT_NE(shot.pixelColor(codeRect.topLeft() + QPoint(1, 1)), shot.pixelColor(codeRect.left() + 12, codeRect.top() + 1))
        << "its corners are rounded";
    // This comes to 58 px: 24 for the insets and 34 for two lines of at least 17.
    EXPECT_GE(codeRect.height(), 2 * 12 + 2 * 17) << "12 px inset above and below two lines";

    const QRect quoteRect = view->document()->documentLayout()->frameBoundingRect(quote).toAlignedRect();
    const QColor bar = shot.pixelColor(quoteRect.left() + 1, quoteRect.center().y());
    // Seven pixels in is past the bar but before the text, which starts no earlier than 12, so
    // this reads the plain ground between them.
    const QColor besideBar = shot.pixelColor(quoteRect.left() + 7, quoteRect.center().y());
    EXPECT_NE(bar, besideBar) << "a bar runs along the quote's start edge";
    EXPECT_EQ(besideBar, shot.pixelColor(quoteRect.right() - 2, quoteRect.top() + 1)) << "and only there";
    EXPECT_GE(view->cursorRect(quote->firstCursorPosition()).left(), quoteRect.left() + 12)
        << "the quote's text is inset from its bar";
}

TEST(ReleaseNotesView, LongNotesScrollInsideTheBoxAndAreNotSelectable)
{
    toolkit::motion::ReducedMotionScope noMotion{true};
    QString notes;
    // Forty items need far more than the 200 px the box may take, so the notes have to scroll.
    for (int i = 0; i < 40; ++i)
        notes += QStringLiteral("- Fixed thing number %1\n").arg(i);
    auto window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    auto *view = new message_text::ReleaseNotesView({QStringLiteral("\n\n## What's new\n") + notes + QStringLiteral("\n\n"), 200});
    layout->addWidget(view);
    layout->addStretch(1);
    window->resize(400, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_LE(view->height(), 200);
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(view->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The first block begins with the heading's text: the blank lines in front are gone and the
    // heading mark has been parsed, not shown.
    EXPECT_TRUE(view->document()->begin().text().startsWith(QStringLiteral("What"))) << "the text is trimmed";

    // Text made only of spaces and line breaks counts as no notes.
    EXPECT_FALSE(message_text::ReleaseNotesView::hasNotes(QStringLiteral("  \n ")));
    // 200 is an upper limit and not a fixed height, so one line must bring the box back down in
    // the same view.
    view->setInputs({QStringLiteral("One line"), 200});
    QApplication::processEvents();
    EXPECT_LT(view->sizeHint().height(), 60) << "short notes take a short box";
}

} // namespace
