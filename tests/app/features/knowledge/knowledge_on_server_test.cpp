// The knowledge units, writes and page against a real server: reviews of each kind, pins that
// reload the summary, a refused delete, clear-all (also when its count cannot be read), writes
// that are never queued, the page's toasts and badge, and its renders.
#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/knowledge/state/knowledge_state.h"
#include "app/features/knowledge/ui/count_pill.h"
#include "app/features/knowledge/ui/knowledge_card_list.h"
#include "app/features/knowledge/ui/knowledge_page.h"
#include "app/features/knowledge/ui/knowledge_tabs.h"
#include "app/features/knowledge/ui/profile_summary_card.h"
#include "app/features/task_views/state/list_preferences.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "tests/support/screen_shots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QTest>

#include <algorithm>

namespace {

using namespace tasks_test;
using knowledge::ReviewAction;
namespace ts = toolkit::state;

// Runs the knowledge writes and the page against a real test server and checks the app's lists
// afterwards. A test seeds entries and proposals over HTTP, loads the lists through loaded(),
// which keeps a subscription on what it reads, then runs a write to its end and looks at the lists
// again. Where a failure or an odd body is needed, a reply planted through /_test/refuse answers
// the chosen request in the server's place. The page fixture further down puts a shown page on the
// same state, so its tests can click and still check the lists behind the page.
class KnowledgeOnServer : public TasksOnServer {
protected:
    // Runs once before the first test of a suite. The page fixture inherits it, so both suites get
    // a prepared application.
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        // The server is started with this variable set, and the tests then rely on its /_test/
        // routes for seeding and for planted replies.
        options.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}};
        return options;
    }
    // Seeds add up: a second call keeps what an earlier one stored, so a test can first make
    // entries and then proposals that point at their ids. The reply lists the new items in the
    // order of the body.
    Json seed(Json body) { return send("POST", "/_test/knowledge", std::move(body)); }
    // A pinned entry also shows up as a core fact of the profile summary, so tests that watch the
    // summary pass true.
    static Json entity(const char *category, const char *subject, const char *content, bool pinned = false)
    {
        return Json{{"category", category}, {"subject", subject}, {"content", content}, {"is_pinned", pinned}};
    }
    // Waits for data or an error, so a failing load comes back to the caller instead of running
    // into the timeout. On a timeout the EXPECT records the failure and the state is returned as
    // it stands. The subscription outlives the call, so the unit is still listened to when a later
    // write changes it.
    template<typename U>
    auto loaded(const U &unit)
    {
        m_watches.push_back(window().listen(unit, [](const auto *, const auto &) {}, true));
        EXPECT_TRUE(waitUntil([&] { return window().read(unit).isData() || window().read(unit).hasError(); }));
        return window().read(unit);
    }
    // Takes value() without looking at hasError(), so it fits only where the load should succeed.
    // A test of a failing load calls loaded() itself.
    QList<models::KnowledgeEntity> entries() { return loaded(knowledge::knowledgeEntitiesProvider).value(); }
    QList<models::KnowledgePatch> patches() { return loaded(knowledge::pendingPatchesProvider).value(); }
    knowledge::KnowledgeMutations &mutations() { return window().notifier(knowledge::knowledgeMutationsProvider); }
    // Gives an empty string when no toast is up, so a wait for a certain message just stays false
    // until it appears.
    QString toast()
    {
        const auto &current = window().notifier(feedback::currentToastProvider).current();
        return current ? current->message() : QString();
    }
    // Patches come back from the seed as bare id strings, while entities come back as objects with
    // an "id" field.
    QString patchId(const Json &seeded, int i) { return QString::fromStdString(seeded["patches"][i].get<std::string>()); }
    // Kept for the life of the fixture. As a member of the derived class it is destroyed before
    // the members of the base class.
    std::vector<ts::Subscription> m_watches;
};

