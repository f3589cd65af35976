// The version history sheet's states and the preview's: loading, a failed load with its retry,
// an empty history, the list, the comparison drawn block by block, content too large to
// preview, and a restore whose editors then load the restored task.

#include "app/core/services/timezone_service.h"
#include "app/core/repositories/task_repository.h"
#include "app/features/editor/ui/diff_block_view.h"
#include "app/features/task_detail/state/task_detail_editors.h"
#include "app/features/task_detail/ui/version_history_sheet.h"
#include "tests/app/features/task_detail/detail_fixture.h"
#include "tests/app/features/task_detail/version_store.h"
#include "toolkit/log/log.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>

namespace task_detail_test {
namespace {

using services::BlockDiffStatus;
using task_detail::VersionEntityType;
using task_detail::VersionHistorySheet;
using task_detail::VersionPreviewSheet;

// Drives the history sheet and the preview sheet as widgets, with a real server behind them. A
// test stores a task and its versions, builds a sheet on m_host, lets events run through
// settleUntil until the sheet reaches the wanted state, and then reads its state, model or child
// widgets. Failures are arranged with refuseNext, which has to come before the request it is meant
// for. Versions come newest first throughout, so index 0 is the latest.
class VersionViewsOnServer : public DetailOnServer {
protected:
    // Asks the repository and not the history provider, so a test can get version ids without a
    // sheet or a watched unit. It is a versions request like the sheet's own, so call it before a
    // refusal is set up.
    QList<models::EntityVersion> versionsOf(const QString &id)
    {
        return runTask(window().read(repositories::taskRepositoryProvider)->getTaskVersions(id)).versions;
    }
    // Makes the JSON text of a document with one paragraph for each string, in the given order.
    // The comparison goes by position, so that order decides which blocks are compared.
    static QString document(std::initializer_list<const char *> paragraphs)
    {
        Json children = Json::array();
        for (const char *p : paragraphs)
            children.push_back(Json{{"type", "paragraph"}, {"data", Json{{"delta", Json::array({Json{{"insert", p}}})}}}});
        return QString::fromStdString(Json{{"document", Json{{"type", "page"}, {"children", children}}}}.dump());
    }
};

TEST_F(VersionViewsOnServer, TheSheetShowsLoadingAFailureWithRetryAndTheList)
{
    const Task task = makeServerTask("Draft");
    ASSERT_TRUE(endEditingSession(server()));
    send("PUT", "/tasks/" + task.id, Json{{"title", "Final"}, {"expected_version", task.version}});
    // Set up before the sheet exists, because the sheet starts loading without being asked.
    refuseNext("GET", "/tasks/" + task.id + "/versions", 422);
    VersionHistorySheet sheet(window(), VersionEntityType::task, task.id, {}, m_host.get());
    sheet.show();
    // No events have run since the sheet was made, so no answer can have come yet.
    EXPECT_EQ(sheet.shown(), VersionHistorySheet::Shown::loading);
    ASSERT_TRUE(settleUntil([&] { return sheet.shown() == VersionHistorySheet::Shown::failed; }));
    auto *retry = sheet.findChild<QPushButton *>("messageAction");
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->text(), "Try again");
    // The refusal was for one request, so the one this click sends gets through.
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(settleUntil([&] { return sheet.shown() == VersionHistorySheet::Shown::list; }));
    ASSERT_EQ(sheet.model()->rowCount(), 2);
    EXPECT_EQ(sheet.model()->data(sheet.model()->index(0), Qt::DisplayRole).toString(), "Final");
    // The first and last rows are marked by roles of their own. With two rows each end has exactly
    // one, which the next check completes.
    EXPECT_TRUE(sheet.model()->data(sheet.model()->index(0), task_detail::VersionListModel::FirstRole).toBool());
    EXPECT_TRUE(sheet.model()->data(sheet.model()->index(1), task_detail::VersionListModel::LastRole).toBool());
    // Just the beginning is compared, as what follows the comma depends on the time.
    EXPECT_TRUE(sheet.model()->data(sheet.model()->index(1), Qt::AccessibleTextRole).toString()
                    .startsWith("Version 1: Draft, "));
}

// A long history is read a page at a time, the next page once the list is scrolled to its end;
// a page that failed is asked for again at the next scroll there.
TEST_F(VersionViewsOnServer, TheSheetReadsALongHistoryPageByPage)
{
    // The statement below pairs every number from 2 to 70 with every stored version of this task.
    // It needs exactly the one version made by the create: 69 rows are added and the history holds
    // 70. They all copy its created_at, so their times cannot tell them apart.
    const Task task = makeServerTask("Long");
    // Versions 2 to 70 over the one the create made.
    ASSERT_TRUE(runInStore(server(), QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n "
                                                    "WHERE i < 70) INSERT INTO task_versions (user_id, id, task_id, "
                                                    "version, title, priority, change_source, created_at) "
                                                    "SELECT user_id, lower(hex(randomblob(16))), task_id, i, "
                                                    "'Step ' || i, 'none', 'user', created_at "
                                                    "FROM task_versions, n WHERE task_id = '%1'")
                                         .arg(task.id)));
    VersionHistorySheet sheet(window(), VersionEntityType::task, task.id, {}, m_host.get());
    // A fixed small size makes the first page longer than the view, so that there is something to
    // scroll.
    sheet.resize(420, 500);
    sheet.show();
    ASSERT_TRUE(settleUntil([&] { return sheet.shown() == VersionHistorySheet::Shown::list; }));
    // The rows are laid out after the list state is reached; until the bar has a range, scrolling
    // to the bottom would move nothing.
    ASSERT_TRUE(settleUntil([&] { return sheet.list()->verticalScrollBar()->maximum() > 0; }));
    const auto *model = sheet.model();
    // The first page holds 50 of the 70 versions, which leaves 20 for the second.
    ASSERT_EQ(model->rowCount(), 50);
    // The rows take the width left beside the vertical scroll bar: nothing scrolls sideways.
    settle(4);
    EXPECT_FALSE(sheet.list()->horizontalScrollBar()->isVisible());
    EXPECT_LE(sheet.list()->visualRect(model->index(0)).right(), sheet.list()->viewport()->width());
    EXPECT_EQ(model->data(model->index(0), Qt::DisplayRole).toString(), "Step 70");
    EXPECT_FALSE(model->data(model->index(49), task_detail::VersionListModel::LastRole).toBool())
        << "more versions follow";

