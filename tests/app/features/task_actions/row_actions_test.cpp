// A row's actions driven as a person would: the completion sequence with its guard, its pause and
// its prompt, Undo that fails, the menu's entries, the bar's due date through the date dialog;
// and the selection bar.

#include "app/components/feedback/ui/toast_host.h"
#include "app/components/feedback/ui/toast_view.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/services/timezone_service.h"
#include "app/features/task_actions/state/task_bulk_operations.h"
#include "app/features/task_actions/ui/selection_action_bar.h"
#include "app/features/task_actions/ui/selection_scope.h"
#include "app/features/task_actions/ui/task_bulk_actions.h"
#include "app/features/task_actions/ui/task_context_menu.h"
#include "app/features/task_actions/ui/task_row_actions.h"

#include "app/features/tasks/state/list_selection.h"
#include "tests/app/features/tags/tags_test_support.h"
#include "app/core/api/retry_interceptor.h"
#include "app/components/interaction/state/haptics.h"
#include "app/features/desktop/state/desktop_services.h"
#include "plugins/audio/audio_plugin.h"
#include "toolkit/router/motion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace row_actions_test {

using models::Task;
using namespace std::chrono_literals;
using tasks_test::runTask;
using tasks_test::text;
using tasks_test::waitUntil;
using toolkit::json::Json;

// A painted row's state as its list would keep it.
struct RowState {
    // Becomes null by itself when the widget is destroyed, so isShown then reports false instead
    // of following a dangling pointer.
    QPointer<QWidget> view;
    bool shown = true;
    bool completing = false;
    int animations = 0;
    int bursts = 0;
    int exits = 0;
    int renames = 0;

    // The callbacks all refer back to this record, so it must stay in place and outlive each
    // handle and any coroutine that was given one. A fresh handle from the same record shares its
    // state, which is how a second tap sees the first one's `completing`.
    task_actions::TaskRowHandle handle(const Task &task, bool withRename = true)
    {
        task_actions::TaskRowHandle h;
        h.task = task;
        h.context = view;
        h.isShown = [this] { return shown && view; };
        h.isCompleting = [this] { return completing; };
        // Goes one way only: nothing in this record sets the flag back, so a row that has
        // completed keeps refusing taps.
        h.setCompleting = [this] { completing = true; };
        h.startCompletionAnimations = [this] { ++animations; };
        h.startCompletionBurst = [this] { ++bursts; };
        // Finishes without suspending, so the exit animation takes no time in these tests and is
        // merely counted.
        h.runExitAnimation = [this]() -> QCoro::Task<> {
            ++exits;
            co_return;
        };
        // Without this the callback stays empty, and the handle describes a row that cannot be
        // renamed.
        if (withRename)
            h.startRename = [this] { ++renames; };
        return h;
    }
};

// Returns the first visible button whose text or accessible name is exactly `text`, or null. The
// accessible name also finds buttons that show only an icon, and hidden buttons are passed over.
QAbstractButton *buttonNamed(QWidget *root, const QString &text)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
        if (button->isVisible() && (button->text() == text || button->accessibleName() == text))
            return button;
    return nullptr;
}

