// The task lists with many tasks done today: Today's view menu shows their count apart from its
// "Show completed" label, and Completed, visited first after the start, shows today's rows at once
// though the first page holds no other day.

#include "tests/flows/flow_test.h"

#include <QLabel>

namespace flows {
namespace {

class TaskListsFlow : public FlowTest {};

TEST_P(TaskListsFlow, TodaysCompletedCountAndCompletedsFirstVisit)
{
    createAccount();
    // More than the first page of Completed holds.
    const std::string today = QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC).toString(Qt::ISODate).toStdString();
    for (int i = 0; i < 55; ++i) {
        const QString id = createTask(QStringLiteral("Done %1").arg(i), Json{{"due_date", today}, {"has_due_time", false}});
        post(QStringLiteral("/tasks/") + id + QStringLiteral("/complete"), Json::object());
    }
    signInThroughApi();

    go(QStringLiteral("/tasks/today"));
    // The menu shows the count as it stands when opened; the later pages of Completed may still be
    // on their way, so look again as a person would until all 55 are in.
    const QLabel *label = nullptr;
    QLabel *count = nullptr;
    const auto openMenu = [&] {
        click(waitFor(QStringLiteral("View options")));
        label = qobject_cast<QLabel *>(findWhere([](QWidget *w) {
            auto *l = qobject_cast<QLabel *>(w);
            return l && l->text() == QStringLiteral("Show completed");
        }));
        count = qobject_cast<QLabel *>(waitFor(QStringLiteral("showCompletedCount")));
    };
    openMenu();
    ASSERT_NE(label, nullptr) << "no \"Show completed\" in the view menu";
    ASSERT_NE(count, nullptr);
    for (int look = 0; look < 10 && count && count->text() != QStringLiteral("55"); ++look) {
        key(Qt::Key_Escape);
        settle(std::chrono::milliseconds(500));
        openMenu();
    }
    ASSERT_NE(count, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(count->text(), QStringLiteral("55"));
    // Where the label's text ends and the count's begins, as drawn.
    const int labelEnd = label->mapToGlobal(QPoint(label->contentsRect().left() + label->fontMetrics().horizontalAdvance(label->text()), 0)).x();
    const int countStart = count->mapToGlobal(QPoint(count->contentsRect().left(), 0)).x();
    EXPECT_GE(countStart - labelEnd, 4) << "\"Show completed\" runs into its count";
    key(Qt::Key_Escape);

    // Completed's first visit after the program starts again: today's rows at once.
    restart();
    go(QStringLiteral("/tasks/completed"));
    QWidget *list = waitFor(QStringLiteral("taskListView"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(waitUntil([&] {
        for (const AccessibleItem &item : accessibleItems(list))
            if (item.name.startsWith(QStringLiteral("Task: Done ")))
                return true;
        return false;
    }, std::chrono::seconds(3)))
        << "Completed shows none of today's rows";
}

VARNOSET_FLOW_WIDTHS(TaskListsFlow);

} // namespace
} // namespace flows
