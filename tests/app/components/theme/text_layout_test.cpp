/*
 * Checks how text is broken into lines, cut with an ellipsis and measured, first in the plain text
 * block and then in the label widget. Widths are taken from measured text rather than fixed pixels
 * where the line count matters, so the cases do not depend on one font's metrics. The style used
 * in most tests gives lines of 14 × 2.0 = 28 px, and expected heights are multiples of that.
 */
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace theme;

namespace {

class TextLayout : public ::testing::Test {
protected:
    // The theme style is installed before each test body creates a block or a label.
    void SetUp() override { installThemeStyle(); }

    // A role whose line height is well above the font's own, so a missed one shows.
    const TextStyle tall{14, 400, 0, 2.0, Qt::black};
    const QString sentence = QStringLiteral("one two three four five six seven eight nine ten");
};

TEST_F(TextLayout, EveryLineTakesTheRolesLineHeight)
{
    struct Case {
        const char *name;
        qreal width;
        int maxLines;
        qsizetype lines;
        bool elided;
    };
    // At whole / 2.5 the text needs at least three lines and at whole / 1.5 at least two, so the
    // same limit of two cuts the first and not the second.
    const qreal whole = QFontMetricsF(tall.font()).horizontalAdvance(sentence);
    const Case cases[] = {
        {"fits on one line", whole + 10, 0, 1, false},
        {"wraps as it needs", whole / 2.5, 0, 3, false},
        {"cut at the last line allowed", whole / 2.5, 2, 2, true},
        {"wraps within the limit", whole / 1.5, 2, 2, false},
    };
    for (const Case &c : cases) {
        const TextBlock block(sentence, tall, c.width, c.maxLines);
        EXPECT_EQ(block.lineCount(), c.lines) << c.name;
        EXPECT_EQ(block.isElided(), c.elided) << c.name;
        EXPECT_DOUBLE_EQ(block.size().height(), 28.0 * c.lines) << c.name;
        // The block may round its width up to a whole pixel, hence the ceil.
        EXPECT_LE(block.size().width(), std::ceil(c.width)) << c.name;
    }
    const TextBlock cut(sentence, tall, whole / 2.5, 2);
    EXPECT_TRUE(cut.lineText(1).endsWith(QChar(0x2026))) << cut.lineText(1).toStdString();
    // A limit of 0 means any number of lines, so nothing is cut.
    EXPECT_FALSE(TextBlock(sentence, tall, whole / 2.5, 0).lineText(0).endsWith(QChar(0x2026)));
}

TEST_F(TextLayout, ALineFeedStartsALine)
{
    // At 2000 px neither sentence has to wrap, so the second line can come only from the line
    // feed, which appears in neither line's text.
    const QString text = QStringLiteral("Choose the level of access for this account.\nFull access: view and modify events.");
    const TextBlock block(text, tall, 2000, 0);
    ASSERT_EQ(block.lineCount(), 2);
    EXPECT_EQ(block.lineText(0), QStringLiteral("Choose the level of access for this account."));
    EXPECT_EQ(block.lineText(1), QStringLiteral("Full access: view and modify events."));
}

TEST_F(TextLayout, OneLineTextIsElidedToItsWidth)
{
    // The last argument turns wrapping off, so the excess is cut instead of moving to a second
    // line.
    const TextBlock line(sentence, tall, 80, 0, false);
    EXPECT_EQ(line.lineCount(), 1);
    EXPECT_TRUE(line.isElided());
    EXPECT_TRUE(line.lineText(0).endsWith(QChar(0x2026)));
    EXPECT_LE(line.size().width(), 80);
}

TEST_F(TextLayout, ALabelIsAsHighAsItsLinesAtItsWidth)
{
    TextLabel label(sentence, tall);
    const int whole = label.sizeHint().width();
    EXPECT_EQ(label.sizeHint().height(), 28);
    EXPECT_TRUE(label.hasHeightForWidth());
    EXPECT_EQ(label.heightForWidth(whole), 28);
    // Two lines of this width hold whole - 20 px at most, too little for the sentence, so it takes
    // three.
    EXPECT_EQ(label.heightForWidth(whole / 2 - 10), 28 * 3);
    label.setMaxLines(2);
    EXPECT_EQ(label.heightForWidth(whole / 2 - 10), 28 * 2);
    // A layout asks with its own width; a label kept narrower answers for its own.
    label.setMaximumWidth(whole / 2 - 10);
    // Twice the full width would give a single line of 28 px, but the maximum width set above
    // still decides.
    EXPECT_EQ(label.heightForWidth(whole * 2), 28 * 2);

    // Whether the label is cut depends on its real size, so it is resized before asking. Three
    // lines are needed and two are allowed.
    label.resize(whole / 2 - 10, 28 * 2);
    EXPECT_TRUE(label.isElided());
    // The shorter text must clear the cut state without another resize.
    label.setText(QStringLiteral("one two"));
    EXPECT_FALSE(label.isElided());
    label.setWordWrap(false);
    EXPECT_FALSE(label.hasHeightForWidth());
}

} // namespace

namespace {

// A label laid out at exactly its size hint shows its whole text, whatever the rounding of the
// advance (letter spacing and weights make fractional widths).
TEST_F(TextLayout, ALabelAtItsSizeHintIsNotCut)
{
    const QString texts[] = {QStringLiteral("Add an item"), QStringLiteral("Complete one"),
                             QStringLiteral("Rename"), QStringLiteral("Inbox · 12"), QStringLiteral("View"), QStringLiteral("View mode")};
    // Fractional spacing, positive and negative, gives advances that are not whole pixels.
    for (const TextStyle &style : {TextStyle{13, 500, 0, 1.3, Qt::black}, TextStyle{12, 600, 0.3, 1.2, Qt::black},
                                   TextStyle{14, 400, -0.2, 1.4, Qt::black}}) {
        for (const QString &text : texts) {
            for (const bool wraps : {true, false}) {
                TextLabel label(text, style);
                // With one line allowed, a hint that is even a fraction too narrow cuts the text
                // instead of adding a line.
                label.setMaxLines(1);
                label.setWordWrap(wraps);
                label.resize(label.sizeHint());
                EXPECT_FALSE(label.isElided()) << text.toStdString() << " at " << style.size << " wraps " << wraps;
            }
        }
    }
}

} // namespace