// The proposals are reviewed in the order they were seeded, and the number of entries goes 2, 2,
// 1, 1: the update replaces, the delete takes one off, the rejected create adds nothing.
TEST_F(KnowledgeOnServer, EachReviewChangesTheListsAsTheServerDid)
{
    const Json seeded = seed(Json{
        {"entities", Json::array({entity("preferences", "Tea", "Likes tea"), entity("work", "Acme", "Works at Acme")})}});
    const QString tea = QString::fromStdString(seeded["entities"][0]["id"].get<std::string>());
    const QString acme = QString::fromStdString(seeded["entities"][1]["id"].get<std::string>());
    // A second seed, because the update and the delete need the ids that the first one returned.
    const Json proposals = seed(Json{{"patches", Json::array({
        Json{{"operation", "update"}, {"entity_id", text(tea)}, {"description", "u"},
             {"proposed_content", {{"content", "Prefers tea"}}}},
        Json{{"operation", "delete"}, {"entity_id", text(acme)}, {"description", "d"}, {"proposed_content", Json::object()}},
        Json{{"operation", "create"}, {"description", "c"},
             {"proposed_content", {{"category", "schedule"}, {"subject", "Gym"}, {"content", "Every Monday"}}}},
    })}});
    // Both lists are loaded before the first review, so the checks below see how a review changes
    // a loaded list and not just a first fetch.
    ASSERT_EQ(entries().size(), 2);
    ASSERT_EQ(patches().size(), 3);

    const auto updated = runTask(mutations().reviewPatch(patchId(proposals, 0), ReviewAction::approve));
    ASSERT_TRUE(updated);
    QList<models::KnowledgeEntity> now = entries();
    ASSERT_EQ(now.size(), 2) << "the update replaced its entry";
    // Searched by id, because the place of the updated entry in the list is not part of the check.
    // Both iterators must come from the one copy in now: two calls to entries() would give
    // iterators into different lists.
    const auto teaNow = std::find_if(now.begin(), now.end(), [&](const models::KnowledgeEntity &e) { return e.id == tea; });
    ASSERT_NE(teaNow, now.end());
    EXPECT_EQ(teaNow->content, QStringLiteral("Prefers tea"));

    EXPECT_FALSE(runTask(mutations().reviewPatch(patchId(proposals, 1), ReviewAction::approve))) << "no body";
    // An approval answered with nothing adds nothing.
    now = entries();
    ASSERT_EQ(now.size(), 1) << "the approved delete took its entry off";
    EXPECT_EQ(now[0].id, tea);

    // The server answers the rejection with an entry: nothing is added for it.
    (void)send("POST", "/_test/refuse", Json{{"method", "POST"}, {"path", text("/knowledge/patches/" + patchId(proposals, 2))},
                                             {"status", 200}, {"reply", seeded["entities"][1]}});
    // The planted reply is the Acme entry, which the approved delete has just taken off. If a
    // rejection stored what it gets back, the next line would find 2 entries.
    EXPECT_TRUE(runTask(mutations().reviewPatch(patchId(proposals, 2), ReviewAction::reject)));
    EXPECT_EQ(entries().size(), 1);
    EXPECT_TRUE(patches().isEmpty());
}

TEST_F(KnowledgeOnServer, UnpinningSendsDeleteAndReloadsTheSummary)
{
    const Json seeded = seed(Json{{"entities", Json::array({entity("preferences", "Tea", "Likes tea", true)})}});
    // Loads the summary before the pin changes. The one pinned entry is its one core fact, so an
    // empty list later proves a reload.
    ASSERT_EQ(loaded(knowledge::profileSummaryProvider).value().coreFacts.size(), 1);
    const models::KnowledgeEntity pinned = entries()[0];
    ASSERT_TRUE(pinned.isPinned);
    const models::KnowledgeEntity unpinned = runTask(mutations().togglePin(pinned));
    EXPECT_FALSE(unpinned.isPinned);
    EXPECT_FALSE(entries()[0].isPinned);
    // Read without a wait of its own: the summary has to be reloaded by the time the toggle's task
    // has ended.
    EXPECT_TRUE(window().read(knowledge::profileSummaryProvider).value().coreFacts.isEmpty())
        << "the summary's core facts came again";
    // Passes on the entity that the first toggle returned. The older copy in pinned still says it
    // is pinned.
    EXPECT_TRUE(runTask(mutations().togglePin(unpinned)).isPinned);
}

