// The import run against a real server: chunks of 200 with their keys, the server's "slow down"
// waited out, a reply that cannot be matched to its items, a second run that creates nothing, and
// the controller's stops (offline partway, a sign-out meanwhile) and its preview.
#include "tests/app/features/data_import/import_test_support.h"

namespace {

using namespace import_test;

// Runs the same plan twice against one server. The first run splits 450 tasks into 200, 200 and
// 50; the second finds their external ids on the server and has nothing left to send.
TEST_F(ImportOnServer, APhaseGoesOutInChunksOf200AndASecondRunSendsNothing)
{
    const ImportRunResult first = run(tasksPlan(450));
    EXPECT_EQ(m_log->sizes, (QList<int>{200, 200, 50}));
    ASSERT_EQ(m_log->keys.size(), 3);
    // Turning the list into a set drops repeated keys, so a size of 3 means that no two batches
    // shared one.
    EXPECT_EQ(QSet<QString>(m_log->keys.begin(), m_log->keys.end()).size(), 3) << "one key per batch";
    for (const QString &key : m_log->keys)
        EXPECT_TRUE(key.startsWith(QStringLiteral("imp-")) && key.contains(QStringLiteral("-task-"))) << key.toStdString();
    EXPECT_EQ(first.createdCounts.value(QStringLiteral("task")), 450);
    EXPECT_TRUE(first.failures.isEmpty());
    // Progress counts over the whole phase, not per chunk: it ends at 450 of 450 and not at 50 of
    // 50.
    EXPECT_EQ(m_progress.last(), (ImportProgress{QStringLiteral("task"), 450, 450, false}));
    EXPECT_EQ(serverTaskCount(), 450);

    // The log keeps growing over a test, so it is emptied here; otherwise the sizes of the first
    // run would hide whether the second one sent a batch.
    m_log->sizes.clear();
    const ImportRunResult second = run(tasksPlan(450));
    EXPECT_TRUE(m_log->sizes.isEmpty()) << "every item was known";
    EXPECT_EQ(second.skipped, 450);
    EXPECT_EQ(second.createdTotal(), 0);
    EXPECT_EQ(serverTaskCount(), 450);
}

TEST_F(ImportOnServer, TheServersSlowDownIsWaitedOutWithThePauseReported)
{
    // Three refusals are lined up, so the same chunk is refused three times and accepted at the
    // fourth attempt. That gives three waits of 2 s, the value of retry_after, which are recorded
    // and not slept through.
    for (int i = 0; i < 3; ++i)
        refuseNextBatch(429, Json{{"retry_after", 2}});
    const ImportRunResult result = run(tasksPlan(3));
    EXPECT_EQ(result.createdCounts.value(QStringLiteral("task")), 3);
    EXPECT_EQ(m_waits, (QList<std::chrono::milliseconds>(3, std::chrono::seconds(2))));
    // Each wait is also reported as a progress step with its waiting flag set, which lets a screen
    // tell a pause from a standstill.
    EXPECT_EQ(std::count_if(m_progress.begin(), m_progress.end(), [](const ImportProgress &p) { return p.waiting; }), 3);

    // A fourth refusal in a row is the chunk's failure, and without Retry-After the wait is 1 s.
    m_waits.clear();
    // Four refusals use up the four attempts. A wait follows each of the first three, and none
    // follows the last, because the chunk is then given up.
    for (int i = 0; i < 4; ++i)
        refuseNextBatch(429);
    const ImportRunResult refused = run(tasksPlan(5));
    EXPECT_EQ(m_waits, (QList<std::chrono::milliseconds>(3, std::chrono::seconds(1))));
    // Tasks t0 to t2 exist from the run above, so of the five planned, three are skipped before
    // sending and two are left in the refused chunk.
    EXPECT_EQ(refused.failures.size(), 2) << "the two new items of the chunk";
    EXPECT_EQ(refused.skipped, 3);
}

TEST_F(ImportOnServer, AReplyThatCannotBeMatchedFailsItsChunkAndTheNextStillGoes)
{
    // One result short of the chunk's 200 items, with empty ids. Nothing in the reply says which
    // item is the missing one, so a match by position could credit the wrong items.
    Json results = Json::array();
    for (int i = 0; i < 199; ++i)
        results.push_back(Json{{"external_id", ""}, {"outcome", "created"}, {"reason", "created"}, {"message", nullptr}});
    // Answered once the route has run, as a reply lost on the way would be.
    refuseNextBatch(200, Json{{"reply", Json{{"results", results}}}, {"applied", true}});
    const ImportRunResult result = run(tasksPlan(250));
    // All 200 items of the first chunk count as failed although the route did run for them. That
    // is why the message leaves open whether they were imported.
    ASSERT_EQ(result.failures.size(), 200) << result.failures.last().message.toStdString();
    EXPECT_EQ(result.failures.first().message,
              QStringLiteral("the server answered with 199 results for 200 items, so no outcome could be attributed to "
                             "this item; it may or may not have been imported"));
    // The 50 come from the second chunk alone: a failed chunk does not end the phase.
    EXPECT_EQ(result.createdCounts.value(QStringLiteral("task")), 50);
    EXPECT_EQ(m_log->sizes, (QList<int>{200, 50}));
}

TEST_F(ImportOnServer, BoardsAreSwitchedAndChecklistItemsFollowTheirTask)
{
    // The plan has two projects that differ in their last flag, true for a board and false for a
    // list, and one task with a checklist item.
    ImportPlan plan;
    plan.projects.append(ImportProjectItem{QStringLiteral("Board"), QStringLiteral("p1"), std::nullopt, true});
    plan.projects.append(ImportProjectItem{QStringLiteral("List"), QStringLiteral("p2"), std::nullopt, false});
    ImportTaskItem task;
    task.title = QStringLiteral("Pack");
    task.externalId = QStringLiteral("t1");
    task.projectExternalId = QStringLiteral("p1");
    task.tags = {QStringLiteral("travel")};
    task.checklistItems = {ImportChecklistItem{QStringLiteral("Socks"), QStringLiteral("t1-c1")}};
    plan.tasks.append(task);
    // Two projects, one task and one checklist item make 4; the tag on the task is not counted.
    plan.itemCount = 4;
    const ImportRunResult result = run(plan);
    EXPECT_TRUE(result.failures.isEmpty()) << result.failures.value(0).message.toStdString();
    EXPECT_EQ(result.createdCounts.value(QStringLiteral("project")), 2);
    // The checklist item is created as a task of its own and counted as one, hence 2 from a plan
    // with a single entry in its task list.
    EXPECT_EQ(result.createdCounts.value(QStringLiteral("task")), 2);

    // The ids on the server can be worked out again from the user id, the entity type and the
    // external id, so the test finds what was created without having kept any reply.
    ImportIds ids(m_userId);
    EXPECT_EQ(send("GET", "/projects/" + ids.idOf(models::ImportEntityType::project, QStringLiteral("p1")))["view_mode"], "board");
    EXPECT_EQ(send("GET", "/projects/" + ids.idOf(models::ImportEntityType::project, QStringLiteral("p2")))["view_mode"], "list");
    // The checklist item is fetched as a task. Its parent_id must be the id worked out for t1,
    // which ties it to the task it was listed under.
    const Json sock = send("GET", "/tasks/" + ids.idOf(models::ImportEntityType::task, QStringLiteral("t1-c1")));
    EXPECT_EQ(sock["parent_id"], text(ids.idOf(models::ImportEntityType::task, QStringLiteral("t1"))));
}

TEST_F(ImportOnServer, TheControllerRunsThePreviewAndASecondRunFindsNothingNew)
{
    preview();
    EXPECT_EQ(state().fileName, QStringLiteral("x.csv"));
    EXPECT_EQ(state().total, 1) << "a task of the inbox";
    // The controller ends in the done phase even when single items failed, so the failures are
    // listed separately below with their messages.
    runTask(controller().startImport());
    ASSERT_EQ(state().phase, ImportPhase::done) << state().error.value_or(QString()).toStdString();
    for (const ImportFailure &f : state().result->failures)
        ADD_FAILURE() << f.entity.toStdString() << ": " << f.message.toStdString();
    EXPECT_EQ(state().result->createdCounts.value(QStringLiteral("task")), 1);
    EXPECT_EQ(state().done, 1);

    // The reset clears the controller's state and leaves the server's data alone. The same export
    // is then previewed again, and its one row is recognised as already imported.
    controller().reset();
    preview();
    runTask(controller().startImport());
    ASSERT_EQ(state().phase, ImportPhase::done);
    EXPECT_EQ(state().result->createdTotal(), 0);
    EXPECT_EQ(state().result->skipped, 1);
}

TEST_F(ImportOnServer, StopsLeaveThePreviewWithATrueMessage)
{
    // Offline before anything went out.
    preview();
    goOffline();
    // The run ends back in the preview phase with an error set, so the same file can be started
    // again without being picked anew.
    runTask(controller().startImport());
    EXPECT_EQ(state().phase, ImportPhase::preview);
    EXPECT_EQ(state().error, QStringLiteral("Varnoset can't reach the server right now, so the import stopped. Nothing was "
                                            "left half-done, reconnect and start it again."));
    goOnline();

    // The server gone after the first batch: what was made stays, and the message says so.
    preview(300);
    m_log->afterBatch = [this] {
        if (m_log->sizes.last() != 200)
            return;
        m_log->afterBatch = nullptr;
        server().stop();
    };
    // The 300 rows go out as 200 and then 100. The server is stopped once the first batch has been
    // answered, so 200 tasks are stored and the second batch finds no server.
    runTask(controller().startImport());
    EXPECT_EQ(state().phase, ImportPhase::preview);
    EXPECT_EQ(state().error, QStringLiteral("Varnoset can't reach the server right now, so the import stopped. What was "
                                            "already imported stays and is skipped next time, reconnect and start it again."));
    // The same data directory brings back the tasks stored before the stop, and the same port
    // keeps the base address valid that the clients were given in SetUp.
    testing_support::TestServer::Options again = withTestRoutes();
    again.dataDir = server().dataDir();
    again.port = server().port();
    ASSERT_TRUE(server().start(again)) << server().errorText().toStdString();
    // Neither lost nor doubled: the stored tasks are those of the first batch.
    EXPECT_EQ(serverTaskCount(), 200);
}

TEST_F(ImportOnServer, ASignOutDuringTheRunLeavesTheNewAccountsScreenAlone)
{
    preview();
    // Taken after the preview and before the run, so the change seen below comes from the reset
    // that happens while the batch is being answered.
    const int token = controller().runToken();
    m_log->afterBatch = [this] {
        m_log->afterBatch = nullptr;
        auth::resetUserDataUnits(window(), *m_prefs);
    };
    runTask(controller().startImport());
    // The changed token marks the run as belonging to the earlier session. When it finishes, its
    // outcome must not be written over the fresh idle state, neither as a result nor as an error.
    EXPECT_NE(controller().runToken(), token);
    EXPECT_EQ(state().phase, ImportPhase::idle);
    EXPECT_FALSE(state().result);
    EXPECT_FALSE(state().error);
}

TEST_F(ImportOnServer, AFileThatIsNoExportReturnsToWhatWasShown)
{
    struct Case {
        const char *name;
        // Two of the pickers are coroutines that return a value. The throwing one contains no
        // co_return and is therefore a plain function, so its exception leaves at the call itself
        // and not when a task is awaited.
        std::function<QCoro::Task<std::optional<PickedExport>>()> picker;
        QString error;
    };
    // A cancel changes nothing, so it comes first: after it, each error replaces the last.
    const std::vector<Case> cases = {
        {"cancelled", []() -> QCoro::Task<std::optional<PickedExport>> { co_return std::nullopt; }, QString()},
        {"no header",
         []() -> QCoro::Task<std::optional<PickedExport>> { co_return PickedExport{QStringLiteral("a,b\n1,2\n"), QStringLiteral("y.csv")}; },
         QStringLiteral("That file couldn't be read as a TickTick export. No TickTick CSV header record found (expected a "
                        "record whose first column is \"Folder Name\", is this a TickTick export?)")},
        {"unreadable",
         []() -> QCoro::Task<std::optional<PickedExport>> { throw ImportFileSystemError(QStringLiteral("gone")); },
         QStringLiteral("That file couldn't be read as a TickTick export. Varnoset couldn't open it, check the file is "
                        "still there, then try again.")},
    };
    // Made once, before the loop: each case must leave this preview in place, so x.csv is still
    // the file name after the third.
    preview();
    for (const Case &c : cases) {
        // The provider's picker looks up m_picker each time it is called, so assigning it here is
        // enough to change the next pick.
        m_picker = c.picker;
        runTask(controller().pickAndRead());
        EXPECT_EQ(state().phase, ImportPhase::preview) << c.name;
        // The pick without a header carries the name y.csv, which must not replace the name on
        // show when its text is rejected.
        EXPECT_EQ(state().fileName, QStringLiteral("x.csv")) << c.name;
        EXPECT_EQ(state().error.value_or(QString()), c.error) << c.name;
        // Checked after each ending, since a busy flag left set by a cancel or an error would
        // outlast the pick.
        EXPECT_FALSE(controller().busy()) << c.name;
    }
    // The bytes ff and fe cannot occur in UTF-8, so the decoder refuses the file instead of
    // putting replacement characters into titles.
    EXPECT_THROW((void)decodeExportBytes(QByteArray("Title\n\xff\xfe")), ImportFileSystemError);
    // A leading UTF-8 byte order mark is dropped, or the first column would not read as "Folder
    // Name". The literal is in two pieces because the F would otherwise be taken as another digit
    // of the \xbf escape.
    EXPECT_EQ(decodeExportBytes(QByteArray("\xef\xbb\xbf" "Folder Name")), QStringLiteral("Folder Name"));
}

} // namespace
