// The quick add as a person types into it: an Escape that dismissed one phrase leaves the next
// draft's phrases recognised, a list of days makes one task a day with the plain title, and a
// priority picked from its chip hands the keyboard back to the title.

#include "tests/flows/flow_test.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QSet>

namespace flows {
namespace {

class QuickAddFlow : public FlowTest {
protected:
    // Q once the last bar has gone; its title field. A bar closes when the server has its task and
    // then takes its motion's time: a bar still there may be one about to go, never one to type in.
    QPointer<QWidget> openBar()
    {
        EXPECT_TRUE(waitUntil([&] { return !find(QStringLiteral("Task name")); }))
            << "the bar stayed open after its task was added";
        key(Qt::Key_Q);
        return waitFor(QStringLiteral("Task name"));
    }
    // The server's open tasks with that title.
    QList<Json> storedTitled(const QString &title)
    {
        QList<Json> out;
        const Json tasks = stored(QStringLiteral("/tasks"))["tasks"];
        for (const Json &task : tasks)
            if (task["title"] == title.toStdString())
                out.append(task);
        return out;
    }
    static QDateTime instant(const Json &value)
    {
        return value.is_string() ? QDateTime::fromString(QString::fromStdString(value.get<std::string>()), Qt::ISODateWithMs)
                                 : QDateTime();
    }
    // The rows of the list at `route` whose names start with `prefix`.
    int rowsAt(const QString &route, const QString &prefix)
    {
        go(route);
        QWidget *list = waitFor(QStringLiteral("taskListView"));
        (void)waitForItem(list, prefix);
        int count = 0;
        for (const AccessibleItem &item : accessibleItems(list))
            count += item.name.startsWith(prefix) ? 1 : 0;
        return count;
    }
};

TEST_P(QuickAddFlow, AnEscapeHoldsForItsWordsDaysMakeTasksAndAChipPickGivesTheTitleBack)
{
    signInThroughApi();
    QPointer<QWidget> title = openBar();
    ASSERT_TRUE(title);

    // "tomorrow" dismissed, the field cleared, a new draft: its date is read again.
    type(QStringLiteral("Dentist tomorrow"));
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("Schedule: Tomorrow")) != nullptr; })) << "\"tomorrow\" not read";
    key(Qt::Key_Escape);
    ASSERT_EQ(find(QStringLiteral("Task name")), title.data()) << "the first Escape closed the bar";
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Backspace);
    type(QStringLiteral("Dentist tomorrow 3pm"));
    key(Qt::Key_Return);

    openBar();
    type(QStringLiteral("Yoga mon, wed and fri"));
    key(Qt::Key_Return);

    // A priority from its chip; the typing goes on in the title.
    title = openBar();
    ASSERT_TRUE(title);
    type(QStringLiteral("Call mom"));
    click(waitFor(QStringLiteral("Set priority")));
    click(waitFor(QStringLiteral("High")));
    ASSERT_TRUE(waitUntil([&] { return title && (title->isAncestorOf(QApplication::focusWidget()) || title->hasFocus()); }))
        << "the keyboard stayed with " << (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName().toStdString() : "nothing");
    type(QStringLiteral(" back"));
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !find(QStringLiteral("Task name")); }));

    ASSERT_TRUE(waitUntil([&] { return storedTitled(QStringLiteral("Call mom back")).size() == 1; }))
        << "no \"Call mom back\" on the server";
    EXPECT_EQ(storedTitled(QStringLiteral("Call mom back"))[0]["priority"], "high");
    EXPECT_EQ(rowsAt(QStringLiteral("/tasks/today"), QStringLiteral("Task: Call mom back,")), 1);

    const QList<Json> dentist = storedTitled(QStringLiteral("Dentist"));
    ASSERT_EQ(dentist.size(), 1) << "the date was left in the title";
    const QDateTime due = instant(dentist[0]["due_date"]).toLocalTime();
    EXPECT_EQ(due.date(), QDate::currentDate().addDays(1));
    EXPECT_EQ(due.time(), QTime(15, 0));
    EXPECT_EQ(dentist[0]["has_due_time"], true);
    EXPECT_EQ(rowsAt(QStringLiteral("/tasks/tomorrow"), QStringLiteral("Task: Dentist,")), 1);

    const QList<Json> yoga = storedTitled(QStringLiteral("Yoga"));
    ASSERT_EQ(yoga.size(), 3) << "the days' \"and\" stayed in the title";
    QSet<int> weekdays;
    int withinAWeek = 0;
    for (const Json &task : yoga) {
        const QDate day = instant(task["due_date"]).toUTC().date();
        weekdays.insert(day.dayOfWeek());
        withinAWeek += day < QDate::currentDate().addDays(7) ? 1 : 0;
    }
    EXPECT_EQ(weekdays, (QSet<int>{Qt::Monday, Qt::Wednesday, Qt::Friday}));
    EXPECT_EQ(rowsAt(QStringLiteral("/tasks/next7days"), QStringLiteral("Task: Yoga,")), withinAWeek);
}

VARNOSET_FLOW_WIDTHS(QuickAddFlow);

} // namespace
} // namespace flows
