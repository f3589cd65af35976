// The goal editor: what each type sends and the texts when a target or date is missing, the
// picker's first day held in range, a draft kept after closing, a create on a real server, and
// the dialog for each type rendered light and dark.

#include "app/components/controls/ui/choice_chip.h"
#include "app/components/overlay/state/draft_units.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/auth/state/user_data_reset.h"
#include "app/features/goals/goals_module.h"
#include "app/features/goals/state/goal_editor_rules.h"
#include "app/features/goals/ui/goal_editor_dialog.h"
#include "tests/app/features/goals/goal_test_support.h"
#include "tests/support/screen_shots.h"

#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using namespace goals_test;
using models::FormDraftSnapshot;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// Title and unit carry spaces on both sides so that the request shows whether they were trimmed.
// The target stays text, as typed; parsing it is left to the rules under test.
FormDraftSnapshot formOf(const QString &type, const QString &target = {})
{
    FormDraftSnapshot form;
    form.title = QStringLiteral("  Save up  ");
    form.goalType = type;
    form.targetValue = target;
    form.unit = QStringLiteral(" EUR ");
    return form;
}

TEST(GoalEditorRules, EachTypeSendsWhatItNeeds)
{
    const Timestamp now = Timestamp::utc(2026, 3, 1, 9);
    struct Case {
        const char *name;
        FormDraftSnapshot form;
        // The target expected in the request. An empty value means none is sent; on rows that
        // expect an error it is not looked at.
        std::optional<double> target;
        std::optional<QString> targetError;
        std::optional<QString> dateError;
    };
    FormDraftSnapshot dated = formOf("deadline");
    // Only the deadline type needs a date, so this form differs from the failing "deadline without
    // a date" row in that one field.
    dated.targetDate = Timestamp::local(2026, 6, 1);
    const Case cases[] = {
        {"binary: no target", formOf("binary"), std::nullopt, {}, {}},
        {"percentage: 100 without a field", formOf("percentage"), 100.0, {}, {}},
        {"currency", formOf("currency", " 2500.5 "), 2500.5, {}, {}},
        {"currency of 0", formOf("currency", "0"), {}, QStringLiteral("Enter a target value"), {}},
        {"numeric below 0", formOf("numeric", "-3"), {}, QStringLiteral("Enter a target value"), {}},
        {"numeric not a number", formOf("numeric", "lots"), {}, QStringLiteral("Enter a target value"), {}},
        {"deadline without a date", formOf("deadline"), {}, {}, QStringLiteral("Choose a target date")},
        {"deadline with one", dated, std::nullopt, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The outcome is either a request or a set of errors, never both, so each row first checks
        // which of the two it got.
        const auto outcome = goals::goalRequestOf(c.form, QStringLiteral("parent"), now);
        if (c.targetError || c.dateError) {
            ASSERT_TRUE(std::holds_alternative<goals::GoalFormErrors>(outcome));
            // Both error fields are compared, so a missing target also proves that no date error
            // was raised, and the other way round.
            EXPECT_EQ(std::get<goals::GoalFormErrors>(outcome), (goals::GoalFormErrors{c.targetError, c.dateError}));
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<models::CreateGoalRequest>(outcome));
        const auto &request = std::get<models::CreateGoalRequest>(outcome);
        EXPECT_EQ(request.title, "Save up");
        EXPECT_EQ(request.status, "active");
        EXPECT_EQ(request.targetValue, c.target);
        EXPECT_EQ(request.unit, "EUR") << "the unit is sent whatever the type";
        EXPECT_EQ(request.parentGoalId, "parent");
        // Both dates go out for a deadline and neither for the other types. Only their presence is
        // checked here, not their values.
        EXPECT_EQ(request.startDate.has_value(), c.form.goalType == "deadline");
        EXPECT_EQ(request.targetDate.has_value(), c.form.goalType == "deadline");
    }
    FormDraftSnapshot blank = formOf("binary");
    blank.title = QStringLiteral("   ");
    // The outcome still holds errors, with both fields empty. A caller must therefore test which
    // alternative it has, not whether an error text is set.
    EXPECT_EQ(std::get<goals::GoalFormErrors>(goals::goalRequestOf(blank, std::nullopt, now)), goals::GoalFormErrors{})
        << "a blank title sends nothing and says nothing";
}

TEST(GoalEditorRules, ThePickerOpensInsideItsRange)
{
    const LocalDate today(2026, 3, 1);
    // Without a date the picker opens 30 days ahead: 1 March plus 30 days is 31 March.
    EXPECT_EQ(goals::goalPickerStart(std::nullopt, today), LocalDate(2026, 3, 31));
    EXPECT_EQ(goals::goalPickerStart(Timestamp::local(2020, 1, 1), today), today) << "an old draft's date";
    // A date past the end is pulled back to the last day, 3650 days from today, just as one before
    // today is moved up to today.
    EXPECT_EQ(goals::goalPickerStart(Timestamp::local(2040, 1, 1), today), today.addDays(3650));
    EXPECT_EQ(goals::goalPickerStart(Timestamp::local(2026, 7, 4), today), LocalDate(2026, 7, 4));
}

// Runs the real dialog over a real server. The dialogs open on one host widget that the fixture
// owns, while window() supplies the state they read and write, including the drafts that outlive a
// closed dialog.
class GoalEditorOnServer : public GoalsOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    void TearDown() override
    {
        // The dialogs were built over window(), so the host goes first, while the state set up by
        // the base class still exists.
        m_host.reset();
        GoalsOnServer::TearDown();
    }
    // Opens an editor and returns a borrowed pointer; the test must not delete it, and must not
    // use it once the dialog has closed. The host is made on the first call and reused, so a test
    // can open a second editor after closing one.
    goals::GoalEditorDialog *open(std::optional<QString> parent = std::nullopt)
    {
        if (!m_host) {
            m_host = std::make_unique<QWidget>();
            m_host->resize(700, 700);
            m_host->show();
        }
        // Filled in by the builder below. It stays null if the builder did not run, which is why
        // tests assert on the result before using it.
        goals::GoalEditorDialog *made = nullptr;
        overlay::openCardDialog(m_host.get(), [&](overlay::Surface &surface) {
            made = new goals::GoalEditorDialog(window(), parent, surface);
            return made;
        });
        // Lets the pending show and layout events arrive before a test asks about visibility.
        QApplication::processEvents();
        return made;
    }
    // Goes through the surface that holds the dialog, not through QWidget::close(), so the
    // overlay's own dismissal runs.
    static void close(goals::GoalEditorDialog *dialog) { overlay::Surface::of(dialog)->dismiss(); }
    std::unique_ptr<QWidget> m_host;
};

