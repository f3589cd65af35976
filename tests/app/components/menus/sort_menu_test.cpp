// The sort menus: grouping, the one checked item, what a pick reports and the button's face.

#include "app/components/interaction/state/haptics.h"
#include "app/components/menus/ui/sort_menu_button.h"

#include "toolkit/router/motion.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

using menus::SortMenuButtonBase;
using models::GoalSortOption;
using models::NoteSortOption;

// A shown, active window for one sort button. Motion is off for as long as the host lives, so a
// menu's opening and closing need no waiting in the tests.
struct MenuHost {
    toolkit::motion::ReducedMotionScope noMotion{true};
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Belongs to the window, which also takes over the button added to it. Tests therefore keep
    // plain pointers and must not use them after the host is gone.
    QVBoxLayout *layout = new QVBoxLayout(window.get());

    MenuHost() { window->resize(800, 700); }
    void add(QWidget *button)
    {
        layout->addWidget(button, 0, Qt::AlignLeft | Qt::AlignTop);
        layout->addStretch(1);
        window->show();
        // Clicks are only dependable once the window is on screen, so this waits for that before
        // making it active.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::setActiveWindow(window.get());
    }
};

// The items belong to the open menu. Once it closes the pointers are stale, so the content has to
// be read again after each opening.
struct MenuContent {
    QList<interaction::Pressable *> items;
    int dividers = 0;
};

// Finds items and dividers by object name at any depth below the menu. The items' order matters:
// the pick test chooses them by index.
MenuContent contentOf(overlay::Surface *menu)
{
    MenuContent out;
    for (auto *item : menu->findChildren<interaction::Pressable *>(QStringLiteral("sortMenuItem")))
        out.items.append(item);
    out.dividers = int(menu->findChildren<QWidget *>(QStringLiteral("sortMenuDivider")).size());
    return out;
}

TEST(SortMenus, ItemsAndDividersOfEachSet)
{
    {
        // Each set has its own block, so the first window and its menu are gone before the second
        // is shown.
        MenuHost host;
        auto *notes = menus::makeNoteSortMenu(NoteSortOption::dateModified, {});
        host.add(notes);
        const MenuContent content = contentOf(notes->openMenu());
        EXPECT_EQ(content.items.size(), 7);
        EXPECT_EQ(content.dividers, 3);
    }
    {
        MenuHost host;
        auto *goals = menus::makeGoalSortMenu(GoalSortOption::manual, {});
        host.add(goals);
        const MenuContent content = contentOf(goals->openMenu());
        EXPECT_EQ(content.items.size(), 9);
        EXPECT_EQ(content.dividers, 4);
    }
}

TEST(SortMenus, OnlyTheCurrentValueIsCheckedAndSelected)
{
    auto *notes = menus::makeNoteSortMenu(NoteSortOption::alphabeticalDesc, {});
    // The button is never put in a window, so it has no parent to delete it. Its face can be read
    // without showing it or opening the menu.
    std::unique_ptr<QWidget> owner(notes);
    int checked = 0;
    int selected = 0;
    for (const auto &group : notes->face().groups) {
        for (const menus::SortMenuItem &item : group) {
            // Current and selected are counted apart because an option set may bring its own test
            // for selected. Without one the two must agree on a single item.
            checked += item.current ? 1 : 0;
            selected += item.selected ? 1 : 0;
            if (item.current) {
                EXPECT_EQ(item.label, QStringLiteral("Name"));
                // Both directions share the label "Name", so only the hint tells that the
                // descending one was marked.
                EXPECT_EQ(item.hint, QStringLiteral("Z to A"));
            }
        }
    }
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(selected, 1);
}

