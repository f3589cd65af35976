// The task detail's editors on a real server and virtual time: one save 1.5 s after the last
// keystroke, a conflict that keeps the typed text, the description sent only when it changed, a
// newer draft put back with its notice, and records from sync that never overwrite an edit.

#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/editor/state/editor_draft_store.h"
#include "app/features/links/state/link_units.h"
#include "app/features/task_detail/state/task_detail_editors.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "tests/support/editor_typing.h"

namespace task_detail_test {
namespace {

using namespace std::chrono_literals;
using models::Task;
using task_detail::TaskDetailEditors;
using tasks_test::runTask;
using tasks_test::text;
using tasks_test::waitUntil;
using toolkit::json::Json;

// Runs a TaskDetailEditors object against a live test server while the tests move the clock by
// hand, so the autosave delay passes without real waiting. A test stores a task, gives it to the
// editors through syncFromTask, edits, lets the delay pass or forces the save, and compares the
// server's record with what the editors report. The fixture plays the screen: the hooks read
// m_shown and write m_changes and m_fieldTitle, so editors must not outlive it. Requests take real
// time, so the saved results are awaited with waitUntil.
class EditorsOnServer : public tasks_test::TasksOnServer {
protected:
    // The first sync happens in here, so a caller gets editors that already hold the task, and
    // m_fieldTitle already has the title the field would show. The hooks capture this fixture, not
    // the task.
    std::unique_ptr<TaskDetailEditors> editorsFor(const Task &task)
    {
        TaskDetailEditors::Hooks hooks;
        hooks.isShown = [this] { return m_shown; };
        hooks.onChanged = [this] { ++m_changes; };
        hooks.onTitleReplaced = [this](const QString &title, const auto &) { m_fieldTitle = title; };
        auto editors = std::make_unique<TaskDetailEditors>(window(), std::move(hooks));
        editors->syncFromTask(task);
        return editors;
    }
    // Needs a task the server holds, since the result is dereferenced directly. It asks the server
    // on every call, so it sees saves this client has not pulled.
    qint64 serverVersion(const QString &id) { return (*serverTask(id))["version"].get<qint64>(); }
    // Lets a save that has become due run to its end. It does not reach the delay by itself in any
    // planned way: callers pass the 1.5 s first and use this for what follows.
    bool settled(TaskDetailEditors &editors)
    {
        return waitUntil([&] {
            // The clock stands still while a request is out, so a slow answer in real time does
            // not make timers run out in virtual time. Between requests it moves in 50 ms steps,
            // which lets follow-up timers fire.
            if (api::requestsInFlight() == 0)
                m_time.advance(50ms);
            // Editors without an autosaver never count as settled, so the wait fails instead of
            // passing on editors that hold no task.
            return editors.autosaver() && !editors.autosaver()->isSaving() && api::requestsInFlight() == 0;
        });
    }

    bool m_shown = true;
    int m_changes = 0;
    QString m_fieldTitle;
};

TEST_F(EditorsOnServer, OneSaveOneAndAHalfSecondsAfterTheLastKeystroke)
{
    const Task task = makeServerTask("Call Ann");
    auto editors = editorsFor(*activeTask(task.id));
    EXPECT_EQ(m_fieldTitle, "Call Ann");
    editors->titleEdited("Call Ann b");
    // The first keystroke's delay still has 500 ms to go when the second one comes, so the second
    // must start it anew.
    pass(1000ms);
    editors->titleEdited("Call Ann back");
    // This is 2400 ms after the first keystroke but 1400 ms after the last. A delay counted from
    // the first would have fired at 1500 ms and raised the version by now.
    pass(1400ms);
    EXPECT_EQ(serverVersion(task.id), task.version) << "nothing is sent before the delay";
    EXPECT_TRUE(editors->isDirty());
    // Now 1600 ms have passed since the last keystroke, 100 ms beyond the delay.
    pass(200ms);
    ASSERT_TRUE(settled(*editors));
    ASSERT_TRUE(waitUntil([&] { return (*serverTask(task.id))["title"] == "Call Ann back"; }));
    EXPECT_EQ(serverVersion(task.id), task.version + 1) << "one PUT for both keystrokes";
    EXPECT_FALSE(editors->isDirty());
    EXPECT_TRUE(editors->lastSavedAt());
    EXPECT_EQ((*serverTask(task.id))["description"], nullptr) << "an unchanged description is not sent";
}

// Another device saves the title first; this client's lists may or may not have pulled it before
// the save goes (the parameter): the edit was made on the older title either way.
class ConflictOnServer : public EditorsOnServer, public testing::WithParamInterface<bool> {};

TEST_P(ConflictOnServer, AConflictKeepsTheTypedTextDirtyAndItsDraft)
{
    const bool pulled = GetParam();
    const Task task = makeServerTask("Draft plan");
    auto editors = editorsFor(*activeTask(task.id));
    editors->titleEdited("My plan");
    // Sent with the version the task was created with, so the server accepts it and the version
    // the editors started from is out of date.
    send("PUT", "/tasks/" + task.id, Json{{"title", "Changed elsewhere"}, {"expected_version", task.version}});
    if (pulled) {
        (void)runTask(active().refreshSilently());
        // The editors now see the newer record while dirty. Were its version taken over along with
        // it, the save below would match the server's version and overwrite the other device's
        // title without a conflict.
        editors->syncFromTask(*activeTask(task.id));
        EXPECT_EQ(editors->titleText(), "My plan");
    }
    pass(1600ms);
    ASSERT_TRUE(settled(*editors));
    EXPECT_EQ((*serverTask(task.id))["title"], "Changed elsewhere");
    EXPECT_TRUE(editors->isDirty());
    EXPECT_TRUE(editors->saveFailed());
    EXPECT_FALSE(editors->lastSavedAt()) << "never shown as saved";
    EXPECT_EQ(editors->titleText(), "My plan");
    // Read from the store and not from the editors: the draft is what would bring the text back
    // once these editors are gone, so a refused save must leave it there.
    const auto draft = runTask(window().read(editor::editorDraftStoreProvider)->readDraft("task", task.id));
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->title, QStringLiteral("My plan"));

