// A goal's own page: its menu, value texts, dialogs' checks and date range as rules; then on a
// real server the route page's states, the sections per type, every edit the page makes (a goal
// the list lacks included), stale fields meeting a conflict, the description saved on leaving,
// deletion with its question and Undo, archiving, linked tasks and tags, and recording progress.

#include "app/components/controls/ui/inline_rename_field.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/core/sync/collection_refresh.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/theme/ui/text_label.h"
#include "toolkit/async/detached.h"
#include "app/components/value_entry/ui/value_entry_dialog.h"
#include "app/features/goals/goals_module.h"
#include "app/features/goals/state/goal_lists.h"
#include "app/features/goals/state/goal_page_rules.h"
#include "app/features/goals/ui/archived_goals_screen.h"
#include "app/features/goals/ui/goal_detail_page.h"
#include "app/features/goals/ui/goal_detail_screen.h"
#include "app/features/goals/ui/goal_type_status_chips.h"
#include "app/features/goals/ui/goal_page_dialogs.h"
#include "app/features/goals/ui/goal_page_sections.h"
#include "app/features/goals/ui/goal_progress_views.h"
#include "app/features/goals/ui/goal_tasks_section.h"
#include "app/features/tags/ui/item_tags_row.h"
#include "app/features/tags/ui/tag_chips.h"
#include "app/features/tags/ui/tag_picker.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/tasks/state/subtask_counts.h"
#include "tests/app/features/goals/goal_test_support.h"
#include "tests/support/screen_shots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace goals_test;
using goals::GoalPageShown;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// Builds a goal in memory for the rule tests, with no server behind it. Values that a case leaves
// out stay nullopt, which keeps "no target" apart from a target of 0.0. Every goal gets the same
// id, so two of these must not be put together where ids tell goals apart.
Goal goalOf(const QString &type, std::optional<double> current = std::nullopt, std::optional<double> target = std::nullopt,
            std::optional<QString> unit = std::nullopt)
{
    Goal goal;
    goal.id = QStringLiteral("g");
    goal.title = QStringLiteral("Goal");
    goal.goalType = type;
    goal.currentValue = current;
    goal.targetValue = target;
    goal.unit = unit;
    // Fixed instants keep the rule tests independent of the day they run on. An updatedAt equal to
    // createdAt makes the goal one that was not edited since.
    goal.createdAt = Timestamp::utc(2026, 1, 1);
    goal.updatedAt = goal.createdAt;
    return goal;
}

// The widget classes here have no meta-object of their own, so findChild cannot tell them apart.
template<typename T>
T *findTyped(const QWidget *root)
{
    // A null root gives nullptr, so a caller can pass a widget that may not exist yet and check
    // only the result.
    if (!root)
        return nullptr;
    // findChildren walks the whole tree below root, and dynamic_cast does the telling apart
    // through run-time type information. The first match wins and root itself is not tried, so a T
    // handed in as root is not found.
    for (QWidget *child : root->findChildren<QWidget *>())
        if (auto *typed = dynamic_cast<T *>(child))
            return typed;
    return nullptr;
}

// Flattens a menu to its labels so that one comparison checks the entries, their order and the
// separators. A separator is known by its empty id and becomes "--".
QStringList labelsOf(const QList<goals::GoalMenuItem> &items)
{
    QStringList labels;
    for (const goals::GoalMenuItem &item : items)
        labels << (item.id.isEmpty() ? QStringLiteral("--") : item.label);
    return labels;
}

TEST(GoalPageRules, TheMenuIsBuiltFromTheGoalAsItIs)
{
    // The two richer goals differ in what turns a menu text: a target date brings "Change" and
    // "Clear" in place of "Set", a cover turns "Add" into "Change", and archivedAt turns "Archive"
    // into "Unarchive". "Edit target" shows up for the money goal alone among these four.
    Goal dated = goalOf("deadline");
    dated.targetDate = Timestamp::local(2026, 9, 1);
    Goal dressed = goalOf("currency");
    dressed.targetDate = Timestamp::local(2026, 9, 1);
    dressed.coverImageUrl = QStringLiteral("https://example.com/a.png");
    dressed.archivedAt = Timestamp::utc(2026, 2, 1);
    const struct {
        const char *name;
        Goal goal;
        QStringList labels;
    } cases[] = {
        {"binary: no target to edit", goalOf("binary"),
         {"Set target date", "Add cover image", "Archive", "--", "Delete"}},
        {"percentage: no target to edit", goalOf("percentage"),
         {"Set target date", "Add cover image", "Archive", "--", "Delete"}},
        {"deadline with a date can still clear it", dated,
         {"Change target date", "Clear target date", "Add cover image", "Archive", "--", "Delete"}},
        {"money, dated, with a cover, archived", dressed,
         {"Edit target", "Change target date", "Clear target date", "Change cover image", "Unarchive", "--", "Delete"}},
    };
    // The trace puts the case's name into a failure, which would otherwise show only two lists of
    // labels. EXPECT rather than ASSERT lets the remaining cases still run.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labelsOf(goals::goalMenuItems(c.goal)), c.labels);
    }
    EXPECT_TRUE(goals::goalMenuItems(goalOf("binary")).last().destructive);
}

TEST(GoalPageRules, TargetAndCoverTextsAreChecked)
{
    // Blank text has its own message, apart from text that is no number. "inf" is listed because
    // Qt's number parsing accepts it and it would then pass as a value above 0. Zero is refused
    // along with negatives, and " 12.5 " shows that spaces around the number do not matter.
    const struct {
        const char *text;
        std::optional<QString> error;
    } targets[] = {{"  ", "Enter a target value"}, {"ten", "Enter a number"}, {"inf", "Enter a number"},
                   {"0", "Enter a value above 0"}, {"-2", "Enter a value above 0"}, {" 12.5 ", std::nullopt}};
    for (const auto &c : targets) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(goals::validateTargetValue(QString::fromUtf8(c.text)), c.error);
    }
    // The same message answers every refused address. Both http and https pass, spaces around an
    // address are ignored and an empty text is no error. Other schemes are refused, and so is a
    // bare host name without a scheme.
    const QString web = QStringLiteral("Enter a web address that starts with https://");
    const struct {
        const char *text;
        std::optional<QString> error;
    } covers[] = {{"", std::nullopt},
                  {"  https://example.com/cover.jpg ", std::nullopt},
                  {"http://example.com/cover.jpg", std::nullopt},
                  {"file:///etc/passwd", web},
                  {"data:image/png;base64,AAAA", web},
                  {"javascript:alert(1)", web},
                  {"example.com/cover.jpg", web}};
    for (const auto &c : covers) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(goals::coverAddressError(QString::fromUtf8(c.text)), c.error);
    }
}