    // Starts before the refused request, as the failure is seen here through its log line: the
    // list stays as it is.
    const toolkit::log::Capture log;
    // Set once the first page is in, so that it hits the request for the second.
    refuseNext("GET", "/tasks/" + task.id + "/versions", 422);
    sheet.list()->scrollToBottom();
    ASSERT_TRUE(settleUntil([&] { return log.contains("[VersionHistorySheet] Loading more versions failed"); }));
    EXPECT_EQ(model->rowCount(), 50) << "the refused page added nothing";

    // The list already stands at its end, and scrolling to where it is would be no scroll at all,
    // so it goes up and down again. This may repeat while the page is on its way; the count must
    // come to exactly 70, which it would miss if a page were added twice.
    ASSERT_TRUE(settleUntil([&] {
        sheet.list()->scrollToTop();
        sheet.list()->scrollToBottom();
        return model->rowCount() == 70;
    }));
    // Row i shows version 70 - i, so row 50, the first of the second page, is "Step 20". A gap or
    // an overlap between the pages would shift it.
    EXPECT_EQ(model->data(model->index(50), Qt::DisplayRole).toString(), "Step 20");
    EXPECT_EQ(model->data(model->index(69), Qt::DisplayRole).toString(), "Long");
    EXPECT_TRUE(model->data(model->index(69), task_detail::VersionListModel::LastRole).toBool());
}