// Adds to the server fixture a real window for menus, dialogs and toasts to open over, and one row
// record whose view is that window. The toast host is created only by the test that clicks a
// toast.
class RowOnServer : public tags_test::TagsOnServer {
protected:
    void SetUp() override
    {
        TagsOnServer::SetUp();
        // A fatal failure in the base set-up returns only from that function, so without this
        // check the rest would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        m_host = std::make_unique<QWidget>();
        m_host->resize(900, 700);
        m_host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        m_row.view = m_host.get();
    }
    // The reverse of the building order: the toast host was built on the window widget and the
    // container, and the widget's children use the container, so both go before the base fixture
    // is torn down.
    void TearDown() override
    {
        m_toastHost.reset();
        m_host.reset();
        TagsOnServer::TearDown();
    }
    std::optional<feedback::ToastMessage> toast() { return window().read(feedback::currentToastProvider); }
    bool completedOnServer(const QString &id)
    {
        const std::optional<Json> task = serverTask(id);
        return task && !(*task)["completed_at"].is_null();
    }
    // Reads the version straight from the server, so a write shows even if it changed no visible
    // value. The task must exist there.
    qint64 serverVersion(const QString &id) { return (*serverTask(id))["version"].get<qint64>(); }
    // Clicks the button once it shows up over the host window.
    void clickWhenShown(const QString &label)
    {
        QAbstractButton *button = nullptr;
        // Polls, because menus and dialogs open from a running coroutine. On a timeout the
        // assertion leaves this helper only; the calling test goes on.
        ASSERT_TRUE(waitUntil([&] { return (button = buttonNamed(m_host.get(), label)) != nullptr; }))
            << label.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<feedback::ToastHost> m_toastHost;
    RowState m_row;
};

// The process's sound service over a stand-in audio plug-in that records what it is asked.
struct RecordedSounds {
    toolkit::engine::BinaryMessenger messenger;
    toolkit::engine::MethodChannel player{&messenger, QString::fromLatin1(plugins::audio::kChannel)};
    desktop::AudioService audio{&messenger, [](const QString &) { return true; }};
    QStringList plays;
    int impacts = 0;
    // Counts medium impacts alone; other kinds of feedback are swallowed without being counted.
    interaction::haptics::ScopedSink sink{[this](interaction::haptics::Feedback feedback) {
        if (feedback == interaction::haptics::Feedback::mediumImpact)
            ++impacts;
    }};