TEST_F(KnowledgeOnServer, ARefusedDeleteComesBackAfterTheRefetch)
{
    const Json seeded = seed(Json{{"entities", Json::array({entity("work", "Acme", "Works at Acme")})}});
    const QString id = entries()[0].id;
    (void)send("POST", "/_test/refuse", Json{{"method", "DELETE"}, {"path", text("/knowledge/entities/" + id)}, {"status", 422}});
    EXPECT_TRUE(failureOf(mutations().deleteEntity(id)));
    // The refetch may still be running when the failure is reported, hence the wait. isData() is
    // asked first so that value() is not read from a state that is loading or has failed.
    EXPECT_TRUE(waitUntil([&] {
        const auto state = window().read(knowledge::knowledgeEntitiesProvider);
        return state.isData() && state.value().size() == 1;
    }));
}

TEST_F(KnowledgeOnServer, ASilentRefreshSentBeforeALocalWriteNeverPutsTheOlderListBack)
{
    (void)seed(Json{{"entities", Json::array({entity("work", "Acme", "Works at Acme")})}});
    const QString id = entries()[0].id;
    // The arguments are the path of the held list, the refresh, the local write and the check. The
    // older reply still contains Acme, so a list that took it over would have one entry where the
    // check wants none.
    expectAnOlderRefreshKeepsTheWrite(
        QStringLiteral("/knowledge/entities"),
        [this] { return window().notifier(knowledge::knowledgeEntitiesProvider).refreshSilently(); },
        [this, id] { runTask(mutations().deleteEntity(id)); },
        [this] { return window().notifier(knowledge::knowledgeEntitiesProvider).currentEntities().isEmpty(); });
}

TEST_F(KnowledgeOnServer, ClearAllReloadsTheThreeListsEvenWhenItsCountCannotBeRead)
{
    (void)seed(Json{{"entities", Json::array({entity("work", "Acme", "Works at Acme", true)})},
                    {"patches", Json::array({Json{{"description", "p"}, {"proposed_content", {{"category", "work"}}}}})}});
    // The list holds one entry here. The seed further down adds a second one behind the app's
    // back, so a size of 2 after the failed clear can only come from a reload.
    ASSERT_EQ(entries().size(), 1);
    ASSERT_EQ(patches().size(), 1);
    ASSERT_EQ(loaded(knowledge::profileSummaryProvider).value().coreFacts.size(), 1);
    (void)send("POST", "/_test/knowledge", Json{{"entities", Json::array({entity("work", "B", "b")})}});
    // The server clears, but its reply has no count.
    (void)send("POST", "/_test/refuse", Json{{"method", "DELETE"}, {"path", "/knowledge/entities/all"}, {"status", 200},
                                             {"reply", Json::object()}});
    EXPECT_TRUE(failureOf(mutations().clearAll()));
    EXPECT_EQ(entries().size(), 2) << "reloaded: the refusal stood in for the server, which kept both";
    // The same call now reaches the server, so a planted reply is used up by one request. The
    // count is 2: the pinned Acme and the entry added later.
    EXPECT_EQ(runTask(mutations().clearAll()), 2);
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_TRUE(patches().isEmpty());
    EXPECT_TRUE(window().read(knowledge::profileSummaryProvider).value().coreFacts.isEmpty());
}

TEST_F(KnowledgeOnServer, OfflineAWriteFailsAtOnceAndNothingIsQueued)
{
    const Json seeded = seed(Json{{"entities", Json::array({entity("work", "Acme", "Works at Acme")})}});
    // Fetched while still online, because togglePin needs an entity to work on.
    const models::KnowledgeEntity acme = entries()[0];
    goOffline();
    // Offline the requests meet no server; refusals stand in for that failure.
    for (const char *method : {"POST", "DELETE"})
        (void)send("POST", "/_test/refuse", Json{{"method", method}, {"path", "/knowledge/entities/"}, {"status", 422}});
    EXPECT_TRUE(failureOf(mutations().togglePin(acme)));
    EXPECT_TRUE(failureOf(mutations().clearAll()));
    // A failure alone would not rule out that the write was also stored for later, so the queue
    // itself is checked.
    EXPECT_TRUE(m_queue->operations().isEmpty());
    goOnline();
    // Gives a stored write its chance to run. A clear-all replayed here would leave no entry, and
    // the next check expects 1.
    replayQueue();
    EXPECT_EQ(entries().size(), 1);
}

