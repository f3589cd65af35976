// Mention pills in running text: the display text and its matches across plain text and pills,
// the room a pill takes, elision, hits, and the hover card's timing and place.
#include "app/components/mention_text/ui/mention_rich_text.h"

#include "tests/support/event_loop.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using mention_text::MatchRange;
using mention_text::MentionRichLayout;
using mention_text::MentionRichText;

// Shared by the layouts in this file, so that widths and heights measured from different ones can
// be compared. The ink is dark (20 on each channel), which the pixel count in the strike-out test
// relies on: it takes anything below grey 160 as ink.
const theme::TextStyle kStyle{14, 400, 0, 1.3, QColor(20, 20, 20)};

// Writes a whole list as half-open ranges with nothing between them, "[6,9)[14,17)", and an empty
// list as "". One string comparison thus checks count, order and bounds, and a failure prints the
// ranges found.
std::string ranges(const QList<MatchRange> &found)
{
    std::string out;
    for (const MatchRange &r : found)
        out += "[" + std::to_string(r.start) + "," + std::to_string(r.end) + ")";
    return out;
}

TEST(MentionRichLayout, MatchesRunAcrossPlainTextAndPillLabels)
{
    struct Case {
        const char *what;
        QString text;
        QString query;
        QString display;
        // Offsets count in the display text, not in the source with its link markup. In "Call @Ann
        // and ANNA" the pill starts at 5, so "ann" inside it is [6,9), and the plain one is
        // [14,17).
        std::string matches;
        // These offsets count from the start of the label, with its at sign at 0. A match that
        // begins before the pill is cut to it: "i @b" covers [1,5) of "Hi @Bo", the pill starts at
        // 3, and [0,2) is left.
        std::string pillMatches; // of the first pill
    };
    const Case cases[] = {
        {"no links, no query", QStringLiteral("Buy milk"), QString(), QStringLiteral("Buy milk"), "", ""},
        {"any letter case, plain and pill", QStringLiteral("Call [@Ann](person:p1) and ANNA"), QStringLiteral("ann"),
         QStringLiteral("Call @Ann and ANNA"), "[6,9)[14,17)", "[1,4)"},
        {"across the end of the text and the pill's at sign", QStringLiteral("Hi [@Bo](person:p2)"),
         QStringLiteral("i @b"), QStringLiteral("Hi @Bo"), "[1,5)", "[0,2)"},
        {"a wiki link and a tag stand as pills too", QStringLiteral("[[[Plan]]](note:n1) [#home](tag:t1)"),
         QStringLiteral("n @h"), QStringLiteral("@Plan @home"), "[4,8)", "[4,5)"},
        {"the query is trimmed", QStringLiteral("Plan"), QStringLiteral("  pl "), QStringLiteral("Plan"), "[0,2)",
         ""},
        {"a blank query marks nothing", QStringLiteral("Call [@Ann](person:7)"), QStringLiteral("   "),
         QStringLiteral("Call @Ann"), "", ""},
        {"matches never overlap", QStringLiteral("plan the Plans"), QStringLiteral("plan"),
         QStringLiteral("plan the Plans"), "[0,4)[9,13)", ""},
        {"no match", QStringLiteral("nothing here"), QStringLiteral("zzz"), QStringLiteral("nothing here"), "", ""},
        // Case folding keeps lengths: the ranges stay inside the shown text.
        {"dotted capital I", QStringLiteral("\u0130stanbul is big"), QStringLiteral("i"),
         QStringLiteral("\u0130stanbul is big"), "[9,10)[13,14)", ""},
        {"double s", QStringLiteral("STRASSE"), QStringLiteral("ss"), QStringLiteral("STRASSE"), "[4,6)", ""},
        {"sharp s does not grow", QStringLiteral("Stra\u00DFe"), QStringLiteral("\u00DF"),
         QStringLiteral("Stra\u00DFe"), "[4,5)", ""},
    };
    for (const Case &c : cases) {
        // 600 px and two lines are ample for these short texts, so nothing is elided and the
        // display text can be compared whole.
        const MentionRichLayout layout(c.text, kStyle, c.query, 600, 2);
        EXPECT_EQ(layout.displayText(), c.display) << c.what;
        EXPECT_EQ(ranges(layout.matches()), c.matches) << c.what;
        for (const MatchRange &r : layout.matches())
            EXPECT_LE(r.end, layout.displayText().size()) << c.what;
        // Rows that expect no match in a pill leave this empty, and several of them have no pill
        // at all, so index 0 is read only when a row asks for it.
        if (!c.pillMatches.empty()) {
            ASSERT_FALSE(layout.pills().isEmpty()) << c.what;
            EXPECT_EQ(ranges(layout.pills()[0].matches), c.pillMatches) << c.what;
        }
    }
}