TEST_F(VersionViewsOnServer, AnEmptyHistorySaysSo)
{
    // The key must equal the one the sheet makes from the same kind and id, or the sheet would
    // send a real request. The empty page stands for a history without versions, so no note has to
    // exist.
    window().overrideBuild(task_detail::versionHistoryProvider(task_detail::versionHistoryKey(VersionEntityType::note, "n1")),
                           [](toolkit::state::Ref) -> QCoro::Task<repositories::VersionPage> { co_return {}; });
    VersionHistorySheet sheet(window(), VersionEntityType::note, "n1", {}, m_host.get());
    // The sheet is not shown in this test, so it must load and change its state without being
    // visible.
    ASSERT_TRUE(settleUntil([&] { return sheet.shown() == VersionHistorySheet::Shown::empty; }));
}

TEST_F(VersionViewsOnServer, ThePreviewDrawsEachBlockWithItsStatus)
{
    const Task task = makeServerTask("Report", Json{{"description_delta", text(document({"Intro", "Numbers", "Outlook"}))}});
    ASSERT_TRUE(endEditingSession(server()));
    send("PUT", "/tasks/" + task.id, Json{{"title", "Report v2"},
                                          {"description_delta", text(document({"Intro", "New numbers"}))},
                                          {"expected_version", task.version}});
    (void)runTask(active().refreshSilently());
    const QList<models::EntityVersion> versions = versionsOf(task.id);
    ASSERT_EQ(versions.size(), 2);
    // Index 1 is the version made by the create, with three blocks; the current task has two.
    VersionPreviewSheet preview(window(), VersionEntityType::task, task.id, versions[1], {}, {}, m_host.get());
    preview.show();
    EXPECT_TRUE(preview.state().loading);
    ASSERT_TRUE(settleUntil([&] { return !preview.state().loading; }));
    ASSERT_TRUE(preview.state().diff);
    std::vector<BlockDiffStatus> statuses;
    for (const editor::DiffBlockView *block : preview.findChildren<editor::DiffBlockView *>())
        if (block->objectName() == QLatin1String("diffBlockView"))
            statuses.push_back(block->status());
    // The version's three blocks against the current two: the same, another text, one more.
    EXPECT_EQ(statuses, (std::vector{BlockDiffStatus::unchanged, BlockDiffStatus::modified, BlockDiffStatus::added}));
    EXPECT_TRUE(preview.state().diff->titleChanged);
    // Restoring is offered once the version is loaded, whatever the comparison says.
    EXPECT_TRUE(preview.restoreButton()->isEnabled());
}

// A due day without a time is its UTC date, in any zone; a time shows the day it falls on here.
TEST_F(VersionViewsOnServer, ThePreviewShowsTheDueDayAsTheTaskHasIt)
{
    services::TimezoneService &zone = services::TimezoneService::instance();
    // The service is one object for the whole process, so an earlier test's zone is cleared here
    // and this one's at the end.
    zone.resetForTesting();
    // Replaced before init, so that the zone comes from here and the machine's own does not
    // matter.
    zone.setDetector([] { return std::optional<QString>(QStringLiteral("Europe/Berlin")); });
    runTask(zone.init());
    struct Case {
        const char *due;
        bool hasTime;
    };
    // Berlin is one hour ahead of UTC in December. The first due date has no time and stays on the
    // 18th; the second, 23:30 UTC on the 17th, is 00:30 on the 18th there. Both must read "Dec 18,
    // 2026".
    for (const Case &c : {Case{"2026-12-18T00:00:00Z", false}, Case{"2026-12-17T23:30:00Z", true}}) {
        SCOPED_TRACE(c.due);
        const Task task = makeServerTask("Dentist", Json{{"due_date", c.due}, {"has_due_time", c.hasTime}});
        const QList<models::EntityVersion> versions = versionsOf(task.id);
        ASSERT_FALSE(versions.isEmpty());
        VersionPreviewSheet preview(window(), VersionEntityType::task, task.id, versions[0], {}, {}, m_host.get());
        preview.show();
        ASSERT_TRUE(settleUntil([&] { return !preview.state().loading; }));
        QStringList texts;
        for (const QLabel *label : preview.findChildren<QLabel *>())
            texts << label->text();
        // The list's contains compares whole label texts, so the date must stand in a label of its
        // own. The joined texts show what was there if it fails.
        EXPECT_TRUE(texts.contains(QStringLiteral("Dec 18, 2026"))) << texts.join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(texts.contains(QStringLiteral("Dec 17, 2026")));
    }
    zone.resetForTesting();
}