    // The refetched record reaches the screen: it must not replace the edit.
    editors->syncFromTask(*activeTask(task.id));
    EXPECT_EQ(editors->titleText(), "My plan");
}

INSTANTIATE_TEST_SUITE_P(PulledOrNot, ConflictOnServer, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             // The returned names become part of the test names, so they must be
                             // unique and made of letters, digits or underscores.
                             return info.param ? std::string("PulledBeforeTheSave") : std::string("NotPulled");
                         });

TEST_F(EditorsOnServer, ASaveLoadsTheTasksWatchedLinkUnitsAgain)
{
    (void)send("POST", "/projects", Json{{"id", text(tasks_test::newId())}, {"name", "Launch plan"}});
    const Task task = makeServerTask("Notes");
    const links::ItemPair item{QStringLiteral("task"), task.id};
    // The subscription is kept for the whole test, as the reload is expected for a count that
    // somebody watches.
    const auto watching = window().listen(links::suggestionsCountProvider(item), [](const auto *, const auto &) {}, true);
    ASSERT_TRUE(waitUntil([&] { return window().read(links::suggestionsCountProvider(item)).isData(); }));
    // The title "Notes" does not name the project, so the count starts at 0 and the 1 below can
    // only come from the new title.
    EXPECT_EQ(window().read(links::suggestionsCountProvider(item)).value(), 0);
    auto editors = editorsFor(models::fromJson<Task>(*serverTask(task.id)));
    editors->titleEdited("Review the launch plan");
    pass(1600ms);
    ASSERT_TRUE(settled(*editors));
    EXPECT_TRUE(waitUntil([&] {
        // Read once into a local so that isData and value speak of the same state; value is asked
        // for only when there is data, as the unit may be loading again.
        const auto count = window().read(links::suggestionsCountProvider(item));
        return count.isData() && count.value() == 1;
    })) << "the saved title names the project, and the watched count came again";
}

TEST_F(EditorsOnServer, TheDescriptionIsSentOnlyWhenItChanged)
{
    const Task task = makeServerTask("Notes", Json{{"description", "Old words"}});
    auto editors = editorsFor(models::fromJson<Task>(*serverTask(task.id)));
    // Meanwhile the description changes elsewhere; a title edit here must not put the old one back.
    send("PUT", "/tasks/" + task.id, Json{{"description", "Newer words"}, {"expected_version", task.version}});
    (void)runTask(active().refreshSilently());
    // The list record now carries "Newer words", while the editors were first loaded with "Old
    // words". The title save that follows must leave the description out for the newer one to
    // survive.
    editors->syncFromTask(*activeTask(task.id));
    editors->titleEdited("Notes for Friday");
    pass(1600ms);
    ASSERT_TRUE(settled(*editors));
    ASSERT_TRUE(waitUntil([&] { return (*serverTask(task.id))["title"] == "Notes for Friday"; }));
    EXPECT_EQ((*serverTask(task.id))["description"], "Newer words");

    testing_support::typeIntoEditor(*editors->descriptionController(), "Mine now");
    // Typing goes straight into the controller and no view is there to report it, so the test
    // tells the editors itself.
    editors->descriptionEdited();
    pass(1600ms);
    ASSERT_TRUE(settled(*editors));
    ASSERT_TRUE(waitUntil([&] { return (*serverTask(task.id))["description"] == "Mine now"; }));
    // The field holds a JSON document as a string inside the task's JSON, so it has to be parsed a
    // second time.
    const Json stored = *toolkit::json::tryParse(
        QByteArray::fromStdString((*serverTask(task.id))["description_delta"].get<std::string>()));
    EXPECT_EQ(stored["document"]["children"][0]["data"]["delta"][0]["insert"], "Mine now");

    testing_support::typeIntoEditor(*editors->descriptionController(), QString());
    editors->descriptionEdited();
    // No time is passed here: flush saves at once and its result tells whether that worked. Both
    // description fields end as null, not as an empty string or an empty document.
    EXPECT_TRUE(runTask(editors->flush())) << "a deliberate clear is saved on flush";
    ASSERT_TRUE(waitUntil([&] { return (*serverTask(task.id))["description"].is_null(); }));
    EXPECT_TRUE((*serverTask(task.id))["description_delta"].is_null());
}