TEST(MentionRichLayout, SlicesRangesIntoSegments)
{
    // Slicing takes a start and a length, keeps the part of each range inside that window and
    // counts it from the window's start. Start 3 with length 3 is the window [3,6): [1,5) leaves
    // [3,5), which becomes [0,2).
    const QList<MatchRange> found{{1, 5}, {7, 9}};
    EXPECT_EQ(ranges(mention_text::sliceMatchRanges(found, 0, 3)), "[1,3)");
    EXPECT_EQ(ranges(mention_text::sliceMatchRanges(found, 3, 3)), "[0,2)");
    // The window [5,7) touches both ranges without overlapping either: the first ends at 5 and the
    // second begins at 7. Half-open bounds must give nothing here, not an empty range.
    EXPECT_EQ(ranges(mention_text::sliceMatchRanges(found, 5, 2)), "");
    EXPECT_EQ(ranges(mention_text::sliceMatchRanges(found, 6, 10)), "[1,3)");
}

TEST(MentionRichLayout, ALoneHighSurrogateAtTheEndShowsAsAReplacement)
{
    // 0xD83D is the first half of a surrogate pair, and nothing follows it. One code unit is
    // replaced by one code unit, so the text keeps its length and match offsets need no shift.
    const QString text = QStringLiteral("Plan ") + QChar(0xD83D);
    const MentionRichLayout layout(text, kStyle, QStringLiteral("n"), 600, 1);
    EXPECT_EQ(layout.displayText(), QStringLiteral("Plan \uFFFD"));
    // The same inside a link: here the half pair ends the label, not the whole text, so the label
    // needs the replacement as well.
    const MentionRichLayout pill(QStringLiteral("[@Bo") + QChar(0xD83D) + QStringLiteral("](person:p)"), kStyle, {},
                                 600, 1);
    ASSERT_EQ(pill.pills().size(), 1);
    EXPECT_EQ(pill.pills()[0].label, QStringLiteral("@Bo\uFFFD"));
}

TEST(MentionRichLayout, APillTakesItsLabelsRoomOnTheLine)
{
    const MentionRichLayout layout(QStringLiteral("See [@A](person:p1) and [@Alexandra Long](person:p2) now"), kStyle,
                                   {}, 800, 1);
    ASSERT_EQ(layout.pills().size(), 2);
    const QRectF a = layout.pills()[0].box;
    const QRectF b = layout.pills()[1].box;
    const QFontMetricsF metrics(kStyle.font());
    EXPECT_GT(a.width(), 0);
    // The labels differ by "lexandra Long". The last letter is left out of the expected
    // difference, which gives the comparison some slack for rounding and letter spacing.
    EXPECT_GT(b.width(), a.width() + metrics.horizontalAdvance(QStringLiteral("lexandra Lon")));
    // Both on the one line, the text between them outside either.
    EXPECT_DOUBLE_EQ(a.top(), b.top());
    // Only the word is measured. The spaces on both sides of it come on top, so the gap has to be
    // strictly larger.
    EXPECT_GT(b.left(), a.right() + metrics.horizontalAdvance(QStringLiteral("and")));
    EXPECT_EQ(layout.lineCount(), 1);
    EXPECT_EQ(layout.pillAt(a.center()), 0);
    EXPECT_EQ(layout.pillAt(b.center()), 1);
    // Four pixels left of the first pill lies outside its box, and -1 stands for no pill there.
    // Index 0 is a real pill, so callers must not test the result as a truth value.
    EXPECT_EQ(layout.pillAt(QPointF(a.left() - 4, a.center().y())), -1);

    // The free function gets the text and a rect instead of a layout. The rect has the layout's
    // width of 800, so the boxes fall in the same places, and its corner (10, 20) is added because
    // boxes are measured from the layout's own origin.
    const QRectF rect(10, 20, 800, 40);
    const auto hit = mention_text::mentionRichTextHit(rect, QStringLiteral("See [@A](person:p1) and [@Alexandra Long](person:p2) now"),
                                                      kStyle, {}, 1, b.center() + rect.topLeft());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->entityId, QStringLiteral("p2"));
}

