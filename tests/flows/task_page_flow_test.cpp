// A task's page open while another device changes the task: what is not being edited shows the
// change, and an edit made meanwhile to the same field is not saved over it; after a restart the
// task no longer has the version the edit was typed over, so the server's text stays. Its
// subtasks, added one after another, keep their order, all done show a check, and a refused one
// says why.

#include "tests/flows/flow_test.h"

#include "runner/host_window.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>

namespace flows {
namespace {

class TaskPageFlow : public FlowTest {
protected:
    [[nodiscard]] QString descriptionShown()
    {
        return editableText(find(QStringLiteral("pageDescription")));
    }
    [[nodiscard]] QString titleShown()
    {
        auto *field = qobject_cast<QTextEdit *>(find(QStringLiteral("pageTitleField")));
        return field ? field->toPlainText() : QString();
    }
    // Another device saves a change on the version it has.
    void changeElsewhere(const QString &id, Json change)
    {
        change["expected_version"] = stored(QStringLiteral("/tasks/") + id)["version"];
        (void)put(QStringLiteral("/tasks/") + id, change);
    }
};

TEST_P(TaskPageFlow, AnotherDevicesChangeShowsAndAnEditMadeMeanwhileIsNotSavedOverIt)
{
    signInThroughApi();
    const QString id = createTask(QStringLiteral("Plan"), Json{{"description", "First words"}});
    go(QStringLiteral("/tasks/") + id);
    ASSERT_TRUE(waitUntil([&] { return descriptionShown() == QStringLiteral("First words"); }));

    changeElsewhere(id, Json{{"title", "Plan B"}, {"description", "Their words"}});
    // The pull the change's event asks for waits out the sync's 10 s window after the start's.
    EXPECT_TRUE(waitUntil([&] { return titleShown() == QStringLiteral("Plan B") && descriptionShown() == QStringLiteral("Their words"); },
                          std::chrono::seconds(25)))
        << titleShown().toStdString() << " / " << descriptionShown().toStdString();

    type(waitFor(QStringLiteral("pageDescription")), QStringLiteral(" and mine"));
    const QString typed = descriptionShown();
    ASSERT_TRUE(typed.contains(QStringLiteral("and mine"))) << typed.toStdString();
    changeElsewhere(id, Json{{"title", "Plan C"}, {"description", "Their second words"}});
    EXPECT_TRUE(waitUntil([&] { return titleShown() == QStringLiteral("Plan C"); }, std::chrono::seconds(25)))
        << "the title is not being edited";
    settle(std::chrono::milliseconds(2500)); // past the autosave delay
    EXPECT_EQ(stored(QStringLiteral("/tasks/") + id)["description"], "Their second words");
    EXPECT_EQ(descriptionShown(), typed);
    EXPECT_TRUE(showsText(QStringLiteral("Not saved"))) << "never \"Saved\"";

    restart();
    go(QStringLiteral("/tasks/") + id);
    EXPECT_TRUE(waitUntil([&] { return descriptionShown() == QStringLiteral("Their second words"); }))
        << descriptionShown().toStdString();
    settle(std::chrono::milliseconds(500));
    EXPECT_FALSE(showsText(QStringLiteral("Restored unsaved changes")));
}

TEST_P(TaskPageFlow, SubtasksAddedInARowKeepTheirOrderAllDoneShowsACheckAndARefusalSaysWhy)
{
    signInThroughApi();
    const QString id = createTask(QStringLiteral("Move house and everything in it, the piano too"));
    go(QStringLiteral("/tasks/") + id);
    if (find(QStringLiteral("sidebarList"))) {
        // Narrowed to 650 px beside the open sidebar, the page is narrow enough for one column:
        // the title and the properties stay inside it.
        window()->resize(650, window()->height());
        ASSERT_TRUE(waitUntil([&] { return window()->width() == 650; }));
        settle(std::chrono::milliseconds(300));
        auto *body = qobject_cast<QAbstractScrollArea *>(waitFor(QStringLiteral("taskPageBody")));
        ASSERT_NE(body, nullptr);
        for (const QString &part : {QStringLiteral("pageTitleField"), QStringLiteral("taskPropertyColumn")}) {
            QWidget *shown = waitFor(part, body);
            ASSERT_NE(shown, nullptr);
            EXPECT_LE(shown->mapTo(body->viewport(), QPoint(shown->width(), 0)).x(), body->viewport()->width())
                << part.toStdString() << " runs past the page at " << body->viewport()->width() << " px";
        }
        window()->resize(width(), window()->height());
        ASSERT_TRUE(waitUntil([&] { return window()->width() == width(); }));
        settle(std::chrono::milliseconds(300));
    }
    click(waitFor(QStringLiteral("addSubtaskOpener")));
    QWidget *field = waitFor(QStringLiteral("addSubtaskInput"));
    ASSERT_NE(field, nullptr);
    // One after another, as fast as a person types them.
    for (const QString &title : {QStringLiteral("Pack"), QStringLiteral("Load"), QStringLiteral("Unpack")}) {
        type(field, title);
        key(Qt::Key_Return);
    }
    QWidget *list = waitFor(QStringLiteral("subtaskList"));
    ASSERT_NE(list, nullptr);
    const auto rowNames = [&] {
        QStringList names;
        for (const AccessibleItem &item : accessibleItems(list))
            names.append(item.name.section(QLatin1Char(','), 0, 0));
        return names.join(QLatin1Char(' '));
    };
    EXPECT_TRUE(waitUntil([&] { return rowNames() == QStringLiteral("Task: Pack Task: Load Task: Unpack"); }))
        << rowNames().toStdString();
    // The server keeps them in that order too.
    const auto storedOrder = [&] {
        QList<std::pair<qint64, QString>> children;
        const Json tasks = stored(QStringLiteral("/tasks"))["tasks"];
        for (const Json &task : tasks)
            // The list leaves null keys out.
            if (task.value("parent_id", Json()) == id.toStdString())
                children.append({task["sort_order"].get<qint64>(), QString::fromStdString(task["title"].get<std::string>())});
        std::stable_sort(children.begin(), children.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        // Places the list can tell apart: a tie leaves the order to chance.
        QStringList titles;
        for (qsizetype i = 0; i < children.size(); ++i)
            titles.append(i > 0 && children[i].first == children[i - 1].first ? QStringLiteral("=") + children[i].second
                                                                              : children[i].second);
        return titles.join(QLatin1Char(' '));
    };
    EXPECT_TRUE(waitUntil([&] { return storedOrder() == QStringLiteral("Pack Load Unpack"); })) << storedOrder().toStdString();

    // Each ticked off: the heading counts them and, all done, shows its check.
    for (int done = 1; done <= 3; ++done) {
        std::optional<AccessibleItem> box;
        for (const AccessibleItem &item : accessibleItems(list))
            if (!box)
                box = item.part(QStringLiteral("Not completed task"));
        ASSERT_TRUE(box) << "no open subtask left after " << done - 1;
        click(list, box->rect.center());
        const QString heading = QStringLiteral("Subtasks %1/3").arg(done);
        ASSERT_TRUE(waitUntil([&] { return find(heading) != nullptr; })) << "no \"" << heading.toStdString() << "\"";
    }
    EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("All subtasks done")) != nullptr; })) << "no check at 3/3";

    // The server refuses the next one: the text stays and the person is told why.
    post(QStringLiteral("/_test/refuse"), Json{{"method", "POST"}, {"path", "/tasks"}, {"status", 422}});
    field = find(QStringLiteral("addSubtaskInput"));
    if (!field) {
        click(waitFor(QStringLiteral("addSubtaskOpener")));
        field = waitFor(QStringLiteral("addSubtaskInput"));
    }
    type(field, QStringLiteral("Lost?"));
    key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Refused by the test.")); })) << "the refusal is not shown";
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Lost?")); })) << "the typed text is gone";
}

