/*
 * Checks the comparison of a document's current content with an older version of it, first on raw
 * document text and then through the task preview that uses it. Small builders make blocks and
 * wrap them into document text, and tables pair a current and a version side with the expected
 * statuses. Blocks are compared by position and by what a reader would see, so most formatting and
 * hidden ids do not count. Statuses are seen from the current side: a block found only there is
 * removed, one found only in the version is added.
 */
#include "app/core/services/version_diff.h"

#include "app/models/task.h"

#include <gtest/gtest.h>

using namespace services;
using S = BlockDiffStatus;

namespace {

// Builds a paragraph with one text insert. With no attributes the key is left out entirely, rather
// than written as null.
Json para(const std::string &text, Json attributes = nullptr)
{
    Json op{{"insert", text}};
    if (!attributes.is_null())
        op["attributes"] = std::move(attributes);
    return Json{{"type", "paragraph"}, {"data", {{"delta", Json::array({op})}}}, {"children", Json::array()}};
}

Json block(const std::string &type, Json data)
{
    return Json{{"type", type}, {"data", std::move(data)}, {"children", Json::array()}};
}

// Wraps blocks in the page envelope and returns it as text, the form in which content is handed to
// the diff.
QString doc(const std::vector<Json> &blocks)
{
    Json children = Json::array();
    for (const Json &b : blocks)
        children.push_back(b);
    return QString::fromStdString(
        toolkit::json::dump(Json{{"document", {{"type", "page"}, {"children", children}}}}));
}

// The text is fixed, so two of these can differ only in the tick.
Json todo(bool checked)
{
    return block("todo_list", {{"delta", Json::array({{{"insert", "buy"}}})}, {"checked", checked}});
}

Json heading(int level)
{
    return block("heading", {{"delta", Json::array({{{"insert", "Title"}}})}, {"level", level}});
}

// The inserted text is just "$" for every mention; the name is found only in the attributes. Two
// mentions can therefore be told apart only if the diff reads those.
Json mention(const std::string &id, const std::string &name)
{
    return block("paragraph", {{"delta", Json::array({{{"insert", "$"},
                                                        {"attributes", {{"mention", {{"id", id}, {"name", name}}}}}}})}});
}

} // namespace

TEST(VersionBlockDiff, PositionalComparison)
{
    const Json a = para("alpha"), b = para("beta"), c = para("gamma"), d = para("delta"),
               e = para("epsilon"), top = para("new top");
    // The first list is the current content, the second the version. There is one expected status
    // per position, as many as the longer list has blocks.
    struct Case {
        const char *name;
        std::vector<Json> current;
        std::vector<Json> version;
        std::vector<S> expected;
    };
    // Nothing is realigned after an insertion. With {top, a, b} against {a, b}, top meets a and a
    // meets b, so both are modified, and b at position 2 has no partner and is removed. The later
    // rows fix what counts as equal: bold and italic are ignored, white space, ticks, heading
    // levels and block types are not, and a tag named "a" equals the plain text "#a" whatever its
    // insert says.
    const Case cases[] = {
        {"identical", {a, b, c}, {a, b, c}, {S::unchanged, S::unchanged, S::unchanged}},
        {"inserted at the top of current", {top, a, b}, {a, b},
         {S::modified, S::modified, S::removed}},
        {"current longer", {a, b, c, d, e}, {a, b, c},
         {S::unchanged, S::unchanged, S::unchanged, S::removed, S::removed}},
        {"version longer", {a, b, c}, {a, b, c, d, e},
         {S::unchanged, S::unchanged, S::unchanged, S::added, S::added}},
        {"bold only", {para("alpha", {{"bold", true}})}, {a}, {S::unchanged}},
        {"italic only", {a}, {para("alpha", {{"italic", true}})}, {S::unchanged}},
        {"white space", {para("alpha ")}, {a}, {S::modified}},
        {"ticked", {todo(true)}, {todo(false)}, {S::modified}},
        {"same tick", {todo(true)}, {todo(true)}, {S::unchanged}},
        {"heading level", {heading(1)}, {heading(2)}, {S::modified}},
        {"type only", {block("quote", a["data"])}, {a}, {S::modified}},
        {"mentions with one name", {mention("task:1", "Ann")}, {mention("person:9", "Ann")},
         {S::unchanged}},
        {"mentions with other names", {mention("task:1", "Ann")}, {mention("task:1", "Bob")},
         {S::modified}},
        {"tag by name", {block("paragraph", {{"delta", Json::array({{{"insert", "x"}, {"attributes", {{"tag", {{"name", "a"}}}}}}})}})},
         {block("paragraph", {{"delta", Json::array({{{"insert", "y"}, {"attributes", {{"tag", {{"name", "a"}}}}}}})}})},
         {S::unchanged}},
        {"tag reads as hash and name", {block("paragraph", {{"delta", Json::array({{{"insert", "a"}, {"attributes", {{"tag", {{"name", "a"}}}}}}})}})},
         {block("paragraph", {{"delta", Json::array({{{"insert", "#a"}}})}})},
         {S::unchanged}},
        {"dividers ignore data", {block("divider", {{"x", 1}})}, {block("divider", {{"x", 2}})},
         {S::unchanged}},
        {"non-text inserts ignored", {block("paragraph", {{"delta", Json::array({{{"insert", {{"image", "a.png"}}}}, {{"insert", "t"}}})}})},
         {block("paragraph", {{"delta", Json::array({{{"insert", "t"}}})}})}, {S::unchanged}},
        {"both empty", {}, {}, {}},
    };
    for (const Case &c : cases) {
        // Names the row in a failure message, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        const VersionBlockDiff diff =
            versionBlockDiff(doc(c.current), QStringLiteral("T"), doc(c.version), QStringLiteral("T"));
        EXPECT_EQ(diff.entries, c.expected);
        EXPECT_FALSE(diff.titleChanged);
        // The version's blocks come back in full and as they were, attributes included, even where
        // the diff calls them unchanged.
        EXPECT_EQ(diff.versionBlocks, c.version);
    }
}

