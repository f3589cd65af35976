// A list's multi-selection scope: which presses are selection clicks and what they do, and
// Escape in and out of selection mode.

#include "app/components/selection/state/modifier_click.h"
#include "app/components/selection/ui/multi_selection_keys.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using selection::SelectionClick;

// The cases and tests here pin down when a mouse press counts as a selection click, and who gets
// the Escape key. The table feeds single presses to the plain decision functions. The later tests
// send real clicks and keys through a shown window, where the typing focus and the exit action
// also have a say.
struct PressCase {
    const char *name;
    Qt::MouseButton button;
    bool editing;
    Qt::KeyboardModifiers held;
    // No value means the press is left alone; otherwise it names what the click does to the
    // selection.
    std::optional<SelectionClick> expected;
};

class ModifierPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(ModifierPress, IsASelectionClickOnlyWithThePrimaryButtonAndAModifier)
{
    const PressCase &c = GetParam();
    const auto accepted = selection::acceptModifierPress(c.button, c.editing, c.held);
    // Fatal on purpose: the lines below read `expected` as soon as `accepted` holds a value, so
    // both must agree on having one.
    ASSERT_EQ(accepted.has_value(), c.expected.has_value());
    if (accepted) {
        EXPECT_EQ(*accepted, c.held);
        EXPECT_EQ(selection::selectionClickFor(*accepted), *c.expected);
    }
}

// Shift wins over Control: for "controlShift" the accepted value keeps both modifiers, yet the
// click extends and does not toggle. The names become test names, so they must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Presses, ModifierPress,
    ::testing::Values(
        PressCase{"plain", Qt::LeftButton, false, Qt::NoModifier, std::nullopt},
        PressCase{"alt", Qt::LeftButton, false, Qt::AltModifier, std::nullopt},
        PressCase{"shift", Qt::LeftButton, false, Qt::ShiftModifier, SelectionClick::extend},
        PressCase{"control", Qt::LeftButton, false, Qt::ControlModifier, SelectionClick::toggle},
        PressCase{"meta", Qt::LeftButton, false, Qt::MetaModifier, SelectionClick::toggle},
        PressCase{"controlShift", Qt::LeftButton, false, Qt::ControlModifier | Qt::ShiftModifier,
                  SelectionClick::extend},
        PressCase{"rightButton", Qt::RightButton, false, Qt::ControlModifier, std::nullopt},
        PressCase{"whileEditing", Qt::LeftButton, true, Qt::ShiftModifier, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// The members are built in the order written, and each of the first ones needs those before it:
// the list its window, the keys their list. The editing callback holds `this`, so a stage must
// stay where it was made and not be moved.
struct ListStage {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget *list = new QWidget(window.get());
    bool editing = false;
    selection::MultiSelectionKeys *keys = new selection::MultiSelectionKeys(list, nullptr, [this] { return editing; });
    QList<Qt::KeyboardModifiers> clicks;
    int exits = 0;

    ListStage()
    {
        list->setGeometry(0, 0, 300, 200);
        list->setFocusPolicy(Qt::StrongFocus);
        keys->setModifierClick([this](QPoint, Qt::KeyboardModifiers held) { clicks.push_back(held); });
        window->resize(300, 200);
        window->show();
        // EXPECT, because a fatal assertion returns from its function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        list->setFocus();
    }
};

TEST(MultiSelectionScope, ModifierClicksReachTheHandlerWithTheKeysHeldAtThePress)
{
    ListStage stage;
    QTest::mouseClick(stage.list, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 20));
    QTest::mouseClick(stage.list, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 40));
    QTest::mouseClick(stage.list, Qt::LeftButton, Qt::NoModifier, QPoint(20, 60));
    // The keys ask for this flag through their callback, so changing it now affects the next
    // press. Of the four clicks the plain one and this last one are dropped, which leaves Shift
    // and Control.
    stage.editing = true;
    QTest::mouseClick(stage.list, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 80));
    EXPECT_EQ(stage.clicks, (QList<Qt::KeyboardModifiers>{Qt::ShiftModifier, Qt::ControlModifier}));
}

TEST(MultiSelectionScope, AClickWhileAFieldHasTheTypingFocusIsNoSelectionClick)
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    auto *field = new QLineEdit(window.get());
    auto *list = new QWidget(window.get());
    list->setGeometry(0, 40, 300, 100);
    list->setFocusPolicy(Qt::NoFocus); // a click leaves the focus in the field
    // No editing callback is given here, so the refusal below can come from the focused field
    // alone.
    auto *keys = new selection::MultiSelectionKeys(list);
    int clicks = 0;
    keys->setModifierClick([&clicks](QPoint, Qt::KeyboardModifiers) { ++clicks; });
    window->resize(300, 140);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // A widget reports focus only while its window is the active one.
    QApplication::setActiveWindow(window.get());
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    QTest::mouseClick(list, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
    EXPECT_EQ(clicks, 0);
    // The same click now counts, which shows that the focus was what held it back before.
    field->clearFocus();
    QTest::mouseClick(list, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
    EXPECT_EQ(clicks, 1);
}

// An ignored key press travels from a widget to its parent, so a filter on the window sees just
// those presses the list's scope has not taken. Without an exit action there is no selection mode
// to leave, and Escape must travel on.
TEST(MultiSelectionScope, EscapeLeavesSelectionModeAndPassesOnOutsideIt)
{
    ListStage stage;
    int passedOn = 0;
    struct Counter : QObject {
        int *count;
        explicit Counter(int *c) : count(c) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress)
                ++*count;
            // False lets the event continue, so counting does not change what happens to it.
            return false;
        }
    } counter(&passedOn);
    stage.window->installEventFilter(&counter);

    QTest::keyClick(stage.list, Qt::Key_Escape);
    EXPECT_EQ(stage.exits, 0);
    EXPECT_EQ(passedOn, 1); // reached the window: nothing took it

    // The action removes itself while it runs, so the scope has to cope with its action being
    // replaced during the call. The third Escape then finds none: exits stays at 1 and the
    // window's count goes from 1 to 2.
    stage.keys->setExitAction([&stage] {
        ++stage.exits;
        stage.keys->setExitAction({});
    });
    QTest::keyClick(stage.list, Qt::Key_Escape);
    EXPECT_EQ(stage.exits, 1);
    EXPECT_EQ(passedOn, 1);
    QTest::keyClick(stage.list, Qt::Key_Escape);
    EXPECT_EQ(stage.exits, 1);
    EXPECT_EQ(passedOn, 2);
}

} // namespace
