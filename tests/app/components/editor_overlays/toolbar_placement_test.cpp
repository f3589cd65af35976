// Where the formatting toolbar floats: above the selection, below it when there is no room above,
// inside the editor's box; and when it shows at all.

#include "app/components/editor_overlays/state/mention_pick.h"
#include "app/components/editor_overlays/state/toolbar_placement.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using editor_overlays::ToolbarPlacement;

TEST(ToolbarPlacement, TopFromTheSelectionsLines)
{
    struct Case {
        const char *name;
        QList<QRectF> lines;
        qreal boxHeight;
        std::optional<qreal> top;
    };
    // Above means 52 px over the first line, the 8 px gap plus 44 for the toolbar: 200 - 52 = 148.
    // A line at 30 would give -22, less than the 4 px minimum, so the toolbar goes 8 px under the
    // last line: 30 + 20 + 8 = 58. The lower limit is the box height less 48, so 100 gives 52; a
    // box of 40 gives -8, and the minimum of 4 wins.
    const Case cases[] = {
        {"room above: 8 px over the first line", {QRectF(40, 200, 80, 20)}, 600, 148},
        {"exactly 4 px of room is room", {QRectF(40, 56, 80, 20)}, 600, 4},
        {"a word on the first visible line: 8 px under it", {QRectF(40, 30, 80, 20)}, 600, 58},
        {"several lines without room: under the last", {QRectF(40, 30, 200, 20), QRectF(0, 50, 120, 20)}, 600, 78},
        {"clamped to the box's bottom", {QRectF(40, 300, 80, 20)}, 100, 52},
        {"a box too small keeps 4", {QRectF(40, 10, 80, 20)}, 40, 4},
        {"no line rectangle: no position", {}, 600, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor_overlays::toolbarTop(c.lines, c.boxHeight), c.top);
    }
}

TEST(ToolbarPlacement, StoredOnlyWhenItMovedMoreThanHalfAPixel)
{
    struct Case {
        std::optional<qreal> stored;
        qreal next;
        bool changed;
    };
    // A difference of exactly 0.5 is not a change; 0.51 is. With nothing stored, any position
    // counts as one.
    const Case cases[] = {{std::nullopt, 100, true}, {100, 100.5, false}, {100, 99.6, false}, {100, 100.51, true},
                          {100, 40, true}};
    for (const Case &c : cases)
        EXPECT_EQ(editor_overlays::toolbarTopChanged(c.stored, c.next), c.changed) << c.next;
}

TEST(ToolbarPlacement, WantedOnlyForAFocusedUncollapsedSelection)
{
    EXPECT_TRUE(editor_overlays::toolbarWanted(true, false, true, true));
    // Each refusal differs from the accepted call in one argument, so each of the four conditions
    // is shown to be enough to hide the toolbar.
    EXPECT_FALSE(editor_overlays::toolbarWanted(false, false, true, true));
    EXPECT_FALSE(editor_overlays::toolbarWanted(true, true, true, true));
    EXPECT_FALSE(editor_overlays::toolbarWanted(true, false, false, true));
    EXPECT_FALSE(editor_overlays::toolbarWanted(true, false, true, false));
}

TEST(ToolbarPlacement, CollapsingHidesAndForgetsThePosition)
{
    ToolbarPlacement placement;
    EXPECT_FALSE(placement.place(120)) << "not placed while hidden";
    EXPECT_TRUE(placement.setWanted(true));
    EXPECT_TRUE(placement.place(120));
    // Within half a pixel the stored value is kept as it was, so the top reads 120 and not 120.3.
    EXPECT_FALSE(placement.place(120.3));
    EXPECT_EQ(placement.top(), 120);
    EXPECT_FALSE(placement.setWanted(true));
    EXPECT_EQ(placement.top(), 120) << "still wanted: the position stays";

    // Hiding drops the position, so the toolbar cannot reappear where an earlier selection was.
    EXPECT_TRUE(placement.setWanted(false));
    EXPECT_FALSE(placement.visible());
    EXPECT_EQ(placement.top(), std::nullopt);
    EXPECT_TRUE(placement.setWanted(true));
    EXPECT_EQ(placement.top(), std::nullopt) << "shown again, it waits for a new position";
}

TEST(MentionPick, NamedByTitleElseNameInPlainText)
{
    using editor_overlays::MentionPick;
    // A title wins over the name, and its mention link is reduced to the text in brackets:
    // "[@Ann](person:7)" becomes "@Ann". The name is used when there is no title.
    EXPECT_EQ(editor_overlays::mentionPickOf(QStringLiteral("n1"), QStringLiteral("note"),
                                             QStringLiteral("Call [@Ann](person:7)"), QStringLiteral("ignored")),
              (MentionPick{QStringLiteral("n1"), QStringLiteral("note"), QStringLiteral("Call @Ann"),
                           models::MentionTriggerType::at}));
    EXPECT_EQ(editor_overlays::mentionPickOf(QStringLiteral("p1"), QStringLiteral("person"), std::nullopt,
                                             QStringLiteral("Ann Lee"))
                  .name,
              QStringLiteral("Ann Lee"));
}

} // namespace
