// The pickers' small views driven like a person would: the icon picker's suggestions and browse
// panel, the colour row, the "!" list's keys, the filter field's chips and checklist, the
// favourite row's handle and menu, the update card, the Today empty state, the add-a-goal row
// and the legend panel's sizes.

#include "app/components/entities/state/entity_navigator.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/focusable_list_row.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/pickers/state/legend_panel_size.h"
#include "app/components/pickers/ui/add_goal_row.h"
#include "app/components/pickers/ui/area_project_filter_field.h"
#include "app/components/pickers/ui/colour_swatch_row.h"
#include "app/components/pickers/ui/favorite_row.h"
#include "app/components/pickers/ui/graph_legend_panel.h"
#include "app/components/pickers/ui/icon_picker.h"
#include "app/components/pickers/ui/merge_target_row.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/pickers/ui/priority_suggestion_list.h"
#include "app/components/pickers/ui/today_empty_state.h"
#include "app/components/pickers/ui/update_prompt_card.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/interaction/ui/delayed_tooltip.h"

#include "tests/support/event_loop.h"

#include <QAbstractItemModelTester>
#include <QTimer>
#include "toolkit/router/motion.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <coroutine>
#include <memory>

namespace {

using namespace pickers;
using testing_support::waitUntil;

// A widget passed to show() belongs to the window in m_window, so resetting that pointer, or
// calling show() again, deletes the widget along with the window. The icon fonts are loaded once
// for the whole suite, before the first test draws.
class PickerViews : public ::testing::Test {
protected:
    static void SetUpTestSuite() { icons::ensureFontsLoaded(); }

    // A shown window of `width` holding the widget.
    template<typename W>
    W *show(W *widget, int width = 480, int height = 600)
    {
        // The new window replaces the one from an earlier call, which is deleted here, so pointers
        // to widgets in the old window must not be used afterwards.
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        layout->addWidget(widget);
        // The stretch takes the spare height, so the widget sits at the top at its own size
        // instead of filling the window.
        layout->addStretch(1);
        m_window->resize(width, height);
        m_window->show();
        // This has to be an EXPECT: a fatal ASSERT returns without a value and does not compile in
        // a function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return widget;
    }

    // Declared before the window on purpose: members are destroyed in reverse order, so rows that
    // were built with this container are gone before it is.
    toolkit::state::Container m_container;
    std::unique_ptr<QWidget> m_window;
};

TEST_F(PickerViews, EveryCatalogueIconDrawsAVisibleGlyph)
{
    for (const IconCatalogueEntry &entry : iconCatalogue()) {
        // Draws the icon in opaque black at size 20 and looks for one pixel with some alpha. The
        // loops stop at the first hit. A blank image, or a null one with height 0, leaves `inked`
        // false.
        const QImage image = icons::namedPixmap(entry.iconName, 20, Qt::black).toImage();
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y)
            for (int x = 0; x < image.width() && !inked; ++x)
                inked = qAlpha(image.pixel(x, y)) > 0;
        // EXPECT lets the loop carry on after a failure, so one run names every icon that draws
        // nothing.
        EXPECT_TRUE(inked) << entry.id.toStdString() << " (" << entry.iconName.toStdString() << ")";
    }
}

