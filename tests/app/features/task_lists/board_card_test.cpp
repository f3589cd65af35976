// A board card's own menu (Complete or Reopen, Open, Priority, "No Section" and the sections of
// the task's project, each enabled only where it moves the card) and what the card is announced
// by.
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/features/organize/state/section_options.h"
#include "app/features/projects/state/project_units.h"
#include "app/features/task_lists/state/board_card.h"
#include "app/features/task_lists/ui/row_actions.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "tests/app/features/task_views/task_views_test_support.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace board_card_test {

using models::Section;
using models::Task;
using task_lists::CardMenuEntry;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// Builds a section in project "p1", the project that inProject gives its tasks and whose section
// provider the fixture overrides. The id matters because it returns inside the menu keys: "s1"
// yields "move_s1".
Section section(const char *id, const char *name)
{
    Section s;
    s.id = QString::fromLatin1(id);
    s.projectId = QStringLiteral("p1");
    s.name = QString::fromLatin1(name);
    return s;
}

// Builds an open card in project "p1"; passing nullptr gives one that is in the project but in no
// section, since sectionId is then left as task() made it.
Task inProject(const char *sectionId)
{
    Task t = task_views_testing::task(QStringLiteral("t1"));
    t.title = QStringLiteral("Write the report");
    t.projectId = QStringLiteral("p1");
    if (sectionId)
        t.sectionId = QString::fromLatin1(sectionId);
    return t;
}

// "key:label" for each entry, with "-" before a disabled one.
QStringList shape(const QList<CardMenuEntry> &entries)
{
    // One string carries key, label, enabled state and position, so a single list comparison
    // covers all four: a disabled entry "move_s1" labelled "Doing" becomes "-move_s1:Doing". The
    // divider and muted flags are not in it and need their own checks.
    QStringList out;
    for (const CardMenuEntry &e : entries)
        out << (e.enabled ? QString() : QStringLiteral("-")) + e.key + QLatin1Char(':') + e.label;
    return out;
}