TEST(SortMenus, APickReportsOnceAlsoTheCurrentValue)
{
    MenuHost host;
    QList<NoteSortOption> reported;
    int clicks = 0;
    // Catches haptic feedback while this test runs and counts selection clicks only. It is
    // declared after the counter it refers to, so it is removed first.
    interaction::haptics::ScopedSink sink([&clicks](interaction::haptics::Feedback f) {
        clicks += f == interaction::haptics::Feedback::selectionClick ? 1 : 0;
    });
    auto *notes = menus::makeNoteSortMenu(NoteSortOption::dateModified,
                                          [&reported](NoteSortOption o) { reported.append(o); });
    host.add(notes);
    QTest::mouseClick(notes, Qt::LeftButton);
    ASSERT_NE(notes->menu(), nullptr);
    MenuContent content = contentOf(notes->menu());
    // Manual, then Modified "Recently edited": the current one.
    QTest::mouseClick(content.items.at(1), Qt::LeftButton);
    QApplication::processEvents();
    // Picking the value that is already current is still reported, so an owner has to cope with
    // being told a value it has.
    EXPECT_EQ(reported, QList<NoteSortOption>{NoteSortOption::dateModified});
    EXPECT_EQ(clicks, 1);

    notes->openMenu();
    // Read again because the first menu closed with the pick, and its items with it.
    content = contentOf(notes->menu());
    QTest::mouseClick(content.items.at(3), Qt::LeftButton);
    EXPECT_EQ(reported.size(), 2);
    // Index 3 is the ascending name order. Adding or moving options before it would shift the
    // index.
    EXPECT_EQ(reported.last(), NoteSortOption::alphabetical);

    notes->openMenu()->dismiss();
    EXPECT_EQ(reported.size(), 2) << "dismissing changes nothing";
}

TEST(SortMenus, TheButtonsFace)
{
    struct Case {
        const char *name;
        GoalSortOption goal;
        bool active;
        QString label;
    };
    // Both progress directions show the same label, since the button leaves the direction to the
    // menu. Manual order counts as inactive and shows the general "Sort".
    const Case cases[] = {
        {"manual", GoalSortOption::manual, false, QStringLiteral("Sort")},
        {"progress", GoalSortOption::progress, true, QStringLiteral("Progress")},
        {"least progress", GoalSortOption::progressAsc, true, QStringLiteral("Progress")},
        {"target date", GoalSortOption::targetDate, true, QStringLiteral("Target Date")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Built from the same inputs that the factory's menus use, but on the stack and without a
        // window, as only the face is read.
        const menus::GoalSortMenu goals(menus::goalSortMenuInputs(c.goal, {}));
        EXPECT_EQ(goals.face().active, c.active);
        EXPECT_EQ(goals.face().label, c.label);
        EXPECT_EQ(goals.face().tooltip, QStringLiteral("Sort goals"));
    }
    const menus::NoteSortMenu manual(menus::noteSortMenuInputs(NoteSortOption::manual, {}));
    EXPECT_FALSE(manual.face().active);
    // The note button differs from the goal one here: in manual order it has no label at all, not
    // the word "Sort".
    EXPECT_FALSE(manual.face().label.has_value());
    EXPECT_EQ(manual.face().tooltip, QStringLiteral("Sort notes"));
    const menus::NoteSortMenu modified(menus::noteSortMenuInputs(NoteSortOption::dateModified, {}));
    EXPECT_TRUE(modified.face().active);
}

TEST(SortMenus, ASelectionTestOfItsOwn)
{
    // An option set whose "Name" counts as selected for either direction.
    menus::SortOptionSet<NoteSortOption> set{{{NoteSortOption::alphabetical, NoteSortOption::alphabeticalDesc}},
                                             [](NoteSortOption o) { return menus::sortOptionGlyph(o); },
                                             [](NoteSortOption o) { return menus::sortOptionLabel(o); },
                                             {},
                                             [](NoteSortOption o, NoteSortOption current) {
                                                 // Compares labels instead of values. Ascending and
                                                 // descending are both "Name", so with ascending as
                                                 // the current value both items come out selected.
                                                 return menus::sortOptionLabel(o) == menus::sortOptionLabel(current);
                                             }};
    const menus::NoteSortMenu button({NoteSortOption::alphabetical, {}, QStringLiteral("Sort"), set, true, {}});
    const auto &items = button.face().groups.at(0);
    EXPECT_TRUE(items.at(0).selected);
    EXPECT_TRUE(items.at(1).selected);
    // The set's own test changes only what is selected; current still means the exact value, so
    // just the ascending item has it.
    EXPECT_TRUE(items.at(0).current);
    EXPECT_FALSE(items.at(1).current);
    // The set leaves the entry between label and selection test empty, and its items then carry an
    // empty hint.
    EXPECT_TRUE(items.at(1).hint.isEmpty());
}

} // namespace
