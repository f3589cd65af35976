// The import screen over the real controller and server: each phase's view, the two warning
// groups, back held while a run goes on, a finished run reset on leaving; and its renders.
#include "app/components/display/ui/collapsible_note_group.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/data_import/ui/import_count_tiles.h"
#include "app/features/data_import/ui/import_screen.h"
#include "tests/app/features/data_import/import_test_support.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace import_test;
using data_import_ui::ImportScreen;

// An export of `rows` inbox tasks, the first `offScale` of them with a priority off the scale.
QString exportText(int rows, int offScale = 0)
{
    // Unlike the export used by preview(), this header has a Priority column, which the adjustment
    // warnings need.
    QString text = QStringLiteral("Folder Name,List Name,Title,Kind,Priority,Status,Created Time\n");
    // Rows below offScale get priority 2 and the others 0. With 30 rows and 25 off the scale, rows
    // 0 to 24 each cause a warning and rows 25 to 29 none.
    for (int i = 0; i < rows; ++i)
        text += QStringLiteral(",Inbox,Row %1,TEXT,%2,0,2024-01-01T00:00:00+0000\n").arg(i).arg(i < offScale ? 2 : 0);
    return text;
}

// Adds the widget side to the server fixture: a screen in a host window, and helpers that find its
// parts by object name, read its labels and click through its phases. The screen and the tests
// share one controller, so a test can act through either and check the other.
class ImportScreenTest : public ImportOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    // Sets what the next pick will return and starts nothing; the pick itself comes from the
    // screen's button or from pickAndRead().
    void pick(const QString &text)
    {
        m_picker = [text]() -> QCoro::Task<std::optional<PickedExport>> {
            co_return PickedExport{text, QStringLiteral("ticktick-backup.csv")};
        };
    }

    // The host owns both the layout and the screen through Qt's parent links, so the returned
    // pointer is valid as long as the host is, and the caller does not delete it.
    ImportScreen *open(QWidget &host)
    {
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *screen = new ImportScreen(window(), &host);
        layout->addWidget(screen);
        host.resize(1000, 900);
        host.show();
        return screen;
    }

    // Gives null when no child has that name and type, so callers that expect a widget have to
    // check.
    template<typename W = QWidget>
    static W *named(QWidget *root, const QString &name)
    {
        return root->findChild<W *>(name);
    }

    // Visibility is judged relative to root, which leaves out labels in parts that are hidden at
    // the moment. A text found here is one the user would see in the current phase.
    static QStringList texts(QWidget *root)
    {
        QStringList found;
        for (QLabel *label : root->findChildren<QLabel *>())
            if (label->isVisibleTo(root) && !label->text().isEmpty())
                found.append(label->text());
        return found;
    }

    // The click starts asynchronous work, so the helper waits for the controller's phase and then
    // lets pending events run, giving the widgets time to follow the new state. A failed ASSERT
    // here leaves this helper and not the test that called it.
    void clickAndWait(QWidget *root, const QString &button, ImportPhase until)
    {
        auto *b = named<QPushButton>(root, button);
        ASSERT_NE(b, nullptr) << button.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return state().phase == until; })) << button.toStdString();
        testing_support::processEvents();
    }

    // A member, so that reduced motion holds for the whole test and no check or picture catches a
    // transition halfway.
    const toolkit::motion::ReducedMotionScope m_still{true};
};

// Goes from the idle screen to a preview with warnings and back, checking the texts and the note
// groups on the way.
TEST_F(ImportScreenTest, ThePreviewShowsWhatWillBeCreatedAndTheAdjustmentsClosed)
{
    QWidget host;
    ImportScreen *screen = open(host);
    EXPECT_TRUE(texts(screen).contains(QStringLiteral("Importing this file again is safe, anything already imported is skipped, "
                                                      "not duplicated.")));
    pick(exportText(30, 25));
    clickAndWait(screen, QStringLiteral("importChooseFile"), ImportPhase::preview);
    const QStringList shown = texts(screen);
    EXPECT_TRUE(shown.contains(QStringLiteral("From ticktick-backup.csv")));
    EXPECT_TRUE(shown.contains(QStringLiteral("30 tasks."))) << shown.join(u'|').toStdString();
    // The 25 single warnings are summed up in one line with their count.
    EXPECT_TRUE(shown.contains(QStringLiteral("25 tasks have a priority outside TickTick's scale and will import with no priority.")));
    EXPECT_EQ(named<QPushButton>(screen, QStringLiteral("importStart"))->text(), QStringLiteral("Import 30 items"));

    auto *losses = named<display::CollapsibleNoteGroup>(screen, QStringLiteral("importLosses"));
    auto *adjusted = named<display::CollapsibleNoteGroup>(screen, QStringLiteral("importAdjustments"));
    ASSERT_TRUE(losses && adjusted);
    // The group is found by name although it has nothing to show: it exists and is hidden, so its
    // visibility is checked and not its absence.
    EXPECT_FALSE(losses->isVisibleTo(screen)) << "no losses, no group";
    EXPECT_FALSE(adjusted->isExpanded());
    adjusted->toggle();
    // An opened group starts with 20 notes and offers the remaining 5 of the 25 through its
    // button.
    EXPECT_EQ(adjusted->shownCount(), 20);
    ASSERT_NE(adjusted->showAllButton(), nullptr);
    EXPECT_EQ(adjusted->showAllButton()->text(), QStringLiteral("Show all 25"));

    // "Choose a different file" goes back to the start.
    clickAndWait(screen, QStringLiteral("importChooseOther"), ImportPhase::idle);
    EXPECT_NE(named<QPushButton>(screen, QStringLiteral("importChooseFile")), nullptr);
}