TEST(BoardCardMenu, SectionEntriesAreOffWhereTheCardAlreadyIs)
{
    // The order here is the order in which the move entries are expected after "No Section".
    const QList<Section> sections{section("s1", "Doing"), section("s2", "Done")};
    Task completed = inProject(nullptr);
    // Setting completedAt alone turns the first label from "Complete" to "Reopen"; its key remains
    // "complete" in both states.
    completed.completedAt = Timestamp::utc(2026, 1, 15, 9);
    // column is the section whose column shows the card, with nullopt for the one without a
    // section. The entry for that column is the one expected to be disabled.
    struct Case {
        const char *what;
        Task task;
        std::optional<QString> column;
        QList<Section> sections;
        QStringList expected;
    } cases[] = {
        {"the column without a section", inProject(nullptr), std::nullopt, sections,
         {"complete:Complete", "open:Open", "priority:Priority", "-move_unsectioned:No Section", "move_s1:Doing",
          "move_s2:Done"}},
        {"its own section's column", inProject("s1"), QStringLiteral("s1"), sections,
         {"complete:Complete", "open:Open", "priority:Priority", "move_unsectioned:No Section", "-move_s1:Doing",
          "move_s2:Done"}},
        {"no project: no section entries", task_views_testing::task(QStringLiteral("t2")), std::nullopt, {},
         {"complete:Complete", "open:Open", "priority:Priority", "-move_unsectioned:No Section"}},
        {"a completed card reopens", completed, std::nullopt, {},
         {"complete:Reopen", "open:Open", "priority:Priority", "-move_unsectioned:No Section"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shape(task_lists::boardCardMenuEntries(c.task, c.column, c.sections)), c.expected) << c.what;

    // The entries run complete, open, priority, move_unsectioned, so index 3 is the first of the
    // section part and index 2 the last of the card's own actions.
    const auto entries = task_lists::boardCardMenuEntries(inProject(nullptr), std::nullopt, sections);
    EXPECT_TRUE(entries[3].dividerBefore && entries[3].muted) << "the section part stands apart, muted";
    EXPECT_FALSE(entries[2].dividerBefore || entries[2].muted);
}

// The result has two levels: the outer optional says whether the key is a move at all, the inner
// one which section it goes to, being empty for no section.
TEST(BoardCardMenu, AMoveKeyNamesItsSection)
{
    using Move = std::optional<std::optional<QString>>;
    // The inner optional is spelled out because Move(std::nullopt) would empty the outer level and
    // mean "not a move key".
    EXPECT_EQ(task_lists::sectionOfMoveKey(QStringLiteral("move_unsectioned")), Move(std::optional<QString>()))
        << "a move out of any section";
    // Only the prefix is cut off, so a hyphen inside the id survives: "move_s-2" gives "s-2".
    EXPECT_EQ(task_lists::sectionOfMoveKey(QStringLiteral("move_s-2")), Move(QStringLiteral("s-2")));
    // A prefix with nothing after it names no section, and is not read as a move out of any
    // section.
    EXPECT_FALSE(task_lists::sectionOfMoveKey(QStringLiteral("move_")));
    EXPECT_FALSE(task_lists::sectionOfMoveKey(QStringLiteral("open")));
}

TEST(BoardCardSpeech, TheLabelSaysTitlePriorityAndDueDayAndTheHintWhatKeysDo)
{
    // The due day is worded relative to this date, so January 16 is read out as "Tomorrow".
    const LocalDate today(2026, 1, 15);
    Task t = inProject(nullptr);
    // With neither priority nor due date the label is the bare title, without trailing commas.
    EXPECT_EQ(task_lists::boardCardSpokenLabel(t, today), QStringLiteral("Write the report"));
    t.priority = models::TaskPriority::high;
    // A due day without a time is stored as its UTC midnight, with hasDueTime false marking that
    // the hour carries no meaning.
    t.dueDate = LocalDate(2026, 1, 16).toUtcMidnight();
    t.hasDueTime = false;
    EXPECT_EQ(task_lists::boardCardSpokenLabel(t, today), QStringLiteral("Write the report, high priority, due Tomorrow"));
    EXPECT_EQ(task_lists::boardCardHint(t), QStringLiteral("Enter opens, Space completes, menu key moves to a section"));
    // Completion changes two things in the hint: Space now reopens, and the part about moving to a
    // section is dropped.
    t.completedAt = Timestamp::utc(2026, 1, 15, 9);
    EXPECT_EQ(task_lists::boardCardHint(t), QStringLiteral("Enter opens, Space reopens"));
}

// Shows a real list in card mode inside an exposed window. Members are destroyed in reverse order
// of declaration, so the window and the list in it go before the container, the clock and the zone
// they were built under.
class BoardCardOnScreen : public ::testing::Test {
protected:
    BoardCardOnScreen() : zone("UTC"), time(Timestamp::utc(2026, 1, 15, 12))
    {
        // Supplies the sections of "p1" directly, before the list exists, so the menu has "Doing"
        // and "Done" to offer.
        c.overrideValue(organize::projectSectionsOrEmptyProvider(QStringLiteral("p1")),
                        QList<Section>{section("s1", "Doing"), section("s2", "Done")});
        window.resize(600, 500);
        auto *layout = new QVBoxLayout(&window);
        column = new task_lists::TaskListView(c);
        column->setCardMode(true);
        column->setHooks(task_lists::taskActionHooks(c, column, true));
        layout->addWidget(column);
        window.show();
        // A fatal ASSERT returns from its function and cannot be used in a constructor, hence
        // EXPECT here.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    task_views_testing::SystemZone zone;
    toolkit::motion::ReducedMotionScope still{true};
    toolkit::time::FakeTime time;
    toolkit::state::Container c;
    QWidget window;
    // Owned by the window, which becomes its parent through the layout; the fixture must not
    // delete it.
    task_lists::TaskListView *column = nullptr;
};

TEST_F(BoardCardOnScreen, ASecondaryClickOpensTheCardsOwnMenu)
{
    Task t = inProject("s1");
    t.priority = models::TaskPriority::low;
    // The events processed next let the list take in the new item before its accessible child and
    // its rectangle are asked for.
    column->setItems({task_lists::ListItem::taskRow(t, {})});
    QApplication::processEvents();

    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(column);
    ASSERT_TRUE(list && list->childCount() == 1);
    // The task has no due date, so the spoken label ends after the priority.
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("Write the report, low priority"));
    EXPECT_EQ(list->child(0)->text(QAccessible::Description),
              QStringLiteral("Enter opens, Space completes, menu key moves to a section"));
    EXPECT_FALSE(list->child(0)->state().checked);

    // The point is in viewport coordinates, so the event goes to the viewport and carries the
    // mapped screen position beside it.
    const QPoint at = column->itemRect(0).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, column->viewport()->mapToGlobal(at));
    QApplication::sendEvent(column->viewport(), &event);
    QApplication::processEvents();
    // Looks up the stack belonging to this window; a null result means that no menu was opened,
    // and the assertion stops the test before the pointer is used.
    overlay::OverlayStack *stack = overlay::OverlayStack::existing(&window);
    ASSERT_TRUE(stack);
    ASSERT_EQ(stack->surfaces().size(), 1);
    QStringList shown;
    // Buttons without an accessible name are skipped, and the disabled ones get the same "-" mark
    // that shape() uses.
    for (auto *button : stack->surfaces().front()->findChildren<QAbstractButton *>())
        if (!button->accessibleName().isEmpty())
            shown << (button->isEnabled() ? QString() : QStringLiteral("-")) + button->accessibleName();
    EXPECT_EQ(shown, (QStringList{"Complete", "Open", "Priority", "No Section", "-Doing", "Done"}))
        << "not the row's menu: the card's, with its own section off";
    // Closes the menu and lets the resulting events run while the fixture's window and container
    // still exist.
    stack->surfaces().front()->dismiss();
    QApplication::processEvents();
}

} // namespace board_card_test
