// The tag picker against a real server: saves chained in click order, what a failed save
// leaves (the last list the server accepted), a failure after the picker closed, creating a tag
// (once, however often Enter is pressed; offline too), and the keys and texts of its body.

#include "tests/app/features/tags/tags_test_support.h"

#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/pickers/ui/colour_swatch_row.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/features/tags/state/tag_repository.h"
#include "app/features/tags/ui/tag_picker.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>


namespace {

using namespace tags_test;
using models::TaggableEntityType;
using models::Task;
using tags::TagPicker;

// Drives the picker with real mouse and key events and watches it from three sides: `m_log` for
// the order of saves, the server for what was stored, and `m_toasts` for what the user was told. A
// click makes the picker call the save callback from openPicker(), which runs logged() and through
// it the tag mutations.
class TagPickerOnServer : public TagsOnServer {
protected:
    void SetUp() override
    {
        TagsOnServer::SetUp();
        // A fatal failure in the base SetUp() only returns from that function, so it is checked
        // here before the server is used to make a task.
        if (HasFatalFailure())
            return;
        m_task = makeServerTask("Plan");
    }
    void TearDown() override
    {
        // The picker was built on window(), so it is destroyed before the base fixture is torn
        // down.
        m_host.reset();
        TagsOnServer::TearDown();
    }