TEST(GoalPageRules, TheDatePickerRangeHoldsTheStoredDate)
{
    // A fixed today makes the expected dates plain constants. With no stored date the range runs
    // from 2020-01-01 to 3650 days after today, which is 2036-02-27, and the date in the middle is
    // 30 days ahead: March 1 gives March 31.
    const LocalDate today(2026, 3, 1);
    using R = goals::GoalDateRange;
    EXPECT_EQ(goals::goalDateRange(std::nullopt, today), (R{LocalDate(2020, 1, 1), LocalDate(2026, 3, 31), today.addDays(3650)}));
    EXPECT_EQ(goals::goalDateRange(Timestamp::local(2018, 5, 2), today),
              (R{LocalDate(2018, 5, 2), LocalDate(2018, 5, 2), today.addDays(3650)}))
        << "an old date stays pickable";
    // A stored date beyond the usual end moves the end with it: 2040-01-01 lies after 2036-02-27,
    // so it is both the chosen date and the last one. Without this the picker would be given a
    // date outside its own range.
    EXPECT_EQ(goals::goalDateRange(Timestamp::local(2040, 1, 1), today),
              (R{LocalDate(2020, 1, 1), LocalDate(2040, 1, 1), LocalDate(2040, 1, 1)}));
}

TEST(GoalPageRules, TheCardShowsEachTypesValue)
{
    // Noon matters here. A goal due on March 10 is stored as that day's local midnight, which is
    // already twelve hours past, and it must still read "0 days remaining". Only the goal of March
    // 9 is overdue, by 1, with "day" in the singular.
    const Timestamp now = Timestamp::local(2026, 3, 10, 12);
    Goal dueToday = goalOf("deadline");
    dueToday.targetDate = Timestamp::local(2026, 3, 10);
    Goal dueYesterday = goalOf("deadline");
    dueYesterday.targetDate = Timestamp::local(2026, 3, 9);
    using goals::ValueTone;
    // The less obvious rows: a percentage of 120 is shown as 100, a numeric target of 0 counts as
    // no target and asks for one, and 12500 of 20000 is shortened to 12.5k of 20k. Money without a
    // unit is shown in dollars, while a unit such as EUR drops the sign and follows the target.
    // Being overdue turns both texts to the accent tone.
    const struct {
        const char *name;
        Goal goal;
        QString large;
        QString small;
        ValueTone largeTone;
        ValueTone smallTone;
    } cases[] = {
        {"percentage above 100 is held at 100", goalOf("percentage", 120.0), "100", "%", ValueTone::accent, ValueTone::muted},
        {"numeric without a target", goalOf("numeric", 4.0, 0.0), "4", "Set a target", ValueTone::accent, ValueTone::muted},
        {"numeric with a unit", goalOf("numeric", 12500.0, 20000.0, QStringLiteral("steps")), "12.5k", "/ 20k steps",
         ValueTone::accent, ValueTone::muted},
        {"money in dollars", goalOf("currency", 250.0, 1000.0), "$250", "/ $1,000", ValueTone::accent, ValueTone::muted},
        {"money in euros: no sign, unit after the target", goalOf("currency", 250.0, 1000.0, QStringLiteral("EUR")), "250",
         "/ 1,000 EUR", ValueTone::accent, ValueTone::muted},
        {"deadline today", dueToday, "0", "days remaining", ValueTone::text, ValueTone::muted},
        {"deadline yesterday", dueYesterday, "1", "day overdue", ValueTone::accent, ValueTone::accent},
        {"deadline without a date", goalOf("deadline"), "No deadline set", "", ValueTone::muted, ValueTone::muted},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const goals::ProgressValueTexts texts = goals::progressValueTexts(c.goal, false, now);
        EXPECT_EQ(texts.large, c.large);
        EXPECT_EQ(texts.small, c.small);
        EXPECT_EQ(texts.largeTone, c.largeTone);
        EXPECT_EQ(texts.smallTone, c.smallTone);
    }
    // 0.996 is 99.6 percent, which plain rounding would turn into 100 while something is still to
    // do. Only a fraction of 1.0 may read 100.
    EXPECT_EQ(goals::progressPercentShown(0.996), 99) << "100 only once complete";
    EXPECT_EQ(goals::progressPercentShown(1.0), 100);
    EXPECT_EQ(goals::progressPercentShown(0.0), 0);
}

TEST(GoalPageRules, LogValuesAndTheirScale)
{
    // A log entry keeps the value as it was recorded, so 120 reads "120%" here although the card
    // holds the same value at 100. The unit rules match the card's: a dollar sign without a unit,
    // otherwise the unit after the number.
    EXPECT_EQ(goals::formatProgressEntryValue(goalOf("percentage"), 120), "120%");
    EXPECT_EQ(goals::formatProgressEntryValue(goalOf("currency"), 1200), "$1,200");
    EXPECT_EQ(goals::formatProgressEntryValue(goalOf("currency", {}, {}, QStringLiteral("EUR")), 12.5), "12.5 EUR");
    EXPECT_EQ(goals::formatProgressEntryValue(goalOf("numeric", {}, {}, QStringLiteral("books")), 3), "3 books");
    EXPECT_EQ(goals::progressLogScale({-3, 0}, std::nullopt), 1) << "nothing above 0: a scale of 1";
    // The scale is the largest of the entries and the target. Here the entry of 120 is above the
    // target of 100, so the scale grows to 120 and that entry still fits.
    EXPECT_EQ(goals::progressLogScale({40, 120}, 100.0), 120);

}

TEST(GoalPageRules, APickedStatusCompletesReopensOrOnlyChangesTheStatus)
{
    // This goal has the status "active" and a completedAt as well. The completion time decides, so
    // it counts as completed: picking "completed" changes nothing, and picking "active" reopens it
    // even though its status text already says so.
    Goal done = goalOf("binary");
    done.status = QStringLiteral("active");
    done.completedAt = Timestamp::utc(2026, 2, 1);
    Goal open = goalOf("binary");
    // The same status text without a completedAt is a goal that is really open, so "active" is no
    // change and "completed" has to go through the complete step.
    open.status = QStringLiteral("active");
    using goals::StatusStep;
    EXPECT_EQ(goals::statusStepOf(done, "completed"), StatusStep::nothing) << "shown as completed already";
    EXPECT_EQ(goals::statusStepOf(done, "active"), StatusStep::reopen);
    EXPECT_EQ(goals::statusStepOf(done, "on_hold"), StatusStep::update);
    EXPECT_EQ(goals::statusStepOf(open, "active"), StatusStep::nothing);
    EXPECT_EQ(goals::statusStepOf(open, "completed"), StatusStep::complete);
}

// ---- on a server ---------------------------------------------------------------------------