TEST(VersionBlockDiff, TitleFlag)
{
    // Both sides get the same content, so a changed title must leave the single block unchanged.
    const QString content = doc({para("a")});
    struct Case {
        std::optional<QString> current, version;
        bool changed;
    };
    // Titles are compared exactly, so case matters. An empty title counts as present and therefore
    // differs from a missing one.
    const Case cases[] = {
        {QStringLiteral("Plan"), QStringLiteral("Plan"), false},
        {QStringLiteral("Plan"), QStringLiteral("Plan v2"), true},
        {std::nullopt, std::nullopt, false},
        {std::nullopt, QString(), true}, // absent equals only absent
        {QStringLiteral("plan"), QStringLiteral("Plan"), true},
    };
    for (const Case &c : cases) {
        const VersionBlockDiff diff = versionBlockDiff(content, c.current, content, c.version);
        EXPECT_EQ(diff.titleChanged, c.changed);
        EXPECT_EQ(diff.entries, std::vector<S>{S::unchanged});
    }
}

TEST(VersionBlockDiff, UnreadableOrOlderContentHasNoBlocks)
{
    const QString current = doc({para("a"), para("b")});
    // Missing text, empty text, a bare list, broken JSON, a page without children, a document of
    // the wrong type and a plain number all count as content with no blocks, and none of them is
    // an error.
    const std::optional<QString> noBlocks[] = {
        std::nullopt,
        QString(),
        QStringLiteral(R"([{"insert":"old delta format\n"}])"),
        QStringLiteral("{not json"),
        QStringLiteral(R"({"document":{"type":"page"}})"),
        QStringLiteral(R"({"document":"x"})"),
        QStringLiteral("42"),
    };
    for (const std::optional<QString> &version : noBlocks) {
        SCOPED_TRACE(version.value_or(QStringLiteral("<none>")).toStdString());
        const VersionBlockDiff diff = versionBlockDiff(current, std::nullopt, version, std::nullopt);
        // With nothing on the version side, both current blocks lack a partner and come out as
        // removed.
        EXPECT_EQ(diff.entries, (std::vector<S>{S::removed, S::removed}));
        EXPECT_TRUE(diff.versionBlocks.empty());
        // With the same unreadable content on both sides there is no position to compare, so the
        // result is empty.
        EXPECT_TRUE(versionBlockDiff(version, std::nullopt, version, std::nullopt).entries.empty());
    }
}

TEST(ComputeTaskVersionDiff, OnlyForALoadedActiveTask)
{
    models::Task task;
    task.id = QStringLiteral("t1");
    task.title = QStringLiteral("Now");
    task.descriptionDelta = doc({para("a"), para("b")});
    // The second task has no description. If the diff were taken from it, the version's one block
    // would come out as added, not as the unchanged and removed pair expected below.
    models::Task other = task;
    other.id = QStringLiteral("t2");
    other.descriptionDelta = std::nullopt;

    models::TaskVersionDetail version;
    version.title = QStringLiteral("Then");
    version.descriptionDelta = doc({para("a")});

    auto sheetFor = [](const QString &id) {
        VersionPreviewState sheet;
        sheet.entityId = id;
        return sheet;
    };

    VersionPreviewState sheet = sheetFor(QStringLiteral("t1"));
    // The wanted task is second in the list, so it must be found by the sheet's entityId and not
    // by its position.
    computeTaskVersionDiff(sheet, version, QList<models::Task>{other, task});
    ASSERT_TRUE(sheet.diff);
    EXPECT_TRUE(sheet.diff->titleChanged);
    EXPECT_EQ(sheet.diff->entries, (std::vector<S>{S::unchanged, S::removed}));

    VersionPreviewState notLoaded = sheetFor(QStringLiteral("t1"));
    // No list at all means the tasks are not loaded yet; the sheet's diff then stays unset, which
    // differs from a diff without entries.
    computeTaskVersionDiff(notLoaded, version, std::nullopt);
    EXPECT_FALSE(notLoaded.diff);

    // A completed task is not among the active ones.
    VersionPreviewState completed = sheetFor(QStringLiteral("t9"));
    computeTaskVersionDiff(completed, version, QList<models::Task>{task, other});
    EXPECT_FALSE(completed.diff);
}
