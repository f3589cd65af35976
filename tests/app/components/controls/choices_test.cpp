// The choice chip, the choice tiles, the validated action and the linked-items tab order.

#include "app/components/controls/state/linked_tab_order.h"
#include "app/components/controls/ui/choice_chip.h"
#include "app/components/controls/ui/choice_tiles.h"
#include "app/components/controls/ui/validated_action.h"

#include "toolkit/router/motion.h"

#include <QAccessible>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using controls::ContentTab;

// The match is exact: "note" and "notes" put the notes first, while "Note" and the empty string
// fall to the default order with tasks first.
TEST(LinkedTabOrder, NotesFirstOnlyForANote)
{
    struct Case {
        const char *kind;
        ContentTab first;
    };
    for (const Case &c : {Case{"note", ContentTab::notes}, Case{"notes", ContentTab::notes},
                          Case{"task", ContentTab::tasks}, Case{"project", ContentTab::tasks},
                          Case{"", ContentTab::tasks}, Case{"Note", ContentTab::tasks}}) {
        SCOPED_TRACE(c.kind);
        const auto order = controls::linkedTabOrder(QString::fromLatin1(c.kind));
        EXPECT_EQ(order[0], c.first);
        EXPECT_NE(order[1], c.first);
    }
}

// The callback is meant for settled choices of the user, so neither the starting tab nor a change
// still in motion may reach it.
TEST(LinkedTabController, StartsOnTheRememberedTabAndReportsSettledChanges)
{
    QList<ContentTab> reported;
    // For a note the order is notes, then tasks, so the remembered tasks tab sits at index 1. The
    // index depends on the kind; the remembered tab does not.
    controls::LinkedTabController controller(u"note", ContentTab::tasks,
                                             [&](ContentTab tab) { reported << tab; });
    EXPECT_EQ(controller.index(), 1);
    EXPECT_EQ(controller.currentTab(), ContentTab::tasks);
    EXPECT_TRUE(reported.isEmpty());

    // Not while the change animates; once when it ends.
    controller.animateTo(0);
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_TRUE(controller.isChanging());
    controller.animationEnded();
    // The second call ends nothing new and must not report the same tab twice.
    controller.animationEnded();
    EXPECT_EQ(reported, QList<ContentTab>{ContentTab::notes});

    // A jump has no animation to wait for, so it reports at once; jumping to the current tab
    // reports nothing.
    controller.jumpTo(1);
    controller.jumpTo(1);
    EXPECT_EQ(reported, (QList<ContentTab>{ContentTab::notes, ContentTab::tasks}));

    // The same remembered tab has index 0 here because a task lists tasks first. An empty callback
    // is allowed.
    controls::LinkedTabController forTask(u"task", ContentTab::tasks, {});
    EXPECT_EQ(forTask.index(), 0);
}

// The condition is checked when the action is set up and again after each change of the field, so
// the button starts disabled without any input.
TEST(ValidatedAction, TheConditionAloneEnablesTheButton)
{
    auto dialog = std::make_unique<QWidget>();
    auto *name = new QLineEdit(dialog.get());
    auto *create = new QPushButton(QStringLiteral("Create"), dialog.get());
    int created = 0;
    // The widgets are children of the dialog and live as long as it does. The callback refers to
    // the local counter, which is declared later than the dialog and so goes first; nothing may
    // click during the teardown.
    controls::ValidatedAction::forButton(
        create, name, [name] { return !name->text().trimmed().isEmpty(); }, [&] { ++created; });
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));

    EXPECT_FALSE(create->isEnabled());
    QTest::mouseClick(create, Qt::LeftButton);
    EXPECT_EQ(created, 0);

    QTest::keyClick(name, Qt::Key_W);
    EXPECT_TRUE(create->isEnabled());
    QTest::mouseClick(create, Qt::LeftButton);
    EXPECT_EQ(created, 1);

    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_FALSE(create->isEnabled());
    // Set from code counts as a change too.
    name->setText(QStringLiteral("Work"));
    EXPECT_TRUE(create->isEnabled());
}