TEST_F(PickerViews, IconSuggestionsFollowTheNameAndTheValue)
{
    // Starts at a value the picker would not report, so that the final check for std::nullopt
    // proves the callback ran and did not just find an optional that was empty from the start.
    std::optional<QString> reported = QStringLiteral("unset");
    IconPicker *picker = show(new IconPicker({std::nullopt, [&](const std::optional<QString> &id) { reported = id; },
                                              QStringLiteral("Go"), std::nullopt}));
    // The name "Go" gives no suggestions here, so the hint stands in their place, and with no
    // value stored the "no icon" tile is the selected one.
    EXPECT_TRUE(picker->suggestionTiles().isEmpty());
    EXPECT_EQ(picker->hintText(), "Name it to see suggestions");
    EXPECT_TRUE(picker->noIconTile()->isSelected());

    // The stored value is not among the suggestions, so it gets a tile of its own in front: 1 + 6
    // = 7. The first real suggestion therefore moves to index 1, and the hint becomes empty.
    picker->setInputs({QStringLiteral("58732"), {}, QStringLiteral("Morning run"), std::nullopt});
    const QList<IconTile *> tiles = picker->suggestionTiles();
    ASSERT_EQ(tiles.size(), 7) << "the stored code point first, then six suggestions";
    EXPECT_EQ(tiles[0]->accessibleName(), "Current icon");
    EXPECT_TRUE(tiles[0]->isSelected());
    EXPECT_EQ(tiles[1]->entry()->id, "running");
    EXPECT_FALSE(picker->noIconTile()->isSelected());
    EXPECT_EQ(picker->hintText(), QString());

    // Now the stored value is itself a suggestion for "Morning run". No extra tile is added, which
    // leaves 6, and the selection falls on the suggestion at index 0. The callback is passed again
    // because setInputs above replaced it with an empty one.
    picker->setInputs({QStringLiteral("running"), [&](const std::optional<QString> &id) { reported = id; },
                       QStringLiteral("Morning run"), std::nullopt});
    ASSERT_EQ(picker->suggestionTiles().size(), 6);
    EXPECT_TRUE(picker->suggestionTiles()[0]->isSelected());
    QTest::mouseClick(picker->noIconTile(), Qt::LeftButton);
    EXPECT_EQ(reported, std::nullopt);
}

TEST_F(PickerViews, TheBrowsePanelOpensOnTheValuesGroupAndClosesOnAChoice)
{
    std::optional<QString> reported;
    IconPicker *picker = show(new IconPicker({QStringLiteral("coffee"),
                                              [&](const std::optional<QString> &id) { reported = id; },
                                              QStringLiteral("Coffee"), std::nullopt}));
    // Opening the panel picks the group that holds the stored "coffee", and the grid lists that
    // group's 14 icons. The same toggle then serves as the close button.
    QTest::mouseClick(picker->browseToggle(), Qt::LeftButton);
    ASSERT_TRUE(picker->isBrowsing());
    EXPECT_EQ(picker->groupFilter(), "Food & drink");
    EXPECT_EQ(picker->browseToggle()->accessibleName(), "Close");
    EXPECT_EQ(picker->grid()->entries().size(), 14);

    QLineEdit *field = picker->searchField()->lineEdit();
    QTest::keyClicks(field, QStringLiteral("water"));
    EXPECT_EQ(picker->grid()->entries().size(), 5) << "searching ignores the group";
    // keyClicks adds to what is already in the field, so the search is now "waterzz". The field is
    // cleared and "water" typed again so that there are tiles to click.
    QTest::keyClicks(field, QStringLiteral("zz"));
    EXPECT_EQ(picker->emptyGridText(), "No icons match that search");
    field->clear();
    QTest::keyClicks(field, QStringLiteral("water"));

    IconGrid *grid = picker->grid();
    // The click goes to the grid's viewport at the centre of a tile's rectangle, because the
    // position decides which icon is chosen. Index 1 is the second match for "water".
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(1).center().toPoint());
    EXPECT_EQ(reported, "water_bottle");
    EXPECT_FALSE(picker->isBrowsing()) << "a choice closes the panel";
    EXPECT_EQ(picker->searchField()->text(), QString()) << "and empties the search";

    // Escape in the search field closes it too.
    picker->toggleBrowsing();
    picker->searchField()->lineEdit()->setFocus();
    QTest::keyClick(picker->searchField()->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(picker->isBrowsing());
    // A value outside the catalogue browses "All".
    picker->setInputs({QStringLiteral("pizza"), {}, QString(), std::nullopt});
    picker->toggleBrowsing();
    EXPECT_EQ(picker->groupFilter(), "All");
}

