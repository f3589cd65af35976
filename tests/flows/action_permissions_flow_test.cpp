// The action permissions in the real main window: the settings row comes with the assistant,
// opens the page, a level chosen there is stored and shown again when the page is opened anew;
// without the assistant the row is gone; opened directly, "Back" leads to the settings.

#include "tests/flows/flow_test.h"

#include "app/components/menus/ui/action_permission_row.h"

#include <QAbstractButton>

namespace flows {
namespace {

// Walks the action permissions page through the real window against a server, at several window
// widths. Each step acts on widgets found by name or action type, waits for the interface to
// follow, and checks the outcome in the location, the widgets or the data the server holds. The
// helpers wait and then return null if nothing came, so the tests assert on what they get before
// using it where a missing widget would end the run.
class ActionPermissionsFlow : public FlowTest {
protected:
    QAbstractButton *assistantSwitch()
    {
        QWidget *found = nullptr;
        (void)waitUntil([&] {
            // Matched by class name and by the parent's object name, since the switch itself is
            // not told apart by a text. The timeout is ignored here; it shows as a null result.
            found = findWhere([](QWidget *w) {
                return w->inherits("theme::Switch") && w->parentWidget()
                       && w->parentWidget()->objectName() == QStringLiteral("aiAssistantRow");
            });
            return found != nullptr;
        });
        return qobject_cast<QAbstractButton *>(found);
    }
    menus::ActionPermissionRow *row(const QString &actionType)
    {
        menus::ActionPermissionRow *found = nullptr;
        (void)waitUntil([&] {
            // qobject_cast passes null through, so a round that finds no row simply leads to the
            // next one.
            found = qobject_cast<menus::ActionPermissionRow *>(findWhere([&](QWidget *w) {
                auto *candidate = qobject_cast<menus::ActionPermissionRow *>(w);
                return candidate && candidate->actionType() == actionType;
            }));
            return found != nullptr;
        });
        return found;
    }
    void openFromSettings()
    {
        go(QStringLiteral("/settings"));
        click(QStringLiteral("Action permissions"));
        EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/settings/action-permissions"); }))
            << location().toStdString();
        EXPECT_NE(waitFor(QStringLiteral("actionPermissionsPage")), nullptr);
    }
};

TEST_P(ActionPermissionsFlow, ALevelChosenOnThePageIsStoredAndShownAgain)
{
    createAccount();
    signInThroughApi();
    go(QStringLiteral("/settings"));
    // Waiting for another settings row first gives the next check its meaning: before the page is
    // built, any row would be missing.
    ASSERT_NE(waitFor(QStringLiteral("Manage knowledge")), nullptr);
    EXPECT_EQ(find(QStringLiteral("Action permissions")), nullptr) << "not while the assistant is off";
    QAbstractButton *assistant = assistantSwitch();
    ASSERT_NE(assistant, nullptr);
    click(assistant);
    ASSERT_NE(waitFor(QStringLiteral("Action permissions")), nullptr) << "the row comes with the assistant";

    openFromSettings();
    menus::ActionPermissionRow *create = row(QStringLiteral("create_task"));
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->menu()->accessibleName(), QStringLiteral("Ask each time"));
    click(create->menu());
    click(QStringLiteral("Always allow"));
    // The whole list is compared, so the server must hold the one changed action and no entries
    // for those left at their default.
    EXPECT_TRUE(waitUntil([&] {
        return stored(QStringLiteral("/users/me/action-permissions"))
               == Json::parse(R"([{"action_type": "create_task", "permission": "always_allow"}])");
    }));

    click(QStringLiteral("Back"));
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/settings"); })) << location().toStdString();
    openFromSettings();
    // Looked up again because the page was left and reopened; the earlier pointer belongs to the
    // first visit.
    create = row(QStringLiteral("create_task"));
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(waitUntil([&] { return create->menu()->accessibleName() == QStringLiteral("Always allow"); }))
        << "kept";

    if (width() == 1280) {
        QWidget *column = waitFor(QStringLiteral("actionPermissionsColumn"));
        ASSERT_NE(column, nullptr);
        QWidget *page = waitFor(QStringLiteral("actionPermissionsPage"));
        EXPECT_EQ(column->width(), 720);
        // The margins left and right of the column may differ by one pixel when the rest is odd: a
        // page of 1001 px leaves 281, split into 140 and 141.
        const int left = column->mapTo(page, QPoint(0, 0)).x();
        EXPECT_LE(std::abs(left - (page->width() - 720 - left)), 1) << "centred";
    } else {
        EXPECT_LE(waitFor(QStringLiteral("actionPermissionsColumn"))->width(), 720);
    }

    go(QStringLiteral("/settings"));
    click(assistantSwitch());
    EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("Action permissions")) == nullptr; }))
        << "gone with the assistant";
}

// The assistant is not switched on here, so the page and its rows have to come up by location
// alone. The settings were not visited either, so "Back" cannot just return to the page before.
TEST_P(ActionPermissionsFlow, OpenedDirectlyBackLeadsToTheSettings)
{
    createAccount();
    signInThroughApi();
    go(QStringLiteral("/settings/action-permissions"));
    ASSERT_NE(waitFor(QStringLiteral("actionPermissionsPage")), nullptr);
    ASSERT_NE(row(QStringLiteral("delete_memory")), nullptr);
    EXPECT_TRUE(showsText(QStringLiteral("Forget memory")));
    click(QStringLiteral("Back"));
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/settings"); })) << location().toStdString();
}

VARNOSET_FLOW_WIDTHS(ActionPermissionsFlow);

} // namespace
} // namespace flows