// The builder receives a callable action while the condition holds and an empty one otherwise, so
// a bool conversion tells the two apart.
TEST(ValidatedAction, TheBuilderGetsTheActionOrNone)
{
    QLineEdit field;
    QList<bool> builds;
    controls::ValidatedAction action(
        &field, [&field] { return field.text().size() >= 2; }, [] {},
        [&](const controls::ValidatedAction::Action &a) { builds << static_cast<bool>(a); });
    field.setText(QStringLiteral("a"));
    field.setText(QStringLiteral("ab"));
    field.setText(QString());
    // Four builds: one on construction with the field empty, then one for each setText. "a" builds
    // again although the result is still false; "ab" reaches the two characters needed.
    EXPECT_EQ(builds, (QList<bool>{false, false, true, false}));
}

// The members are initialised in the order they are written: the window must exist before the
// chip, which becomes its child and is deleted with it. The tap callback captures the stage, so a
// stage must not be copied or moved.
struct ChipStage {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    toolkit::motion::ReducedMotionScope noMotion{true};
    int taps = 0;
    controls::ChoiceChip *chip = new controls::ChoiceChip(QStringLiteral("Tomorrow"), false, [this] { ++taps; },
                                                          window.get());

    ChipStage()
    {
        window->resize(900, 300);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The chip is in no layout, so it has to be given its preferred size before its height is
        // checked or it is clicked.
        chip->adjustSize();
    }
};

// Selecting a chip must not change its size hint, or its neighbours in a row would shift.
TEST(ChoiceChip, TapsAnnouncesAndKeepsItsWidthWhenSelected)
{
    ChipStage stage;
    EXPECT_GE(stage.chip->height(), 32);
    QTest::mouseClick(stage.chip, Qt::LeftButton);
    EXPECT_EQ(stage.taps, 1);

    const QSize before = stage.chip->sizeHint();
    stage.chip->setChipSelected(true);
    EXPECT_EQ(stage.chip->sizeHint(), before);
    // Reads 1.0 right after the change because the stage reduces motion; otherwise the value could
    // still be on its way.
    EXPECT_EQ(stage.chip->selectedness(), 1.0);
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(stage.chip);
    EXPECT_EQ(a11y->text(QAccessible::Name), QStringLiteral("Tomorrow"));
    EXPECT_TRUE(a11y->state().selected);
}

// The tiles know nothing of each other: the caller decides which is selected by comparing its icon
// with the current one.
TEST(ChoiceTiles, OneCellOfAGridIsSelectedAndTapsReport)
{
    auto window = std::make_unique<QWidget>();
    auto *grid = new QGridLayout(window.get());
    // The entry without a value is a choice of its own, "No icon", and not a gap in the list.
    const QList<std::optional<char32_t>> icons = {std::nullopt, 0xE0B7, 0xF768, 0xF85A};
    const std::optional<char32_t> cardIcon = 0xF768;
    QList<controls::IconChoiceTile *> tiles;
    std::optional<char32_t> tapped;
    for (int i = 0; i < icons.size(); ++i) {
        const auto icon = icons[i];
        // The callback keeps its own copy of the icon, since the loop variable is gone by the time
        // of a click, but refers to the shared result.
        auto *tile = new controls::IconChoiceTile(icon, icon == cardIcon, QColor("#E2725B"), Qt::gray,
                                                  [&tapped, icon] { tapped = icon; });
        // The grid belongs to the window, so adding a tile also makes the window its parent and
        // owner.
        grid->addWidget(tile, 0, i);
        tiles << tile;
    }
    auto *swatch = new controls::ColorChoiceSwatch(std::nullopt, true, Qt::gray, {});
    grid->addWidget(swatch, 1, 0);
    auto *add = new controls::AddTile;
    grid->addWidget(add, 1, 1);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    int selected = 0;
    for (auto *tile : tiles)
        selected += tile->isSelected() ? 1 : 0;
    // Counts the selected tiles first, so the check of tiles[2] that follows means it is the
    // single one.
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(tiles[2]->isSelected());
    EXPECT_EQ(tiles[0]->size(), QSize(40, 40));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tiles[0])->text(QAccessible::Name), QStringLiteral("No icon"));
    EXPECT_EQ(swatch->size(), QSize(32, 32));
    EXPECT_EQ(add->size(), QSize(32, 32));

    QTest::mouseClick(tiles[0], Qt::LeftButton);
    EXPECT_EQ(tapped, std::nullopt);
    QTest::mouseClick(tiles[3], Qt::LeftButton);
    EXPECT_EQ(tapped, std::optional<char32_t>(0xF85A));
}

} // namespace