TEST_F(PickerViews, TheColourRowReportsEachSwatchsText)
{
    QList<std::optional<QString>> reported;
    // The stored colour is not one of the row's 13 regular swatches, so a 14th is appended for it.
    // It comes last, is selected, and has the colour text as its tooltip.
    auto *row = show(new ColourSwatchRow({QStringLiteral("#123456"),
                                          [&](const std::optional<QString> &c) { reported.append(c); }, 6, 20}));
    const QList<ColourSwatch *> swatches = row->swatches();
    ASSERT_EQ(swatches.size(), 14);
    EXPECT_EQ(interaction::delayedToolTipOf(swatches.last()), "#123456");
    EXPECT_TRUE(swatches.last()->isSelected());
    EXPECT_EQ(swatches[1]->accessibleName(), "Brick");
    QTest::mouseClick(swatches[1], Qt::LeftButton);
    QTest::mouseClick(swatches[0], Qt::LeftButton);
    // Swatch 0 reports std::nullopt, meaning no colour, and swatch 1 reports its hex text. The
    // list also proves that each click reports once and in order.
    EXPECT_EQ(reported, (QList<std::optional<QString>>{QStringLiteral("#AE5F4D"), std::nullopt}));
    // Once the caller stores another colour, the extra swatch goes.
    row->setInputs({QStringLiteral("#AE5F4D"), {}, 6, 20});
    EXPECT_EQ(row->swatches().size(), 13);
}

TEST_F(PickerViews, ThePriorityListHighlightsByQueryAndWraps)
{
    // The hook is a shared set of callbacks: the list fills them in, and whoever holds the hook
    // calls them to pass on key presses. The test plays that second part, so the list needs no
    // window and no focus.
    auto hook = std::make_shared<KeyboardNavigationHook>();
    std::optional<models::TaskPriority> chosen;
    PrioritySuggestionList list({QString(), [&](models::TaskPriority p) { chosen = p; }, hook});
    EXPECT_EQ(list.highlightedIndex(), 0);
    struct Step {
        const char *query;
        int expected;
    };
    // "M" is Medium (case ignored); erasing it keeps Medium; "n" (none) changes nothing.
    const Step steps[] = {{"M", 1}, {"", 1}, {"lo", 2}, {"h", 0}, {"n", 0}, {"me", 1}, {"x", 1}};
    for (const Step &step : steps) {
        list.setInputs({QString::fromLatin1(step.query), [&](models::TaskPriority p) { chosen = p; }, hook});
        EXPECT_EQ(list.highlightedIndex(), step.expected) << step.query;
    }
    // Puts the highlight back on High, the first row, so that the next arrow up has to wrap to the
    // last.
    list.setInputs({QStringLiteral("h"), [&](models::TaskPriority p) { chosen = p; }, hook});
    hook->arrowUp();
    EXPECT_EQ(list.highlightedIndex(), 2) << "up on High is Low";
    hook->arrowDown();
    EXPECT_EQ(list.highlightedIndex(), 0) << "down on Low is High";
    hook->enter();
    EXPECT_EQ(chosen, models::TaskPriority::high);

    // A new hook gets the keys; the old one no longer moves this list.
    auto next = std::make_shared<KeyboardNavigationHook>();
    list.setInputs({QStringLiteral("h"), {}, next});
    // Checked before the call because the callback is empty until the list has filled in the new
    // hook. The highlight is still on High, so one arrow down gives 1.
    ASSERT_TRUE(next->arrowDown);
    next->arrowDown();
    EXPECT_EQ(list.highlightedIndex(), 1);
}