    RecordedSounds()
    {
        // Answers each call with success, whatever its method, so that no caller is left waiting
        // for a reply, but keeps only the asset names of "play".
        player.setMethodCallHandler([this](const toolkit::engine::MethodCall &call, toolkit::engine::MethodResult result) {
            if (call.method == QLatin1String("play"))
                plays.append(call.arguments.toMap().at(toolkit::engine::EncodableValue("asset")).toString());
            result.success(toolkit::engine::EncodableValue());
        });
        // The handler is in place by now, so calls made during the initialization already get
        // their answers.
        audio.initialize();
        audio.makeCurrent();
    }
};

TEST_F(RowOnServer, SecondTapDuringTheCheckPauseDoesNothingAndTheWriteWaitsForIt)
{
    // Turns motion on explicitly, since the pause for the check mark that this test needs does not
    // exist with reduced motion.
    toolkit::motion::ReducedMotionScope moving(false);
    RecordedSounds sounds;
    const Task a = makeServerTask("A");
    (void)activeTasks();
    // Runs up to the pause and stays suspended there, as the fake clock does not move by itself.
    QCoro::Task<> first = task_actions::toggleTaskCompletion(m_row.handle(a), window());
    EXPECT_TRUE(m_row.completing);
    EXPECT_EQ(m_row.animations, 1);
    EXPECT_EQ(m_row.bursts, 1);
    EXPECT_TRUE(activeTask(a.id)) << "the write waits for the check";
    // Ends without any time passing, so it returned at the row's completing flag and did not enter
    // a pause of its own.
    runTask(task_actions::toggleTaskCompletion(m_row.handle(a), window()));
    EXPECT_EQ(m_row.animations, 1) << "a second tap is ignored";
    // The sound travels over the message channel and arrives on a later turn of the loop, hence
    // the wait.
    EXPECT_TRUE(waitUntil([&] { return !sounds.plays.isEmpty(); }));
    EXPECT_EQ(sounds.plays, QStringList{QStringLiteral("assets/sounds/bubble_button.wav")}) << "one bubble for both taps";
    EXPECT_EQ(sounds.impacts, 1);

    // Releases the first tap: only now do the exit animation, the removal from the list and the
    // write follow.
    m_time.advance(task_actions::kCheckPause);
    runTask(std::move(first));
    EXPECT_EQ(m_row.exits, 1);
    EXPECT_FALSE(activeTask(a.id));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Task completed");
    EXPECT_EQ(toast()->tone(), feedback::ToastTone::success);
    // Polled, as the end of the row's sequence is not taken to mean that the server has answered.
    EXPECT_TRUE(waitUntil([&] { return completedOnServer(a.id); }));
}

TEST_F(RowOnServer, WithMotionOffTheWriteStartsAtOnceAndARecentCompletionBlocksAnother)
{
    toolkit::motion::ReducedMotionScope still(true);
    RecordedSounds sounds;
    // The player must not even be created when sounds are off, which is checked below apart from
    // the haptic.
    sounds.audio.setEnabled(false);
    const Task a = makeServerTask("A");
    (void)activeTasks();
    // With no pause and no animation the sequence runs through without the clock being moved.
    runTask(task_actions::toggleTaskCompletion(m_row.handle(a), window()));
    EXPECT_EQ(sounds.impacts, 1) << "with completion sounds off, the haptic alone";
    EXPECT_FALSE(sounds.audio.hasPlayer());
    EXPECT_EQ(m_row.animations, 0);
    EXPECT_EQ(m_row.exits, 0);
    EXPECT_EQ(m_row.bursts, 1) << "the burst decides for itself";
    EXPECT_FALSE(activeTask(a.id));
    const std::uint64_t shownToast = toast()->identity();

    // Its completing flag is false, so the row's own guard cannot be what stops the second tap;
    // the block has to come from the recorded completion of the task itself.
    RowState another; // a fresh row of the same task, as after a rebuild
    another.view = m_host.get();
    runTask(task_actions::toggleTaskCompletion(another.handle(a), window()));
    EXPECT_FALSE(another.completing) << "completed within 1.5 s: ignored";
    // An unchanged identity shows that the second tap raised no toast, even one with the same
    // text.
    EXPECT_EQ(toast()->identity(), shownToast);
    EXPECT_TRUE(waitUntil([&] { return completedOnServer(a.id); }));
}

TEST_F(RowOnServer, OpenSubtasksAskFirst)
{
    toolkit::motion::ReducedMotionScope still(true); // no pause, and dialogs close at once
    const Task parent = makeServerTask("Parent");
    const Task one = makeServerTask("One", Json{{"parent_id", text(parent.id)}});
    const Task two = makeServerTask("Two", Json{{"parent_id", text(parent.id)}});
    (void)activeTasks();

    // Suspended at the prompt; it can be run to its end only after a button has been clicked.
    QCoro::Task<> cancelled = task_actions::toggleTaskCompletion(m_row.handle(parent), window());
    ASSERT_TRUE(waitUntil([&] { return buttonNamed(m_host.get(), "Complete all") != nullptr; }));
    const auto *message = m_host->findChild<QLabel *>(QStringLiteral("confirmMessage"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), "It still has 2 incomplete subtasks. Complete them too, or just this task?");
    // Cancelling must leave the row free, because the same record is used for the second attempt
    // below.
    clickWhenShown("Cancel");
    runTask(std::move(cancelled));
    EXPECT_FALSE(m_row.completing) << "cancel changes nothing";
    EXPECT_FALSE(toast());

    QCoro::Task<> parentOnly = task_actions::toggleTaskCompletion(m_row.handle(parent), window());
    clickWhenShown("Complete anyway");
    runTask(std::move(parentOnly));
    EXPECT_TRUE(waitUntil([&] { return completedOnServer(parent.id); }));
    // Checked after the parent has reached the server. "Complete anyway" completes the parent
    // alone and leaves both subtasks open.
    EXPECT_FALSE(completedOnServer(one.id));
    EXPECT_FALSE(completedOnServer(two.id));
}

TEST_F(RowOnServer, TheCompletionFeedbackWaitsForThePromptsAnswer)
{
    toolkit::motion::ReducedMotionScope still(true);
    RecordedSounds sounds;
    const Task parent = makeServerTask("Parent");
    (void)makeServerTask("One", Json{{"parent_id", text(parent.id)}});
    (void)activeTasks();

    // Stops at the prompt because of the open subtask, before any sound or haptic.
    QCoro::Task<> cancelled = task_actions::toggleTaskCompletion(m_row.handle(parent), window());
    ASSERT_TRUE(waitUntil([&] { return buttonNamed(m_host.get(), "Cancel") != nullptr; }));
    EXPECT_EQ(sounds.impacts, 0) << "nothing while the prompt asks";
    clickWhenShown("Cancel");
    runTask(std::move(cancelled));
    // A sound would come through the loop, so a few turns give a mistaken one the chance to arrive
    // before its absence is checked.
    for (int turn = 0; turn < 3; ++turn)
        testing_support::processEvents();
    EXPECT_TRUE(sounds.plays.isEmpty()) << "a cancelled completion plays nothing";
    EXPECT_EQ(sounds.impacts, 0);

    QCoro::Task<> completing = task_actions::toggleTaskCompletion(m_row.handle(parent), window());
    clickWhenShown("Complete anyway");
    runTask(std::move(completing));
    EXPECT_TRUE(waitUntil([&] { return !sounds.plays.isEmpty(); }));
    EXPECT_EQ(sounds.plays, QStringList{QStringLiteral("assets/sounds/bubble_button.wav")});
    EXPECT_EQ(sounds.impacts, 1);
}

TEST_F(RowOnServer, CompleteAllTakesTheSubtasksAlong)
{
    toolkit::motion::ReducedMotionScope still(true);
    const Task parent = makeServerTask("Parent");
    const Task one = makeServerTask("One", Json{{"parent_id", text(parent.id)}});
    (void)activeTasks();
    QCoro::Task<> all = task_actions::toggleTaskCompletion(m_row.handle(parent), window());
    clickWhenShown("Complete all");
    runTask(std::move(all));
    // Waits for both in one condition, since the two completions may reach the server at different
    // moments.
    EXPECT_TRUE(waitUntil([&] { return completedOnServer(parent.id) && completedOnServer(one.id); }));
}

TEST_F(RowOnServer, AFailingUndoLeavesOneFailureToast)
{
    toolkit::motion::ReducedMotionScope still(true); // the toast's button is there at once
    // Needed only here: the undo is started by a click on the toast's real button, not by calling
    // the action directly as elsewhere.
    m_toastHost = std::make_unique<feedback::ToastHost>(m_host.get(), window());
    const Task a = makeServerTask("A");
    const Task b = makeServerTask("B");
    (void)activeTasks();
    auto &selection = window().notifier(tasks::listSelectionProvider);
    // Selecting one task is enough, as the bulk call takes its ids from its argument and not from
    // the selection.
    selection.startSelection(QStringLiteral("inbox"), QStringLiteral("task"), a.id);
    runTask(window().notifier(task_actions::taskBulkOperationsProvider)
                .completeTasks(QStringLiteral("inbox"), {a.id, b.id}));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "2 tasks completed");
    // One of the two reopenings now has to fail while the other goes through, which gives the "1
    // of 2" below.
    send("DELETE", "/tasks/" + b.id); // its reopening will fail