class GoalPageOnServer : public GoalsOnServer {
protected:
    // Runs once before the first test of the suite, as Qt needs its application object before any
    // widget is made.
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    void TearDown() override
    {
        // The host takes the page down with it. It goes before the base class tears down, so that
        // no widget is left using window() by then. A page's destructor may still send an unsaved
        // description, which is one more reason for this order.
        m_host.reset();
        GoalsOnServer::TearDown();
    }
    // Puts a new page in a new host window. Assigning m_host destroys the previous host together
    // with its page, so pointers to a page or screen from an earlier call are dead after this one.
    goals::GoalDetailPage *openPage(const QString &id)
    {
        m_host = std::make_unique<QWidget>();
        m_host->resize(1000, 900);
        auto *layout = new QVBoxLayout(m_host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_page = new goals::GoalDetailPage(window(), id, m_host.get());
        layout->addWidget(m_page);
        // The host has to be really shown: button() waits for isVisible, and the tests also send
        // clicks and move the focus.
        m_host->show();
        return m_page;
    }
    // Opens the page and waits until it shows the goal, then hands out the screen inside it. Use
    // it only for a goal that can be loaded, since a missing one runs into the wait's time limit.
    goals::GoalDetailScreen *openScreen(const QString &id)
    {
        goals::GoalDetailPage *page = openPage(id);
        // EXPECT, because gtest's ASSERT macros return without a value and so cannot stand in a
        // function that returns one. Callers that need the screen assert it themselves.
        EXPECT_TRUE(waitUntil([&] { return page->shown() == GoalPageShown::goal; }));
        // Keeps the event loop running a little longer, so that events posted while the screen was
        // built are handled before a test looks at it.
        QTest::qWait(50);
        return page->screen();
    }
    // Asks the server each time instead of reading the page's or the list's copy, so it proves
    // what was really saved. For a deleted goal send throws HttpError, which the deletion tests
    // use as their sign.
    Goal stored(const QString &id) { return models::fromJson<Goal>(send("GET", "/goals/" + id)); }
    std::optional<feedback::ToastMessage> toast() { return window().notifier(feedback::currentToastProvider).current(); }
    // Waits for a dialog of type T under any top-level window, so it does not matter whether the
    // dialog has a window of its own. The caller does not own the result, and it is null if none
    // came in time, after a recorded failure; assert it before use.
    template<typename T>
    T *dialog()
    {
        T *found = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if ((found = findTyped<T>(top)))
                    return true;
            return false;
        }));
        return found;
    }
    // Looks a button up by its object name and waits until it is visible, since a click on one
    // that is not laid out yet would prove nothing. The search covers the host's whole window,
    // because a question shown over the page need not be a child of the page.
    QAbstractButton *button(const char *name)
    {
        QAbstractButton *found = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            found = m_host->window()->findChild<QAbstractButton *>(QString::fromUtf8(name));
            return found && found->isVisible();
        }));
        return found;
    }
    // Another client's edit; the sync's refresh of the list brings it.
    void editElsewhere(const Goal &goal, Json changes)
    {
        (void)send("PUT", "/goals/" + goal.id, changes);
        // Only the list is read again, and the page is told nothing directly, so whatever it shows
        // afterwards came from following the list. runTask finishes the refresh before returning,
        // though the widgets may need a further turn of the event loop, hence the waits in the
        // tests.
        Container *container = &window();
        EXPECT_TRUE(runTask(core::sync::refreshListFromSource(
            [container] { return container; }, goals::goalsProvider,
            [](Container &c) { return c.read(goals::goalRepositoryProvider)->goals(); }, QStringLiteral("[Test]"))));
    }

    // Owns the window and, through Qt's parent links, the page and all it holds. m_page below only
    // points into it.
    std::unique_ptr<QWidget> m_host;
    goals::GoalDetailPage *m_page = nullptr;
};

TEST_F(GoalPageOnServer, AGoalTheServerDoesNotHaveIsNotFound)
{
    (void)goalList();
    // The id is new and was not sent to the server, so neither the loaded list nor the server
    // knows it.
    goals::GoalDetailPage *page = openPage(newId());
    ASSERT_TRUE(waitUntil([&] { return page->shown() == GoalPageShown::missing; }));
    auto *empty = findTyped<logo::EmptyStateView>(page->current());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->titleLabel()->text(), "Goal not found");
    EXPECT_EQ(empty->subtitleLabel()->text(), "This goal may have been deleted");
}

TEST_F(GoalPageOnServer, AListedGoalOpensWithoutARequest)
{
    const Goal run = serverGoal("Run");
    (void)goalList();
    // The hold serves as a trap: if the page asked for this one goal, caught("fetch") would turn
    // true. The goal is in the loaded list already, so the page has no need to ask.
    hold("fetch", "GET", "/goals/" + run.id);
    goals::GoalDetailScreen *screen = openScreen(run.id);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->titleField()->text(), "Run");
    // Proving that nothing is sent needs a stretch of time in which it could have been. The
    // release afterwards leaves no hold behind.
    QTest::qWait(200);
    EXPECT_FALSE(caught("fetch"));
    release("fetch");
}

TEST_F(GoalPageOnServer, AGoalTheListLacksIsShownFetchedAndEditedThroughThePagesCopy)
{
    const Goal run = serverGoal("Run");
    // Holding the list's answer keeps goalsProvider loading, so the page has to get by with the
    // copy it fetches for itself.
    hold("list", "GET", "/goals");
    // Listening is what starts the list's request, as the wait for the hold shows. The
    // subscription stays in scope so that the provider has a listener for the rest of the test.
    const toolkit::state::Subscription listing = window().listen(goals::goalsProvider, [](const auto *, const auto &) {}, true);
    ASSERT_TRUE(waitUntil([&] { return caught("list"); }));
    goals::GoalDetailScreen *screen = openScreen(run.id);
    ASSERT_TRUE(screen) << "the fetched copy shows while the list loads";

    screen->titleField()->setText("Run far");
    // QLineEdit sends textEdited for a user's typing and not for setText, so the test sends it by
    // hand. Without it the field would show the new text but not count as edited.
    emit screen->titleField()->textEdited("Run far");
    runTask(screen->saveTitle());
    EXPECT_EQ(stored(run.id).title, "Run far") << "not dropped for want of a list; "
                                               << (toast() ? toast()->message().toStdString() : "");

    // This second hold is in place before the list is let go, so any further request for the
    // single goal would be caught from the moment the page can switch over to the list.
    hold("again", "GET", "/goals/" + run.id);
    release("list");
    ASSERT_TRUE(waitUntil([&] { return window().read(goals::goalsProvider).isData(); }));
    QTest::qWait(200);
    EXPECT_FALSE(caught("again")) << "once listed, the page reads the list";
    EXPECT_EQ(m_page->shown(), GoalPageShown::goal);
    EXPECT_EQ(m_page->screen()->titleField()->text(), "Run far");
    release("again");
}