TEST_F(PickerViews, AnEmptyFilterFieldShowsNothingAndChipsFollowTheEditorsIds)
{
    // With no areas and no projects to choose from, the field has nothing to offer, and
    // addButton() returns null. Callers have to check for that.
    auto *field = show(new AreaProjectFilterField({}));
    EXPECT_TRUE(field->chips().isEmpty());
    EXPECT_EQ(field->addButton(), nullptr) << "not even the label";

    models::AreaWithProjects work;
    work.id = QStringLiteral("work");
    work.name = QStringLiteral("Work");
    models::ProjectWithSubprojects site;
    site.id = QStringLiteral("site");
    site.name = QStringLiteral("Website");
    work.projects = {site};
    models::AreaWithProjects home;
    home.id = QStringLiteral("home");
    home.name = QStringLiteral("Home");
    models::Project loose;
    loose.id = QStringLiteral("loose");
    loose.name = QStringLiteral("Loose ends");

    QStringList areas;
    QStringList projects;
    // Declared before it is assigned because the handlers made inside it call build() again, which
    // they can do only by capturing the named std::function by reference.
    std::function<AreaProjectFilterInputs()> build;
    build = [&]() {
        // The test plays the editor that owns the chosen ids. A handler adds the id, or removes it
        // if it is already there, and then hands the field fresh inputs. Without that setInputs
        // call the field would go on showing the old choice.
        return AreaProjectFilterInputs{{work, home}, {loose}, areas, projects,
                                       [&](const QString &id) {
                                           // removeAll returns a count and append returns nothing,
                                           // so the cast to void gives both branches of the
                                           // conditional the same type.
                                           areas.contains(id) ? (void)areas.removeAll(id) : areas.append(id);
                                           field->setInputs(build());
                                       },
                                       [&](const QString &id) {
                                           projects.contains(id) ? (void)projects.removeAll(id) : projects.append(id);
                                           field->setInputs(build());
                                       }};
    };
    field->setInputs(build());
    ASSERT_NE(field->addButton(), nullptr);
    EXPECT_EQ(field->addButton()->text(), "Select areas or projects");

    QTest::mouseClick(field->addButton(), Qt::LeftButton);
    ASSERT_TRUE(field->isExpanded());
    AreaProjectChecklist *checklist = field->checklist();
    // Watches the checklist's row model from here on and aborts the test if the model breaks Qt's
    // rules, for instance by changing its rows without the matching signals. The click and the
    // search below both run under it.
    QAbstractItemModelTester tester(&checklist->list()->rowModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Website is missing from the count because it sits under Work, which starts folded.
    ASSERT_EQ(checklist->rows().size(), 4) << "Work, Home, No area, Loose ends";
    // Choosing an area chooses none of its projects.
    QTest::mouseClick(checklist->list()->viewport(), Qt::LeftButton, {},
                      checklist->list()->rowRect(0).center());
    EXPECT_EQ(areas, QStringList{"work"});
    EXPECT_TRUE(projects.isEmpty());

    // Typing a project's name lists its area with it, the unfolded set untouched.
    QTest::keyClicks(field->checklist()->searchField()->lineEdit(), QStringLiteral("web"));
    QStringList names;
    for (const ChecklistRow &row : field->checklist()->rows())
        names.append(row.name);
    EXPECT_EQ(names, (QStringList{"Work", "Website"}));
    EXPECT_TRUE(field->checklist()->unfolded().isEmpty());

    QTest::mouseClick(field->checklist()->closeButton(), Qt::LeftButton);
    // Closing may take a few turns of the event loop, and addButton() can be null in the meantime,
    // so both conditions are awaited before the button is read.
    ASSERT_TRUE(waitUntil([&] { return !field->isExpanded() && field->addButton(); }));
    EXPECT_EQ(field->addButton()->text(), "Add more");
    ASSERT_EQ(field->chips().size(), 1);
    EXPECT_EQ(field->chips()[0]->label(), "Work");

    // A chosen project that no longer exists gets no chip but stays the editor's.
    projects = {QStringLiteral("gone")};
    field->setInputs(build());
    EXPECT_EQ(field->chips().size(), 1);
    QTest::mouseClick(field->chips()[0]->removeButton(), Qt::LeftButton);
    EXPECT_TRUE(areas.isEmpty());
    EXPECT_EQ(projects, QStringList{"gone"});
}

TEST_F(PickerViews, TheFavouriteRowShowsItsHandleOnHoverAndIgnoresALateMenuChoice)
{
    int opened = 0;
    int removed = 0;
    FavoriteRow::Inputs inputs;
    inputs.favorite.favorite.type = models::FavoriteType::task;
    inputs.favorite.favorite.entityId = QStringLiteral("t1");
    inputs.favorite.title = QStringLiteral("Call the plumber");
    inputs.favorite.completedTask = true;
    inputs.onOpen = [&] { ++opened; };
    inputs.onRemove = [&] { ++removed; };
    auto *row = show(new FavoriteRow(m_container, inputs));
    EXPECT_FALSE(row->handle()->isShown());
    QTest::mouseMove(row->frame(), row->frame()->rect().center());
    // The enter and leave events are sent straight to the frame, so the hover check does not
    // depend on where the real pointer is or on the platform delivering them.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row->frame(), &enter);
    EXPECT_TRUE(row->handle()->isShown());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row->frame(), &leave);
    EXPECT_FALSE(row->handle()->isShown());

    QTest::mouseClick(row->frame(), Qt::LeftButton, {}, QPoint(row->frame()->width() / 2, 20));
    EXPECT_EQ(opened, 1);

    // The menu: dismissing it changes nothing; a choice once the row is gone is ignored.
    row->showMenu(row->mapToGlobal(QPoint(10, 10)));
    overlay::OverlayStack *stack = overlay::OverlayStack::existing(row);
    // The stack is looked up from the row, and both it and its top surface may be null, so they
    // are checked before use.
    ASSERT_TRUE(stack && stack->top());
    stack->top()->dismiss();
    testing_support::processEvents();
    row->showMenu(row->mapToGlobal(QPoint(10, 10)));
    // The menu pointer is taken while the row still exists. The row is then deleted with the menu
    // open, and closing the menu with "remove" delivers a choice that has no row left to act on.
    // `removed` must stay 0, and `opened` must keep the 1 from the earlier click.
    overlay::Surface *menu = stack->top();
    ASSERT_TRUE(menu);
    delete row;
    menu->close(QVariant(QStringLiteral("remove")));
    testing_support::processEvents();
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(opened, 1);
}