TEST_F(EditorsOnServer, ANewerDraftIsPutBackWithItsNoticeAndThenSaved)
{
    const Task task = makeServerTask("Trip");
    const auto store = window().read(editor::editorDraftStoreProvider);
    // The draft is newer than the task's last update on the server's clock.
    m_time.setNow(models::fromJson<Task>(*serverTask(task.id)).updatedAt.addSeconds(10));
    // Saved after the clock was set, so that the draft counts as newer than the task. Its title
    // and its text both differ from the stored ones, and both must come back.
    runTask(store->saveDraft("task", task.id,
                             QStringLiteral(R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Pack bags"}]}}]}})"),
                             QStringLiteral("Trip to Rome")));
    auto editors = editorsFor(*activeTask(task.id));
    // The draft is read asynchronously, after syncFromTask has returned; the editors turning dirty
    // is the sign that it was put back.
    ASSERT_TRUE(waitUntil([&] { return editors->isDirty(); }));
    EXPECT_EQ(editors->descriptionController()->plainText(), "Pack bags");
    EXPECT_EQ(m_fieldTitle, "Trip to Rome");
    const std::optional<feedback::ToastMessage> toast = window().read(feedback::currentToastProvider);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message(), "Restored unsaved changes");
    // Nobody types in this test, so the restored draft must schedule its own save.
    pass(1600ms);
    ASSERT_TRUE(settled(*editors));
    ASSERT_TRUE(waitUntil([&] { return (*serverTask(task.id))["title"] == "Trip to Rome"; }));
    EXPECT_EQ((*serverTask(task.id))["description"], "Pack bags");
    EXPECT_FALSE(runTask(store->readDraft("task", task.id))) << "the saved draft is cleared";
}

TEST_F(EditorsOnServer, ReleaseFinishesThePendingSaveBeforeTheEditorGoes)
{
    const Task task = makeServerTask("Before");
    auto editors = editorsFor(*activeTask(task.id));
    editors->titleEdited("After");
    // No time is passed after the edit, so the title can reach the server only if release sends
    // the pending save without waiting for the delay. The controller is gone at once, while the
    // save is still on its way.
    editors->release();
    EXPECT_FALSE(editors->descriptionController());
    ASSERT_TRUE(waitUntil([&] { return (*serverTask(task.id))["title"] == "After"; }));
    // The next sync loads the task again into new editors.
    editors->syncFromTask(*activeTask(task.id));
    EXPECT_TRUE(editors->descriptionController());
}

TEST_F(EditorsOnServer, TitleLinksShowAsLabelsAndAreWrittenBackOnSave)
{
    // The stored title holds links as [label](target); the field shows just the labels, here "Call
    // @Ann about #home".
    const QString stored = QStringLiteral("Call [@Ann](person:") + tasks_test::newId()
                           + QStringLiteral(") about [#home](tag:x)");
    const Task task = makeServerTask(stored);
    auto editors = editorsFor(*activeTask(task.id));
    EXPECT_EQ(m_fieldTitle, "Call @Ann about #home");
    editors->titleEdited("Call @Ann soon about #home");
    pass(1600ms);
    ASSERT_TRUE(settled(*editors));
    // The text ") about" occurs once, right behind the person link, so the word lands between the
    // two links and both targets must stay as they were.
    const QString expected = QString(stored).replace(QStringLiteral(") about"), QStringLiteral(") soon about"));
    ASSERT_TRUE(waitUntil([&] { return (*serverTask(task.id))["title"] == text(expected); }))
        << (*serverTask(task.id))["title"].dump();

    // Without "@Ann" in the text its link has nothing to attach to. "#home" now stands at another
    // position and must still find its target.
    editors->titleEdited("Call soon about #home");
    pass(1600ms);
    ASSERT_TRUE(settled(*editors));
    ASSERT_TRUE(waitUntil([&] { return (*serverTask(task.id))["title"] == "Call soon about [#home](tag:x)"; }))
        << "a link whose label was deleted is dropped, the others stay";
}

} // namespace
} // namespace task_detail_test