TEST_F(GoalPageOnServer, TheSectionsFollowTheType)
{
    // One goal of each kind, all stored before goalList() loads the list so that each page opens
    // from it. The last one gives no goal_type and is expected to behave as a numeric goal.
    const Goal binary = serverGoal("Swim", Json{{"goal_type", "binary"}});
    const Goal percent = serverGoal("Half", Json{{"goal_type", "percentage"}, {"current_value", 40}});
    const Goal deadline = serverGoal("Ship", Json{{"goal_type", "deadline"}, {"target_date", "2030-01-01"}});
    const Goal counted = serverGoal("Read");
    (void)goalList();
    // The flags say which parts must be visible. A binary goal has nothing to measure, so no card
    // and no log. A deadline has a card for its days but no log, and its date row has no clear
    // button, unlike the row of a dated numeric goal below.
    const struct {
        const char *name;
        Goal goal;
        bool card;
        bool log;
        bool dateRow;
        bool clearButton;
    } cases[] = {
        {"binary", binary, false, false, false, false},
        {"percentage", percent, true, true, false, false},
        {"deadline: a row that cannot be cleared", deadline, true, false, true, false},
        {"numeric without a date", counted, true, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        goals::GoalDetailScreen *screen = openScreen(c.goal.id);
        ASSERT_TRUE(screen);
        // The log can appear later than the page, so this waits for it, but only where one is
        // expected; for the other types the condition is true at once. isVisibleTo(screen) asks
        // about the part within the screen, whatever the state of the window around it.
        ASSERT_TRUE(waitUntil([&] { return !c.log || screen->progressLog()->isVisibleTo(screen); }));
        EXPECT_EQ(screen->progressCard()->isVisibleTo(screen), c.card);
        EXPECT_EQ(screen->progressLog()->isVisibleTo(screen), c.log);
        EXPECT_EQ(screen->targetDateRow()->isVisibleTo(screen), c.dateRow);
        EXPECT_EQ(screen->targetDateRow()->clearButton()->isVisibleTo(screen), c.clearButton);
    }
    // A date set on a counted goal brings its row, with a clear button.
    goals::GoalDetailScreen *screen = openScreen(counted.id);
    // The date is set through the shared mutations and not through the page, so the row can only
    // appear because the open page follows its goal.
    models::UpdateGoalRequest dated;
    dated.targetDate = Timestamp::local(2030, 5, 1);
    (void)runTask(goalMutations().updateGoal(counted.id, dated));
    ASSERT_TRUE(waitUntil([&] { return screen->targetDateRow()->isVisibleTo(screen); }));
    EXPECT_EQ(screen->targetDateRow()->text(), "Target date · May 1, 2030");
    EXPECT_TRUE(screen->targetDateRow()->clearButton()->isVisibleTo(screen));
}

TEST_F(GoalPageOnServer, PickedStatusesReopenOrOnlyChangeTheStatus)
{
    // Two completed goals, because the two picks take different ways: "active" reopens the goal,
    // while "on_hold" is a plain change of status.
    const Goal done = serverGoal("Done", Json{{"status", "completed"}});
    const Goal held = serverGoal("Held", Json{{"status", "completed"}});
    (void)goalList();
    goals::GoalDetailScreen *screen = openScreen(done.id);
    runTask(screen->changeStatus("active"));
    EXPECT_FALSE(stored(done.id).completedAt) << "reopened";
    EXPECT_EQ(stored(done.id).status, "active");

    // Opening the second page destroys the first, so the old screen pointer has to be replaced
    // before it is used again.
    screen = openScreen(held.id);
    runTask(screen->changeStatus("on_hold"));
    const Goal after = stored(held.id);
    EXPECT_EQ(after.status, "on_hold");
    // A change of status alone must still drop the completion time. Completion is read from
    // completedAt, so a leftover one would make a goal on hold count as completed.
    EXPECT_FALSE(after.completedAt);
    EXPECT_FALSE(screen->goal().completedAt) << "cleared locally too";
    EXPECT_EQ(screen->statusChip()->text(), "On hold");
}

TEST_F(GoalPageOnServer, BlankTitlesAreNotSavedAndABlankDescriptionIsCleared)
{
    const Goal run = serverGoal("Run", Json{{"description", "Mornings"}});
    (void)goalList();
    goals::GoalDetailScreen *screen = openScreen(run.id);
    // Blank means different things in the two fields. A goal needs a title, so blanks are thrown
    // away and the stored title returns to the field. A description is optional, so blanks clear
    // it.
    screen->titleField()->setText("   ");
    emit screen->titleField()->textEdited("   ");
    runTask(screen->saveTitle());
    EXPECT_EQ(stored(run.id).title, "Run");
    EXPECT_EQ(screen->titleField()->text(), "Run") << "the field shows the title again";

    screen->descriptionField()->setPlainText("  ");
    runTask(screen->saveDescription());
    EXPECT_FALSE(stored(run.id).description) << "sent as null";
}

TEST_F(GoalPageOnServer, TheDescriptionTakesNewLinesAndIsSavedWhenThePageIsLeft)
{
    const Goal run = serverGoal("Run");
    (void)goalList();
    goals::GoalDetailScreen *screen = openScreen(run.id);
    screen->descriptionField()->setFocus();
    // The keys are sent one by one as in real typing, so the field handles Return itself; setting
    // the text in one go would not show that Return starts a new line and does not save.
    QTest::keyClicks(screen->descriptionField(), "Warm up");
    QTest::keyClick(screen->descriptionField(), Qt::Key_Return);
    QTest::keyClicks(screen->descriptionField(), "then go");
    EXPECT_EQ(screen->descriptionField()->toPlainText(), "Warm up\nthen go") << "Enter starts a line";
    EXPECT_EQ(stored(run.id).description, std::nullopt) << "nothing is sent while typing";

    // A route change (or the window closing) takes the page away without a click outside.
    delete m_page;
    // Deleting a child widget takes it out of its parent and layout, so the host will not delete
    // it a second time. The member is cleared because it would point at freed memory.
    m_page = nullptr;
    // The save has to outlive the page that began it. No task is left here to wait on, so the test
    // asks the server until the text, new line included, has arrived.
    EXPECT_TRUE(waitUntil([&] { return stored(run.id).description == "Warm up\nthen go"; }));
}

TEST_F(GoalPageOnServer, ADescriptionIsSavedWhenTheFocusGoesElsewhere)
{
    const Goal run = serverGoal("Run");
    (void)goalList();
    goals::GoalDetailScreen *screen = openScreen(run.id);
    screen->descriptionField()->setFocus();
    QTest::keyClicks(screen->descriptionField(), "Mornings");
    screen->titleField()->setFocus(); // the quick find dialog takes the focus the same way
    // Moving the focus starts the save on its own and gives the test no task to run, so the server
    // is polled. The page stays open here, unlike in the test before.
    EXPECT_TRUE(waitUntil([&] { return stored(run.id).description == "Mornings"; }));
}

TEST_F(GoalPageOnServer, AnotherClientsTitleIsShownAndAStaleSaveMeetsTheConflict)
{
    const Goal run = serverGoal("Run");
    (void)goalList();
    goals::GoalDetailScreen *screen = openScreen(run.id);
    editElsewhere(run, Json{{"title", "Run a 5k"}});
    ASSERT_TRUE(waitUntil([&] { return screen->titleField()->text() == "Run a 5k"; }))
        << "an untouched field follows; " << screen->goal().title.toStdString() << " / "
        << screen->titleField()->text().toStdString();

    // The order matters. The typing begins while the goal is titled "Run a 5k", and only then does
    // the title change elsewhere, so the page holds an edit that started from a title no longer
    // current.
    screen->titleField()->setText("Jog");
    emit screen->titleField()->textEdited("Jog");
    editElsewhere(stored(run.id), Json{{"title", "Run a 10k"}});
    // Waiting for the screen's goal to move on proves that the new title reached the page. Only
    // then does "Jog" in the field show that the typing was kept on purpose and not merely that
    // the update was late.
    ASSERT_TRUE(waitUntil([&] { return screen->goal().title == "Run a 10k"; }));
    EXPECT_EQ(screen->titleField()->text(), "Jog") << "the user's typing stays";
    runTask(screen->saveTitle());
    EXPECT_EQ(stored(run.id).title, "Run a 10k") << "the change made elsewhere is not written over";
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->tone(), feedback::ToastTone::error);
    // After the refused save the typed "Jog" is given up and the field follows the goal again, so
    // a second save cannot push the old edit through.
    EXPECT_TRUE(waitUntil([&] { return screen->titleField()->text() == "Run a 10k"; }));
}

