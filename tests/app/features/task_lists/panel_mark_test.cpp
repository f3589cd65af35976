// The row of the task open in the detail panel is marked in every list that shows it, and only
// while the panel shows that task: a tap opens it there, hiding the panel or showing something
// else in it takes the mark away.
#include "app/core/services/timezone_service.h"
#include "app/features/panels/state/detail_panel_content.h"
#include "app/features/panels/state/panel_units.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_lists/ui/task_view_screen.h"
#include "tests/app/features/task_lists/task_lists_test_support.h"
#include "tests/app/features/task_views/task_views_test_support.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace panel_mark_test {

using task_lists::TaskViewKind;
using task_lists::TaskViewScreen;
using task_views_testing::dueOn;
using task_views_testing::task;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

class PanelMarkTest : public ::testing::Test {
protected:
    PanelMarkTest() : zone("UTC"), time(Timestamp::utc(2026, 1, 15, 12)) {}

    void SetUp() override
    {
        services::TimezoneService::instance().resetForTesting();
        const LocalDate today(2026, 1, 15);
        task_lists_testing::giveLists(c, {dueOn(task(QStringLiteral("a")), today), dueOn(task(QStringLiteral("b")), today)});
        // A wide window: the panel fits beside the list, so a tap opens the task there.
        c.notifier(panels::windowWidthProvider).set(1800);
        c.notifier(panels::detailPanelVisibleProvider).set(false, false);
    }

    TaskViewScreen *open(TaskViewKind kind)
    {
        auto screen = std::make_unique<TaskViewScreen>(c, kind);
        screen->resize(900, 800);
        screen->show();
        screens.push_back(std::move(screen));
        settle();
        return screens.back().get();
    }

    void settle()
    {
        c.flush();
        QApplication::processEvents();
        for (auto &screen : screens)
            screen->flushRebuild();
        QApplication::processEvents();
    }

    // The ids of the rows painted with the panel's mark.
    static QStringList marked(TaskViewScreen *screen)
    {
        QStringList ids;
        task_lists::TaskListView *list = screen->list();
        for (int i = 0; i < list->items().size(); ++i)
            if (const auto decor = list->rowDecor(i); decor && decor->activeInPanel)
                ids << list->items()[i].task->id;
        return ids;
    }

    // The row's press, as a tap or assistive technology gives it.
    void tapRow(TaskViewScreen *screen, const QString &id)
    {
        screen->list()->pressRowPart("task:" + id, task_lists::RowPart::body);
        settle();
    }

    task_views_testing::SystemZone zone;
    toolkit::motion::ReducedMotionScope still{true};
    toolkit::time::FakeTime time;
    toolkit::state::Container c;
    std::vector<std::unique_ptr<TaskViewScreen>> screens;
};

TEST_F(PanelMarkTest, TheRowOpenInThePanelIsMarkedUntilThePanelLetsItGo)
{
    TaskViewScreen *today = open(TaskViewKind::today);
    TaskViewScreen *next7 = open(TaskViewKind::next7days);
    ASSERT_GE(today->list()->indexOfKey(QStringLiteral("task:a")), 0);
    EXPECT_TRUE(marked(today).isEmpty());

    tapRow(today, QStringLiteral("a"));
    ASSERT_EQ(c.read(panels::detailPanelContentProvider).id, QStringLiteral("a")) << "the tap opened the panel";
    EXPECT_EQ(marked(today), QStringList{QStringLiteral("a")});
    EXPECT_EQ(marked(next7), QStringList{QStringLiteral("a")}) << "every list showing the task marks it";

    struct Case {
        const char *name;
        std::function<void()> change;
        QStringList marked;
    };
    const Case cases[] = {
        {"another task in the panel", [&] { c.notifier(panels::detailPanelContentProvider).showTask(QStringLiteral("b")); },
         {QStringLiteral("b")}},
        {"the panel hidden", [&] { c.notifier(panels::detailPanelVisibleProvider).set(false, false); }, {}},
        {"shown again", [&] { c.notifier(panels::detailPanelVisibleProvider).set(true, false); }, {QStringLiteral("b")}},
        {"a note in the panel", [&] { c.notifier(panels::detailPanelContentProvider).showNote(QStringLiteral("b")); }, {}},
        {"back to today's note", [&] { c.notifier(panels::detailPanelContentProvider).clear(); }, {}},
    };
    for (const Case &step : cases) {
        step.change();
        settle();
        EXPECT_EQ(marked(today), step.marked) << step.name;
    }

    // A list built while the panel holds a task marks the row from its first paint.
    c.notifier(panels::detailPanelContentProvider).showTask(QStringLiteral("a"));
    settle();
    TaskViewScreen *later = open(TaskViewKind::today);
    EXPECT_EQ(marked(later), QStringList{QStringLiteral("a")});
}

} // namespace panel_mark_test