TEST_F(ImportScreenTest, BackWaitsForTheRunAndLeavingTheSummaryResetsIt)
{
    QWidget host;
    ImportScreen *screen = open(host);
    pick(exportText(3));
    clickAndWait(screen, QStringLiteral("importChooseFile"), ImportPhase::preview);
    // Set before the click, so the batch is caught at the server and the running phase lasts until
    // release(); otherwise the run could be over before it is looked at.
    hold("batch", "POST", QStringLiteral("/imports/batch"));
    QTest::mouseClick(named<QPushButton>(screen, QStringLiteral("importStart")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return caught("batch"); }));
    EXPECT_EQ(state().phase, ImportPhase::running);
    EXPECT_TRUE(texts(screen).contains(QStringLiteral("0 of 3")));
    // True means that the screen dealt with the request itself and nobody should navigate away.
    // Here it answers with a toast and changes nothing about the run.
    EXPECT_TRUE(screen->goBack()) << "the screen stays";
    const auto &toast = window().read(feedback::currentToastProvider);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message(), QStringLiteral("The import is still running, hang on and this screen will show you what came across."));
    release("batch");
    ASSERT_TRUE(waitUntil([&] { return state().phase == ImportPhase::done; }));
    testing_support::processEvents();
    EXPECT_TRUE(texts(screen).contains(QStringLiteral("All done, 3 items imported.")));
    // False lets the navigation go ahead, and the same call has put the controller back to idle
    // for the next visit.
    EXPECT_FALSE(screen->goBack());
    EXPECT_EQ(state().phase, ImportPhase::idle) << "left from the summary: reset";
    // The reset clears what the screen shows and does not undo the import.
    EXPECT_EQ(serverTaskCount(), 3);
}

TEST_F(ImportScreenTest, Renders)
{
    // Each picture gets a new screen built on the same controller, so the phase reached beforehand
    // decides what is drawn.
    const auto build = [this](QWidget *w) { w->layout()->addWidget(new ImportScreen(window(), w)); };
    const auto settle = [] {
        testing_support::processEvents();
        QTest::qWait(50);
    };
    screen_shots::renderInBothThemes(QStringLiteral("import/idle"), QSize(1000, 700), build, settle);

    pick(exportText(30, 25));
    // Called on the controller directly, since no screen exists at this point to be clicked.
    runTask(controller().pickAndRead());
    screen_shots::renderInBothThemes(QStringLiteral("import/preview"), QSize(1000, 900), build, settle);
    screen_shots::renderInBothThemes(
        QStringLiteral("import/preview_adjustments_open"), QSize(1000, 1400),
        [&](QWidget *w) {
            build(w);
            // The group belongs to the screen just built for this picture, so it has to be looked
            // up and opened anew each time.
            auto *group = w->findChild<display::CollapsibleNoteGroup *>(QStringLiteral("importAdjustments"));
            ASSERT_NE(group, nullptr);
            group->toggle();
        },
        settle);
    screen_shots::renderInBothThemes(QStringLiteral("import/preview_narrow"), QSize(560, 900), build, settle);

    hold("running", "POST", QStringLiteral("/imports/batch"));
    // Started without waiting: the batch is held, so a blocking call would never come back to take
    // the picture.
    toolkit::async::runDetached(controller().startImport(), QStringLiteral("[Test] import"));
    ASSERT_TRUE(waitUntil([&] { return caught("running"); }));
    screen_shots::renderInBothThemes(QStringLiteral("import/running"), QSize(1000, 600), build, settle);
    release("running");
    ASSERT_TRUE(waitUntil([&] { return state().phase == ImportPhase::done; }));
    // The pictures below need a preview of their own, so the finished run is cleared first.
    controller().reset();

    // 10 items, 3 of them refused: the reply stands in for the server's, the route ran.
    Json results = Json::array();
    // Items 0 to 2 are refused with a message and items 3 to 9 are created. The ids are empty, so
    // the results are matched to the items by position, which needs exactly ten of each.
    for (int i = 0; i < 10; ++i)
        results.push_back(i < 3 ? Json{{"external_id", ""}, {"outcome", "failed"}, {"reason", "invalid"},
                                       {"message", "title must not be empty."}}
                                : Json{{"external_id", ""}, {"outcome", "created"}, {"reason", "created"}, {"message", nullptr}});
    // The export above already put "Row 0" to "Row 9" on the server. With other titles the ten
    // rows are new items, so none is skipped and ten go out to meet the ten results.
    pick(exportText(10).replace(QStringLiteral("Row "), QStringLiteral("Again ")));
    runTask(controller().pickAndRead());
    refuseNextBatch(200, Json{{"reply", Json{{"results", results}}}, {"applied", true}});
    runTask(controller().startImport());
    ASSERT_EQ(state().phase, ImportPhase::done);
    screen_shots::renderInBothThemes(QStringLiteral("import/summary_failures"), QSize(1000, 900), build, settle);
}

} // namespace