TEST_F(GoalPageOnServer, TheCoverDialogTakesOnlyWebAddressesAndRemoveClearsTheCover)
{
    // Names under .invalid are reserved and do not resolve, so the image fails to load without any
    // real host being asked. The banner must stay visible in that state, since it is also the way
    // to change the cover.
    const Goal trip = serverGoal("Trip", Json{{"cover_image_url", "https://example.invalid/cover.jpg"}});
    (void)goalList();
    goals::GoalDetailScreen *screen = openScreen(trip.id);
    EXPECT_TRUE(screen->cover()->isVisibleTo(screen));
    EXPECT_EQ(screen->cover()->accessibleName(), "Goal cover image. Double tap to change it.");
    EXPECT_TRUE(waitUntil([&] { return screen->cover()->state() == goals::GoalCoverBanner::State::failed; }))
        << "Image failed to load";

    // editCover does not finish until its dialog is closed, so it is started detached. Running it
    // to its end here would leave no chance to work the dialog.
    toolkit::async::runDetached(screen->editCover(), "cover");
    auto *cover = dialog<goals::GoalCoverDialog>();
    ASSERT_TRUE(cover);
    cover->field()->setText("file:///etc/hosts");
    // The refused address leaves the dialog open with its message, and the same dialog is used for
    // the removal next. The removal works even though the field still holds the refused text.
    cover->save();
    EXPECT_EQ(cover->errorText(), "Enter a web address that starts with https://");
    ASSERT_TRUE(cover->removeButton());
    cover->removeButton()->click();
    EXPECT_TRUE(waitUntil([&] { return !stored(trip.id).coverImageUrl; })) << "Remove alone saves";
    EXPECT_TRUE(waitUntil([&] { return !screen->cover()->isVisibleTo(screen); }));
}

TEST_F(GoalPageOnServer, DeletingAGoalWithNothingUnderItAsksNothingAndUndoBringsItBackAsItWas)
{
    const Goal done = serverGoal("Done", Json{{"status", "completed"}});
    (void)goalList();
    goals::GoalDetailScreen *screen = openScreen(done.id);
    // Here the task can be run to its end: with no subgoals or linked tasks there is no question
    // to wait on.
    runTask(screen->deleteGoal());
    EXPECT_FALSE(m_host->window()->findChild<QAbstractButton *>("confirmAccept")) << "no question";
    EXPECT_THROW(send("GET", "/goals/" + done.id), api::HttpError);
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Goal \u201CDone\u201D deleted");
    ASSERT_TRUE(toast()->action().undo);
    // Undo must bring the goal back under the same id, as the lookup below uses the old one, and
    // with its completion kept; a plain new goal would come back open.
    runTask(toast()->action().undo());
    const Goal back = stored(done.id);
    EXPECT_TRUE(back.completedAt) << "completed as it was";
    EXPECT_EQ(back.title, "Done");
}

TEST_F(GoalPageOnServer, DeletingAGoalWithASubgoalAsksFirstAndOffersNoUndo)
{
    const Goal parent = serverGoal("Parent");
    (void)serverGoal("Step", Json{{"parent_goal_id", text(parent.id)}});
    (void)goalList();
    goals::GoalDetailScreen *screen = openScreen(parent.id);
    // Detached, since the deletion now stops at a question that the test itself has to answer.
    toolkit::async::runDetached(screen->deleteGoal(), "delete");
    QAbstractButton *accept = button("confirmAccept");
    ASSERT_TRUE(accept);
    accept->click();
    EXPECT_TRUE(waitUntil([&] {
        // A GET for a deleted goal throws, so the exception is the success here. It is turned into
        // true inside the predicate because it would otherwise leave waitUntil and end the test.
        try {
            (void)send("GET", "/goals/" + parent.id);
            return false;
        } catch (const api::HttpError &) {
            return true;
        }
    }));
    // Gives a toast time to appear before its absence is checked. A toast as such is allowed; only
    // an Undo on it is not.
    QTest::qWait(100);
    EXPECT_FALSE(toast() && toast()->action().undo) << "asked: no Undo";
}

TEST_F(GoalPageOnServer, DeletingWhileTheLinkedTasksLoadWaitsForThemAndAsks)
{
    const Goal run = serverGoal("Run");
    (void)makeServerTask("Buy shoes", Json{{"goal_id", text(run.id)}});
    (void)goalList();
    // With the tasks held, the page cannot yet know that one is linked. Taking "not known yet" for
    // "none" would delete the goal without a question.
    hold("tasks", "GET", "/goals/" + run.id + "/tasks");
    goals::GoalDetailScreen *screen = openScreen(run.id);
    ASSERT_TRUE(waitUntil([&] { return caught("tasks"); }));
    toolkit::async::runDetached(screen->deleteGoal(), "delete");
    // Within this time neither of the two wrong outcomes may happen: a question with an incomplete
    // count, or a deletion without one. stored() throws if the goal is gone.
    QTest::qWait(200);
    EXPECT_FALSE(m_host->window()->findChild<QAbstractButton *>("confirmAccept"));
    EXPECT_NO_THROW((void)stored(run.id)) << "not deleted unasked while the tasks load";
    release("tasks");
    QAbstractButton *accept = button("confirmAccept");
    ASSERT_TRUE(accept) << "the linked task is counted once known";
    auto *message = m_host->window()->findChild<QLabel *>("confirmMessage");
    ASSERT_TRUE(message);
    // The count in the text proves that the question was built from the loaded tasks and not from
    // an empty list.
    EXPECT_TRUE(message->text().contains("1 linked task is unlinked")) << message->text().toStdString();
    button("confirmCancel")->click();
    QTest::qWait(100);
    EXPECT_NO_THROW((void)stored(run.id)) << "cancelled: kept";
}

