// A saved filter in the real main window: its page lists the matching task under the filter's
// name with tabs for tasks and notes; "Edit filter" opens the builder, whose validation line
// follows the fields and whose save reaches the server; a filter that is not there says so.

#include "tests/flows/flow_test.h"

namespace flows {
namespace {

class FiltersFlow : public FlowTest {};

TEST_P(FiltersFlow, AFiltersPageListsItsTasksAndTheBuilderSavesAChange)
{
    createAccount();
    (void)createTask(QStringLiteral("Ship the launch"), Json{{"priority", "high"}});
    (void)createTask(QStringLiteral("Water the plants"), Json{{"priority", "low"}});
    const QString filter = create(QStringLiteral("/filters"),
                                  Json{{"name", "Urgent"}, {"color", "#EF4444"}, {"criteria", {{"priorities", {"high"}}}}});
    signInThroughApi();
    go(QStringLiteral("/filters/") + filter);

    QWidget *list = waitFor(QStringLiteral("filterResultsList"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(waitForItem(list, QStringLiteral("Task: Ship the launch")));
    for (const AccessibleItem &item : accessibleItems(list))
        EXPECT_FALSE(item.name.startsWith(QStringLiteral("Task: Water the plants")));
    EXPECT_TRUE(showsText(QStringLiteral("Urgent")));
    EXPECT_TRUE(showsText(QStringLiteral("high priority")));

    click(QStringLiteral("Edit filter"));
    QWidget *name = waitFor(QStringLiteral("filterName"));
    ASSERT_NE(name, nullptr);
    click(name);
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Backspace);
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Add a name to save.")); }));
    type(QStringLiteral("On fire"));
    click(QStringLiteral("filterSave"));
    EXPECT_TRUE(waitUntil([&] {
        const Json list = stored(QStringLiteral("/filters"));
        for (const Json &f : list)
            if (f.value("id", "") == filter.toStdString())
                return f.value("name", "") == "On fire";
        return false;
    })) << "the change did not reach the server";
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("On fire")); }));

    go(QStringLiteral("/filters/00000000-0000-4000-8000-000000000000"));
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Filter not found")); }));
    EXPECT_TRUE(showsText(QStringLiteral("It may have been deleted.")));
}

VARNOSET_FLOW_WIDTHS(FiltersFlow);

} // namespace
} // namespace flows