TEST_F(VersionViewsOnServer, AFailedLoadOffersRetryAndTheButtonStaysEnabled)
{
    const Task task = makeServerTask("Plan");
    const QList<models::EntityVersion> versions = versionsOf(task.id);
    ASSERT_FALSE(versions.isEmpty());
    // The slash at the end aims at the path of a single version, which the preview loads, and not
    // at the list that was read above.
    refuseNext("GET", "/tasks/" + task.id + "/versions/", 422);
    VersionPreviewSheet preview(window(), VersionEntityType::task, task.id, versions[0], {}, {}, m_host.get());
    ASSERT_TRUE(settleUntil([&] { return preview.state().error.has_value(); }));
    EXPECT_EQ(*preview.state().error, "Failed to load version. Check your connection and try again.");
    // A restore names the version by its id and does not need its content, so it stays possible
    // when the content did not load.
    EXPECT_TRUE(preview.restoreButton()->isEnabled());
    // The refusal is used up, so the second load succeeds, and it must also take the earlier error
    // away.
    preview.load();
    ASSERT_TRUE(settleUntil([&] { return !preview.state().loading && !preview.state().error; }));
}

TEST_F(VersionViewsOnServer, ARestoreClosesThePreviewAndTheEditorsLoadTheRestoredTask)
{
    const Task task = makeServerTask("Before");
    ASSERT_TRUE(endEditingSession(server()));
    send("PUT", "/tasks/" + task.id, Json{{"title", "After"}, {"expected_version", task.version}});
    (void)runTask(active().refreshSilently());
    task_detail::TaskDetailEditors::Hooks hooks;
    QString fieldTitle;
    // Captures fieldTitle by reference; the string is declared before the editors and so outlives
    // them. The other hooks stay unset.
    hooks.onTitleReplaced = [&](const QString &title, const auto &) { fieldTitle = title; };
    task_detail::TaskDetailEditors editors(window(), std::move(hooks));
    editors.syncFromTask(shownTask(task.id));
    // The editors start on the edited title, so the change to "Before" at the end has to come from
    // the restore.
    EXPECT_EQ(fieldTitle, "After");
    const QList<models::EntityVersion> versions = versionsOf(task.id);
    bool restored = false;
    VersionPreviewSheet preview(window(), VersionEntityType::task, task.id, versions[1], [&] { restored = true; }, {},
                                m_host.get());
    // Waits for the load to end first, so that the restore does not run beside it.
    ASSERT_TRUE(settleUntil([&] { return !preview.state().loading; }));
    preview.restore();
    // The callback is the sign that the restore went through; the toast is looked at after it.
    ASSERT_TRUE(settleUntil([&] { return restored; }));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Version restored");
    // What the detail does with a restore: the editors go and load the restored task afresh.
    editors.discard();
    // No refresh is made here, so the shown task must already be the one the restore returned.
    editors.syncFromTask(shownTask(task.id));
    EXPECT_EQ(fieldTitle, "Before");
    EXPECT_TRUE(editors.descriptionController());
}

} // namespace
} // namespace task_detail_test