    // A shown picker for the task whose reports are saved as its tags; every save's start and
    // end is logged, and `m_refusals` makes the next ones fail.
    TagPicker &openPicker(QStringList current = {})
    {
        (void)tagList();
        // Opening again in the same test replaces the host, which destroys the previous picker
        // along with it.
        m_host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_host.get());
        tags::TagMutations *mutations = &tagMutations();
        const QString id = m_task.id;
        // The callback captures the fixture, the mutations and a copy of the task's id, but
        // nothing that belongs to the picker, so a save can run on after the picker is gone.
        TagPicker::Inputs inputs{std::move(current), [this, mutations, id](QStringList ids) {
                                     return logged(mutations, id, std::move(ids));
                                 }};
        m_picker = new TagPicker(window(), std::move(inputs));
        // The layout is installed on the host, so adding the picker makes the host its parent and
        // owner.
        layout->addWidget(m_picker);
        m_host->resize(320, 420);
        m_host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        return *m_picker;
    }
    // The parameters are taken by value because the coroutine is suspended while the server
    // answers, and references to the caller's variables might not last that long.
    QCoro::Task<> logged(tags::TagMutations *mutations, QString id, QStringList ids)
    {
        m_log.append(QStringLiteral("start ") + namesFor(ids));
        ++m_running;
        // The failure is kept and rethrown at the end, so that the counter and the log are updated
        // whether the save passed or not, and the picker still receives the exception.
        std::exception_ptr failure;
        try {
            // A refused save goes to the server like any other (with a tag it does not know),
            // so it takes as long as a real one.
            QStringList sent = ids;
            if (m_refusals > 0) {
                --m_refusals;
                // The unknown id goes into the copy only. The log is written from `ids`, so a
                // refused save of A reads "start A", "fail A".
                sent.append(newId());
            }
            QCoro::Task<> saving = mutations->assignTagsToEntity(TaggableEntityType::task, id, sent);
            co_await std::move(saving);
        } catch (...) {
            failure = std::current_exception();
        }
        --m_running;
        m_log.append((failure ? QStringLiteral("fail ") : QStringLiteral("end ")) + namesFor(ids));
        if (failure)
            std::rethrow_exception(failure);
    }
    QString namesFor(const QStringList &ids)
    {
        QStringList names;
        // An id that was not made through tag(), such as that of a tag created in the picker, is
        // logged as the id itself.
        for (const QString &id : ids)
            names.append(m_names.value(id, id));
        return names.join(QLatin1Char(','));
    }
    QString tag(const QString &name)
    {
        const QString id = makeServerTag(name);
        m_names.insert(id, name);
        return id;
    }
    void clickRow(int row)
    {
        // The click goes to the viewport, since that is where a scrolling view receives mouse
        // events.
        pickers::PickerRowList *list = m_picker->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
    }
    // Types over what the field holds, as a person would.
    void typeQuery(const QString &text)
    {
        QLineEdit *field = m_picker->searchField()->lineEdit();
        field->setFocus();
        // With the old text selected, the first key replaces it. An empty `text` sends no keys and
        // so leaves the field as it was.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    void pressEnter() { QTest::keyClick(m_picker->searchField()->lineEdit(), Qt::Key_Return); }
    bool allSaved()
    {
        // Each save writes two log lines, so an even, non-empty log with nothing running means
        // that every save started so far has ended. It does not tell how many there were: between
        // two chained saves it can already hold, so a test that needs a certain number also waits
        // for the log's length.
        return waitUntil([&] { return m_running == 0 && m_log.size() % 2 == 0 && !m_log.isEmpty(); });
    }
    // Every toast raised from now on.
    void countToasts()
    {
        // Keeping the subscription in a member keeps the listener alive past this call, and
        // calling again replaces the earlier one. The empty value is skipped because it means that
        // no toast is current.
        m_toastWatch = window().listen(feedback::currentToastProvider,
                                       [this](const std::optional<feedback::ToastMessage> *,
                                              const std::optional<feedback::ToastMessage> &next) {
                                           if (next)
                                               m_toasts.append(next->message());
                                       });
    }

    Task m_task;
    std::unique_ptr<QWidget> m_host;
    // Owned by `m_host`: once the host is reset this must not be used until openPicker() sets it
    // again.
    TagPicker *m_picker = nullptr;
    QStringList m_log;
    QMap<QString, QString> m_names;
    // Counted down as each save starts, so it must be set before the save it is meant to fail.
    int m_refusals = 0;
    int m_running = 0;
    QStringList m_toasts;
    toolkit::state::Subscription m_toastWatch;
};

TEST_F(TagPickerOnServer, TwoQuickClicksAreSavedOneAfterTheOtherWithTheWholeSelection)
{
    const QString a = tag("A");
    const QString b = tag("B");
    TagPicker &picker = openPicker();
    // In Fatal mode the tester aborts the run as soon as the row model breaks the item model
    // rules, so the clicks below check the model's signals as well.
    QAbstractItemModelTester tester(&picker.list()->rowModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(picker.rows().size(), 2);
    clickRow(0);
    clickRow(1);
    EXPECT_EQ(picker.selection(), (QStringList{a, b})) << "both show at once";
    ASSERT_TRUE(allSaved());
    EXPECT_EQ(m_log, (QStringList{"start A", "end A", "start A,B", "end A,B"}))
        << "the second save starts only once the first has ended";
    EXPECT_EQ(serverTagsOf("task", m_task.id), (QStringList{a, b}));
}

TEST_F(TagPickerOnServer, AFailedSaveLeavesWhatTheServerHolds)
{
    const QString a = tag("A");
    const QString b = tag("B");
    struct Case {
        const char *name;
        int refusals;      // the first saves to fail
        bool failLastOnly; // the second fails instead
        QStringList shown;
        QStringList server;
    };
    // The second click is made with A still selected, so its save carries A,B. If the first save
    // failed and this one passes, both tags stay. If only this one fails, the selection falls back
    // to the accepted {A}. If both fail, it falls back to the empty list the picker opened with.
    const Case cases[] = {
        {"first fails, second passes", 1, false, {a, b}, {a, b}},
        {"first passes, last fails", 0, true, {a}, {a}},
        {"both fail", 2, false, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the task's tags on the server, so that each case starts from the same empty list
        // as its new picker.
        runTask(tagMutations().assignTagsToEntity(TaggableEntityType::task, m_task.id, {}));
        m_log.clear();
        countToasts();
        m_toasts.clear();
        TagPicker &picker = openPicker();
        m_refusals = c.refusals;
        clickRow(0);
        if (c.failLastOnly) {
            // The first save has to be over before the refusal is set, or it could be the one to
            // use it up.
            ASSERT_TRUE(allSaved());
            m_refusals = 1;
        }
        clickRow(1);
        ASSERT_TRUE(allSaved());
        // Four lines are two complete saves. allSaved() alone could return after the first, before
        // the second has begun.
        ASSERT_TRUE(waitUntil([&] { return m_log.size() == 4; }));
        EXPECT_EQ(picker.selection(), c.shown);
        EXPECT_EQ(serverTagsOf("task", m_task.id), c.server);
        EXPECT_EQ(m_toasts.size(), c.refusals + (c.failLastOnly ? 1 : 0)) << "each failure shows its toast";
    }
}

TEST_F(TagPickerOnServer, ASaveThatFailsAfterThePickerClosedStillShowsItsToast)
{
    (void)tag("A");
    openPicker();
    countToasts();
    m_refusals = 1;
    clickRow(0);
    // From here `m_picker` points to a destroyed widget, so only the log and the toasts are looked
    // at.
    m_host.reset(); // closed while the save runs
    ASSERT_TRUE(allSaved());
    EXPECT_EQ(m_log, (QStringList{"start A", "fail A"}));
    EXPECT_EQ(m_toasts.size(), 1);
}

TEST_F(TagPickerOnServer, EnterOnANewNameCreatesOneTagWithTheFootersColourAndSelectsIt)
{
    const QString work = tag("Work");
    TagPicker &picker = openPicker({work});
    typeQuery(QStringLiteral("Errands"));
    ASSERT_FALSE(picker.rows().isEmpty());
    EXPECT_TRUE(picker.rows().last().isCreate());
    EXPECT_EQ(picker.highlightedIndex(), int(picker.rows().size()) - 1) << "the new name scores 3";
    ASSERT_TRUE(picker.footer()->isVisible());
    const auto swatches = picker.footer()->findChild<pickers::ColourSwatchRow *>()->swatches();
    ASSERT_EQ(swatches.size(), 13);
    QTest::mouseClick(swatches[1], Qt::LeftButton);
    EXPECT_EQ(picker.newTagColour(), "#AE5F4D");

    pressEnter();
    // The first creation is still waiting for the server, so this press must be ignored: otherwise
    // the server would be asked for "Errands" a second time.
    pressEnter(); // while the first creation runs
    EXPECT_TRUE(picker.isCreating());
    ASSERT_TRUE(waitUntil([&] { return !picker.isCreating(); }));
    // Two steps follow each other: the tag is created, and then the selection that now includes it
    // is saved. The first wait covers the creation, this one the save.
    ASSERT_TRUE(allSaved());
    EXPECT_EQ(serverTagNames(), (QStringList{"Work", "Errands"})) << "one tag, however often Enter";
    const QList<Tag> list = tagList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].color, "#AE5F4D");
    // The new tag is added after the one already selected. The field and the chosen colour are
    // then reset, so the next tag starts without either.
    EXPECT_EQ(picker.selection(), (QStringList{work, list[1].id}));
    EXPECT_EQ(picker.searchField()->text(), QString());
    EXPECT_FALSE(picker.newTagColour());
    EXPECT_EQ(serverTagsOf("task", m_task.id), (QStringList{work, list[1].id}));
}

TEST_F(TagPickerOnServer, ACreateWhileOfflineSelectsTheTagAndTheReplayMakesItOnce)
{
    TagPicker &picker = openPicker();
    goOffline();
    typeQuery(QStringLiteral("Garden"));
    pressEnter();
    ASSERT_TRUE(waitUntil([&] { return !picker.isCreating(); }));
    ASSERT_TRUE(allSaved());
    ASSERT_EQ(picker.selection().size(), 1) << "the queued tag is selected like a created one";
    const QString id = picker.selection().first();
    ASSERT_EQ(tagList().size(), 1);
    EXPECT_EQ(tagList()[0].id, id);
    // The list may be empty, and last() must not be called on an empty list, hence the check
    // before it.
    EXPECT_TRUE(picker.rows().isEmpty() || !picker.rows().last().isCreate());
    // A second Enter has nothing to create: the field is empty and the name is taken.
    typeQuery(QStringLiteral("garden"));
    EXPECT_TRUE(picker.rows().size() == 1 && !picker.rows().first().isCreate());

    goOnline();
    replayQueue();
    EXPECT_EQ(serverTagNames(), QStringList{"Garden"});
    // The assignment was queued with the id given to the tag while offline. It can only apply if
    // the replayed create keeps that id on the server.
    EXPECT_EQ(serverTagsOf("task", m_task.id), QStringList{id});
}

TEST_F(TagPickerOnServer, TheKeysMoveWithWrapAroundAndTheBodyNamesWhatIsMissing)
{
    TagPicker &picker = openPicker();
    EXPECT_EQ(picker.bodyText(), "No tags yet. Type a name to make one.");
    EXPECT_FALSE(picker.footer()->isVisible());
    m_host.reset();

    for (const char *name : {"Apple", "Map", "ap"})
        (void)tag(QString::fromLatin1(name));
    // These tags were made directly on the server, after the list had been read for the first
    // picker, so the provider is reloaded before the second one opens.
    runTask(window().notifier(tags::tagsProvider).reload(window().read(tags::tagRepositoryProvider)->tags()));
    TagPicker &again = openPicker();
    QLineEdit *field = again.searchField()->lineEdit();
    QTest::keyClick(field, Qt::Key_Up);
    // Three rows, with the first highlighted at the start: Up goes from 0 to 2, and Down from 2
    // back to 0.
    EXPECT_EQ(again.highlightedIndex(), 2) << "up from the first row wraps";
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(again.highlightedIndex(), 0);
    QTest::keyClick(field, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(again.highlightedIndex(), 0) << "with a modifier the key is the field's";
    // Numpad Enter is not bound; Enter toggles the highlighted tag.
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(again.selection().isEmpty());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(again.selection().size(), 1);
    ASSERT_TRUE(allSaved());

    typeQuery(QStringLiteral("ap"));
    // All three names contain "ap" when case is ignored, so what is tested is that the equal name
    // is highlighted and not simply the first row.
    EXPECT_EQ(again.rows()[again.highlightedIndex()].label(), "ap") << "the exact name wins";
    EXPECT_FALSE(again.rows().last().isCreate()) << "the name exists";
    typeQuery(QStringLiteral("#AP"));
    EXPECT_FALSE(again.rows().last().isCreate());
    // Filtering and the check for a taken name drop the mark, so "#AP" still finds "ap". The score
    // compares the raw text, which no name contains, so all rows tie and the first is highlighted.
    EXPECT_EQ(again.highlightedIndex(), 0) << "the score does not strip the #";
    // One character over the limit of 100: no tag matches and no create row may be offered, which
    // leaves the body with its message.
    typeQuery(QString(101, QLatin1Char('q')));
    EXPECT_EQ(again.bodyText(), "No tag matches that.");
}

} // namespace