TEST_F(GoalPageOnServer, DeletingWhenTheLinkedTasksCannotBeReadAsksWithTheTitle)
{
    const Goal run = serverGoal("Run");
    (void)goalList();
    // The section's read and the count's own both fail.
    refuseNext("GET", "/goals/" + run.id + "/tasks");
    refuseNext("GET", "/goals/" + run.id + "/tasks");
    goals::GoalDetailScreen *screen = openScreen(run.id);
    // Waits until the section's own read has used up the first refusal, which leaves the second
    // for the read made by the deletion. Starting earlier could mix up which request gets which.
    ASSERT_TRUE(waitUntil([&] { return window().read(goals::goalTasksProvider(run.id)).hasError(); }));
    toolkit::async::runDetached(screen->deleteGoal(), "delete");
    ASSERT_TRUE(button("confirmAccept"));
    auto *title = m_host->window()->findChild<QLabel *>("confirmTitle");
    ASSERT_TRUE(title);
    // With the number of linked tasks unknown the page still asks, since a failed read must not
    // count as having no tasks. Cancelling afterwards ends the waiting deletion.
    EXPECT_EQ(title->text(), "Delete \u201CRun\u201D?");
    button("confirmCancel")->click();
}

// The linked tasks are the shared task rows: a completed one shows as done, and a checkbox
// completes its task on the server and counts it on the bar.
TEST_F(GoalPageOnServer, LinkedTasksAreTaskRowsWhoseCheckboxCompletesAndCounts)
{
    goals::registerModule(); // a task change that touches a goal loads its tasks again
    const Goal run = serverGoal("Run");
    const Task shoes = makeServerTask("Buy shoes", Json{{"goal_id", text(run.id)}});
    const Task route = makeServerTask("Plan a route", Json{{"goal_id", text(run.id)}});
    (void)goalList();
    goals::GoalDetailScreen *screen = openScreen(run.id);
    // tasksSection() hands out a more general widget type. This cast is not checked at run time,
    // so it holds only as long as the screen really puts a GoalTasksSection there.
    auto *section = static_cast<goals::GoalTasksSection *>(screen->tasksSection());
    ASSERT_TRUE(waitUntil([&] { return section->shownTaskIds().size() == 2; }));
    EXPECT_EQ(section->summary()->text(), "0 of 2");
    auto *rows = qobject_cast<task_lists::TaskListView *>(section->rows());
    ASSERT_NE(rows, nullptr);
    // The click position comes from the row's geometry, which means something only once the list
    // is visible and has a height.
    ASSERT_TRUE(waitUntil([&] { return rows->isVisible() && rows->height() > 0; }));
    const int first = 0;
    // The test does not assume which of the two tasks comes first. It takes the id from the first
    // row and follows that one to the end.
    const QString firstId = rows->items().at(first).task->id;
    // Item views take mouse events on their viewport, and the rectangle is given in the same
    // coordinates, so the click has to go there and not to the view itself.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->partRect(first, task_lists::RowPart::checkbox).center());
    pass(std::chrono::milliseconds(1000)); // the check's pause before the task leaves its list
    ASSERT_TRUE(waitUntil([&] { return !(*serverTask(firstId))["completed_at"].is_null(); }));
    ASSERT_TRUE(waitUntil([&] { return section->summary()->text() == "1 of 2"; }))
        << section->summary()->text().toStdString();
    // Items without a task are skipped. The ticked task must still be among the rows and be marked
    // completed; if it had left the list, the loop would end in false and the wait would fail.
    EXPECT_TRUE(waitUntil([&] {
        for (const task_lists::ListItem &item : rows->items())
            if (item.task && item.task->id == firstId)
                return item.row.completedRow;
        return false;
    })) << "the completed task stays, drawn done";
    EXPECT_TRUE(QStringList({shoes.id, route.id}).contains(firstId));
}

// Linked tasks that cannot be read say so in the section; Retry keeps that on screen while it asks
// again, then shows the rows.
TEST_F(GoalPageOnServer, LinkedTasksThatCannotBeReadOfferRetry)
{
    const Goal run = serverGoal("Run");
    const Task shoes = makeServerTask("Buy shoes", Json{{"goal_id", text(run.id)}});
    (void)goalList();
    // One refusal only: the first read fails, and the Retry further down gets a real answer.
    refuseNext("GET", "/goals/" + run.id + "/tasks");
    goals::GoalDetailScreen *screen = openScreen(run.id);
    auto *section = static_cast<goals::GoalTasksSection *>(screen->tasksSection());
    ASSERT_TRUE(waitUntil([&] { return section->errorView()->isVisibleTo(screen); }));
    auto *message = section->findChild<theme::TextLabel *>("goalTasksErrorText");
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->isVisibleTo(screen));
    EXPECT_EQ(message->text(), "Couldn't load tasks");
    auto *retry = section->findChild<QPushButton *>("goalTasksRetry");
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->text(), "Retry");
    EXPECT_EQ(retry->accessibleName(), "Retry loading tasks");
    EXPECT_FALSE(section->rows()->isVisibleTo(screen));

    // Set before the click, so that the retry stops half-way. That is the only moment at which the
    // test can see whether the error stays up or gives way to an empty section.
    hold("tasks", "GET", "/goals/" + run.id + "/tasks");
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return caught("tasks"); }));
    EXPECT_TRUE(section->errorView()->isVisibleTo(screen)) << "the failure stays while Retry asks";
    release("tasks");
    ASSERT_TRUE(waitUntil([&] { return section->shownTaskIds() == QStringList{shoes.id}; }));
    EXPECT_FALSE(section->errorView()->isVisibleTo(screen));
    EXPECT_TRUE(section->rows()->isVisibleTo(screen));
}

// The tags row: a tag picked on the page is stored on the server for the goal and shown.
TEST_F(GoalPageOnServer, ATagPickedOnThePageIsStoredAndShown)
{
    const Goal run = serverGoal("Run");
    const QString outdoors = QString::fromStdString(send("POST", "/tags", Json{{"name", "Outdoors"}})["id"].get<std::string>());
    (void)goalList();
    goals::GoalDetailScreen *screen = openScreen(run.id);
    // The row is reached through a general widget pointer, and dynamic_cast gives null if it is
    // something else, which the next line catches.
    auto *row = dynamic_cast<tags::ItemTagsRow *>(screen->tagsRow());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isVisibleTo(screen));
    EXPECT_EQ(row->accessibleName(), "Add tags");
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    auto *picker = dialog<tags::TagPicker>();
    ASSERT_TRUE(picker);
    // The picker loads its tags after it opens. Both conditions are needed before the click: the
    // single tag is there and the list is on screen to be hit.
    ASSERT_TRUE(waitUntil([&] { return picker->rows().size() == 1 && picker->list()->isVisible(); }));
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, picker->list()->rowRect(0).center());
    // All three parts must match in one association: the entity type, the goal's id and the tag's
    // id. Comparing the id alone would not tell a goal from another kind of item that carries
    // tags.
    EXPECT_TRUE(waitUntil([&] {
        const Json reply = send("GET", "/tags/associations");
        for (const Json &association : reply["associations"])
            if (association["entity_type"] == "goal" && association["entity_id"] == text(run.id)
                && association["tag_id"] == text(outdoors))
                return true;
        return false;
    })) << "stored for the goal";
    EXPECT_TRUE(waitUntil([&] { return row->accessibleName() == "Tags: Outdoors"; }))
        << row->accessibleName().toStdString();
    ASSERT_TRUE(row->chips());
    EXPECT_EQ(row->chips()->tags().size(), 1);
}

