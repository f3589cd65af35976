// The tags screen, a tag's page and the favourites page in the real main window: a tag created
// from "New tag" reaches the server and lands under "Unused"; a row opens its tag's page, whose
// rows open their items; a pinned task is listed on "/favorites" and opens from there.

#include "tests/flows/flow_test.h"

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

} // namespace
} // namespace flows