    ASSERT_TRUE(m_toastHost->view());
    QTest::mouseClick(m_toastHost->view()->actionButton(), Qt::LeftButton);
    // The click starts the undo without handing back a task to wait on, so the test watches for
    // the error toast instead.
    ASSERT_TRUE(waitUntil([&] { return toast() && toast()->tone() == feedback::ToastTone::error; }));
    EXPECT_EQ(toast()->message(), "1 of 2 tasks could not be reopened. Try again.");
    const std::uint64_t failure = toast()->identity();
    // Gives a second toast the chance to appear before the identity is compared again.
    testing_support::processEvents();
    EXPECT_EQ(toast()->identity(), failure) << "one toast for the whole undo";
    EXPECT_FALSE(completedOnServer(a.id));
}

TEST_F(RowOnServer, MenuEntriesDoWhatTheySay)
{
    toolkit::motion::ReducedMotionScope still(true); // menus close at once
    const Task a = makeServerTask("Plan trip", Json{{"priority", "low"}});
    (void)activeTasks();
    // Opens the row's menu, clicks one entry and returns the coroutine still unfinished. Entries
    // that open a further menu need another click before the caller runs it to its end.
    const auto pick = [&](const QString &entry, RowState &row) {
        QCoro::Task<> menu = task_actions::taskContextAction(QRect(20, 20, 0, 0), row.handle(a), window());
        clickWhenShown(entry);
        return menu;
    };

    runTask(pick("Copy link", m_row));
    EXPECT_EQ(QApplication::clipboard()->text(), "varnoset://tasks/" + a.id);
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Link copied");

    runTask(pick("Rename", m_row));
    EXPECT_EQ(m_row.renames, 1);

    // The same priority from the menu sends nothing; from the row's chip it is sent anyway.
    const qint64 before = serverVersion(a.id);
    // The entry opens a second menu, so "Low" has to be clicked before the coroutine can end.
    QCoro::Task<> samePriority = pick(QString::fromUtf8("Priority…"), m_row);
    clickWhenShown("Low");
    runTask(std::move(samePriority));
    EXPECT_EQ(serverVersion(a.id), before);
    QCoro::Task<> chip = task_actions::setTaskPriorityFromMenu(m_host.get(), QRect(10, 10, 20, 20), window(), a);
    clickWhenShown("Low");
    runTask(std::move(chip));
    // Exactly one more than before: the menu's choice added nothing and the chip's added one
    // write.
    EXPECT_EQ(serverVersion(a.id), before + 1);

    // "Select" only inside a list that selects.
    task_actions::setSelectionScope(m_host.get(), [id = a.id] {
        return tasks::SelectionScope{QStringLiteral("today"), {id}};
    });
    runTask(pick("Select", m_row));
    EXPECT_EQ(window().read(tasks::selectedIdsProvider(QStringLiteral("today"))), QSet<QString>{a.id});

    runTask(pick("Duplicate", m_row));
    // The copy has a new id that the test cannot know, so it is found by its title and by not
    // being the original.
    EXPECT_TRUE(waitUntil([&] {
        for (const Task &t : activeTasks())
            if (t.title == "Plan trip (copy)" && t.id != a.id)
                return true;
        return false;
    }));
}

