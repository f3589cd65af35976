// The add controls: what each presets in the composer, one composer at a time across them,
// the tap feedback, and the add row's hover and focus looks.

#include "app/components/add_buttons/ui/add_buttons.h"

#include "app/components/add_buttons/ui/show_composer.h"
#include "app/components/controls/ui/glyph_button.h"
#include "app/components/interaction/state/haptics.h"
#include "tests/app/components/add_buttons/composer_support.h"
#include "tests/support/event_loop.h"
#include "toolkit/router/motion.h"
#include "toolkit/state/container.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using add_buttons::addItemIconButton;
using add_buttons::AddNoteButton;
using add_buttons::AddTaskButton;
using add_buttons::ComposerItemType;
using add_buttons::ComposerPreset;
using add_buttons_test::FakeComposer;

// The ids differ only in the last digit, so a preset that puts one in another's field compares
// unequal.
const QString kProject = QStringLiteral("6f1c2a3e-0000-4000-8000-000000000001");
const QString kSection = QStringLiteral("6f1c2a3e-0000-4000-8000-000000000002");
const QString kArea = QStringLiteral("6f1c2a3e-0000-4000-8000-000000000003");
const QDate kDay(2026, 12, 17);

// Members are destroyed in reverse order, so the window and the buttons in it go first, while the
// composer and the container they were built with still exist.
struct AddStage {
    toolkit::state::Container state;
    FakeComposer composer;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

    // The opener is published before a test adds its controls. It captures the address of
    // `composer`, so a stage must not be copied or moved once built.
    AddStage()
    {
        state.notifier(add_buttons::composerOpenerProvider).set(composer.opener());
        new QVBoxLayout(window.get());
        window->resize(360, 300);
    }

    // The layout reparents the button to the window, which then owns it. Returning the concrete
    // type lets a test read things like emphasis() without a cast.
    template<typename Button>
    Button *add(Button *button)
    {
        window->layout()->addWidget(button);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return button;
    }

    void closeComposer()
    {
        // Read before closing, because the wait below would also pass at once if nothing had been
        // open. The release itself runs from a zero timer, so the flag falls only once the event
        // loop turns.
        const bool wasOpen = state.notifier(add_buttons::composerOpenerProvider).isComposerOpen();
        composer.close();
        EXPECT_TRUE(testing_support::waitUntil(
            [&] { return !state.notifier(add_buttons::composerOpenerProvider).isComposerOpen(); }));
        EXPECT_TRUE(wasOpen);
    }
};

TEST(AddButtons, EachControlPresetsItsList)
{
    struct Case {
        const char *name;
        std::function<QWidget *(toolkit::state::Container &)> make;
        ComposerPreset preset;
    };
    // Fields left out of an expected preset keep their defaults, so the comparison also fails when
    // a control presets something extra: the day group must carry kDay and no project.
    const Case cases[] = {
        {"board column: project and section",
         [](auto &s) { return new AddTaskButton(s, std::nullopt, kProject, kSection); },
         {.projectId = kProject, .sectionId = kSection}},
        {"day group: the date only", [](auto &s) { return new AddTaskButton(s, kDay, std::nullopt, std::nullopt); },
         {.initialDate = kDay}},
        {"project notes tab: a note in the project", [](auto &s) { return new AddNoteButton(s, kProject); },
         {.itemType = ComposerItemType::note, .projectId = kProject}},
        {"task list header: project, area and date",
         [](auto &s) -> QWidget * { return addItemIconButton(s, kProject, kArea, kDay); },
         {.projectId = kProject, .areaId = kArea, .initialDate = kDay}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AddStage stage;
        int taps = 0;
        // Counts tap feedback only; another kind adds 0. The sink refers to `taps`, so it is
        // declared after it and goes first.
        const interaction::haptics::ScopedSink sink(
            [&taps](interaction::haptics::Feedback f) { taps += f == interaction::haptics::Feedback::tap; });
        QWidget *button = stage.add(c.make(stage.state));
        QTest::mouseClick(button, Qt::LeftButton);
        // Nothing pumps the event loop between the click and this check, so the opening has to be
        // recorded during the click itself. It is an assertion because the next line indexes the
        // list.
        ASSERT_EQ(stage.composer.opened.size(), 1U);
        EXPECT_EQ(stage.composer.opened[0], c.preset);
        EXPECT_EQ(taps, 1);
        // The suspended opener still points at the composer's `waiting` count, so it is let finish
        // before the stage goes out of scope.
        stage.closeComposer();
    }
}

TEST(AddButtons, AnotherControlDoesNothingWhileAComposerIsOpen)
{
    AddStage stage;
    auto *task = stage.add(new AddTaskButton(stage.state, kDay, std::nullopt, std::nullopt));
    auto *note = stage.add(new AddNoteButton(stage.state, kProject));
    auto *item = stage.add(addItemIconButton(stage.state, kProject, std::nullopt, std::nullopt));

    // Four activations follow with one composer open: the first opens it, then the note button,
    // the icon button by keyboard and the task button itself are all refused, leaving one recorded
    // preset.
    QTest::mouseClick(task, Qt::LeftButton);
    QTest::mouseClick(note, Qt::LeftButton);
    item->setFocus();
    QTest::keyClick(item, Qt::Key_Return);
    QTest::mouseClick(task, Qt::LeftButton);
    EXPECT_EQ(stage.composer.opened.size(), 1U);

    stage.closeComposer();
    // The same button that was refused above now opens, so a refusal leaves no lasting mark on the
    // control.
    QTest::mouseClick(note, Qt::LeftButton);
    ASSERT_EQ(stage.composer.opened.size(), 2U);
    EXPECT_EQ(stage.composer.opened[1].itemType, ComposerItemType::note);

    // The button may go while its composer is open; the composer still closes and frees the way.
    delete note;
    stage.closeComposer();
    QTest::mouseClick(task, Qt::LeftButton);
    EXPECT_EQ(stage.composer.opened.size(), 3U);
    stage.closeComposer();
}

TEST(AddButtons, TheAddRowLightsUpWhenHoveredOrFocusedAndGrowsOnlyWhenHovered)
{
    // With motion reduced, emphasis and scale can be compared exactly right after each event
    // instead of part-way through an animation.
    const toolkit::motion::ReducedMotionScope settled(true);
    AddStage stage;
    auto *row = stage.add(new AddTaskButton(stage.state, kDay, std::nullopt, std::nullopt));
    EXPECT_EQ(row->height(), add_buttons::AddRow::kHeight);
    // Keyboard focus reaches a widget only in the active window, so the focus checks depend on
    // this wait.
    stage.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(stage.window.get()));
    // Activation may hand the focus to the row, which would light it before the first check.
    row->clearFocus();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(row->emphasis(), 0);

    row->setFocus();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(row->emphasis(), 1);
    EXPECT_DOUBLE_EQ(row->scale(), 1);

    // The event is sent directly, so the result does not depend on where the real pointer is. The
    // row still has focus, so the change in scale comes from the hover alone.
    QEnterEvent enter(QPointF(10, 10), row->mapToGlobal(QPointF(10, 10)), row->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(row, &enter);
    EXPECT_DOUBLE_EQ(row->scale(), add_buttons::AddRow::kHoverScale);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    // Focus alone holds the emphasis at 1, so both the hover and the focus must end before it can
    // return to 0.
    row->clearFocus();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(row->emphasis(), 0);
    EXPECT_DOUBLE_EQ(row->scale(), 1);
}

} // namespace