TEST_F(PickerViews, TheUpdateCardShowsNotesOnlyWhenThereAreAnyAndEscapeIsLater)
{
    int later = 0;
    // The notes hold nothing but spaces and line breaks, so this checks that they are trimmed
    // before the card decides whether to show them.
    auto *card = show(new UpdatePromptCard({QStringLiteral("Update to 2.1"), QStringLiteral("A new version of Varnoset is ready to install."),
                                            QStringLiteral("  \n\n "), QStringLiteral("Update now"), {}, [&] { ++later; }}));
    EXPECT_EQ(card->releaseNotes(), nullptr) << "blank notes show no line and no notes";
    ASSERT_TRUE(waitUntil([&] { return card->primaryButton()->hasFocus(); })) << "after the first frame";
    // The key is sent to the focused button and not to the card itself, so the card has to handle
    // Escape when it comes from a child.
    QTest::keyClick(card->primaryButton(), Qt::Key_Escape);
    EXPECT_EQ(later, 1);
    m_window.reset();

    auto *withNotes = show(new UpdatePromptCard({QStringLiteral("Update ready"), QStringLiteral("Restart Varnoset to finish updating."),
                                                 QStringLiteral("- Faster sync"), QStringLiteral("Restart now"), {}, {}}));
    EXPECT_NE(withNotes->releaseNotes(), nullptr);
}

TEST_F(PickerViews, TheTodayEmptyStateHasNoAddButtonOnACompactWindow)
{
    // With 0 and true the view uses its own title in place of the "All clear." that was passed in.
    // The second case passes 1 and false and gets the passed title, so the two cases differ in
    // their inputs as well as in width.
    auto *wide = show(new TodayEmptyState({{}, 0, true, QStringLiteral("All clear."), QStringLiteral("Enjoy it.")}), 800);
    EXPECT_TRUE(wide->hasAddButton());
    EXPECT_EQ(wide->view()->titleLabel()->text(), "Start with one thing.");
    m_window.reset();
    auto *compact = show(new TodayEmptyState({{}, 1, false, QStringLiteral("All clear."), QStringLiteral("Enjoy it.")}), 400);
    EXPECT_FALSE(compact->hasAddButton());
    EXPECT_EQ(compact->view()->titleLabel()->text(), "All clear.");
}