TEST_F(KnowledgeOnServer, APatchListWithAnUnknownStatusFailsAndARealCountReads)
{
    (void)send("POST", "/_test/refuse", Json{{"method", "GET"}, {"path", "/knowledge/patches"}, {"status", 200},
                                             {"reply", Json::array({Json{{"id", "p"}, {"user_id", "u"}, {"operation", "create"},
                                                                          {"proposed_content", Json::object()}, {"description", "d"},
                                                                          {"confidence", 1}, {"status", "waiting"},
                                                                          {"created_at", "2024-01-01T00:00:00Z"}}})}});
    // One unknown status, "waiting", fails the whole list; the entry is not skipped.
    EXPECT_TRUE(loaded(knowledge::pendingPatchesProvider).hasError());
    (void)send("POST", "/_test/refuse", Json{{"method", "GET"}, {"path", "/knowledge/patches/stats"}, {"status", 200},
                                             {"reply", {{"pending_count", 3.0}}}});
    // The planted count is the JSON real 3.0 and still has to read as the integer 3.
    EXPECT_EQ(loaded(knowledge::patchStatsProvider).value().pendingCount, 3);
}

// ---- the page ----

class KnowledgePageOnServer : public KnowledgeOnServer {
protected:
    // The calls in this file pass no host, so the page is a top-level window owned by m_page. A
    // second call replaces the page of the first.
    knowledge::KnowledgePage *showPage(QWidget *host = nullptr)
    {
        m_page = std::make_unique<knowledge::KnowledgePage>(window(), host);
        m_page->resize(1000, 760);
        m_page->show();
        return m_page.get();
    }
    // Polls for the button, since the dialog need not be up yet when this is called. The ASSERT
    // leaves only this helper, not the calling test, which goes on after a failure.
    void answerDialog(bool yes)
    {
        ASSERT_TRUE(waitUntil([&] { return findButton(yes ? m_confirmLabel : QStringLiteral("Cancel")) != nullptr; }));
        QTest::mouseClick(findButton(yes ? m_confirmLabel : QStringLiteral("Cancel")), Qt::LeftButton);
    }
    // Goes through all top-level widgets, so it finds the button whether the dialog is its own
    // window or a child of the page. Hidden buttons are passed over and the text must match
    // exactly. The null result is what lets answerDialog() poll.
    static QAbstractButton *findButton(const QString &label)
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            for (QAbstractButton *button : top->findChildren<QAbstractButton *>())
                if (button->isVisible() && button->text() == label)
                    return button;
        return nullptr;
    }
    std::unique_ptr<knowledge::KnowledgePage> m_page;
    // Set while a render builds its page and read by the step that follows. It does not own the
    // page, which belongs to the host widget of that render.
    knowledge::KnowledgePage *m_shown = nullptr;
    QString m_confirmLabel = QStringLiteral("Clear all");
};

TEST_F(KnowledgePageOnServer, ClearingAllToastsTheCountInTheRightNumber)
{
    (void)seed(Json{{"entities", Json::array({entity("work", "Acme", "Works at Acme")})}});
    knowledge::KnowledgePage *page = showPage();
    ASSERT_TRUE(waitUntil([&] { return page->listTab()->shown() == QStringLiteral("list"); }));
    // The second round clears a list that is already empty, which gives the plural with 0. The two
    // messages differ, so the toast left from the first round cannot satisfy the second wait.
    for (const char *expected : {"Cleared 1 knowledge entry", "Cleared 0 knowledge entries"}) {
        // Has to return while the dialog is open, because the click that answers it comes from the
        // next line.
        page->confirmClearAll();
        answerDialog(true);
        EXPECT_TRUE(waitUntil([&] { return toast() == QString::fromLatin1(expected); })) << expected << " / " << toast().toStdString();
    }
    EXPECT_EQ(page->listTab()->shown(), QStringLiteral("empty"));
}

