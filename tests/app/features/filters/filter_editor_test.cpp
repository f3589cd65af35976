// The filter editor on a signed-in window: what the bar says is missing, a name of spaces, the new
// filter's draft kept across closing and dropped when cleared, Enter doing nothing while saving is
// not possible, "Apply", the kept date range and "No colour" saved, a sheet below 600 px and a
// dialog from 600 px; rendered light and dark as sheet and dialog.
#include "app/components/controls/ui/choice_chip.h"
#include "app/components/overlay/ui/fraction_sheet_frame.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/storage/list_units.h"
#include "app/features/filters/filters_module.h"
#include "app/features/filters/state/filter_drafts.h"
#include "app/features/filters/state/filter_labels.h"
#include "app/features/filters/state/filter_mutations.h"
#include "app/features/filters/ui/filter_editor.h"
#include "tests/app/features/filters/filters_test_support.h"
#include "tests/support/screen_shots.h"
#include "toolkit/async/detached.h"

#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_support::runTask;
using testing_support::waitUntil;
using tasks_test::text;
using toolkit::json::Json;

// Gives each test a signed-in window on a test server plus a bare host widget for the overlay. A
// test keeps the task that open() returns, drives the editor through its fields and chips, closes
// it, and then runs the task to its end to collect the result.
class FilterEditorTest : public filters_test::FiltersOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        // Starts from the base fixture's options so that its own environment entries stay. The
        // added one goes with the /_test/refuse route that the lost-reply test posts to.
        testing_support::TestServer::Options options = FiltersOnServer::serverOptions();
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"), QStringLiteral("1"));
        return options;
    }

    void SetUp() override
    {
        filters_test::FiltersOnServer::SetUp();
        m_host = std::make_unique<QWidget>();
        // 1280 is above the 600 px limit, so the editor opens as a dialog unless a test resizes
        // the host.
        m_host->resize(1280, 800);
        m_host->show();
    }
    void TearDown() override
    {
        // The host goes first because an editor still open in it works on the window's state,
        // which the base class takes down next.
        m_host.reset();
        filters_test::FiltersOnServer::TearDown();
    }
    // Opens the editor; the task completes when it closes.
    QCoro::Task<std::optional<filters::FilterEditorResult>> open(std::optional<models::PinnedFilter> filter = {})
    {
        // A QCoro task starts running when it is called, so the editor is already on its way
        // before anything awaits the task. The wait below only turns the event loop until it can
        // be found.
        QCoro::Task<std::optional<filters::FilterEditorResult>> task =
            filters::showFilterEditor(m_host.get(), window(), std::move(filter));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the task.
        EXPECT_TRUE(waitUntil([&] { return editor() != nullptr; }));
        return task;
    }
    // Searches from the top-level window, so it finds the editor wherever the overlay puts it
    // below that. It gives null when no editor is open, which open() and closeEditor() poll for.
    filters::FilterEditor *editor() const { return m_host->window()->findChild<filters::FilterEditor *>(); }
    // Dismisses the surface that holds the editor, so the pending task ends without a result.
    // Returning only after the editor is gone lets the next open() wait for a new one and not find
    // the old one. A failed ASSERT leaves just this helper, not the calling test.
    void closeEditor()
    {
        overlay::Surface *surface = overlay::Surface::of(editor());
        ASSERT_TRUE(surface);
        surface->dismiss();
        ASSERT_TRUE(waitUntil([&] { return editor() == nullptr; }));
    }
    // Finds the chip by its visible label and sends a real click. The null check stops a wrong
    // label from reaching mouseClick.
    void tap(const QString &chip)
    {
        QWidget *shown = editor()->chip(chip);
        ASSERT_TRUE(shown) << chip.toStdString();
        QTest::mouseClick(shown, Qt::LeftButton);
    }
    QString message() const
    {
        // isHidden() reads the label's own flag and not whether its parents are on screen, so an
        // empty result means that the editor itself hid the message.
        return editor()->validationLabel()->isHidden() ? QString() : editor()->validationLabel()->text();
    }

    std::unique_ptr<QWidget> m_host;
};