TEST_F(PickerViews, TheAddGoalRowOpensTheNewGoalOnlyWhileItIsShown)
{
    QStringList pushed;
    // Replaces the app's navigation with a recorder: a location the row would open is appended to
    // `pushed`. The navigator's other callbacks stay empty.
    m_container.notifier(entities::entityNavigatorProvider)
        .set(entities::EntityNavigator{[&](const QString &location) { pushed.append(location); }, {}, {}, {}, {}});
    // The editor stays open until the test closes it with an answer. Our own awaiter: awaiting
    // QTimer::timeout through QCoro binds its private-signal argument to null, which the
    // undefined-behaviour sanitizer reports.
    struct Closing {
        // Points at the test's `waiting` variable. Since await_ready returns false, the editor
        // coroutine is suspended each time, and its handle is left there for closeWith to resume.
        std::coroutine_handle<> *waiting;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) const { *waiting = handle; }
        void await_resume() const noexcept {}
    };
    std::optional<QString> answer;
    std::coroutine_handle<> waiting;
    int opened = 0;
    // The lambda is a coroutine that uses its captures after it has been suspended, so `answer`,
    // `waiting` and `opened` are declared before the editor and outlive it. `answer` is read on
    // resuming, not when the editor opens.
    ScopedGoalEditor editor([&](QWidget *, toolkit::state::Container &) -> QCoro::Task<std::optional<QString>> {
        ++opened;
        co_await Closing{&waiting};
        co_return answer;
    });
    const auto closeWith = [&](std::optional<QString> id) {
        answer = std::move(id);
        // The coroutine is resumed from the event loop, as a real dialog's close would be.
        // std::exchange clears the handle before resuming, so the same handle cannot be resumed
        // twice. The second processEvents gives a turn to work queued during the first.
        QTimer::singleShot(0, [&waiting] {
            if (waiting)
                std::exchange(waiting, {}).resume();
        });
        testing_support::processEvents();
        testing_support::processEvents();
    };

    auto *row = show(new AddGoalRow(m_container));
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    closeWith(std::nullopt);
    EXPECT_TRUE(pushed.isEmpty()) << "cancelled: nowhere";

    row->createGoal();
    closeWith(QStringLiteral("g1"));
    EXPECT_EQ(pushed, QStringList{"/goals/g1"});

    row->createGoal();
    // Deletes the row while its editor is still suspended. The later answer "g2" then arrives with
    // no row to act for, and `pushed` must still hold just the "g1" location.
    m_window.reset(); // the goals screen went while the editor was open
    closeWith(QStringLiteral("g2"));
    EXPECT_EQ(pushed, QStringList{"/goals/g1"});
}

TEST_F(PickerViews, TheMergeTargetRowTakesTheFocusBeforeItSelects)
{
    bool focusedFirst = false;
    // Declared first because the callback reads `row` through a reference. By the time the click
    // runs the callback, the pointer has been assigned.
    MergeTargetRow *row = nullptr;
    row = show(new MergeTargetRow(new QLabel(QStringLiteral("Work")), [&] { focusedFirst = row->hasFocus(); }));
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_TRUE(focusedFirst);
}

TEST_F(PickerViews, TheLegendPanelIsHeldByItsWindow)
{
    // The widths fit 220 times the scale, held to 32 less than the window: 200 gives 168, and 1000
    // at scale 1.5 gives 330. A window of 10 would come out negative and gives 0.
    EXPECT_EQ(legendExpandedWidth(200, 1.0), 168);
    EXPECT_EQ(legendExpandedWidth(1000, 1.5), 330);
    EXPECT_EQ(legendExpandedWidth(1000, 0.8), 220) << "a scale below 1 counts as 1";
    EXPECT_EQ(legendExpandedWidth(10, 1.0), 0);
    EXPECT_EQ(legendMaxHeight(60), 44) << "the header always fits";
    EXPECT_EQ(legendMaxHeight(432), 300);

    // Without animation the panel has its final width as soon as the click returns, so 330 can be
    // compared at once. It is the same figure as for 1000 and 1.5 above.
    toolkit::motion::ReducedMotionScope still(true);
    auto *panel = show(new GraphLegendPanel({3, [] { return new QLabel(QStringLiteral("Tasks\nNotes")); }, 1.5}), 1000);
    EXPECT_LT(panel->width(), 200) << "collapsed: as wide as its header";
    QTest::mouseClick(panel->header(), Qt::LeftButton);
    ASSERT_TRUE(panel->isExpanded());
    EXPECT_EQ(panel->width(), 330);
    m_window.reset();
    auto *empty = show(new GraphLegendPanel({0, {}, 1.0}));
    // isHidden() is true for a child that was hidden explicitly, so the panel must have hidden
    // itself although its window is shown.
    EXPECT_TRUE(empty->isHidden()) << "no entries, no panel";
}

} // namespace
