// The description box's height and the completed-items group.

#include "app/components/task_elements/state/description_box_height.h"
#include "app/components/task_elements/ui/completed_items_group.h"
#include "app/components/task_elements/ui/task_description_box.h"
#include "toolkit/router/motion.h"

#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace task_elements;

// Blocks are given as character counts. The expected heights follow 24 px a line, 4 px between
// blocks and 16 px of padding, then the limits: one empty block gives 24 + 16 = 40 and is raised
// to 96.
TEST(DescriptionBoxHeight, EstimatesLinesAndHoldsToTheWindow)
{
    const QList<qsizetype> thirtyParagraphs(30, 10);
    struct Case {
        const char *name;
        QList<qsizetype> blocks;
        double width;
        double windowHeight;
        int expected;
    };
    // Thirty one-line blocks want 30 × 24 + 29 × 4 + 16 = 852 px, so the cap decides: half of 700
    // is 350, half of 400 is lifted to 240, and half of 1400 is lowered to 560.
    const Case cases[] = {
        {"one empty block", {0}, 600, 700, 96},
        {"no blocks", {}, 600, 700, 96},
        {"thirty short paragraphs stop at half the window", thirtyParagraphs, 600, 700, 350},
        {"a short window caps at 240", thirtyParagraphs, 600, 400, 240},
        {"a tall window caps at 560", thirtyParagraphs, 600, 1400, 560},
        // 600 / 7 = 85 characters a line: 170 take two lines, 171 three; 4 px between blocks.
        {"long blocks wrap", {170, 171}, 600, 1400, (2 + 3) * 24 + 4 + 16},
        // A narrow box still counts 20 characters a line.
        {"a narrow box", {40}, 50, 1400, 96},
        {"wrapping in a narrow box", {100, 100}, 50, 1400, 5 * 24 * 2 + 4 + 16},
    };
    for (const Case &c : cases)
        EXPECT_EQ(descriptionBoxHeight(c.blocks, c.width, c.windowHeight), c.expected) << c.name;
}

TEST(TaskDescriptionBox, RebuildsOnlyWhenTheMeasureChangesAndLocksForACompletedTask)
{
    QWidget window;
    window.resize(800, 700);
    auto *editor = new QTextEdit;
    int changes = 0;
    auto *box = new TaskDescriptionBox(
        editor,
        {[editor] { return editor->toPlainText().split(QLatin1Char('\n')); },
         [editor](bool readOnly) { editor->setReadOnly(readOnly); }},
        [&changes] { ++changes; }, &window);
    box->resize(600, box->height());
    window.show();
    // Resizing and showing may already have rebuilt the box, so later counts are compared with
    // this one.
    const int before = box->rebuilds();
    EXPECT_EQ(box->boxHeight(), 96);
    // The block grows from 0 to 2 characters. That alone changes the measure, even though both
    // texts fit the 96 px minimum.
    editor->setPlainText(QStringLiteral("ab"));
    box->contentChanged();
    EXPECT_EQ(box->rebuilds(), before + 1);
    // Same blocks, same characters: measured, not rebuilt.
    editor->setPlainText(QStringLiteral("cd"));
    box->contentChanged();
    EXPECT_EQ(box->rebuilds(), before + 1);
    // The callback runs for each reported change, including the one that caused no rebuild.
    EXPECT_EQ(changes, 2);
    box->setCompleted(true);
    EXPECT_TRUE(editor->isReadOnly());
    box->setCompleted(false);
    EXPECT_FALSE(editor->isReadOnly());
}

TEST(CompletedItemsGroup, ReadsItsCountAndShowsRowsOnlyWhenExpanded)
{
    // Without motion the group is fully open or closed right after the click, so the openness can
    // be checked without waiting.
    toolkit::motion::ReducedMotionScope noMotion(true);
    QStringList built;
    CompletedItemsGroup group([&built](const QString &id) {
        built << id;
        return new QLabel(id);
    });
    group.setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    group.show();
    EXPECT_EQ(group.headerText(), QStringLiteral("3 completed"));
    EXPECT_TRUE(group.rows().isEmpty());
    // A collapsed group knows its count from the ids alone and has not called the row factory.
    EXPECT_TRUE(built.isEmpty());
    QTest::mouseClick(group.header(), Qt::LeftButton);
    EXPECT_TRUE(group.isExpanded());
    EXPECT_DOUBLE_EQ(group.openness(), 1.0);
    ASSERT_EQ(group.rows().size(), 3);
    // This pointer is kept to prove that the same widget, not an equal one, survives the next
    // setItems.
    QWidget *rowB = group.rows()[1];
    // Keyed by id: a reordered list keeps the rows it had.
    group.setItems({QStringLiteral("b"), QStringLiteral("d")});
    EXPECT_EQ(group.headerText(), QStringLiteral("2 completed"));
    ASSERT_EQ(group.rows().size(), 2);
    EXPECT_EQ(group.rows()[0], rowB);
    // The factory ran once for each id: b was reused at its new position, and only d was added.
    EXPECT_EQ(built, (QStringList{"a", "b", "c", "d"}));
    QTest::mouseClick(group.header(), Qt::LeftButton);
    EXPECT_TRUE(group.rows().isEmpty());
    EXPECT_DOUBLE_EQ(group.openness(), 0.0);
}