// Walks one editor through the combinations of name and condition, with the message, the Save
// button and the Apply button checked as they change.
TEST_F(FilterEditorTest, TheBarSaysWhatIsMissing)
{
    auto closing = open();
    filters::FilterEditor *e = editor();
    EXPECT_EQ(message(), "Add a name and at least one condition to save.");
    EXPECT_FALSE(e->saveButton()->isEnabled());
    e->nameField()->setText("   ");
    EXPECT_EQ(message(), "Add a name and at least one condition to save.") << "a name of spaces is no name";
    e->nameField()->setText("Work");
    EXPECT_EQ(message(), "Add at least one condition to save.");
    // Apply depends on conditions alone, so a name without a condition does not bring it up.
    EXPECT_TRUE(e->applyButton()->isHidden());
    // The name is emptied before the chip is tapped, so that the next checks see a condition
    // without a name.
    e->nameField()->clear();
    tap("High");
    EXPECT_TRUE(static_cast<controls::ChoiceChip *>(e->chip("High"))->isSelected()) << "the chip shows its choice";
    EXPECT_EQ(message(), "Add a name to save.");
    EXPECT_FALSE(e->applyButton()->isHidden()) << "Apply with conditions and no name";
    e->nameField()->setText("Work");
    EXPECT_EQ(message(), QString());
    EXPECT_TRUE(e->saveButton()->isEnabled());
    EXPECT_EQ(e->saveButton()->text(), "Save filter");
    closeEditor();
    (void)runTask(std::move(closing));
}

// Closes the editor in the middle of typing, opens a second one that must start from the kept
// draft, then empties the field to bring the draft back to its start.
TEST_F(FilterEditorTest, ANewFiltersDraftSurvivesClosingAndGoesWhenCleared)
{
    {
        auto closing = open();
        editor()->nameField()->setText("Half typed");
        closeEditor();
        EXPECT_FALSE(runTask(std::move(closing))) << "dismissed: no result";
    }
    // Read while no editor is open, so the name can only come from the stored draft.
    EXPECT_EQ(window().read(filters::unsavedFilterProvider)->name, "Half typed");
    auto closing = open();
    EXPECT_EQ(editor()->nameField()->text(), "Half typed");
    editor()->nameField()->clear();
    // Checked with the editor still open: the draft is dropped by the edit itself, not by closing.
    EXPECT_FALSE(window().notifier(filters::filterDraftsProvider).draftOf(filters::kNewFilterKey))
        << "back at the start, the draft goes";
    closeEditor();
    (void)runTask(std::move(closing));
}

TEST_F(FilterEditorTest, EnterDoesNothingWhileSavingIsNotPossibleAndApplyGivesTheConditions)
{
    (void)window().notifier(storage::pinnedFiltersProvider);
    auto closing = open();
    editor()->textField()->setText("standup");
    // The text field holds a condition but there is no name, so the key press meets a form that
    // cannot be saved.
    QTest::keyClick(editor()->textField(), Qt::Key_Return);
    // Lets a save that was wrongly queued by the key press begin, so that the check below would
    // catch it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor()->isSaving()) << "no name: Enter does nothing";
    EXPECT_TRUE(editor());
    // Apply closes the editor and completes the task with the criteria, although no name was given
    // and nothing was saved.
    QTest::mouseClick(editor()->applyButton(), Qt::LeftButton);
    const std::optional<filters::FilterEditorResult> result = runTask(std::move(closing));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, filters::FilterEditorResult::Kind::applied);
    EXPECT_EQ(result->criteria.titleContains, "standup");
    // Applying keeps the draft, unlike saving. With no name typed it shows under the fallback
    // name.
    EXPECT_EQ(window().read(filters::unsavedFilterProvider)->name, "Unsaved filter") << "the draft stays for the page";
}

