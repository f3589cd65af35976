// The compact controls of the import preview, the view menus and the connection feedback: a
// note group cut at 20 items with "Show all", following its owner's flag until the user
// toggles it; an option section that starts collapsed shows no body, and opens at once with
// animations off; a feedback button without an action is spoken as disabled and does nothing.
#include "app/components/display/ui/collapsible_note_group.h"
#include "app/components/display/ui/collapsible_option_section.h"
#include "app/components/display/ui/connection_feedback.h"
#include "app/components/interaction/ui/pressable.h"
#include "toolkit/router/motion.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>

namespace {

using Group = display::CollapsibleNoteGroup;

// Labels count from "Note 0", and the second member carries the same index. A count of zero gives
// an empty list.
QList<Group::Item> itemsOf(int count)
{
    QList<Group::Item> items;
    for (int i = 0; i < count; ++i)
        items.append({QStringLiteral("Note %1").arg(i), i});
    return items;
}

TEST(CollapsibleNoteGroup, TwentyShowAllAndMoreWaitForShowAll)
{
    // The scope lasts to the end of the test, so the checks right after a click see the final
    // state and not a step of an animation.
    const toolkit::motion::ReducedMotionScope still(true);
    // 20 is the largest count shown whole and 21 the first that is cut, so a single hidden item is
    // already enough to bring the button.
    struct Case {
        int count;
        int shown;
        bool button;
    } cases[] = {{20, 20, false}, {21, 20, true}, {1, 1, false}};
    for (const Case &c : cases) {
        Group group(QStringLiteral("What won't come across exactly"), itemsOf(c.count), true);
        EXPECT_EQ(group.shownCount(), c.shown) << c.count;
        // An assertion that stops the test, because the lines below dereference the button.
        ASSERT_EQ(group.showAllButton() != nullptr, c.button) << c.count;
        if (c.button) {
            EXPECT_EQ(group.showAllButton()->text(), QStringLiteral("Show all %1").arg(c.count));
            // click() runs its handlers before it returns, so the new count can be read at once.
            // The button is asked for again after it, since showing all items takes it away.
            group.showAllButton()->click();
            EXPECT_EQ(group.shownCount(), c.count);
            EXPECT_EQ(group.showAllButton(), nullptr);
        }
    }
    // The spoken count is the full number of items, 21, although 20 are shown at first. One item
    // takes the singular.
    EXPECT_EQ(Group(QStringLiteral("Tags"), itemsOf(21), true).header()->accessibleName(), "Tags, 21 items");
    EXPECT_EQ(Group(QStringLiteral("Tags"), itemsOf(1), true).header()->accessibleName(), "Tags, 1 item");
    Group empty(QStringLiteral("Tags"), {}, true);
    EXPECT_TRUE(empty.isHidden()) << "nothing without items";
}

TEST(CollapsibleNoteGroup, TheOwnersFlagHoldsUntilTheUserToggles)
{
    const toolkit::motion::ReducedMotionScope still(true);
    Group group(QStringLiteral("Skipped"), itemsOf(3), false);
    // A collapsed group counts no rows as shown, although it holds three items.
    EXPECT_EQ(group.shownCount(), 0);
    group.setInitiallyExpanded(true);
    EXPECT_TRUE(group.isExpanded()) << "not toggled yet: the owner's flag";
    // Activating the header stands for the user's toggle. The group was open through the owner's
    // flag, so this closes it, and from here on the flag no longer decides.
    group.header()->activate();
    EXPECT_FALSE(group.isExpanded());
    // The flag goes to false and back to true, so the owner's last word is a real change to
    // "open". A group still following the flag would open here.
    group.setInitiallyExpanded(false);
    group.setInitiallyExpanded(true);
    EXPECT_FALSE(group.isExpanded()) << "the user's choice holds";
}

TEST(CollapsibleNoteGroup, SubjectsTakeTheirLinesAndAHiddenHeaderLeavesTheRows)
{
    const toolkit::motion::ReducedMotionScope still(true);
    const QString longText = QStringLiteral("Priority 2 for this row is outside the scale and is treated as none, "
                                            "which is said here at some length so that it wraps");
    // Both groups hold the same text at the same width and differ in the third member alone, so
    // any extra height comes from the subject's line.
    Group plain(QStringLiteral("Adjusted"), {{longText}}, true);
    Group subject(QStringLiteral("Adjusted"), {{longText, std::nullopt, QStringLiteral("Row 1")}}, true);
    EXPECT_GT(subject.heightForWidth(240), plain.heightForWidth(240)) << "the subject's line above the wrapped text";
    EXPECT_GT(subject.heightForWidth(240), subject.heightForWidth(900)) << "narrower, more lines";

    // With reduced motion the turn is at its end value at once: 1.0 when open and 0.0 straight
    // after the toggle.
    EXPECT_EQ(subject.chevronTurn(), 1.0) << "open: turned half a turn";
    subject.toggle();
    EXPECT_EQ(subject.chevronTurn(), 0.0);

    Group rows(QStringLiteral("Failures"), {{longText, std::nullopt, QStringLiteral("Task")}}, false);
    // Taken while the group is collapsed, so this is the height without rows. It has to be read
    // before the header is hidden.
    const int headed = rows.heightForWidth(600);
    rows.setHeaderHidden(true);
    EXPECT_TRUE(rows.isExpanded()) << "a list without its header is always open";
    // The group is never shown in this test, so isVisible() would be false whatever the header's
    // state. isVisibleTo() asks whether the header would appear if the group did.
    EXPECT_FALSE(rows.header()->isVisibleTo(&rows));
    EXPECT_GT(rows.heightForWidth(600), headed - 36) << "its rows, now shown";
    // The header accounts for 36 px: the headerless list plus 36 is as high as an open group with
    // the same row and its header.
    EXPECT_EQ(rows.heightForWidth(600) + 36, Group(QStringLiteral("Failures"), {{longText, std::nullopt, QStringLiteral("Task")}}, true)
                                                 .heightForWidth(600));
}

TEST(CollapsibleOptionSection, ACollapsedSectionShowsNoBodyUntilTheOwnerOpensIt)
{
    int toggles = 0;
    auto *body = new QWidget;
    // The minimum height of 120 is what the size checks below measure against: under 120 the body
    // has no room, and from 120 up it fits.
    body->setMinimumHeight(120);
    display::CollapsibleOptionSection section({QStringLiteral("Sort"), QStringLiteral("Due date"), false, [&] { ++toggles; }},
                                              body);
    section.resize(300, section.sizeHint().height());
    section.show();
    EXPECT_EQ(section.progress(), 0.0);
    EXPECT_FALSE(body->isVisible());
    EXPECT_LT(section.sizeHint().height(), 120) << "no room for the body";
    // The header just reports the tap through the callback. The section stays closed until
    // setInputs() passes true as its third value, so an owner that ignores the callback keeps it
    // shut.
    section.header()->activate();
    EXPECT_EQ(toggles, 1);
    EXPECT_FALSE(body->isVisible()) << "the owner decides";

    {
        // The scope ends with this block. The closing below has to run outside it, or there would
        // be no running animation to find.
        const toolkit::motion::ReducedMotionScope still(true);
        section.setInputs({QStringLiteral("Sort"), QStringLiteral("Due date"), true, [&] { ++toggles; }});
        EXPECT_EQ(section.progress(), 1.0) << "a jump with animations off";
        EXPECT_TRUE(body->isVisible());
        EXPECT_GE(section.sizeHint().height(), 120);
    }
    section.setInputs({QStringLiteral("Sort"), QStringLiteral("Due date"), false, [&] { ++toggles; }});
    // Read directly after setInputs(), with no event loop turn between, so the animation cannot
    // have finished yet.
    EXPECT_EQ(section.animation()->state(), QAbstractAnimation::Running) << "animated otherwise";
}

TEST(FeedbackIconButton, WithoutAnActionItIsSpokenDisabledAndDoesNothing)
{
    int taps = 0;
    // The last member is the action. It is empty here, and the checks below expect the disabled
    // state to be exposed to assistive technology for this button but not for the other.
    display::FeedbackIconButton idle({QStringLiteral("Mark Read not related"), false, Qt::gray, {}, 0xE5CD, {}});
    display::FeedbackIconButton live({QStringLiteral("Good connection to Read"), true, Qt::darkGreen, {}, 0xE8DC,
                                      [&] { ++taps; }});
    for (auto *button : {&idle, &live})
        button->show();
    EXPECT_EQ(idle.size(), QSize(44, 44));
    // Qt owns the returned interface, so the test must not delete it.
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(&idle);
    EXPECT_EQ(spoken->text(QAccessible::Name), "Mark Read not related");
    EXPECT_TRUE(spoken->state().disabled);
    // The click without an action has to pass without effect. The counter is raised by the other
    // button's callback alone, so both clicks together leave it at 1.
    QTest::mouseClick(&idle, Qt::LeftButton);
    QTest::mouseClick(&live, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&live)->state().disabled);
}

} // namespace