TEST_F(KnowledgePageOnServer, TheReviewBadgeCountsThePendingListAndApprovingTheLastEndsCaughtUp)
{
    const Json proposals = seed(Json{{"patches", Json::array({Json{{"description", "Works at Acme"},
                                                                   {"proposed_content", {{"category", "work"}, {"subject", "Acme"}}}}})}});
    knowledge::KnowledgePage *page = showPage();
    ASSERT_TRUE(waitUntil([&] { return page->reviewBadge()->count() == 1; }));
    EXPECT_TRUE(page->reviewBadge()->isVisible());
    // Tab 1 is the review tab.
    page->showTab(1);
    ASSERT_TRUE(waitUntil([&] { return page->reviewTab()->shown() == QStringLiteral("list"); }));
    knowledge::KnowledgeCardList *list = page->reviewTab()->list();
    ASSERT_EQ(list->cards().size(), 1);
    // The seeded patch names no operation. Its single box here and the entry gained at the end
    // show that it is handled as a create.
    ASSERT_EQ(list->cards()[0].boxes.size(), 1) << "a new entry changes none";
    EXPECT_EQ(list->cards()[0].boxes[0].text, QStringLiteral("Category: work\nSubject: Acme"));
    // The click goes to the viewport at the place where the list says the button is: card 0,
    // button 1.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->buttonRect(0, 1).center()); // Approve
    ASSERT_TRUE(waitUntil([&] { return page->reviewTab()->shown() == QStringLiteral("empty"); }));
    EXPECT_EQ(toast(), QStringLiteral("Knowledge approved and saved!"));
    EXPECT_FALSE(page->reviewBadge()->isVisible());
    EXPECT_EQ(entries().size(), 1);
}

TEST_F(KnowledgePageOnServer, UpdateAndDeleteCardsNameTheEntryTheyChange)
{
    // This local name hides the fixture's entries() for the rest of the test.
    const Json entries = seed(Json{{"entities", Json::array({entity("preferences", "Tea", "Likes tea")})}});
    const std::string tea = entries["entities"][0]["id"].get<std::string>();
    // Neither has a description: the entry's own lines are all that tells the person which it is.
    (void)seed(Json{{"patches", Json::array({Json{{"operation", "delete"}, {"entity_id", tea}},
                                             Json{{"operation", "update"}, {"entity_id", tea},
                                                  {"proposed_content", {{"content", "Likes green tea"}}}}})}});
    knowledge::KnowledgePage *page = showPage();
    page->showTab(1);
    ASSERT_TRUE(waitUntil([&] { return page->reviewTab()->shown() == QStringLiteral("list"); }));
    knowledge::KnowledgeCardList *list = page->reviewTab()->list();
    // The seed gave no entity type, yet the lines say "fact", so that value is filled in on the
    // way.
    const QString teaLines = QStringLiteral("Type: preferences / fact\nSubject: Tea\nContent: Likes tea");
    // Picks cards by the text of their first chip. value(0) gives an empty chip for a card without
    // any, where indexing would be out of range.
    const auto boxesOf = [&](const char *operation) {
        QStringList boxes;
        for (const knowledge::KnowledgeCard &card : list->cards())
            if (card.chips.value(0).text == QString::fromLatin1(operation))
                for (const knowledge::CardBox &box : card.boxes)
                    boxes << box.label + QLatin1Char(' ') + box.text;
        return boxes;
    };
    // Waits, because a card can be shown before the entries it refers to have loaded, and its box
    // then holds other text.
    EXPECT_TRUE(waitUntil([&] { return boxesOf("Delete") == QStringList{QStringLiteral("To delete: ") + teaLines}; }))
        << boxesOf("Delete").join(u'|').toStdString();
    EXPECT_EQ(boxesOf("Update"), (QStringList{QStringLiteral("Current: ") + teaLines,
                                              QStringLiteral("Proposed: Content: Likes green tea")}));
}