TEST_F(GoalEditorOnServer, ABlankTitleKeepsCreateOffAndACreateReachesTheServerOnce)
{
    (void)goalList();
    goals::GoalEditorDialog *dialog = open();
    ASSERT_TRUE(dialog);
    dialog->titleField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(dialog->createButton()->isEnabled());
    // Return in the title field is a second way to submit that does not pass through the disabled
    // button, so it has to refuse a blank title by itself.
    QTest::keyClick(dialog->titleField(), Qt::Key_Return);
    EXPECT_TRUE(send("GET", "/goals")["goals"].empty());

    dialog->titleField()->setText(QStringLiteral("Learn to swim"));
    EXPECT_TRUE(dialog->createButton()->isEnabled());
    // Returns while the create is still running, which leaves room for the second press and for
    // the checks on the busy button.
    dialog->submit();
    dialog->submit(); // a second press while the first create runs
    EXPECT_FALSE(dialog->createButton()->isEnabled()) << "off while creating";
    EXPECT_EQ(dialog->createButton()->accessibleName(), "Creating goal");
    // A QPointer turns null when the dialog is destroyed. The plain pointer would dangle, so it is
    // not used again after this.
    const QPointer<QWidget> shown = dialog;
    ASSERT_TRUE(waitUntil([&] { return !shown; })) << "closes with the created goal";
    const Json listed = send("GET", "/goals")["goals"];
    // One goal after two presses: the second was ignored, not queued behind the first.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["goal_type"], "binary");
    EXPECT_TRUE(listed[0]["target_value"].is_null());
}