TEST_F(RowOnServer, DeleteWithUndoBringsTheTaskBackUnderItsIdWithItsTags)
{
    const QString work = makeServerTag("Work");
    const QString home = makeServerTag("Home");
    // A sort order set on purpose, so that a task restored at a default place in the list would be
    // noticed.
    const Task a = makeServerTask("Call Ann", Json{{"sort_order", 2000}});
    tagOnServer(a.id, {work, home});
    (void)activeTasks();
    (void)tagList();
    settleEntityTags();

    runTask(task_actions::deleteTaskWithUndo(m_host.get(), window(), a));
    EXPECT_FALSE(serverTask(a.id));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Task deleted");
    EXPECT_EQ(toast()->duration(), 6000ms);
    EXPECT_EQ(toast()->tone(), feedback::ToastTone::destructive);
    // Run directly from the toast's action, so the restore is complete when the checks below
    // begin.
    runTask(toast()->action().undo());
    ASSERT_TRUE(activeTask(a.id)) << "back under its old id";
    EXPECT_EQ(activeTask(a.id)->title, "Call Ann");
    EXPECT_EQ(activeTask(a.id)->sortOrder, 2000);
    EXPECT_EQ(serverTagsOf("task", a.id), (QStringList{work, home}));
    // Reads the window's cached tags, in addition to the server's copy on the line before.
    EXPECT_EQ(tags::tagIdsOfEntity(window(), {models::TaggableEntityType::task, a.id}),
              (QStringList{work, home}))
        << "the row shows them without waiting for a refresh";
}

