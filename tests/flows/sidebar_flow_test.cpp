// The sidebar's areas tree as a new user meets it: a project another device adds to an area
// shows after "Sync now", a project in no area made a favourite shows under Favorites,
// deleting the project that is open leaves its page for Today, and a press on an area's handle
// picks the area up rather than resizing the window.

#include "tests/flows/flow_test.h"

#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/features/sidebar/ui/sidebar_list.h"
#include "runner/host_window.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTest>

namespace flows {
namespace {

class SidebarFlow : public FlowTest {
protected:
    // The row, scrolled into view as a person drags the list's scroll bar.
    std::optional<AccessibleItem> shownItem(QWidget *list, const QString &prefix)
    {
        std::optional<AccessibleItem> row = waitForItem(list, prefix);
        auto *area = qobject_cast<QAbstractScrollArea *>(list);
        if (!row || !area)
            return row;
        const QRect view(area->viewport()->mapTo(list, QPoint()), area->viewport()->size());
        if (view.contains(row->rect))
            return row;
        QScrollBar *bar = area->verticalScrollBar();
        bar->setValue(bar->value() + row->rect.center().y() - view.center().y());
        settle();
        return waitForItem(list, prefix);
    }

    // A right click on the row, as a person opens its menu.
    void openMenu(QWidget *list, const AccessibleItem &row)
    {
        auto *area = qobject_cast<QAbstractScrollArea *>(list);
        ASSERT_NE(area, nullptr);
        QWidget *viewport = area->viewport();
        const QPoint at = viewport->mapFrom(list, row.rect.center());
        QTest::mouseMove(viewport, at);
        QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, at);
        settle();
    }
    // The confirmation's own "Delete", beside its "Cancel".
    void confirmDelete()
    {
        QWidget *dialog = waitFor(QStringLiteral("Cancel"));
        while (dialog && (!find(QStringLiteral("Delete"), dialog) || !find(QStringLiteral("Cancel"), dialog)))
            dialog = dialog->parentWidget();
        ASSERT_NE(dialog, nullptr);
        click(find(QStringLiteral("Delete"), dialog));
    }
};

TEST_P(SidebarFlow, ProjectsFromElsewhereFavouritesAndDeletingTheOpenProject)
{
    createAccount();
    const QString area = create(QStringLiteral("/areas"), Json{{"name", "Work"}});
    create(QStringLiteral("/projects"), Json{{"name", "Errands"}});
    signInThroughApi();
    QWidget *list = waitFor(QStringLiteral("sidebarList"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitForItem(list, QStringLiteral("Work, Area")));

    // Another device adds a project to the area.
    const QString hiring =
        create(QStringLiteral("/projects"), Json{{"name", "Hiring"}, {"area_id", area.toStdString()}});
    click(waitFor(QStringLiteral("Sync now")));
    // The sign-in's own sync ended moments ago: syncs are at least ten seconds apart.
    std::optional<AccessibleItem> row = waitForItem(list, QStringLiteral("Hiring"), std::chrono::seconds(25));
    ASSERT_TRUE(row) << "the area's new project is not in the sidebar";

    const std::optional<AccessibleItem> errands = shownItem(list, QStringLiteral("Errands"));
    ASSERT_TRUE(errands);
    openMenu(list, *errands);
    click(QStringLiteral("Add to favorites"));
    EXPECT_TRUE(waitForItem(list, QStringLiteral("Favorites"))) << "no Favorites section";

    row = shownItem(list, QStringLiteral("Hiring"));
    ASSERT_TRUE(row);
    click(list, row->rect.center());
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/projects/") + hiring; }))
        << "at " << location().toStdString();
    row = shownItem(list, QStringLiteral("Hiring"));
    ASSERT_TRUE(row);
    openMenu(list, *row);
    click(QStringLiteral("Delete"));
    confirmDelete();
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/tasks/today"); }))
        << "left at " << location().toStdString();
    EXPECT_FALSE(showsText(QStringLiteral("Project not found")));
}

// The server refuses a filter's delete, every retry of it: the filter stays in the sidebar and
// on its page, and the person is told.
TEST_P(SidebarFlow, ARefusedFilterDeleteKeepsTheFilterAndSaysSo)
{
    createAccount();
    const QString filter = create(QStringLiteral("/filters"),
                                  Json{{"name", "Urgent"}, {"color", "#EF4444"}, {"criteria", {{"priorities", {"high"}}}}});
    signInThroughApi();
    go(QStringLiteral("/filters/") + filter);
    QWidget *list = waitFor(QStringLiteral("sidebarList"));
    ASSERT_NE(list, nullptr);
    const std::optional<AccessibleItem> row = shownItem(list, QStringLiteral("Urgent"));
    ASSERT_TRUE(row);
    for (int i = 0; i < 6; ++i)
        post(QStringLiteral("/_test/refuse"),
             Json{{"method", "DELETE"}, {"path", "/filters/" + filter.toStdString()}, {"status", 500}});
    openMenu(list, *row);
    click(QStringLiteral("Delete"));
    confirmDelete();

    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Refused by the test.")); }, std::chrono::seconds(30)))
        << "the refusal is not shown";
    EXPECT_TRUE(shownItem(list, QStringLiteral("Urgent"))) << "the row is gone";
    EXPECT_EQ(location(), QStringLiteral("/filters/") + filter);
    EXPECT_FALSE(showsText(QStringLiteral("Filter not found")));
    bool kept = false;
    for (const Json &f : stored(QStringLiteral("/filters")))
        kept = kept || f.value("id", "") == filter.toStdString();
    EXPECT_TRUE(kept);
}

TEST_P(SidebarFlow, AnAreasHandlePicksTheAreaUpNotTheWindowsEdge)
{
    createAccount();
    create(QStringLiteral("/areas"), Json{{"name", "Work"}});
    create(QStringLiteral("/areas"), Json{{"name", "Home"}});
    signInThroughApi();
    auto *list = qobject_cast<sidebar::SidebarList *>(waitFor(QStringLiteral("sidebarList")));
    ASSERT_NE(list, nullptr);
    const std::optional<AccessibleItem> work = shownItem(list, QStringLiteral("Work, Area"));
    ASSERT_TRUE(work);
    QWidget *viewport = list->viewport();
    const int row = list->rowAt(viewport->mapFrom(list, work->rect.center()));
    ASSERT_GE(row, 0);
    QTest::mouseMove(viewport, viewport->mapFrom(list, work->rect.center()));
    const QRect handle = list->partRect(row, sidebar::RowPart::handle);

    // The press lands on the window as the pointer does: through its own edge handling.
    QWindow *window = list->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QRect before = list->window()->geometry();
    const QPoint press = list->window()->mapFromGlobal(viewport->mapToGlobal(QPoint(handle.left(), handle.center().y())));
    QTest::mouseMove(window, press);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(window, press + QPoint(0, 14));
    settle();
    dragdrop::DragLayer *layer = dragdrop::DragLayer::of(list);
    EXPECT_TRUE(layer && layer->isDragging()) << "the handle at x " << press.x() << " did not pick the area up";
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, press + QPoint(0, 14));
    if (layer && layer->isDragging())
        layer->cancel();
    settle();
    EXPECT_EQ(list->window()->geometry(), before) << "the press resized the window";
}

TEST_P(SidebarFlow, AProjectDraggedIntoAnotherAreaAndOneFromNoArea)
{
    createAccount();
    const QString work = create(QStringLiteral("/areas"), Json{{"name", "Work"}});
    const QString home = create(QStringLiteral("/areas"), Json{{"name", "Home"}});
    const QString launch = create(QStringLiteral("/projects"), Json{{"name", "Launch"}, {"area_id", work.toStdString()}});
    create(QStringLiteral("/projects"), Json{{"name", "Garden"}, {"area_id", home.toStdString()}});
    create(QStringLiteral("/projects"), Json{{"name", "Shed"}, {"area_id", home.toStdString()}});
    const QString loose = create(QStringLiteral("/projects"), Json{{"name", "Loose"}});
    create(QStringLiteral("/projects"), Json{{"name", "Spare"}});
    signInThroughApi();
    auto *list = qobject_cast<sidebar::SidebarList *>(waitFor(QStringLiteral("sidebarList")));
    ASSERT_NE(list, nullptr);
    QWidget *viewport = list->viewport();
    const auto areaStored = [&](const QString &project) {
        const Json area = stored(QStringLiteral("/projects/") + project)["area_id"];
        return area.is_string() ? QString::fromStdString(area.get<std::string>()) : QString();
    };
    // The tree's rows from Work's on, by the first word of their names.
    const auto tree = [&] {
        QStringList names;
        for (const AccessibleItem &item : accessibleItems(list))
            if (!names.isEmpty() || item.name.startsWith(QStringLiteral("Work, Area")))
                names.append(item.name.section(QLatin1Char(','), 0, 0));
        return names.join(QLatin1Char(' '));
    };
    // Hovered to show its handle, picked up by it and let go at `to` (the list's coordinates).
    const auto dragRow = [&](const QString &name, QPoint to) {
        const std::optional<AccessibleItem> row = shownItem(list, name);
        ASSERT_TRUE(row);
        const QPoint centre = viewport->mapFrom(list, row->rect.center());
        moveTo(viewport, centre);
        settle();
        const QRect handle = list->partRect(list->rowAt(centre), sidebar::RowPart::handle);
        ASSERT_FALSE(handle.isEmpty()) << name.toStdString() << " has no handle";
        drag(viewport, handle.center(), viewport->mapFrom(list, to));
    };

    // Launch onto Home's row: last among Home's projects.
    std::optional<AccessibleItem> target = shownItem(list, QStringLiteral("Home, Area"));
    ASSERT_TRUE(target);
    dragRow(QStringLiteral("Launch"), target->rect.center());
    EXPECT_TRUE(waitUntil([&] { return areaStored(launch) == home; })) << "stored in " << areaStored(launch).toStdString();
    EXPECT_TRUE(waitUntil([&] { return tree() == QStringLiteral("Work Home Garden Shed Launch No area Loose Spare Add area"); }))
        << tree().toStdString();

    // Loose from No area in between Garden and Shed.
    const std::optional<AccessibleItem> garden = shownItem(list, QStringLiteral("Garden"));
    const std::optional<AccessibleItem> shed = shownItem(list, QStringLiteral("Shed"));
    ASSERT_TRUE(garden && shed);
    dragRow(QStringLiteral("Loose"), QPoint(garden->rect.center().x(), (garden->rect.bottom() + shed->rect.top()) / 2));
    EXPECT_TRUE(waitUntil([&] { return areaStored(loose) == home; })) << "stored in " << areaStored(loose).toStdString();
    EXPECT_TRUE(waitUntil([&] { return tree() == QStringLiteral("Work Home Garden Loose Shed Launch No area Spare Add area"); }))
        << tree().toStdString();
    // The tree shows the drop at once; the server has the order once the reorder after the move lands.
    const auto homeProjects = [&] {
        QStringList names;
        for (const Json &area : stored(QStringLiteral("/areas/with-projects")))
            if (area["id"] == home.toStdString())
                for (const Json &project : area["projects"])
                    names.append(QString::fromStdString(project["name"].get<std::string>()));
        return names.join(QLatin1Char(' '));
    };
    EXPECT_TRUE(waitUntil([&] { return homeProjects() == QStringLiteral("Garden Loose Shed Launch"); }))
        << homeProjects().toStdString();
}

// The sidebar shows from the middle width on; the narrow window has the drawer instead.
INSTANTIATE_TEST_SUITE_P(Widths, SidebarFlow, ::testing::Values(1000, 1280),
                         [](const ::testing::TestParamInfo<int> &info) { return std::to_string(info.param) + "px"; });

} // namespace
} // namespace flows
