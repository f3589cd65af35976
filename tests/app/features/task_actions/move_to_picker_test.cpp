// The "Move to" picker driven by keys and clicks: the Inbox first and highlighted, arrows that wrap, typing
// that highlights the best match, "No matches found"; and the tile that reacts only with a
// callback.

#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/features/navigation/state/nav_counts.h"
#include "app/features/organize/state/move_destinations.h"
#include "app/features/projects/state/project_units.h"
#include "app/features/task_actions/state/move_targets.h"
#include "app/features/task_actions/ui/move_to_picker.h"
#include "app/features/task_actions/ui/task_location_chip.h"
#include "app/features/task_actions/ui/task_row_actions.h"
#include "app/features/tasks/state/project_counts.h"
#include "tests/support/event_loop.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/motion.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

namespace picker_test {

using toolkit::state::Container;

// Opens the real picker over fixed places, so no server is needed: the area Work with two
// projects, and the project Garden that belongs to no area. Each test drives the open picker
// inside pick() and then checks the place it returned.
class MoveToPickerTest : public ::testing::Test {
protected:
    MoveToPickerTest()
    {
        models::AreaWithProjects work;
        work.id = QStringLiteral("work");
        work.name = QStringLiteral("Work");
        models::ProjectWithSubprojects website;
        website.id = QStringLiteral("web");
        website.name = QStringLiteral("Website");
        models::ProjectWithSubprojects taxes;
        taxes.id = QStringLiteral("tax");
        taxes.name = QStringLiteral("Taxes");
        work.projects = {website, taxes};
        using Areas = toolkit::state::AsyncValue<QList<models::AreaWithProjects>>;
        // Set before any picker opens, together with the counts below, so that the entries are
        // complete from the start.
        container.overrideValue(organize::destinationAreasProvider, Areas::data({work}));
        models::Project garden;
        garden.id = QStringLiteral("garden");
        garden.name = QStringLiteral("Garden");
        container.overrideValue(organize::standaloneProjectsProvider, QList<models::Project>{garden});
        container.overrideValue(navigation::inboxCountProvider, 0);
        container.overrideValue(tasks::projectTaskCountsProvider, models::CountsByKey{});
        window.resize(800, 700);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Opens the picker and gives it to `drive`; the picked place, or none.
    std::optional<models::MoveDestination> pick(const std::function<void(task_actions::MoveToPicker *)> &drive)
    {
        // Two layers: the outer one is set once the picker has closed, the inner one holds the
        // place or is empty when the picker was cancelled. A single optional could not tell "still
        // open" from "cancelled".
        std::optional<std::optional<models::MoveDestination>> result;
        // The lambda takes its inputs as parameters and captures nothing, because the temporary
        // lambda is gone after this statement while its coroutine is still suspended. The
        // references stay valid since the wait further down holds this function until the result
        // is in.
        toolkit::async::runDetached(
            [](QWidget *w, Container &c, std::optional<std::optional<models::MoveDestination>> &out) -> QCoro::Task<> {
                out = co_await task_actions::showMoveToMenu(w, c);
            }(&window, container, result),
            QStringLiteral("[test]"));
        task_actions::MoveToPicker *picker = nullptr;
        // The assignment inside the condition is intended: it keeps the widget found by the last
        // poll.
        EXPECT_TRUE(testing_support::waitUntil(
            [&] { return (picker = window.findChild<task_actions::MoveToPicker *>()) != nullptr; }));
        // A fatal assertion cannot be used in a function that returns a value, so a picker that
        // never appeared ends the call here by hand.
        if (!picker)
            return std::nullopt;
        drive(picker);
        // `drive` must end in something that closes the picker, a choice or Escape, or this wait
        // runs out.
        EXPECT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }));
        return result ? *result : std::nullopt;
    }
    // Keys go to the search field's line edit, so navigation is tested from where the user types.
    static void key(task_actions::MoveToPicker *picker, Qt::Key k)
    {
        QTest::keyClick(picker->searchField()->lineEdit(), k);
    }
    // Handles pending events after the typing, so that the picker has taken in the new text before
    // the next step.
    static void type(task_actions::MoveToPicker *picker, const QString &text)
    {
        QTest::keyClicks(picker->searchField()->lineEdit(), text);
        testing_support::processEvents();
    }

    // Declared first, so that reduced motion is already on when the window is built and outlasts
    // it. The window comes last and is destroyed before the container its pickers use.
    toolkit::motion::ReducedMotionScope still{true};
    Container container;
    QWidget window;
};