TEST_F(FilterEditorTest, SavingAFilterKeepsItsRangeUntilRemovedAndNoColourClears)
{
    (void)window().notifier(storage::pinnedFiltersProvider);
    // Waits for the default filters, so that the filter created next joins a loaded list.
    ASSERT_TRUE(waitUntil([&] { return !window().notifier(storage::pinnedFiltersProvider).current().isEmpty(); }));
    models::CreatePinnedFilterRequest request;
    request.name = QStringLiteral("Range");
    request.color = QStringLiteral("#EF4444");
    request.criteria.dueDateRange = models::DateRange{toolkit::time::Timestamp::utc(2026, 1, 5),
                                                      toolkit::time::Timestamp::utc(2026, 1, 11)};
    // Created through the mutation, so the editor opens on a record that the server already holds
    // with both a colour and a range.
    const models::PinnedFilter stored = runTask(window().notifier(filters::filterMutationsProvider).createFilter(request));

    auto closing = open(stored);
    EXPECT_EQ(editor()->saveButton()->text(), "Save changes");
    ASSERT_TRUE(editor()->chip("Custom date range")) << "the range shows as its own chip";
    // The swatch is found by its object name, which joins "swatch:" and the colour's label.
    QTest::mouseClick(m_host->window()->findChild<QWidget *>(QStringLiteral("swatch:No colour")), Qt::LeftButton);
    editor()->nameField()->setText("Renamed");
    // The same key that does nothing on an incomplete form saves here, since the name and the
    // range condition are both present.
    QTest::keyClick(editor()->nameField(), Qt::Key_Return);
    const std::optional<filters::FilterEditorResult> result = runTask(std::move(closing));
    ASSERT_TRUE(result && result->filter);
    EXPECT_EQ(result->filter->name, "Renamed");
    EXPECT_EQ(result->filter->criteria.dueDateRange, stored.criteria.dueDateRange);
    EXPECT_FALSE(result->filter->color);
    // The newest filter is last in the server's list, so back() is the one just saved. The stored
    // colour must be null there too, not just missing from the window's copy.
    EXPECT_TRUE(send("GET", QStringLiteral("/filters")).back()["color"].is_null());
    EXPECT_FALSE(window().notifier(filters::filterDraftsProvider).draftOf(stored.id)) << "saved: no draft";
}

// The server made the filter but its reply said otherwise: Save again is the same filter.
TEST_F(FilterEditorTest, SavingAgainAfterALostReplyMakesNoSecondFilter)
{
    (void)window().notifier(storage::pinnedFiltersProvider);
    ASSERT_TRUE(waitUntil([&] { return !window().notifier(storage::pinnedFiltersProvider).current().isEmpty(); }));
    // Counted before the refusal is set up, so that one save gives before + 1 and a duplicate
    // would give before + 2.
    const std::size_t before = send("GET", QStringLiteral("/filters")).size();
    (void)send("POST", "/_test/refuse",
               Json{{"method", "POST"}, {"path", "/filters"}, {"status", 422}, {"applied", true}});

    // The first Save is carried out by the server but answered with 422, so the editor sees a
    // failure and stays open. The second Save has to send the same id again for the server to end
    // with a single filter.
    auto closing = open();
    editor()->nameField()->setText("Twice");
    tap("High");
    QTest::mouseClick(editor()->saveButton(), Qt::LeftButton);
    // The save has ended once isSaving() is false; only then do the checks on the open editor and
    // the server's count mean anything.
    ASSERT_TRUE(waitUntil([&] { return !editor()->isSaving(); }));
    ASSERT_TRUE(editor()) << "a refused save keeps the editor open";
    EXPECT_EQ(send("GET", QStringLiteral("/filters")).size(), before + 1) << "the server has it";

    QTest::mouseClick(editor()->saveButton(), Qt::LeftButton);
    const std::optional<filters::FilterEditorResult> result = runTask(std::move(closing));
    ASSERT_TRUE(result && result->filter);
    const Json stored = send("GET", QStringLiteral("/filters"));
    EXPECT_EQ(stored.size(), before + 1) << stored;
    // Besides the count, the id returned to the caller must be the one stored by the first
    // attempt.
    EXPECT_EQ(stored.back()["id"], text(result->filter->id));
}