TEST_F(GoalEditorOnServer, MissingTargetsSayWhatIsMissingAndTheirFieldsClearIt)
{
    goals::GoalEditorDialog *dialog = open();
    ASSERT_TRUE(dialog);
    dialog->titleField()->setText(QStringLiteral("Save"));
    dialog->chooseType(QStringLiteral("currency"));
    EXPECT_TRUE(dialog->targetBlock()->isVisibleTo(dialog));
    // Zero is a valid number but not a valid target, so this reaches the range check and not just
    // the one for an empty field.
    dialog->targetField()->setText(QStringLiteral("0"));
    dialog->submit();
    EXPECT_TRUE(dialog->targetError()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->targetError()->text(), "Enter a target value");
    // Setting the text is enough to remove the error; no new submit is needed.
    dialog->targetField()->setText(QStringLiteral("10"));
    EXPECT_FALSE(dialog->targetError()->isVisibleTo(dialog)) << "typing clears it";

    dialog->chooseType(QStringLiteral("percentage"));
    // A percentage goal takes 100 as its target by itself, so there is nothing to type and the
    // block is hidden.
    EXPECT_FALSE(dialog->targetBlock()->isVisibleTo(dialog));
    dialog->chooseType(QStringLiteral("deadline"));
    // No date has been picked yet, so the submit stops at the form and the dialog stays open for
    // the next steps.
    dialog->submit();
    EXPECT_EQ(dialog->dateError()->text(), "Choose a target date");
    dialog->setTargetDate(Timestamp::local(2027, 1, 15));
    EXPECT_FALSE(dialog->dateError()->isVisibleTo(dialog)) << "a picked date clears it";
    EXPECT_TRUE(dialog->dateButton()->accessibleName().startsWith("Target date: "));
    close(dialog);
}

// The title stays empty, so this form could not be submitted. It is still worth a draft, because a
// draft only needs one field with something in it.
TEST_F(GoalEditorOnServer, ADescriptionAloneIsKeptAsADraftForTheNextEditor)
{
    goals::GoalEditorDialog *first = open(QStringLiteral("parent-1"));
    ASSERT_TRUE(first);
    first->descriptionField()->setPlainText(QStringLiteral("Only the why"));
    close(first);
    // The draft is waited for, since it need not be there the moment the dialog is dismissed.
    ASSERT_TRUE(waitUntil([&] {
        return window().notifier(overlay::goalEditorDraftsProvider).draftOf("parent-1").has_value();
    }));
    EXPECT_FALSE(window().notifier(overlay::goalEditorDraftsProvider).draftOf("new")) << "kept under its parent";
    // A new dialog with the same parent id reads the same draft; the id is the only link between
    // the two editors.
    goals::GoalEditorDialog *again = open(QStringLiteral("parent-1"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->descriptionField()->toPlainText(), "Only the why");
    // The description was the only field filled in, so clearing it makes the whole form empty.
    // Closing must then remove the stored draft instead of leaving the old one to come back.
    again->descriptionField()->clear();
    close(again);
    EXPECT_TRUE(waitUntil([&] {
        return !window().notifier(overlay::goalEditorDraftsProvider).draftOf("parent-1").has_value();
    })) << "an empty form leaves no draft";
}

TEST_F(GoalEditorOnServer, Renders)
{
    // Gives the dialog time to finish opening before the picture is taken.
    const auto settle = [] { QTest::qWait(400); };
    for (const char *type : {"binary", "currency", "numeric", "percentage", "deadline"}) {
        screen_shots::renderInBothThemes(
            QStringLiteral("goals/goal_editor_") + QLatin1String(type), QSize(640, 620),
            [&](QWidget *w) {
                w->layout()->addWidget(new QWidget(w));
                overlay::openCardDialog(
                    w,
                    [&](overlay::Surface &surface) {
                        auto *dialog = new goals::GoalEditorDialog(window(), std::nullopt, surface);
                        dialog->titleField()->setText(QStringLiteral("Run a half marathon"));
                        // The type is chosen after the dialog is built, so each picture shows the
                        // fields that this choice brings up.
                        dialog->chooseType(QString::fromLatin1(type));
                        return dialog;
                    },
                    560);
            },
            settle);
    }
}

// Another account must not find them.
TEST_F(GoalEditorOnServer, SigningOutTakesTheGoalDrafts)
{
    // The reset below belongs to auth and is told nothing about goals, so the goals module is
    // registered before it runs.
    goals::registerModule();
    // Put in directly, without a dialog, under "new", the key for an editor without a parent.
    window().notifier(overlay::goalEditorDraftsProvider).putDraft(QStringLiteral("new"), formOf("binary"));
    auth::resetUserDataUnits(window(), *m_prefs);
    EXPECT_FALSE(window().notifier(overlay::goalEditorDraftsProvider).draftOf(QStringLiteral("new")));
}

} // namespace
