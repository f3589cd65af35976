// The detail's handlers on a real server: the schedule's writes in the panel's and the page's
// form, clearing a repeating schedule, moves, the page's delete with the task hidden while it
// runs, Undo that brings the tags back, and a tag added from the title built from the server's
// list of the task's tags, and the graph opened on the task after its typed title is saved.

#include "app/components/entities/state/entity_navigator.h"
#include "app/features/graph/state/graph_focus.h"
#include "app/features/task_detail/state/item_tags.h"
#include "app/features/task_detail/state/task_detail_editors.h"
#include "app/features/task_detail/ui/task_detail_actions.h"
#include "app/features/tasks/state/subtask_counts.h"
#include "app/features/tasks/state/task_schedule.h"
#include "app/features/tasks/ui/task_schedule_picker.h"
#include "app/features/tags/state/entity_tags_cache.h"
#include "app/features/tags/state/tag_units.h"
#include "tests/app/features/task_detail/detail_fixture.h"

namespace task_detail_test {
namespace {

using task_detail::DetailForm;
using task_detail::DetailScreen;

class ActionsOnServer : public DetailOnServer {
protected:
    // The screen gets a plain pointer to the host widget, which the fixture destroys in TearDown,
    // so it must not outlive the test body. Its editors are left unset; the graph test supplies
    // its own.
    DetailScreen screenOf(DetailForm form)
    {
        DetailScreen s;
        s.context = m_host.get();
        s.form = form;
        return s;
    }
    // Read from the server at each call, so it can serve as expected_version right after other
    // writes. The task must exist there, as the result is used without a check.
    qint64 version(const QString &id) { return (*serverTask(id))["version"].get<qint64>(); }
    Task daily(const char *title)
    {
        return makeServerTask(title, Json{{"due_date", "2026-01-16T00:00:00.000Z"},
                                          {"recurrence", {{"frequency", "daily"}, {"interval", 1},
                                                          {"schedule_type", "fixed"}}}});
    }
    // The picker's result after moving the day by one, keeping the rule.
    schedule::ScheduleChange nextDay(const Task &task)
    {
        // The change starts from the task's own schedule, so its rule equals the stored one and
        // the day is the only difference. That lets the test below tell a rule sent again from a
        // changed one.
        schedule::ScheduleChange change = schedule::SchedulePickerState(tasks::scheduleInputsOf(task), {}).currentChange();
        change.day = toolkit::time::LocalDate(2026, 1, 17);
        return change;
    }
    // Asks through the API client instead of reading the tag cache, so a check does not pass on
    // tags that only this client believes in.
    QStringList tagIdsOnServer(const QString &id)
    {
        return runTask(task_detail::fetchTaskTagIds(window().read(api::apiClientProvider), id));
    }
    // For sets whose order does not matter: the tag ids are made afresh for each test, so the
    // expected list is sorted as well before comparing.
    QStringList sortedTagIdsOnServer(const QString &id)
    {
        QStringList ids = tagIdsOnServer(id);
        ids.sort();
        return ids;
    }
    // A tag with an id, as when one is picked from those that exist. A tag typed by name has no id
    // yet, as in the title test below.
    static models::Tag existingTag(const QString &id, const QString &name)
    {
        models::Tag tag;
        tag.id = id;
        tag.name = name;
        return tag;
    }
    // The id is chosen here and sent along, so the caller can use it without reading the reply.
    QString makeTag(const char *name)
    {
        const QString id = tasks_test::newId();
        send("POST", "/tags", Json{{"id", text(id)}, {"name", name}});
        return id;
    }
};

TEST_F(ActionsOnServer, ThePanelSendsTheRuleAgainAndThePageOnlyAChangedOne)
{
    // Each form gets its own task, so the version counts of one round do not run into the other.
    for (const bool page : {false, true}) {
        SCOPED_TRACE(page ? "page" : "panel");
        const Task task = daily(page ? "Page task" : "Panel task");
        const Task shown = shownTask(task.id);
        runTask(tasks::applyScheduleResult(m_host.get(), window(), shown, nextDay(shown), page));
        // One update for the day, and for the panel one PUT of the unchanged rule.
        EXPECT_EQ(version(task.id), task.version + (page ? 1 : 2));
        // The rule must survive in both forms, also on the page, where it was not sent.
        EXPECT_TRUE((*serverTask(task.id))["is_recurring"].get<bool>());
        EXPECT_EQ((*serverTask(task.id))["due_date"], "2026-01-17T00:00:00.000Z");
    }
}

TEST_F(ActionsOnServer, ClearingARepeatingScheduleUpdatesThenRemovesTheRule)
{
    const Task task = daily("Water plants");
    schedule::ScheduleChange cleared;
    cleared.cleared = true;
    runTask(tasks::applyScheduleResult(m_host.get(), window(), shownTask(task.id), cleared));
    // One read after both writes. The update empties the date and the removal ends the repeating,
    // so the version has risen by two.
    const Json after = *serverTask(task.id);
    EXPECT_TRUE(after["due_date"].is_null());
    EXPECT_FALSE(after["is_recurring"].get<bool>()) << "DELETE /recurrence followed the update";
    EXPECT_EQ(after["version"], task.version + 2);
    // The client's own list must agree without being fetched again.
    EXPECT_FALSE(activeTask(task.id)->isRecurring);
}

TEST_F(ActionsOnServer, MovesToAnAreaAndBackToTheInbox)
{
    const QString area = tasks_test::newId();
    const QString project = tasks_test::newId();
    send("POST", "/areas", Json{{"id", text(area)}, {"name", "Home"}});
    send("POST", "/projects", Json{{"id", text(project)}, {"name", "Garden"}});
    const Task task = makeServerTask("Rake leaves", Json{{"project_id", text(project)}});
    (void)activeTasks();
    for (const DetailForm form : {DetailForm::panel, DetailForm::page}) {
        // The pair holds the area and then the project. Naming an area with no project has to
        // clear the project the task was in, since the server would otherwise keep "Garden".
        runTask(task_detail::moveTask(screenOf(form), window(), shownTask(task.id), std::nullopt,
                                      std::pair{std::optional(area), std::optional<QString>()}));
        EXPECT_EQ((*serverTask(task.id))["area_id"], text(area));
        EXPECT_TRUE((*serverTask(task.id))["project_id"].is_null()) << "the project is cleared";
        // Both halves of the pair are empty, which is how a move to the inbox is expressed.
        runTask(task_detail::moveTask(screenOf(form), window(), shownTask(task.id), std::nullopt,
                                      std::pair{std::optional<QString>(), std::optional<QString>()}));
        EXPECT_TRUE((*serverTask(task.id))["area_id"].is_null()) << "the inbox clears both";
        EXPECT_TRUE((*serverTask(task.id))["project_id"].is_null());
        // Puts the task back in its project for the second form. The two moves have raised the
        // version, so it is read anew. The refresh after it is needed too: shownTask fetches only
        // when the list lacks the task and would otherwise hand the next round an outdated copy.
        send("PUT", "/tasks/" + task.id, Json{{"project_id", text(project)}, {"expected_version", version(task.id)}});
        (void)runTask(active().refreshSilently());
    }
}

TEST_F(ActionsOnServer, ThePagesDeleteHidesTheTaskEverywhereUntilTheCallEnds)
{
    const Task kept = makeServerTask("Kept after a failure");
    const Task gone = makeServerTask("Deleted");
    (void)activeTasks();
    // A failed delete: hidden while it runs, back afterwards.
    refuseNext("DELETE", "/tasks/" + kept.id, 422);
    // Set by the callback that leaves the page. It must stay false after the failure and turn true
    // only once the second delete has succeeded.
    bool left = false;
    QCoro::Task<> failing = task_detail::deleteFromPage(screenOf(DetailForm::page), window(), kept, [&] { left = true; });
    runTask(std::move(failing));
    EXPECT_TRUE(activeTask(kept.id)) << "put back after the failure";
    // The pending mark has to go after a failure as well; a mark left behind would keep the task
    // hidden.
    EXPECT_FALSE(window().read(tasks::pendingDeleteIdsProvider).contains(kept.id));
    EXPECT_FALSE(left);
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Could not delete the task. Try again.");

    // A delete held at the server: pending, and out of the lists, until its answer.
    testRoute("/_test/hold", Json{{"key", "del"}, {"method", "DELETE"}, {"path", text("/tasks/" + gone.id)}});
    bool pendingSeen = false;
    bool listed = true;
    // A QCoro task starts running when it is called, so the hold has to be in place before this
    // line. Without it the answer could arrive before the test has looked at the pending state.
    QCoro::Task<> deleting = task_detail::deleteFromPage(screenOf(DetailForm::page), window(), gone, [&] { left = true; });
    toolkit::async::runDetached(std::move(deleting), QStringLiteral("[test] delete"));
    ASSERT_TRUE(waitUntil([&] { return window().read(tasks::pendingDeleteIdsProvider).contains(gone.id); }));
    pendingSeen = true;
    // Read while the server still holds the request, because after the release the task would be
    // missing from the list for the ordinary reason that it is deleted.
    listed = activeTask(gone.id).has_value();
    testRoute("/_test/release", Json{{"key", "del"}});
    ASSERT_TRUE(waitUntil([&] { return left; }));
    EXPECT_TRUE(pendingSeen);
    EXPECT_FALSE(listed);
    // Success clears the mark just as failure does, so the set of pending ids does not grow with
    // each delete.
    EXPECT_FALSE(window().read(tasks::pendingDeleteIdsProvider).contains(gone.id));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Task deleted");
}

TEST_F(ActionsOnServer, UndoOfADeleteBringsTheTaskBackWithItsTags)
{
    const QString home = makeTag("home");
    const QString calls = makeTag("calls");
    const Task task = makeServerTask("Call the plumber");
    send("PUT", "/tags/task/" + task.id, Json{{"tag_ids", {text(home), text(calls)}}});
    (void)activeTasks();
    // What the panel shows: the task's tags, from the tag cache once it has caught up.
    const tags::TaggedItem item{models::TaggableEntityType::task, task.id};
    auto watching = window().listen(tags::entityTagsFromCacheProvider(item), [](auto, auto) {});
    (void)runTask(window().notifier(tags::entityTagsCacheProvider).refreshSilently());
    // Both tags must have reached the cache before the delete; otherwise the undo would be tried
    // with an incomplete set and prove nothing.
    ASSERT_TRUE(waitUntil([&] { return window().read(tags::entityTagsFromCacheProvider(item)).size() == 2; }));
    runTask(task_detail::deleteFromPanel(screenOf(DetailForm::panel), window(), task));
    EXPECT_FALSE(serverTask(task.id));
    ASSERT_TRUE(toast());
    ASSERT_EQ(toast()->message(), "Task deleted");
    // The next line calls the undo, so a toast without one must end the test here.
    ASSERT_TRUE(toast()->action().undo);
    runTask(toast()->action().undo());
    std::optional<Task> restored;
    // The restored task is looked up by its title, so the test does not depend on whether it comes
    // back under its old id.
    for (const Task &t : activeTasks())
        if (t.title == task.title)
            restored = t;
    ASSERT_TRUE(restored);
    QStringList expected{home, calls};
    expected.sort();
    EXPECT_EQ(sortedTagIdsOnServer(restored->id), expected);
}

TEST_F(ActionsOnServer, ATagFromTheTitleIsAddedToTheTagsTheServerHolds)
{
    const QString home = makeTag("home");
    const Task task = makeServerTask("Fix the sink");
    send("PUT", "/tags/task/" + task.id, Json{{"tag_ids", {text(home)}}});
    (void)activeTasks();
    // Nothing of the task's tags is loaded on this client: the set must still keep "home".
    models::Tag typed;
    // Only a name and no id: the handler has to get a tag made for it before it can add it to the
    // task.
    typed.name = "urgent";
    runTask(task_detail::applyTagPickerResult(screenOf(DetailForm::page), window(), shownTask(task.id), typed));
    const QStringList ids = tagIdsOnServer(task.id);
    // Both entries are indexed below, so a wrong size must stop the test. "home" is expected first
    // and the new tag after it, which is why ids[1] is taken as the id of "urgent".
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(ids[0], home);

    // The same tag again, now with its id, as a pick from the list would give it. The task must
    // still have two tags, not three.
    models::Tag again;
    again.id = ids[1];
    again.name = "urgent";
    runTask(task_detail::applyTagPickerResult(screenOf(DetailForm::page), window(), shownTask(task.id), again));
    EXPECT_EQ(tagIdsOnServer(task.id).size(), 2) << "a tag the task has is not sent again";
}

TEST_F(ActionsOnServer, ATagAddedWhileAnOlderReadOfTheTagsIsStillOutKeepsTheTagsSetSince)
{
    const QString home = makeTag("home");
    const QString urgent = makeTag("urgent");
    const Task task = makeServerTask("Fix the sink");
    (void)activeTasks();
    // A read of every association, answered before "home" is set and held back by the server.
    testRoute("/_test/hold", Json{{"key", "older"}, {"method", "GET"}, {"path", "/tags/associations"}});
    // Starts at once and is kept until the end of the test, so that this read is still unanswered
    // when the tag is picked.
    QCoro::Task<api::ApiResponse> older =
        window().read(api::apiClientProvider)->get(QStringLiteral("/tags/associations"));
    // The server must have caught the read before "home" is set. Otherwise the read might already
    // include "home" and would no longer be the older one.
    ASSERT_TRUE(waitUntil([&] { return send("GET", "/_test/hold?key=older")["caught"] == Json(true); }));
    send("PUT", "/tags/task/" + task.id, Json{{"tag_ids", {text(home)}}});

    // Called before the release so that both reads are open together. A handler that built on the
    // older answer would find no tags, write "urgent" alone and drop "home".
    QCoro::Task<> picking = task_detail::applyTagPickerResult(screenOf(DetailForm::page), window(),
                                                              shownTask(task.id), existingTag(urgent, "urgent"));
    testRoute("/_test/release", Json{{"key", "older"}});
    runTask(std::move(picking));
    (void)runTask(std::move(older));
    QStringList expected{home, urgent};
    expected.sort();
    EXPECT_EQ(sortedTagIdsOnServer(task.id), expected);
}

TEST_F(ActionsOnServer, ATagIsNotAddedOverTagsThatCouldNotBeRead)
{
    const QString home = makeTag("home");
    const QString urgent = makeTag("urgent");
    const Task task = makeServerTask("Fix the sink");
    send("PUT", "/tags/task/" + task.id, Json{{"tag_ids", {text(home)}}});
    (void)activeTasks();
    // A reply without the list of associations says nothing of the task's tags.
    refuseNext("GET", "/tags/associations", 200);
    // The reply has status 200, so checking the status is not enough. Taking the absent list for
    // an empty one would replace "home" with "urgent". The refusal covers a single request, so the
    // check below gets the real list.
    runTask(task_detail::applyTagPickerResult(screenOf(DetailForm::page), window(), shownTask(task.id),
                                              existingTag(urgent, "urgent")));
    EXPECT_EQ(tagIdsOnServer(task.id), QStringList{home});
}

TEST_F(ActionsOnServer, APageWriteThatFailsIsRolledBackWithoutLeavingTheHandler)
{
    const Task task = makeServerTask("Plain");
    (void)activeTasks();
    refuseNext("PUT", "/tasks/" + task.id, 422);
    // runTask would pass on an exception that left the handler, so this shows that the failed
    // write is dealt with inside it.
    EXPECT_NO_THROW(runTask(task_detail::setTaskPriority(screenOf(DetailForm::page), window(), shownTask(task.id),
                                                         models::TaskPriority::high)));
    // This looks at the client's list, where the new priority must not remain after the server has
    // refused it.
    EXPECT_EQ(activeTask(task.id)->priority, models::TaskPriority::none) << "rolled back";
}

TEST_F(ActionsOnServer, OpeningTheGraphSavesTheTitleFirstThenFocusesTheTasksNeighbourhood)
{
    struct Case {
        const char *name;
        bool shownAfterFlush; // the screen is still there when the save has answered
    };
    for (const Case &step : {Case{"still shown", true}, Case{"closed during the save", false}}) {
        SCOPED_TRACE(step.name);
        // Each round starts with no focus and the direct density, so that a change to nearby is
        // seen in the first round and its absence in the second.
        window().notifier(graph::graphFocusEntityProvider).set(std::nullopt);
        window().notifier(graph::graphDensityProvider).set(models::GraphDensity::direct);
        const Task task = makeServerTask("Plan the trip");
        bool shown = true;
        task_detail::TaskDetailEditors::Hooks hooks;
        // The hook reads the flag by reference, so the end of the round can tell the editors that
        // their screen is gone before they are destroyed.
        hooks.isShown = [&] { return shown; };
        task_detail::TaskDetailEditors editors(window(), std::move(hooks));
        // The editors must know the task before a title is typed, since the edit is measured
        // against it. The typed title is not on the server yet; saving it is left to the handler.
        editors.syncFromTask(shownTask(task.id));
        editors.titleEdited("Plan the trip to Oslo");

        QStringList pushed;
        // The server's copy at the moment of the push. Reading it after the handler has ended
        // would show the saved title even if the graph had opened first.
        std::optional<Json> serverWhenPushed;
        entities::EntityNavigator navigator;
        navigator.push = [&](const QString &location) {
            pushed << location;
            serverWhenPushed = serverTask(task.id);
        };
        window().notifier(entities::entityNavigatorProvider).set(std::move(navigator));

        DetailScreen screen = screenOf(DetailForm::panel);
        // The handler calls this to reach the editors, which makes it the point to hide the host
        // in the second round: the handler has begun, and the save has not been answered. The
        // editors are still returned, so the title is saved in both rounds.
        screen.editors = [&, hide = !step.shownAfterFlush]() -> task_detail::TaskDetailEditors * {
            if (hide)
                m_host->hide(); // the panel goes away while the save is on its way
            return &editors;
        };
        runTask(task_detail::openTaskInGraph(screen, window(), shownTask(task.id)));
        EXPECT_EQ((*serverTask(task.id))["title"], "Plan the trip to Oslo") << "the typed title was saved";
        if (step.shownAfterFlush) {
            EXPECT_EQ(pushed, QStringList{QStringLiteral("/graph")});
            ASSERT_TRUE(serverWhenPushed);
            EXPECT_EQ((*serverWhenPushed)["title"], "Plan the trip to Oslo") << "saved before the graph opened";
            EXPECT_EQ(window().read(graph::graphFocusEntityProvider), std::optional(QStringLiteral("task:") + task.id));
            EXPECT_EQ(window().read(graph::graphDensityProvider), models::GraphDensity::nearby);
        } else {
            // The screen went away during the save, so nothing may be opened: no location is
            // pushed, and focus and density stay as the round set them.
            EXPECT_TRUE(pushed.isEmpty());
            EXPECT_FALSE(window().read(graph::graphFocusEntityProvider));
            EXPECT_EQ(window().read(graph::graphDensityProvider), models::GraphDensity::direct);
            m_host->show();
        }
        shown = false;
    }
    // Clearing the focus leaves the density as the user last chose it.
    graph::setGraphFocus(window(), QStringLiteral("task:x"));
    // Set after the focus, because focusing a task may itself change the density, as the first
    // round showed. Only the clearing that follows is then under test.
    window().notifier(graph::graphDensityProvider).set(models::GraphDensity::direct);
    graph::setGraphFocus(window(), std::nullopt);
    EXPECT_FALSE(window().read(graph::graphFocusEntityProvider));
    EXPECT_EQ(window().read(graph::graphDensityProvider), models::GraphDensity::direct);
}

} // namespace
} // namespace task_detail_test