// The text is trimmed first and then compared. "  Read  " becomes the old title and "   " becomes
// empty, so neither is sent; " Read a book " is sent as "Read a book".
TEST_F(RowOnServer, RenameSendsOnlyANewTitle)
{
    const Task a = makeServerTask("Read");
    (void)activeTasks();
    int left = 0;
    runTask(task_actions::commitRename(m_row.handle(a), window(), "  Read  ", [&] { ++left; }));
    runTask(task_actions::commitRename(m_row.handle(a), window(), "   ", [&] { ++left; }));
    // Still the version the task was created with, so the first two calls wrote nothing.
    EXPECT_EQ(serverVersion(a.id), a.version);
    runTask(task_actions::commitRename(m_row.handle(a), window(), " Read a book ", [&] { ++left; }));
    EXPECT_EQ(left, 3) << "editing ends in every case";
    EXPECT_EQ((*serverTask(a.id))["title"], Json("Read a book"));
}

// How far the most distant pixel of `widget` lies from its corner's colour, summed over the channels.
int strongestInk(QWidget *widget)
{
    const QImage shot = widget->grab().toImage();
    // Takes the top left pixel as the background, which holds as long as the glyph does not reach
    // the corner.
    const QColor background = shot.pixelColor(0, 0);
    int strongest = 0;
    // Goes by the image's size, which can be larger than the widget's on a screen with a higher
    // pixel ratio.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The sum ranges from 0 to 765. With a background of (20, 20, 20), a pixel of (220,
            // 220, 220) gives 600 and one of (60, 60, 60) gives 120.
            strongest = std::max(strongest, std::abs(c.red() - background.red())
                                                + std::abs(c.green() - background.green())
                                                + std::abs(c.blue() - background.blue()));
        }
    return strongest;
}

TEST_F(RowOnServer, TheBarsGlyphsReadInTheThemeTheWindowTakesAfterTheBarIsBuilt)
{
    const Task task = makeServerTask("Read");
    (void)activeTasks();
    // Built under the theme in force before the change, which is the point of the test: colours
    // fixed at construction would be the wrong ones later.
    auto *bar = new task_actions::SelectionActionBar(
        window(), QStringLiteral("inbox"), task_actions::taskBulkActions("inbox", m_host.get(), window()),
        m_host.get());
    bar->setAllIds({task.id});
    bar->show();
    window().notifier(tasks::listSelectionProvider).startSelection(QStringLiteral("inbox"), QStringLiteral("task"), task.id);
    // Brings the started selection to the bar before the theme changes and the buttons are
    // grabbed.
    window().flush();
    theme::applyTheme(m_host.get(), std::make_shared<const theme::Theme>(theme::buildDarkTheme()));
    // Lets the events caused by the theme change be handled, so that the grab shows the bar after
    // it.
    QApplication::processEvents();
    for (QWidget *button : bar->findChildren<QWidget *>())
        if (button->objectName() == QStringLiteral("exitSelection")
            || button->objectName() == QStringLiteral("bulkAction")) {
            SCOPED_TRACE(button->accessibleName().toStdString());
            // A glyph kept in a colour close to the new background stays below the limit: a
            // difference of 40 in each channel makes only 120.
            EXPECT_GT(strongestInk(button), 200);
        }
}