TEST_F(GoalPageOnServer, ArchivingOffersUndoAndUnarchivingSaysRestored)
{
    const Goal run = serverGoal("Run");
    (void)goalList();
    goals::GoalDetailScreen *screen = openScreen(run.id);
    runTask(screen->toggleArchive());
    EXPECT_TRUE(stored(run.id).archivedAt);
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Archived \u201CRun\u201D");
    EXPECT_EQ(toast()->duration(), std::chrono::milliseconds(6000));
    ASSERT_TRUE(toast()->action().undo);
    runTask(toast()->action().undo());
    EXPECT_FALSE(stored(run.id).archivedAt);

    // The undo has to reach the screen first. The toggle chooses its direction from the goal, so
    // one based on the old, archived copy would restore where the test means to archive.
    ASSERT_TRUE(waitUntil([&] { return !screen->goal().archivedAt; }));
    runTask(screen->toggleArchive());
    ASSERT_TRUE(waitUntil([&] { return screen->goal().archivedAt.has_value(); }));
    runTask(screen->toggleArchive());
    EXPECT_EQ(toast()->message(), "Restored \u201CRun\u201D");
    // The same pointer after all the toggles means that the page neither closed nor built its
    // screen anew when the goal changed state.
    EXPECT_EQ(m_page->screen(), screen) << "the page stays";
}

TEST_F(GoalPageOnServer, ProgressAbove100ShowsFullOnTheCardAndAsTypedInTheLog)
{
    const Goal half = serverGoal("Half", Json{{"goal_type", "percentage"}, {"current_value", 10}});
    (void)goalList();
    goals::GoalDetailScreen *screen = openScreen(half.id);
    ASSERT_TRUE(waitUntil([&] { return screen->progressLog()->isVisibleTo(screen); }));
    // The starting value of 10 was given when the goal was made and is no recorded progress, so
    // the log begins empty and the one row expected later is the update's.
    EXPECT_EQ(screen->progressLog()->rowTexts().size(), 0);
    toolkit::async::runDetached(screen->recordProgress(), "progress");
    auto *entry = dialog<value_entry::ValueEntryDialog>();
    ASSERT_TRUE(entry);
    entry->numberField()->setText("120");
    entry->submit();
    EXPECT_EQ(entry->errorText(), "Enter a value from 0 to 100") << "the dialog holds percentages";
    // The dialog refuses 120, so the value is sent through the mutations instead. The server may
    // hold such a value all the same, and the page has to show it.
    goals::GoalProgressCard *card = screen->progressCard();
    (void)runTask(goalMutations().updateProgress(half.id, {120, std::nullopt}));
    // The history is a provider of its own. Invalidating it makes the log read again and pick up
    // the new entry.
    window().invalidate(goals::goalProgressHistoryProvider(half.id));
    // One value, two readings: the card holds it at 100, while the log row below keeps the 120
    // that was recorded.
    ASSERT_TRUE(waitUntil([&] { return card->largeText() == "100"; }));
    EXPECT_EQ(card->smallText(), "%");
    EXPECT_EQ(card->percentText(), "100% complete");
    ASSERT_TRUE(waitUntil([&] { return screen->progressLog()->rowTexts().size() == 1; }));
    EXPECT_EQ(screen->progressLog()->rowTexts()[0][0], "120%");
    EXPECT_FALSE(screen->progressLog()->drawsChart()) << "one entry: no chart";
    EXPECT_EQ(screen->progressLog()->dividerCount(), 0) << "and no divider above it";
}

TEST_F(GoalPageOnServer, AnUpdateShowsAtOnceAndOfflineTheLogCatchesUpLater)
{
    const Goal read = serverGoal("Read", Json{{"current_value", 2}, {"target_value", 20}, {"unit", "books"}});
    (void)goalList();
    goals::GoalDetailScreen *screen = openScreen(read.id);
    ASSERT_TRUE(waitUntil([&] { return screen->progressLog()->isVisibleTo(screen); }));

    toolkit::async::runDetached(screen->recordProgress(), "progress");
    auto *entry = dialog<value_entry::ValueEntryDialog>();
    ASSERT_TRUE(entry);
    // The field starts from the goal's current value, so a small correction does not mean typing
    // the number again.
    EXPECT_EQ(entry->numberField()->text(), "2");
    entry->numberField()->setText("5");
    entry->textField()->setText("  chapter books ");
    entry->submit();
    ASSERT_TRUE(waitUntil([&] { return toast() && toast()->message() == "Progress updated"; }));
    EXPECT_EQ(stored(read.id).currentValue, 5.0);
    ASSERT_TRUE(waitUntil([&] { return screen->progressLog()->rowTexts().size() == 1; }));
    // The note lost the spaces around it. Only the first two texts of the row are compared;
    // whatever follows them is left out.
    EXPECT_EQ(screen->progressLog()->rowTexts()[0].mid(0, 2), (QStringList{"5 books", "chapter books"}));

    // Offline, and the log cannot be read again either.
    goOffline();
    // Queued before the update, so that the log's read after saving fails as well and the page has
    // to fall back on its other message.
    refuseNext("GET", "/goals/" + read.id + "/progress");
    toolkit::async::runDetached(screen->recordProgress(), "progress");
    entry = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (entry = findTyped<value_entry::ValueEntryDialog>(m_host->window())) != nullptr; }));
    entry->numberField()->setText("9");
    entry->submit();
    // The card must show 9 without waiting for the server, which cannot be reached at this point.
    // The toast checked next says that only the log is behind.
    EXPECT_TRUE(waitUntil([&] { return screen->progressCard()->largeText() == "9"; })) << "at once";
    EXPECT_TRUE(waitUntil([&] {
        return toast() && toast()->message() == "Progress saved. The log will catch up when the connection is back.";
    })) << (toast() ? toast()->message().toStdString() : "");
    goOnline();
}

TEST_F(GoalPageOnServer, ArchivedGoalsComeBackOrGo)
{
    const Goal kept = serverGoal("Kept");
    const Goal old = serverGoal("Old");
    (void)send("POST", "/goals/" + kept.id + "/archive");
    (void)send("POST", "/goals/" + old.id + "/archive");
    (void)serverGoal("Active");
    (void)goalList();
    // This screen stands alone without a host. Being a local object it is destroyed when the test
    // body ends, before TearDown runs, and as it is not shown the check on its empty view uses
    // isVisibleTo.
    goals::ArchivedGoalsScreen screen(window());
    ASSERT_TRUE(waitUntil([&] { return screen.rows()->rows().size() == 2; })) << "only the archived ones";
    // Only the start of the text is compared, as the rest depends on when the test runs.
    EXPECT_TRUE(screen.rows()->rows()[0].subtitle.startsWith("Archived "));
    runTask(screen.restore(kept.id));
    EXPECT_FALSE(stored(kept.id).archivedAt);
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Restored \u201CKept\u201D");
    EXPECT_TRUE(waitUntil([&] { return screen.rows()->rows().size() == 1; }));
    // Runs to its end with nobody there to answer, so deleting this goal, which has nothing under
    // it, asks no question here either.
    runTask(screen.remove(old.id));
    EXPECT_THROW(send("GET", "/goals/" + old.id), api::HttpError);
    EXPECT_EQ(toast()->message(), "Goal \u201COld\u201D deleted");
    EXPECT_TRUE(waitUntil([&] { return screen.empty()->isVisibleTo(&screen); }));
}