TEST(MentionRichLayout, ElidesToTheOwnersLines)
{
    QString text;
    // Twelve words and twelve pills are far more than two lines of 240 px can hold, so the text
    // has to be cut whatever the font's exact widths.
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("word [@Pill %1](task:t%1) ").arg(i);
    const MentionRichLayout layout(text, kStyle, {}, 240, 2);
    EXPECT_EQ(layout.lineCount(), 2);
    EXPECT_TRUE(layout.elided());
    // Pills beyond the cut are missing from the list, so an index into it refers to pills that
    // have a place, not to every link in the source.
    EXPECT_LT(layout.pills().size(), 12);
    const MentionRichLayout single(text, kStyle, {}, 240, 1);
    EXPECT_EQ(single.lineCount(), 1);
    // The height follows the lines in use. The same text cut to one line must take less room than
    // on two.
    EXPECT_LT(single.height(), layout.height());
    // Painting a cut text never reaches outside it.
    QImage image(240, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    mention_text::paintMentionRichText(p, QRectF(0, 0, 240, 80), text, kStyle, QStringLiteral("pill"), 2);
}

TEST(MentionRichLayout, NeverTallerThanItsLines)
{
    const QString longText = QStringLiteral("word [@Ann](person:7) ").repeated(60);
    const MentionRichLayout one(longText, kStyle, {}, 200, 1);
    const MentionRichLayout two(longText, kStyle, {}, 200, 2);
    EXPECT_GT(one.height(), 0);
    // Every line has the same height whether or not it holds a pill, so two lines are exactly
    // twice one. A pill that stretched its line would break this.
    EXPECT_DOUBLE_EQ(two.height(), 2 * one.height());
}

// Plain left-to-right text is placed from word shapes, anything else by a text layout of its
// own; both must wrap, cut and place pills alike. A zero-width space at the end sends the same
// text down the text layout's way.
TEST(MentionRichLayout, WordShapesPlaceTextAsTheTextLayoutDoes)
{
    // Each row gives a text, the width and line limit it must fit, and a query. Together they
    // reach the places where the two ways could part: wrapping, the cut, matches and leading
    // spaces.
    struct Case {
        const char *what;
        QString text;
        qreal width;
        int lines;
        QString query;
    };
    const QString three = QStringLiteral("Follow up with [@Ann Lee](person:p1) and [@Plan](note:n1) about the notes "
                                         "from [@Budget](task:t1) before Friday");
    const Case cases[] = {
        {"one line, room to spare", three, 900, 1, {}},
        {"cut with an ellipsis", three, 260, 1, {}},
        {"wrapped onto two lines", three, 260, 2, {}},
        {"wrapped and cut", three, 180, 2, {}},
        {"a query across plain text and pills", three, 900, 1, QStringLiteral("n")},
        {"leading spaces", QStringLiteral("  two [@Ann](person:p1)"), 400, 1, {}},
    };
    for (const Case &c : cases) {
        const MentionRichLayout words(c.text, kStyle, c.query, c.width, c.lines);
        // The added character has no width and so should move nothing; it only makes the text no
        // longer plain.
        const MentionRichLayout laid(c.text + QChar(0x200B), kStyle, c.query, c.width, c.lines);
        // Both ways must really have been taken before anything is compared. If both layouts went
        // the same way, the checks below would compare a result with itself and pass for nothing.
        ASSERT_TRUE(words.placedFromWordShapes()) << c.what;
        ASSERT_FALSE(laid.placedFromWordShapes()) << c.what;
        EXPECT_EQ(words.lineCount(), laid.lineCount()) << c.what;
        EXPECT_EQ(words.elided(), laid.elided()) << c.what;
        EXPECT_DOUBLE_EQ(words.height(), laid.height()) << c.what;
        // This has to stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(words.pills().size(), laid.pills().size()) << c.what;
        for (int i = 0; i < words.pills().size(); ++i) {
            const QRectF a = words.pills()[i].box;
            const QRectF b = laid.pills()[i].box;
            // Widths added up word by word may differ slightly from those of a laid-out line,
            // hence the tolerance. Vertically it is tighter: a pill wrapped onto another line
            // would be off by a whole line height.
            EXPECT_NEAR(a.left(), b.left(), 1.5) << c.what << " pill " << i;
            EXPECT_NEAR(a.top(), b.top(), 0.5) << c.what << " pill " << i;
            EXPECT_NEAR(a.width(), b.width(), 1) << c.what << " pill " << i;
        }
    }

    // Right-to-left text, line breaks and a word longer than the line go the text layout's way.
    for (const QString &text : {QStringLiteral("\u05E9\u05DC\u05D5\u05DD [@Ann](person:p1)"),
                                QStringLiteral("one\ntwo [@Ann](person:p1)"),
                                QStringLiteral("Supercalifragilistic [@Ann](person:p1)")}) {
        // At 90 px the long word does not fit on a line. The other two texts are sent the text
        // layout's way by their characters, whatever the width.
        const MentionRichLayout layout(text, kStyle, {}, 90, 2);
        EXPECT_FALSE(layout.placedFromWordShapes()) << text.toStdString();
        // The line limit must hold on this way too, also where a newline or an overlong word
        // forces a break.
        EXPECT_LE(layout.lineCount(), 2);
    }
}

TEST(MentionRichLayout, AStruckTextIsCrossedOutFromEndToEnd)
{
    theme::TextStyle struck = kStyle;
    struck.strikeOut = true;
    const QString text = QStringLiteral("Pay [@Ann Lee](person:p1) back");
    // Paints the text in the given style and returns the largest number of dark pixels in any one
    // row, with the width that was searched. A strike line shows up as one row that is dark nearly
    // all the way across.
    const auto darkestRow = [&](const theme::TextStyle &style) {
        QImage image(400, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const MentionRichLayout layout(text, style, {}, 400, 1);
        {
            // The painter lives in its own block so that it has finished with the image before the
            // pixels are read.
            QPainter p(&image);
            layout.paint(p, QPointF(0, 0));
        }
        // The search goes 20 px past the pill and so into the text after it. That covers the plain
        // text before the pill, the pill and the text behind it, without reaching the blank rest
        // of the image.
        const qreal end = layout.pills().first().box.right() + 20;
        int most = 0;
        for (int y = 0; y < image.height(); ++y) {
            int dark = 0;
            for (int x = 0; x < int(end); ++x)
                dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
            most = std::max(most, dark);
        }
        return std::pair(most, int(end));
    };
    // Letters leave gaps between their strokes, so without a strike line no row comes near two
    // thirds. This shows that the count can tell the two styles apart.
    EXPECT_LT(darkestRow(kStyle).first, darkestRow(kStyle).second * 2 / 3);
    const auto [dark, width] = darkestRow(struck);
    // Two pixels are allowed for soft ends of the line. A line that skipped the pill or stopped at
    // its edge would miss far more.
    EXPECT_GE(dark, width - 2);
}

TEST(MentionHoverCardPlacement, BelowNearTheWindowsTopElseAboveHeldInside)
{
    const QSize window(800, 600);
    // The card is 200 wide and keeps 8 px from the pill: x is the pill's centre 330 less 100, and
    // y is 200 less 8 less the height 56, which gives 136.
    EXPECT_EQ(mention_text::mentionHoverCardPosition(QRectF(300, 200, 60, 20), window, 56), QPoint(230, 136));
    // Above the pill the card would start at 77 - 8 - 56 = 13, which is too near the top, so it
    // goes below: 77 + 20 + 8 = 105. One pixel lower, at 78, it fits above with its top at 14.
    EXPECT_EQ(mention_text::mentionHoverCardPosition(QRectF(300, 77, 60, 20), window, 56), QPoint(230, 105));
    EXPECT_EQ(mention_text::mentionHoverCardPosition(QRectF(300, 78, 60, 20), window, 56), QPoint(230, 14));
    // Centred on 17 the card would start at -83, so it is held 8 px from the left edge. In the
    // next case it would start at 695 and is held at 800 - 200 - 8 = 592.
    EXPECT_EQ(mention_text::mentionHoverCardPosition(QRectF(2, 200, 30, 20), window, 56), QPoint(8, 136));
    EXPECT_EQ(mention_text::mentionHoverCardPosition(QRectF(780, 200, 30, 20), window, 56), QPoint(592, 136));
}

// Shows one text with one pill in a real window and drives it with events sent straight to the
// widgets and with a fake clock, so delays are checked to the millisecond without waiting.
class MentionHoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(600, 400);
        m_text = new MentionRichText(QStringLiteral("Ask [@Ann Lee](person:p1) today"), kStyle, m_window.get());
        // 200 px from the window's top leaves room for the card above the pill. The test for a
        // card below moves the text up to 10.
        m_text->setGeometry(40, 200, 400, 30);
        m_window->show();
        testing_support::processEvents();
    }
    QPointF pillCentre() const { return m_text->richLayout().pills().at(0).box.center(); }
    void moveTo(QPointF at)
    {
        // Sent without a real pointer, so nothing but these calls decides what is hovered. No
        // button is down, which makes it a hover and not a drag.
        QMouseEvent move(QEvent::MouseMove, at, m_text->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_text, &move);
    }
    // Press and release go to the same widget, which must therefore survive the press. Events are
    // processed afterwards so that work put off by the click is done before the test looks.
    void click(QWidget *on, QPointF at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, on->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent release(QEvent::MouseButtonRelease, at, on->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(on, &press);
        QApplication::sendEvent(on, &release);
        testing_support::processEvents();
    }
    void advance(int ms) { m_time.advance(std::chrono::milliseconds(ms)); }

    // Declared before the window and so destroyed after it: the widgets that wait on this clock
    // are gone first.
    toolkit::time::FakeTime m_time;
    std::unique_ptr<QWidget> m_window;
    // Owned by the window as its child, so it must not be deleted here.
    MentionRichText *m_text = nullptr;
};

TEST_F(MentionHoverTest, TheCardComesAfterARestAndGoesAfterLeavingUnlessThePointerReturns)
{
    moveTo(pillCentre());
    EXPECT_EQ(m_text->hoveredPill(), 0);
    // 299 ms and then 1 more pin the delay at exactly 300: no card before, a card at once after.
    advance(299);
    EXPECT_EQ(m_text->hoverCard(), nullptr);
    advance(1);
    QWidget *card = m_text->hoverCard();
    ASSERT_NE(card, nullptr);
    // Above the pill, centred on it and 200 px wide.
    const QRectF pill = m_text->richLayout().pills().at(0).box.translated(m_text->pos());
    EXPECT_EQ(card->width(), 200);
    // QRect's bottom() is the last row inside the rectangle, so one is added to get the card's
    // lower edge.
    EXPECT_NEAR(card->geometry().bottom() + 1, pill.top() - 8, 1);
    EXPECT_NEAR(card->geometry().center().x(), pill.center().x(), 1.5);

    // Off the pill: the card stays 150 ms; back on it before then, it stays.
    moveTo(QPointF(2, 2));
    advance(149);
    ASSERT_NE(m_text->hoverCard(), nullptr);
    moveTo(pillCentre());
    // 400 ms is longer than both the closing and the opening delay. A close left pending would
    // have fired by now, and the pointer comparison shows that the card was kept, not replaced.
    advance(400);
    ASSERT_EQ(m_text->hoverCard(), card);

    // From the pill onto the card keeps it; leaving the card closes it.
    moveTo(QPointF(2, 2));
    advance(100);
    // 100 of the 150 ms have passed, so the close is still pending and entering the card has to
    // cancel it.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), card->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(card, &enter);
    advance(300);
    ASSERT_EQ(m_text->hoverCard(), card);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(card, &leave);
    advance(150);
    EXPECT_EQ(m_text->hoverCard(), nullptr);
}

TEST_F(MentionHoverTest, WithoutATapActionNeitherPillNorCardIsClickable)
{
    moveTo(pillCentre());
    EXPECT_EQ(m_text->cursor().shape(), Qt::ArrowCursor);
    advance(300);
    ASSERT_NE(m_text->hoverCard(), nullptr);
    EXPECT_EQ(m_text->hoverCard()->cursor().shape(), Qt::ArrowCursor);
    // The middle of a card 200 wide. With no tap action set, the click must neither report
    // anything nor close the card.
    click(m_text->hoverCard(), QPointF(100, 28));
    EXPECT_NE(m_text->hoverCard(), nullptr);

    QStringList tapped;
    m_text->setOnMentionTap([&](const mention_text::MentionSpan &span) { tapped.append(span.entityId); });
    // The open card dates from before the action was set. Leaving for 150 ms closes it, so that
    // the next one is opened with the action in place.
    moveTo(QPointF(2, 2));
    advance(150);
    moveTo(pillCentre());
    EXPECT_EQ(m_text->cursor().shape(), Qt::PointingHandCursor);
    advance(300);
    ASSERT_NE(m_text->hoverCard(), nullptr);
    click(m_text->hoverCard(), QPointF(100, 28));
    EXPECT_EQ(tapped, QStringList{QStringLiteral("p1")});
    // A tap that is acted on also closes the card, unlike the click above. The pill itself reports
    // the same way, which makes the second tap.
    EXPECT_EQ(m_text->hoverCard(), nullptr);
    click(m_text, pillCentre());
    EXPECT_EQ(tapped.size(), 2);
}

TEST_F(MentionHoverTest, APillAtTheWindowsTopShowsItsCardBelow)
{
    // With the text at 10 there is no room above the pill for the card and its gap, so the card
    // has to go below, again 8 px away.
    m_text->setGeometry(40, 10, 400, 30);
    testing_support::processEvents();
    moveTo(pillCentre());
    advance(300);
    ASSERT_NE(m_text->hoverCard(), nullptr);
    const QRectF pill = m_text->richLayout().pills().at(0).box.translated(m_text->pos());
    EXPECT_NEAR(m_text->hoverCard()->y(), pill.bottom() + 8, 1);
}

} // namespace
