// One stored block of a version drawn for the comparison: its text style by type and level, the
// list prefixes, mentions and tags by name, the empty and divider heights, and the change marks.

#include "app/components/theme/ui/app_colors.h"
#include "app/features/editor/ui/diff_block_view.h"

#include <gtest/gtest.h>

namespace editor_test {
namespace {

using editor::DiffBlockView;
using services::BlockDiffStatus;
using toolkit::json::Json;

// A null type leaves the key out altogether, which is how the test gets a stored block without a
// type.
Json diffBlock(Json type, Json data)
{
    Json block{{"data", std::move(data)}};
    if (!type.is_null())
        block["type"] = std::move(type);
    return block;
}

// Gives the data of a block with one unmarked run; callers add keys such as level or checked next
// to the delta.
Json words(const char *text)
{
    return Json{{"delta", Json::array({Json{{"insert", text}}})}};
}

TEST(DiffBlockPreview, TextStylesByTypeAndLevel)
{
    struct Row {
        const char *name;
        Json block;
        qreal size;
        int weight;
        bool italic;
    };
    Json level3 = words("h");
    level3["level"] = 3;
    Json level2 = words("h");
    level2["level"] = 2;
    // A heading of level 3 has the size of a paragraph, 14, and differs from it by weight alone,
    // 700 against 400. That is why each row checks size and weight separately.
    const Row rows[] = {
        {"no type is a paragraph", diffBlock(nullptr, words("p")), 14, 400, false},
        {"a heading without level is level 1", diffBlock("heading", words("h")), 22, 500, false},
        {"level 2", diffBlock("heading", level2), 16, 700, false},
        {"level 3", diffBlock("heading", level3), 14, 700, false},
        {"quote", diffBlock("quote", words("q")), 14, 400, true},
    };
    for (const Row &row : rows) {
        const DiffBlockView view(row.block, BlockDiffStatus::unchanged);
        EXPECT_EQ(view.textStyle().size, row.size) << row.name;
        EXPECT_EQ(view.textStyle().weight, row.weight) << row.name;
        EXPECT_EQ(view.textStyle().italic, row.italic) << row.name;
    }
    // Code stands apart from the rows because its colour is what is checked, against the light
    // palette.
    const DiffBlockView code(diffBlock("code", words("x")), BlockDiffStatus::unchanged);
    EXPECT_EQ(code.textStyle().color, theme::AppColors::light().textMuted);
}

TEST(DiffBlockPreview, PrefixesMentionsAndEmptyBlocks)
{
    // Three equal views in a row each give "1.", so no count runs on from one view to the next.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(DiffBlockView(diffBlock("numbered_list", words("item")), BlockDiffStatus::unchanged).shownText(),
                  "  1.  item")
            << "the real number is not shown";
    // A stored false and a missing checked key must read alike, so the two views are compared with
    // each other and not with a fixed prefix.
    Json unchecked = words("todo");
    unchecked["checked"] = false;
    EXPECT_EQ(DiffBlockView(diffBlock("todo_list", unchecked), BlockDiffStatus::unchanged).shownText(),
              DiffBlockView(diffBlock("todo_list", words("todo")), BlockDiffStatus::unchanged).shownText());
    // One delta mixes plain text, two chips and a run whose insert is the number 7. Each chip's
    // text is the replacement character, so the names shown have to come from the attributes: "@"
    // with the mention's name and "#" with the tag's.
    const Json mention{{"delta", Json::array({Json{{"insert", "Ask "}},
                                              Json{{"insert", "\xEF\xBF\xBC"},
                                                   {"attributes", Json{{"mention", Json{{"name", "Ada"}, {"id", "p1"}}}}}},
                                              Json{{"insert", 7}}, Json{{"insert", " and "}},
                                              Json{{"insert", "\xEF\xBF\xBC"}, {"attributes", Json{{"tag", Json{{"name", "work"}}}}}}})}};
    EXPECT_EQ(DiffBlockView(diffBlock("paragraph", mention), BlockDiffStatus::unchanged).shownText(), "Ask @Ada and #work")
        << "the replacement character never shows; a run that is not text is skipped";
    // A paragraph with an empty delta still takes up 16 in height, so a blank line keeps its place
    // in the comparison; a divider takes 17.
    const DiffBlockView empty(diffBlock("paragraph", Json{{"delta", Json::array()}}), BlockDiffStatus::unchanged);
    EXPECT_EQ(empty.heightForWidth(400), 16);
    EXPECT_EQ(DiffBlockView(diffBlock("divider", Json::object()), BlockDiffStatus::unchanged).heightForWidth(400), 17);
}

TEST(DiffBlockPreview, ChangeMarks)
{
    const DiffBlockView modified(diffBlock("paragraph", words("m")), BlockDiffStatus::modified);
    const DiffBlockView added(diffBlock("paragraph", words("a")), BlockDiffStatus::added);
    const DiffBlockView same(diffBlock("paragraph", words("u")), BlockDiffStatus::unchanged);
    EXPECT_EQ(modified.barColor(), QColor(0xD9, 0x9C, 0x3B));
    // The tolerance leaves room for alpha being rounded to whole steps: 0.10 kept as 26 of 255
    // reads back as about 0.102.
    EXPECT_NEAR(modified.tint().alphaF(), 0.10, 0.01);
    EXPECT_EQ(added.barColor(), QColor(0x7A, 0x85, 0x60));
    EXPECT_NEAR(added.tint().alphaF(), 0.08, 0.01);
    // No change means an invalid colour, not a transparent one, so isValid tells whether there is
    // a tint at all.
    EXPECT_FALSE(same.tint().isValid());
}

} // namespace
} // namespace editor_test