TEST_F(RowOnServer, TheBarsDueDateOpensTheDateDialogAndSetsThePickedDayOnEveryTask)
{
    const Task first = makeServerTask("First");
    const Task second = makeServerTask("Second");
    (void)activeTasks();
    const QStringList ids{first.id, second.id};
    auto *bar = new task_actions::SelectionActionBar(
        window(), QStringLiteral("inbox"), task_actions::taskBulkActions("inbox", m_host.get(), window()),
        m_host.get());
    bar->setAllIds(ids);
    bar->show();
    auto &selection = window().notifier(tasks::listSelectionProvider);
    selection.startSelection(QStringLiteral("inbox"), QStringLiteral("task"), first.id);
    selection.selectAll(QStringLiteral("inbox"), ids);
    window().flush();

    // Actions are addressed by their place in the bar, counted from 0: Complete, Move, Set
    // priority, Set due date, Delete. The coroutine then waits for the dialog.
    QCoro::Task<> running = bar->runAction(3); // "Set due date"
    QCalendarWidget *calendar = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (calendar = m_host->findChild<QCalendarWidget *>(QStringLiteral("datePickerCalendar"))) != nullptr;
    }));
    // Read from the app's own notion of today and not from the system clock, since that is what
    // the dialog's limits are measured from.
    const toolkit::time::LocalDate today = window().read(services::todayAnchorProvider);
    const auto dayOf = [](toolkit::time::LocalDate d) { return QDate(d.year(), d.month(), d.day()); };
    EXPECT_EQ(calendar->selectedDate(), dayOf(today));
    // The dialog reaches from 365 days before today to 1825 days after it.
    EXPECT_EQ(calendar->minimumDate(), dayOf(today.addDays(-365)));
    EXPECT_EQ(calendar->maximumDate(), dayOf(today.addDays(1825)));
    // Three days on, so that the result differs from the day the dialog has selected when it
    // opens.
    const toolkit::time::LocalDate picked = today.addDays(3);
    calendar->setSelectedDate(dayOf(picked));
    // Confirms the day; the coroutine can finish only after this click.
    QTest::mouseClick(m_host->findChild<QPushButton *>(QStringLiteral("datePickerOk")), Qt::LeftButton);
    runTask(std::move(running));

    for (const QString &id : ids) {
        const Task saved = models::fromJson<Task>(*serverTask(id));
        // The tasks had no due date, so the picked day is stored as date-only: midnight UTC with
        // no clock time.
        EXPECT_EQ(saved.dueDate, toolkit::time::Timestamp::utc(picked.year(), picked.month(), picked.day()))
            << saved.title.toStdString();
        EXPECT_FALSE(saved.hasDueTime);
    }
    EXPECT_TRUE(window().read(tasks::isSelectionActiveProvider(QStringLiteral("inbox")))) << "selection stays";
}

// ---- the selection bar, over the selection unit alone ----------------------------------------

class SelectionBarTest : public ::testing::Test {
protected:
    SelectionBarTest()
    {
        window.resize(700, 120);
        window.show();
    }
    QAbstractButton *selectAll() { return window.findChild<QPushButton *>(QStringLiteral("selectAll")); }
    // Finds hidden buttons too, which lets a test check that they are not visible while an action
    // is running.
    QList<QWidget *> actionButtons()
    {
        QList<QWidget *> out;
        for (QWidget *w : window.findChildren<QWidget *>(QStringLiteral("bulkAction")))
            out << w;
        return out;
    }
    QString count() { return window.findChild<QLabel *>(QStringLiteral("selectedCount"))->text(); }

    toolkit::time::FakeTime time;
    toolkit::state::Container container;
    QWidget window;
};