TEST_F(FilterEditorTest, ASheetBelow600AndADialogFrom600)
{
    // The two widths on either side of the limit: 599 still gives a sheet, 600 already a dialog.
    for (const auto &[width, sheet] : {std::pair{599, true}, std::pair{600, false}}) {
        m_host->resize(width, 800);
        // Delivers the resize before the editor opens, because the choice between sheet and dialog
        // is made from the width at that moment.
        QCoreApplication::processEvents();
        auto closing = open();
        // In a sheet the frame sits two parents above the editor. The cast gives null for a
        // dialog, so a single pointer answers which form was chosen.
        const auto *frame = dynamic_cast<overlay::FractionSheetFrame *>(editor()->parentWidget()->parentWidget());
        EXPECT_EQ(frame != nullptr, sheet) << width;
        if (frame)
            EXPECT_DOUBLE_EQ(frame->fraction(), 0.85);
        // Closed in each round, or the next open() would find this editor and return at once.
        closeEditor();
        (void)runTask(std::move(closing));
    }
}

TEST_F(FilterEditorTest, RendersAsSheetAndDialog)
{
    struct Shot {
        QString name;
        QSize size;
        bool scrolledToEnd; // the later sections: priority, status, areas, tags
    };
    for (const auto &[name, size, scrolledToEnd] :
         {Shot{QStringLiteral("filters/editor_sheet"), QSize(560, 900), false},
          Shot{QStringLiteral("filters/editor_dialog"), QSize(1280, 900), false},
          Shot{QStringLiteral("filters/editor_dialog_end"), QSize(1280, 900), true}}) {
        const bool toEnd = scrolledToEnd; // a structured binding is not captured
        // Set by the first callback and read by openEditor, since the host widget is handed over
        // only while rendering. A QPointer turns null if that widget is destroyed.
        QPointer<QWidget> shownIn;
        // Opened once the window has its size, which picks sheet or dialog.
        const auto openEditor = [&] {
            QCoro::Task<std::optional<filters::FilterEditorResult>> shown =
                filters::showFilterEditor(shownIn, window(), std::nullopt);
            // The editor has to stay open while the picture is taken, so nobody waits for its
            // result. The task is passed as a parameter and not captured, because a parameter
            // lives in the coroutine's frame while the temporary lambda and its captures are gone
            // after this statement.
            toolkit::async::runDetached(
                [](QCoro::Task<std::optional<filters::FilterEditorResult>> t) -> QCoro::Task<> {
                    (void)co_await std::move(t);
                }(std::move(shown)),
                QStringLiteral("[test] editor"));
            QCoreApplication::processEvents();
            if (auto *e = shownIn->window()->findChild<filters::FilterEditor *>()) {
                e->nameField()->setText("Focus");
                // Sets several fields in one step without finding and clicking their controls.
                e->change([](filters::FilterFields &f) {
                    f.entityTypes = {filters::kTaskType};
                    f.dueDatePreset = models::DueDatePreset::thisWeek;
                    f.priorities = {QStringLiteral("high")};
                    f.color = QStringLiteral("#3B82F6");
                });
                // Leaves conditions without a name, so the picture shows the missing-name message
                // together with Apply.
                e->nameField()->clear();
                if (toEnd) {
                    // The layout must run first: until then the scroll bar does not know its full
                    // range, and its maximum would not be the real end.
                    QCoreApplication::processEvents();
                    auto *scroll = e->findChild<QScrollArea *>(QStringLiteral("filterEditorScroll"));
                    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                }
            }
            // Lets running animations finish, so that the picture does not catch a half-opened
            // editor.
            settleMotion();
        };
        screen_shots::renderInBothThemes(
            name, size,
            [&](QWidget *w) {
                shownIn = w;
                w->layout()->addWidget(new QWidget(w));
            },
            openEditor);
    }
}

} // namespace
