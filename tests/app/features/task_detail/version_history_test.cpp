// The version history's data on a real server: the lists and versions of tasks and notes from
// their own families of paths, both restores with where the restored item lands, the reminders
// of a restored task set again, and the preview's size bound over its comparison.

#include "app/features/notes/state/note_list_units.h"
#include "app/features/task_detail/state/version_history.h"
#include "tests/app/features/task_detail/version_store.h"
#include "tests/app/features/tasks/task_test_support.h"

namespace task_detail_test {
namespace {

using models::Task;
using task_detail::versionHistoryKey;
using task_detail::VersionEntityType;
using tasks_test::runTask;
using tasks_test::text;
using tasks_test::waitUntil;
using toolkit::json::Json;

// Tests what lies behind the version history without drawing anything. The server tests create an
// item by request, edit it in separate sessions so that versions pile up, load the history through
// its providers, restore a version and look at both the client's lists and the server's record.
// The preview and badge tests need no server and call the functions directly on values made by
// hand. This first class replaces the reminder service with one that just notes its calls, so a
// test can tell what a restore scheduled and cancelled.
class RecordingReminders final : public tasks::TaskReminderService {
public:
    // Nothing is awaited; co_return is what makes the body a coroutine. The reminder is therefore
    // noted before the caller goes on.
    QCoro::Task<> scheduleTaskReminder(tasks::TaskReminder reminder) override
    {
        scheduled.push_back(reminder);
        co_return;
    }
    QCoro::Task<> cancelReminder(QString taskId) override
    {
        cancelled.push_back(taskId);
        co_return;
    }
    // Permission is never in the way, so a reminder missing from the list was not asked for.
    bool permissionDenied() const override { return false; }
    QCoro::Task<bool> requestPermission() override { co_return true; }