TEST_F(MoveToPickerTest, EnterAtOnceMovesToTheInbox)
{
    const auto picked = pick([](task_actions::MoveToPicker *p) {
        EXPECT_EQ(p->highlight(), 0);
        EXPECT_EQ(p->entries().front().option.label, "Inbox");
        key(p, Qt::Key_Return);
    });
    ASSERT_TRUE(picked);
    // The Inbox is expressed as a destination with neither area nor project.
    EXPECT_EQ(*picked, models::MoveDestination{});
}

TEST_F(MoveToPickerTest, ArrowsWrapAroundTheOptions)
{
    // Inbox, Work, Website, Taxes, (Other), Garden: up from the first is Garden.
    const auto picked = pick([](task_actions::MoveToPicker *p) {
        key(p, Qt::Key_Up);
        // Garden has index 4 because the highlight counts only the places that can be picked; the
        // heading "Other" is skipped.
        EXPECT_EQ(p->highlight(), 4);
        key(p, Qt::Key_Down);
        EXPECT_EQ(p->highlight(), 0);
        key(p, Qt::Key_Up);
        key(p, Qt::Key_Return);
    });
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->projectId, QStringLiteral("garden"));
    // Garden stands alone, so no area may be carried over from the rows above it.
    EXPECT_FALSE(picked->areaId);
}

TEST_F(MoveToPickerTest, TypingHighlightsTheBestMatch)
{
    const auto picked = pick([](task_actions::MoveToPicker *p) {
        type(p, QStringLiteral("ta"));
        key(p, Qt::Key_Return);
    });
    ASSERT_TRUE(picked);
    // "ta" begins "Taxes" itself, whereas Work, which comes earlier in the list, can match only
    // through its project.
    EXPECT_EQ(picked->projectId, QStringLiteral("tax")) << "a prefix beats the area that holds it";
}

TEST_F(MoveToPickerTest, NothingMatchingShowsNoMatchesAndEnterDoesNothing)
{
    const auto picked = pick([](task_actions::MoveToPicker *p) {
        type(p, QStringLiteral("zzz"));
        // -1 stands for no highlight. Enter and Down are then pressed on an empty list, where
        // there is no option to choose or to wrap around to.
        EXPECT_EQ(p->highlight(), -1);
        EXPECT_TRUE(p->findChild<QLabel *>(QStringLiteral("moveToEmpty"))->isVisible());
        key(p, Qt::Key_Return);
        key(p, Qt::Key_Down);
        EXPECT_TRUE(p->isVisible()) << "still open";
        // Closes the picker without a choice; pick() would otherwise wait in vain for a result.
        key(p, Qt::Key_Escape);
    });
    EXPECT_FALSE(picked);
}

TEST_F(MoveToPickerTest, AClickPicksItsRowsPlaceAndTheHeadingPicksNothing)
{
    // Rows: Inbox, Work, Website, Taxes, the heading "Other", Garden.
    const auto picked = pick([](task_actions::MoveToPicker *p) {
        // An item view receives its mouse events on the viewport, so the clicks are sent there and
        // not to the list widget itself.
        QWidget *rows = p->list()->viewport();
        // Here the index counts painted rows, heading included, so "Other" is 4 and Garden 5, one
        // more than Garden's highlight index of 4.
        QTest::mouseClick(rows, Qt::LeftButton, {}, p->list()->rowRect(4).center());
        testing_support::processEvents();
        EXPECT_TRUE(p->isVisible()) << "a heading is no place";
        QTest::mouseClick(rows, Qt::LeftButton, {}, p->list()->rowRect(5).center());
    });
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->projectId, QStringLiteral("garden")) << "the row after the heading";
}

// Two tiles for the same task differ only in their callback, and lie apart (y 0 to 44 and 60 to
// 104) so that a click meets just one.
TEST(TaskLocationTile, ReactsToTapsOnlyWithACallback)
{
    Container c;
    QWidget window;
    window.resize(300, 120);
    models::Task task;
    task.id = QStringLiteral("t");
    int taps = 0;
    auto *silent = new task_actions::TaskLocationTile(c, task, Qt::gray, {}, &window, false);
    auto *tappable = new task_actions::TaskLocationTile(c, task, Qt::gray, [&] { ++taps; }, &window, false);
    silent->setGeometry(0, 0, 220, 44);
    tappable->setGeometry(0, 60, 220, 44);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(silent, Qt::LeftButton);
    EXPECT_EQ(taps, 0);
    QTest::mouseClick(tappable, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // The task has neither area nor project, so its place is the Inbox.
    EXPECT_EQ(tappable->place().name, "Inbox");
}

} // namespace picker_test