TEST_F(SelectionBarTest, SelectAllTurnsIntoDeselectAllWhichKeepsTheBar)
{
    auto *bar = new task_actions::SelectionActionBar(
        container, QStringLiteral("inbox"), task_actions::taskBulkActions("inbox", &window, container), &window);
    // The bar knows only the ids it is given here, and these are what "Select all" selects.
    bar->setAllIds({"a", "b", "c"});
    bar->resize(700, 48);
    bar->show();
    auto &selection = container.notifier(tasks::listSelectionProvider);
    selection.startSelection(QStringLiteral("inbox"), QStringLiteral("task"), QStringLiteral("b"));
    // The bar follows the selection through the container, so each change has to be flushed before
    // its texts are read.
    container.flush();
    EXPECT_EQ(count(), "1 selected");
    EXPECT_EQ(selectAll()->text(), "Select all");
    ASSERT_EQ(actionButtons().size(), 5);
    QStringList tips;
    for (QWidget *w : actionButtons())
        tips << w->accessibleName();
    EXPECT_EQ(tips, (QStringList{"Complete", "Move", "Set priority", "Set due date", "Delete"}));

    QTest::mouseClick(selectAll(), Qt::LeftButton);
    container.flush();
    EXPECT_EQ(count(), "3 selected");
    EXPECT_EQ(selectAll()->text(), "Deselect all");
    QTest::mouseClick(selectAll(), Qt::LeftButton);
    container.flush();
    // "Deselect all" leaves an empty selection that is still active, so the bar stays with its
    // actions disabled. Only the exit button further down ends the mode.
    EXPECT_EQ(count(), "0 selected");
    EXPECT_TRUE(container.read(tasks::isSelectionActiveProvider(QStringLiteral("inbox"))));
    for (QWidget *w : actionButtons())
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(selectAll()->text(), "Select all");

    auto *exit = window.findChild<QWidget *>(QStringLiteral("exitSelection"));
    QTest::mouseClick(exit, Qt::LeftButton);
    container.flush();
    EXPECT_FALSE(container.read(tasks::isSelectionActiveProvider(QStringLiteral("inbox"))));
}

TEST_F(SelectionBarTest, ProcessingHidesTheActionsAndRunsOneAtATime)
{
    int runs = 0;
    QStringList handed;
    // Counts its runs, keeps the ids it was handed and then sleeps for a second of the fake clock,
    // which holds the bar in its processing state until the test moves the time.
    task_actions::BulkAction slow{0xE159, QStringLiteral("Slow"), std::nullopt,
                                  [&](QRectF, QStringList ids) -> QCoro::Task<> {
                                      ++runs;
                                      handed = ids;
                                      co_await api::sleepFor(std::chrono::seconds(1));
                                  }};
    auto *bar = new task_actions::SelectionActionBar(container, QStringLiteral("today"), {slow}, &window);
    bar->setAllIds({"a", "b", "c"});
    bar->show();
    auto &selection = container.notifier(tasks::listSelectionProvider);
    // Selected in the order c, a, the reverse of how the list shows them, so that the order in
    // which the ids are handed over means something.
    selection.startSelection(QStringLiteral("today"), QStringLiteral("task"), QStringLiteral("c"));
    selection.toggleSelected(QStringLiteral("today"), QStringLiteral("a"));
    container.flush();

    // Runs as far as the action's sleep and stays there.
    QCoro::Task<> running = bar->runAction(0);
    EXPECT_TRUE(bar->isProcessing());
    EXPECT_TRUE(window.findChild<QLabel *>(QStringLiteral("processingLabel"))->isVisible());
    EXPECT_FALSE(actionButtons().front()->isVisible());
    EXPECT_FALSE(selectAll()->isVisible());
    // Comes back without the clock moving, so the second call was dropped and not queued behind
    // the first.
    runTask(bar->runAction(0));
    EXPECT_EQ(runs, 1) << "a second action waits its turn";
    EXPECT_EQ(handed, (QStringList{"a", "c"})) << "in display order";

    // Ends the action's sleep, after which the bar leaves processing and shows its buttons again.
    time.advance(std::chrono::seconds(1));
    runTask(std::move(running));
    EXPECT_FALSE(bar->isProcessing());
    EXPECT_TRUE(actionButtons().front()->isVisible());

    // Selection mode stays on with no ids in it, so it is the empty set that stops the run and not
    // the end of the mode.
    selection.deselectAll(QStringLiteral("today"));
    container.flush();
    runTask(bar->runAction(0));
    EXPECT_EQ(runs, 1) << "nothing selected: nothing runs";
}

} // namespace row_actions_test