    // Both lists only grow, in the order of the calls, and the same id can be in cancelled more
    // than once.
    QList<tasks::TaskReminder> scheduled;
    QStringList cancelled;
};

class VersionsOnServer : public tasks_test::TasksOnServer {
protected:
    // Loads a unit and returns its final state, which may be an error: callers check isData or
    // hasError themselves. That lets one helper serve the tests that expect a failure too.
    template<typename U>
    auto loaded(const U &unit)
    {
        // Watched while it loads: an unwatched family unit is dropped at once.
        m_kept.push_back(window().listen(unit, [](auto, auto) {}));
        EXPECT_TRUE(waitUntil([&] {
            const auto value = window().read(unit);
            return value.isData() || value.hasError();
        }));
        return window().read(unit);
    }
    // A failed load is reported with its message and gives an empty list, so callers assert the
    // size before they index into it.
    QList<models::EntityVersion> versionsOf(VersionEntityType kind, const QString &id)
    {
        const auto value = loaded(task_detail::versionHistoryProvider(versionHistoryKey(kind, id)));
        EXPECT_TRUE(value.isData()) << (value.error() ? value.error()->message.toStdString() : "");
        return value.isData() ? value.value().versions : QList<models::EntityVersion>();
    }
    // Holds the subscriptions until the fixture goes, so a unit loaded early in a test is still
    // there, with its state, when a restore is to change it.
    std::vector<toolkit::state::Subscription> m_kept;
    // An edit in a later session than the task's last one, so that it makes a version of its own.
    void edit(const QString &id, Json changes)
    {
        // In a helper this ends the helper, not the test that called it; a test then fails at its
        // next check of the versions.
        ASSERT_TRUE(endEditingSession(server()));
        // Asked from the server at this moment, so edits can follow one another, or a completion,
        // without the test keeping count. The changes are taken by value because the version is
        // added to them.
        changes["expected_version"] = (*serverTask(id))["version"];
        send("PUT", "/tasks/" + id, changes);
    }
};

TEST_F(VersionsOnServer, ATasksVersionsAreListedShownAndRestoredIntoTheActiveList)
{
    const Task task = makeServerTask("First title", Json{{"priority", "low"}});
    // Title and priority both change, so the restore has two fields to bring back.
    edit(task.id, Json{{"title", "Second title"}, {"priority", "high"}});
    (void)runTask(active().refreshSilently());
    const QList<models::EntityVersion> versions = versionsOf(VersionEntityType::task, task.id);
    ASSERT_EQ(versions.size(), 2);
    EXPECT_EQ(versions[0].title, "Second title") << "the server's order: newest first";
    EXPECT_EQ(versions[1].version, 1);

    const auto detail = loaded(task_detail::taskVersionDetailProvider(task.id, versions[1].id));
    ASSERT_TRUE(detail.isData());
    EXPECT_EQ(detail.value().title, "First title");
    EXPECT_EQ(detail.value().priority, QStringLiteral("low"));
    // The version was made without a deadline, and that must arrive as no value.
    EXPECT_FALSE(detail.value().deadline);

    runTask(task_detail::restoreEntityVersion(window(), VersionEntityType::task, task.id, versions[1].id));
    ASSERT_TRUE(activeTask(task.id));
    // No refresh comes between the restore and this check, so the restore itself must have put the
    // task into the active list.
    EXPECT_EQ(activeTask(task.id)->title, "First title");
    EXPECT_EQ(activeTask(task.id)->priority, models::TaskPriority::low);
    EXPECT_EQ((*serverTask(task.id))["title"], "First title");
}

TEST_F(VersionsOnServer, ARestoredCompletedTaskReplacesItsCopyInTheCompletedList)
{
    const Task task = makeServerTask("Done once");
    edit(task.id, Json{{"title", "Done twice"}});
    send("POST", "/tasks/" + task.id + "/complete");
    (void)completedTasks();
    (void)runTask(completed().refreshSilently());
    const QList<models::EntityVersion> versions = versionsOf(VersionEntityType::task, task.id);
    // The create and the edit make the two versions; completing the task adds none.
    ASSERT_EQ(versions.size(), 2);
    runTask(task_detail::restoreEntityVersion(window(), VersionEntityType::task, task.id, versions[1].id));
    // Without the flag the test would pass on a list that lost the task, as the title is checked
    // just for a matching entry.
    bool found = false;
    for (const Task &t : completedTasks())
        if (t.id == task.id) {
            found = true;
            EXPECT_EQ(t.title, "Done once");
        }
    EXPECT_TRUE(found);
    EXPECT_FALSE(activeTask(task.id)) << "a completed task is not put into the active list";
}

TEST_F(VersionsOnServer, ARestoredTasksRemindersAreSetAgainForItsRestoredDueTime)
{
    auto reminders = std::make_shared<RecordingReminders>();
    // Set before the restore, which is the step that has to find this service. The test shares
    // ownership, so it can read the lists afterwards.
    window().notifier(tasks::taskReminderServiceProvider).use(reminders);
    const Task task = makeServerTask("Dentist", Json{{"due_date", "2026-01-20T09:00:00.000Z"},
                                                     {"has_due_time", true},
                                                     {"reminder_offsets", {30}}});
    // Moves the due time two days and six hours on. The offsets are not sent, so the 30 minutes
    // stay in force for both versions.
    edit(task.id, Json{{"due_date", "2026-01-22T15:00:00.000Z"}, {"has_due_time", true}});
    (void)runTask(active().refreshSilently());
    const QList<models::EntityVersion> versions = versionsOf(VersionEntityType::task, task.id);
    ASSERT_EQ(versions.size(), 2);
    runTask(task_detail::restoreEntityVersion(window(), VersionEntityType::task, task.id, versions[1].id));
    EXPECT_TRUE(reminders->cancelled.contains(task.id)) << "the reminder of the replaced due time goes";
    ASSERT_EQ(reminders->scheduled.size(), 1);
    // The restored due time is 09:00 UTC on the 20th, less the offset of 30 minutes gives 08:30.
    // The replaced due time would have given 14:30 on the 22nd.
    EXPECT_EQ(reminders->scheduled[0].fireAt, toolkit::time::Timestamp::utc(2026, 1, 20, 8, 30));
}

TEST_F(VersionsOnServer, ANotesVersionsComeFromTheNotePathsAndItsRestoreReachesTheNoteList)
{
    const QString noteId = tasks_test::newId();
    send("POST", "/notes", Json{{"id", text(noteId)}, {"title", "Minutes"}, {"content", "Agreed"}});
    (void)loaded(notes::notesProvider);
    const QList<models::EntityVersion> versions = versionsOf(VersionEntityType::note, noteId);
    ASSERT_EQ(versions.size(), 1);
    // The same id under the task kind makes another key and so another request, which shows that
    // the kind picks the path.
    const auto asTask = loaded(task_detail::versionHistoryProvider(versionHistoryKey(VersionEntityType::task, noteId)));
    EXPECT_TRUE(asTask.hasError()) << "a note's id is not a task's";
    const auto detail = loaded(task_detail::noteVersionDetailProvider(noteId, versions[0].id));
    ASSERT_TRUE(detail.isData());
    EXPECT_EQ(detail.value().title, "Minutes");

    runTask(task_detail::restoreEntityVersion(window(), VersionEntityType::note, noteId, versions[0].id));
    const QList<models::Note> list = window().notifier(notes::notesProvider).current();
    ASSERT_EQ(list.size(), 1);
    // A restore is a save of its own: the note goes from version 1 to 2 instead of back to the old
    // number.
    EXPECT_EQ(list[0].version, 2) << "the restored note replaced the listed one";
    EXPECT_EQ(versionsOf(VersionEntityType::note, noteId).size(), 1) << "the list unit keeps what it loaded";
}

// Content of exactly the bound is previewed and compared; one character more is refused, and
// nothing of it is parsed or compared.
TEST(VersionPreview, TheSizeBoundCoversThePreviewAndTheComparison)
{
    const std::string head = R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":")";
    const std::string tail = R"("}]}}]}})";
    const auto documentOf = [&](qsizetype length) {
        // Pads the one paragraph with x until the whole text has the wanted length. Head and tail
        // take 87 and 8 characters, so a length of 100 leaves 5 for the paragraph; a length below
        // 95 is not allowed, as the difference is converted to an unsigned size. All characters
        // are ASCII, so bytes and QString characters agree.
        return QString::fromStdString(head + std::string(std::size_t(length) - head.size() - tail.size(), 'x') + tail);
    };
    Task current;
    current.id = "t1";
    current.title = "Now";
    current.descriptionDelta = documentOf(100);
    for (const auto &[length, previewed] : {std::pair{task_detail::kMaxPreviewCharacters, true},
                                            std::pair{task_detail::kMaxPreviewCharacters + 1, false}}) {
        SCOPED_TRACE(length);
        // A new state for each length, so that a comparison from the first round cannot be
        // mistaken for one of the second.
        services::VersionPreviewState state;
        state.entityId = "t1";
        models::TaskVersionDetail version;
        version.title = "Then";
        version.descriptionDelta = documentOf(length);
        ASSERT_EQ(version.descriptionDelta->size(), length);
        // The current task is looked up in the list by the state's entityId, which is why both
        // carry "t1".
        task_detail::prepareTaskPreview(state, version, QList<Task>{current});
        EXPECT_EQ(state.diff.has_value(), previewed) << "the comparison holds the version's blocks";
        EXPECT_EQ(state.error.value_or(QString()),
                  previewed ? QString() : QStringLiteral("Version content too large to preview"));
        if (previewed) {
            EXPECT_TRUE(state.diff->titleChanged);
            // Both documents have a single paragraph at the same position with a different number
            // of x, which makes one modified entry and not one removed and one added.
            EXPECT_EQ(state.diff->entries, std::vector{services::BlockDiffStatus::modified});
            EXPECT_EQ(state.diff->versionBlocks.size(), 1u);
        }
    }
}