TEST_F(KnowledgePageOnServer, AnEmptyCategoryShowsItsLineWhateverTheQuery)
{
    (void)seed(Json{{"entities", Json::array({entity("work", "Acme", "Works at Acme")})}});
    knowledge::KnowledgePage *page = showPage();
    ASSERT_TRUE(waitUntil([&] { return page->listTab()->shown() == QStringLiteral("list"); }));
    // The query matches Acme, so it is the change of category below that empties the list.
    page->listTab()->setQuery(QStringLiteral("acme"));
    QWidget *personal = page->findChild<QWidget *>(QStringLiteral("knowledgeChip_personal"));
    ASSERT_TRUE(personal);
    QTest::mouseClick(personal, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->listTab()->shown() == QStringLiteral("empty"); }));
    EXPECT_TRUE(page->findChild<QWidget *>(QStringLiteral("knowledgeEmpty")));
}

TEST_F(KnowledgePageOnServer, ThePageRendersLightAndDark)
{
    const Json known = seed(Json{{"entities", Json::array({entity("work", "Acme", "Works at Acme as a designer on the launch team.", true),
                                                           entity("preferences", "Morning meetings", "I prefer morning meetings"),
                                                           entity("people", "Dana Smith", "My manager")})}});
    // The ids go into the delete and update proposals below, so their cards can show the entries
    // they change.
    const std::string morning = known["entities"][1]["id"].get<std::string>();
    const std::string dana = known["entities"][2]["id"].get<std::string>();
    (void)seed(Json{{"patches", Json::array({Json{{"operation", "create"}, {"description", "Learned: I work every Tuesday"},
                                                  {"confidence", 0.6},
                                                  {"proposed_content", {{"category", "schedule"}, {"entity_type", "routine"},
                                                                        {"subject", "Every Tuesday"}, {"content", "Gym every Tuesday"}}}},
                                             Json{{"operation", "delete"}, {"entity_id", morning}, {"confidence", 0.7}},
                                             Json{{"operation", "update"}, {"entity_id", dana}, {"confidence", 0.8},
                                                  {"proposed_content", {{"content", "My manager since May"}}}}})}});
    (void)entries();
    (void)patches();
    (void)loaded(knowledge::profileSummaryProvider);
    // Builds a page inside a host widget, lets it load, runs the step and waits again before the
    // picture. The host is the page's parent and so deletes it.
    const auto render = [&](const char *name, std::function<void(knowledge::KnowledgePage *)> step) {
        screen_shots::renderInBothThemes(
            QStringLiteral("knowledge/") + QLatin1String(name), QSize(1000, 760),
            [&](QWidget *w) {
                auto *page = new knowledge::KnowledgePage(window(), w);
                w->layout()->addWidget(page);
                m_shown = page;
            },
            [&] {
                // Runs the event loop for a fixed time, so that loading can finish before the
                // step. The wait after the step does the same for what the step started.
                QTest::qWait(400);
                step(m_shown);
                QTest::qWait(300);
            });
    };
    render("list", [](knowledge::KnowledgePage *) {});
    render("list_summary_open", [](knowledge::KnowledgePage *page) { page->listTab()->summaryCard()->setExpanded(true); });
    render("review", [](knowledge::KnowledgePage *page) { page->showTab(1); });
    // The dialog is left unanswered, so the entries are still there for the renders that follow.
    render("clear_all_dialog", [](knowledge::KnowledgePage *page) { page->confirmClearAll(); });
    // Stored as a preference, so it also applies to pages built later. It has to come after the
    // list renders above, and since no seeded entry is in this category the next one shows the
    // empty line.
    runTask(window().notifier(task_views::listPreferencesProvider).set(QStringLiteral("knowledge_category"), QStringLiteral("interests")));
    render("list_empty_category", [](knowledge::KnowledgePage *) {});
    // Must follow the "review" render, which needs the proposals. The loop walks its own copy of
    // the list, so it is not disturbed when a review takes a patch off the loaded one.
    for (const models::KnowledgePatch &patch : patches())
        (void)runTask(mutations().reviewPatch(patch.id, ReviewAction::reject));
    render("review_caught_up", [](knowledge::KnowledgePage *page) { page->showTab(1); });
}

} // namespace
