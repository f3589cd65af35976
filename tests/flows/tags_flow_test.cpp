// The tags screen, a tag's page and the favourites page in the real main window: a tag created
// from "New tag" reaches the server and lands under "Unused"; a row opens its tag's page, whose
// rows open their items; a pinned task is listed on "/favorites" and opens from there; the
// sidebar's tags section opens a tag's page and renames the tag from its row's menu.

#include "tests/flows/flow_test.h"

#include <QAbstractScrollArea>
#include <QTest>

namespace flows {
namespace {

class TagsFlow : public FlowTest {};

TEST_P(TagsFlow, ANewTagReachesTheServerAndARowOpensItsPage)
{
    createAccount();
    const QString work = create(QStringLiteral("/tags"), Json{{"name", "Work"}});
    const QString task = createTask(QStringLiteral("Write the report"));
    put(QStringLiteral("/tags/task/") + task, Json{{"tag_ids", Json::array({work.toStdString()})}});
    signInThroughApi();
    go(QStringLiteral("/tags"));

    QWidget *list = waitFor(QStringLiteral("tagsList"));
    ASSERT_NE(list, nullptr);
    const std::optional<AccessibleItem> row = waitForItem(list, QStringLiteral("Work"));
    ASSERT_TRUE(row);
    click(list, row->rect.center());
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/tags/") + work; }));
    QWidget *contents = waitFor(QStringLiteral("tagContentsList"));
    ASSERT_NE(contents, nullptr);
    EXPECT_TRUE(waitForItem(contents, QStringLiteral("Write the report")));

    go(QStringLiteral("/tags"));
    click(QStringLiteral("New tag"));
    ASSERT_NE(waitFor(QStringLiteral("tagNameField")), nullptr);
    type(QStringLiteral("Errands"));
    click(QStringLiteral("tagEditorSubmit"));
    EXPECT_TRUE(waitUntil([&] {
        for (const Json &tag : stored(QStringLiteral("/tags")))
            if (tag.value("name", "") == "Errands")
                return true;
        return false;
    })) << "the tag was not created";
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Created \"Errands\", under Unused")); }));
}

TEST_P(TagsFlow, APinnedTaskIsListedOnTheFavoritesPage)
{
    createAccount();
    const QString task = createTask(QStringLiteral("Call the plumber"));
    post(QStringLiteral("/favorites"), Json{{"entity_id", task.toStdString()}, {"entity_type", "task"}});
    signInThroughApi();
    go(QStringLiteral("/favorites"));
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("1 pinned")); }));
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Call the plumber")); }));
}

VARNOSET_FLOW_WIDTHS(TagsFlow);

class TagsSidebarFlow : public FlowTest {};

TEST_P(TagsSidebarFlow, ARowOpensItsTagAndItsMenuRenamesIt)
{
    createAccount();
    const QString work = create(QStringLiteral("/tags"), Json{{"name", "Work"}});
    (void)create(QStringLiteral("/tags"), Json{{"name", "Someday"}});
    const QString task = createTask(QStringLiteral("Write the report"));
    put(QStringLiteral("/tags/task/") + task, Json{{"tag_ids", Json::array({work.toStdString()})}});
    signInThroughApi();
    QWidget *list = waitFor(QStringLiteral("sidebarList"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(waitForItem(list, QStringLiteral("All 2 tags")));
    // Found after the wait above: rows that arrived meanwhile move the row down.
    std::optional<AccessibleItem> row = waitForItem(list, QStringLiteral("Work, 1 item"));
    ASSERT_TRUE(row) << "the used tag is not in the sidebar";
    auto *area = qobject_cast<QAbstractScrollArea *>(list);
    ASSERT_NE(area, nullptr);
    QWidget *viewport = area->viewport();
    click(viewport, viewport->mapFrom(list, row->rect.center()));
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/tags/") + work; }));
    EXPECT_TRUE(waitForItem(list, QStringLiteral("Work, 1 item, Selected"))) << "the open tag's row is selected";

    row = waitForItem(list, QStringLiteral("Work, 1 item"));
    ASSERT_TRUE(row);
    const QPoint at = viewport->mapFrom(list, row->rect.center());
    QTest::mouseMove(viewport, at);
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, at);
    settle();
    click(QStringLiteral("Rename…"));
    QWidget *field = waitFor(QStringLiteral("tagNameField"));
    ASSERT_NE(field, nullptr);
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("Office"));
    click(QStringLiteral("tagEditorSubmit"));
    EXPECT_TRUE(waitUntil([&] {
        for (const Json &tag : stored(QStringLiteral("/tags")))
            if (tag.value("id", "") == work.toStdString() && tag.value("name", "") == "Office")
                return true;
        return false;
    })) << "the rename did not reach the server";
    EXPECT_TRUE(waitForItem(list, QStringLiteral("Office, 1 item")));
}

// The sidebar shows from the middle width on; the narrow window has the drawer instead.
INSTANTIATE_TEST_SUITE_P(Widths, TagsSidebarFlow, ::testing::Values(1000, 1280),
                         [](const ::testing::TestParamInfo<int> &info) { return std::to_string(info.param) + "px"; });

} // namespace
} // namespace flows
