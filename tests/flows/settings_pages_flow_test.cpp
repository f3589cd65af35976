// The two customisation pages in the real main window, reached from "/settings": the quick add
// page hides a composer button and shows it again with its reset; the bottom bar page moves a
// tab by its handle, adds one and resets the bar, and the server keeps each bar.

#include "tests/flows/flow_test.h"

#include "app/components/dragdrop/ui/drag_handle.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QWidget>

namespace flows {
namespace {

const Json kDefaultBar = Json::parse(R"(["today","inbox","notes","settings"])");

class SettingsPagesFlow : public FlowTest {
protected:
    Json storedBar() { return stored(QStringLiteral("/users/me/preferences")).value("sidebar_config", Json::object())
                                  .value("bottombar_order", Json()); }
    void confirm()
    {
        QWidget *accept = waitFor(QStringLiteral("confirmAccept"));
        ASSERT_NE(accept, nullptr);
        click(accept);
    }
    // The settings row of that name, as a person finds it on "/settings".
    void openFromSettings(const QString &row, const QString &route)
    {
        go(QStringLiteral("/settings"));
        ASSERT_NE(waitFor(QStringLiteral("settingsScreen")), nullptr);
        click(row);
        ASSERT_TRUE(waitUntil([&] { return location() == route; })) << location().toStdString();
    }
};

TEST_P(SettingsPagesFlow, TheQuickAddPageHidesAButtonAndItsResetShowsItAgain)
{
    signInThroughApi();
    openFromSettings(QStringLiteral("Customize quick add"), QStringLiteral("/settings/quick-add"));
    QWidget *tags = waitFor(QStringLiteral("quickAddAttribute_tags"));
    ASSERT_NE(tags, nullptr);
    click(tags);
    auto *tagsSwitch = qobject_cast<QAbstractButton *>(findWhere([&](QWidget *w) {
        return w->inherits("theme::Switch") && w->parentWidget() == tags;
    }));
    ASSERT_NE(tagsSwitch, nullptr);
    EXPECT_TRUE(waitUntil([&] { return !tagsSwitch->isChecked(); }));

    // The composer offers no Tags button now.
    go(QStringLiteral("/tasks/inbox"));
    key(Qt::Key_Q);
    ASSERT_NE(waitFor(QStringLiteral("composerTitle")), nullptr);
    EXPECT_EQ(find(QStringLiteral("Add tags"), find(QStringLiteral("taskComposer"))), nullptr);
    EXPECT_NE(find(QStringLiteral("Set schedule"), find(QStringLiteral("taskComposer"))), nullptr);
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("taskComposer")) == nullptr; }));

    openFromSettings(QStringLiteral("Customize quick add"), QStringLiteral("/settings/quick-add"));
    click(waitFor(QStringLiteral("Reset to defaults")));
    ASSERT_TRUE(showsText(QStringLiteral("Show every button again?")));
    confirm();
    tags = waitFor(QStringLiteral("quickAddAttribute_tags"));
    tagsSwitch = qobject_cast<QAbstractButton *>(findWhere([&](QWidget *w) {
        return w->inherits("theme::Switch") && w->parentWidget() == tags;
    }));
    ASSERT_NE(tagsSwitch, nullptr);
    EXPECT_TRUE(waitUntil([&] { return tagsSwitch->isChecked(); }));
    click(QStringLiteral("Back"));
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/settings"); })) << location().toStdString();
}

TEST_P(SettingsPagesFlow, TheBottomBarPageMovesAddsAndResetsWhatTheServerKeeps)
{
    signInThroughApi();
    go(QStringLiteral("/settings"));
    ASSERT_NE(waitFor(QStringLiteral("settingsScreen")), nullptr);
    if (width() >= 600) {
        // The bar belongs to narrow windows: its row shows there only.
        EXPECT_EQ(find(QStringLiteral("Customize bottom bar")), nullptr);
        window()->resize(560, 760);
        ASSERT_TRUE(waitUntil([&] { return window()->width() == 560; }));
    }
    openFromSettings(QStringLiteral("Customize bottom bar"), QStringLiteral("/settings/bottom-bar"));
    ASSERT_TRUE(showsText(QStringLiteral("4 / 5")));

    // The first tab dragged by its handle below the last one.
    QWidget *first = waitFor(QStringLiteral("enabled-today"));
    QWidget *last = waitFor(QStringLiteral("enabled-settings"));
    ASSERT_TRUE(first && last);
    auto *grip = first->findChild<dragdrop::DragHandle *>();
    ASSERT_NE(grip, nullptr);
    const QPoint to = grip->mapFrom(window(), last->mapTo(window(), QPoint(last->width() / 2, last->height() - 8)));
    drag(grip, grip->rect().center(), to);
    EXPECT_TRUE(waitUntil([&] { return storedBar() == Json::parse(R"(["inbox","notes","settings","today"])"); }))
        << storedBar();

    click(waitFor(QStringLiteral("available-calendar")));
    EXPECT_TRUE(waitUntil([&] {
        return storedBar() == Json::parse(R"(["inbox","notes","settings","today","calendar"])");
    })) << storedBar();
    EXPECT_TRUE(showsText(QStringLiteral("5 / 5")));

    click(waitFor(QStringLiteral("Reset to defaults")));
    ASSERT_TRUE(showsText(QStringLiteral("Reset the bottom bar?")));
    confirm();
    EXPECT_TRUE(waitUntil([&] { return storedBar() == kDefaultBar; })) << storedBar();
    EXPECT_TRUE(showsText(QStringLiteral("4 / 5")));
    EXPECT_NE(waitFor(QStringLiteral("enabled-today")), nullptr);
}

VARNOSET_FLOW_WIDTHS(SettingsPagesFlow);

} // namespace
} // namespace flows