// Draws the page's main states in both themes. The goals are made up so that each picture has
// something to show, and the few assertions only make sure that the wanted state was reached
// before it is drawn.
TEST_F(GoalPageOnServer, Renders)
{
    const Goal trip = serverGoal("Trip to Lisbon", Json{{"goal_type", "currency"}, {"unit", "USD"}, {"target_value", 2000},
                                                        {"current_value", 0}, {"cover_image_url", "https://example.invalid/lisbon.jpg"},
                                                        {"description", "Flights, two nights and the tram up to the castle."}});
    // Several entries, with and without a note, because a log with a single entry draws no chart.
    for (const auto &[value, note] : {std::pair{250, "First paycheck"}, {600, ""}, {850, "Sold the old bike"}, {1240, ""}})
        (void)send("POST", "/goals/" + trip.id + "/progress", Json{{"value", value}, {"note", note}});
    Json tagIds = Json::array();
    for (const auto &[name, color] : {std::pair{"Travel", "#2F6F8F"}, {"Savings", "#AE5F4D"}})
        tagIds.push_back(send("POST", "/tags", Json{{"name", name}, {"color", color}})["id"]);
    (void)send("PUT", "/tags/goal/" + trip.id, Json{{"tag_ids", tagIds}});
    // The target date is in the past, so the picture shows the overdue state.
    const Goal launch = serverGoal("Launch the site", Json{{"goal_type", "deadline"}, {"target_date", "2026-01-10"},
                                                           {"start_date", "2025-06-01"}});
    const Goal swim = serverGoal("Learn to swim", Json{{"goal_type", "binary"}});
    (void)serverGoal("Book lessons", Json{{"goal_type", "binary"}, {"parent_goal_id", text(swim.id)}, {"status", "completed"}});
    (void)serverGoal("Swim 25 m", Json{{"goal_type", "binary"}, {"parent_goal_id", text(swim.id)}});
    (void)makeServerTask("Buy goggles", Json{{"goal_id", text(swim.id)}});
    (void)makeServerTask("Find a pool near work", Json{{"goal_id", text(swim.id)}});
    const Goal spanish = serverGoal("Learn Spanish", Json{{"goal_type", "binary"}});
    (void)send("POST", "/goals/" + spanish.id + "/archive");
    (void)goalList();

    // A made-up cover: the address in the record cannot be fetched here.
    QImage picture(1200, 400, QImage::Format_RGB32);
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the image is used.
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 1200, 400);
        sky.setColorAt(0, QColor(0x2f6f8f));
        sky.setColorAt(1, QColor(0xe0a458));
        painter.fillRect(picture.rect(), sky);
    }
    goals::GoalDetailPage *page = nullptr;
    // Returns the function that fills a window for one picture. The id is copied because that
    // function runs after this call has returned, while page is shared by reference so that
    // settled() finds the page built last.
    const auto build = [&](const QString &id) {
        return [&, id](QWidget *w) {
            page = new goals::GoalDetailPage(window(), id, w);
            w->layout()->addWidget(page);
        };
    };
    // Returns the step that runs once the page is built: wait for the screen, swap in the cover,
    // do what the picture needs, then let it come to rest. The extra step is copied, since the
    // argument is gone by the time it runs.
    const auto settled = [&](std::function<void(goals::GoalDetailScreen &)> then = {}) {
        return [&, then] {
            ASSERT_TRUE(waitUntil([&] { return page->screen() != nullptr; }));
            QTest::qWait(400);
            // Only a goal with a cover address shows the banner. For the others it stays hidden
            // and is left alone.
            if (page->screen()->cover()->isVisibleTo(page))
                page->screen()->cover()->setImage(picture);
            if (then)
                then(*page->screen());
            QTest::qWait(400);
        };
    };
    screen_shots::renderInBothThemes("goal_page/money_cover_log", QSize(1000, 1300), build(trip.id), settled());
    screen_shots::renderInBothThemes("goal_page/money_narrow", QSize(560, 1000), build(trip.id), settled());
    screen_shots::renderInBothThemes("goal_page/deadline_overdue", QSize(1000, 800), build(launch.id), settled());
    screen_shots::renderInBothThemes("goal_page/binary_subgoals_tasks", QSize(1280, 1000), build(swim.id), settled());
    screen_shots::renderInBothThemes("goal_page/menu_open", QSize(1000, 800), build(trip.id),
                                     settled([](goals::GoalDetailScreen &screen) {
                                         // Detached because openMenu waits for a choice, and the
                                         // picture is to be taken while the menu is still open.
                                         toolkit::async::runDetached(screen.openMenu(), "menu");
                                     }));
    screen_shots::renderInBothThemes("goal_page/target_dialog_error", QSize(1000, 800), build(trip.id),
                                     settled([&](goals::GoalDetailScreen &screen) {
                                         toolkit::async::runDetached(screen.editTarget(), "target");
                                         auto *entry = dialog<value_entry::ValueEntryDialog>();
                                         ASSERT_TRUE(entry);
                                         // Zero is refused with "Enter a value above 0", so
                                         // submitting leaves the dialog open with its error, which
                                         // is what the picture is for.
                                         entry->numberField()->setText("0");
                                         entry->submit();
                                     }));
    screen_shots::renderInBothThemes("goal_page/cover_dialog_error", QSize(1000, 800), build(trip.id),
                                     settled([&](goals::GoalDetailScreen &screen) {
                                         toolkit::async::runDetached(screen.editCover(), "cover");
                                         auto *cover = dialog<goals::GoalCoverDialog>();
                                         ASSERT_TRUE(cover);
                                         cover->field()->setText("file:///home/me/cover.png");
                                         cover->save();
                                     }));
    screen_shots::renderInBothThemes("goal_page/archived_goals", QSize(1000, 600), [&](QWidget *w) {
        w->layout()->addWidget(new goals::ArchivedGoalsScreen(window(), w));
    }, [] { QTest::qWait(800); });
    const Goal walk = serverGoal("Walk to work", Json{{"goal_type", "binary"}});
    (void)goalList();
    refuseNext("GET", "/goals/" + walk.id + "/tasks"); // light
    refuseNext("GET", "/goals/" + walk.id + "/tasks"); // dark, if it asks again
    screen_shots::renderInBothThemes("goal_page/tasks_error", QSize(1000, 800), build(walk.id), settled([&](goals::GoalDetailScreen &) {
        ASSERT_TRUE(waitUntil([&] { return window().read(goals::goalTasksProvider(walk.id)).hasError(); }));
    }));
    screen_shots::renderInBothThemes(
        "goal_page/not_found", QSize(1000, 700), build(newId()),
        [&] { ASSERT_TRUE(waitUntil([&] { return page->shown() == GoalPageShown::missing; })); QTest::qWait(600); });
}

} // namespace