// Far enough east that the UTC midnight of a date-only due day is already that day's morning, and
// a timed one late the day before in UTC falls on it.
TEST_P(TaskPageFlow, TheVersionPreviewShowsTheDueDayTheTaskHas)
{
    useTimeZone(QStringLiteral("Europe/Berlin"));
    createAccount();
    const QString untimed = createTask(QStringLiteral("Dentist"), Json{{"due_date", "2026-12-18T00:00:00Z"}, {"has_due_time", false}});
    const QString timed = createTask(QStringLiteral("Dinner"), Json{{"due_date", "2026-12-17T23:30:00Z"}, {"has_due_time", true}});
    signInThroughApi();
    for (const QString &id : {untimed, timed}) {
        SCOPED_TRACE(id.toStdString());
        go(QStringLiteral("/tasks/") + id);
        click(waitFor(QStringLiteral("More options")));
        click(waitFor(QStringLiteral("Version history")));
        auto *versions = qobject_cast<QAbstractItemView *>(waitFor(QStringLiteral("versionList")));
        ASSERT_NE(versions, nullptr);
        ASSERT_TRUE(waitUntil([&] { return versions->model() && versions->model()->rowCount() > 0; }));
        EXPECT_FALSE(versions->horizontalScrollBar()->isVisible()) << "the version list scrolls sideways";
        click(versions->viewport(), versions->visualRect(versions->model()->index(0, 0)).center());
        QWidget *preview = waitFor(QStringLiteral("previewBody"));
        ASSERT_NE(preview, nullptr);
        const auto shows = [&](const QString &day) {
            return findWhere([&](QWidget *w) {
                       auto *label = qobject_cast<QLabel *>(w);
                       return label && label->text() == day;
                   }, preview)
                   != nullptr;
        };
        EXPECT_TRUE(waitUntil([&] { return shows(QStringLiteral("Dec 18, 2026")); })) << "the due day is not Dec 18";
        EXPECT_FALSE(shows(QStringLiteral("Dec 17, 2026")));
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
        settle(std::chrono::milliseconds(200));
    }
}

VARNOSET_FLOW_WIDTHS(TaskPageFlow);

} // namespace
} // namespace flows