TEST(VersionPreview, UnreadableContentAndACurrentTaskOutsideTheActiveList)
{
    services::VersionPreviewState state;
    state.entityId = "t1";
    models::TaskVersionDetail version;
    version.descriptionDelta = QStringLiteral("{not json");
    task_detail::prepareTaskPreview(state, version, QList<Task>{});
    EXPECT_EQ(state.error, QStringLiteral("Content could not be loaded"));

    // In a raw string the backslash and the n stay two characters, which the JSON parser turns
    // into the line break that ends the delta.
    version.descriptionDelta = QStringLiteral(R"([{"insert":"older\n"}])");
    task_detail::prepareTaskPreview(state, version, QList<Task>{});
    // The state is the same one that failed above, so a successful call must also clear the
    // earlier error.
    EXPECT_FALSE(state.error);
    ASSERT_TRUE(state.previewDocument) << "an older delta list is shown through the editor's reading";
    // Emptied so that the check below cannot be met by the document of the call before.
    state.previewDocument.reset();
    version.descriptionDelta = QStringLiteral(R"({"document":{"type":"page","children":[]}})");
    task_detail::prepareTaskPreview(state, version, QList<Task>{});
    EXPECT_TRUE(state.previewDocument) << "without a current task the version's document is shown alone";
    EXPECT_FALSE(state.diff) << "a task not in the active list has nothing to compare with";
}

TEST(VersionBadges, OnlyTheExactSourcesHaveTheirOwnBadge)
{
    EXPECT_EQ(task_detail::changeSourceLabel("ai").label, "AI");
    EXPECT_EQ(task_detail::changeSourceLabel("ai").color, QColor(0xC7, 0x94, 0x72));
    EXPECT_EQ(task_detail::changeSourceLabel("user").color, QColor(0x7A, 0x85, 0x60));
    // The comparison is case sensitive: a source that matches none exactly falls back to "System"
    // without a colour.
    EXPECT_EQ(task_detail::changeSourceLabel("AI"), (task_detail::ChangeSourceBadge{"System", std::nullopt}));
    models::EntityVersion untitled;
    untitled.version = 4;
    untitled.changeSource = "ai";
    // The row text uses the source as stored, "ai", and not the badge's "AI"; a version without a
    // title reads as "Untitled".
    EXPECT_EQ(task_detail::versionRowLabel(untitled, "2m ago"),
              "Version 4: Untitled, 2m ago, edited by ai. Tap to preview.");
}

} // namespace
} // namespace task_detail_test
