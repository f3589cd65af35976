// An item's "Connections" card against a real server: the count of possible connections while
// collapsed, "No connections yet" only once its three lists are read, the sections and their end
// controls, a removal that Cancel leaves alone, a rejected suggestion that leaves at once, and
// the card's renders.
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/features/graph/graph_module.h"
#include "app/features/graph/ui/connection_row_list.h"
#include "app/features/graph/ui/connections_card.h"
#include "tests/app/features/graph/link_test_support.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace graph_test;
using graph::ConnectionEntry;
using graph::ConnectionRowList;

class ConnectionsCardOnServer : public LinkMutationsOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    // The card goes first and pending events are handled while the base fixture still stands, so
    // nothing of the card outlives what it uses.
    void TearDown() override
    {
        m_host.reset();
        testing_support::processEvents();
        LinkMutationsOnServer::TearDown();
    }
    // Shows a card in a new host. Replacing m_host deletes the previous host with its card, so a
    // pointer from an earlier call, and any taken from that card, must not be used after the next
    // one. The host is shown because the tests click in it and ask for visibility.
    graph::ConnectionsCard *card(const QString &kind, const QString &id)
    {
        m_host = std::make_unique<QWidget>();
        m_host->resize(420, 600);
        auto *column = new QVBoxLayout(m_host.get());
        auto *made = new graph::ConnectionsCard(window(), kind, id, m_host.get());
        column->addWidget(made);
        // Takes up the spare height, so the card is not stretched to fill the host.
        column->addStretch(1);
        m_host->show();
        return made;
    }
    static QStringList shown(const ConnectionRowList *rows, ConnectionEntry::Kind kind)
    {
        QStringList texts;
        for (const ConnectionEntry &e : rows->entries())
            if (e.kind == kind)
                texts << e.text;
        return texts;
    }
    // Finds the first entry with this text, whatever its kind, or -1. The index holds only until
    // the rows change, and callers check it before using it with at().
    static int entryOf(const ConnectionRowList *rows, const QString &text)
    {
        for (int i = 0; i < rows->entries().size(); ++i)
            if (rows->entries().at(i).text == text)
                return i;
        return -1;
    }
    // Looks through all top-level widgets, not just the card's host, so a button in a separate
    // dialog is found. Hidden buttons with the same label are passed over.
    static QAbstractButton *findButton(const QString &label)
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            for (QAbstractButton *button : top->findChildren<QAbstractButton *>())
                if (button->isVisible() && button->text() == label)
                    return button;
        return nullptr;
    }
    // Waits until there are entries and none of them is a loading one. An empty list counts as not
    // loaded, so this does not fit an item without connections; those tests wait for the empty
    // state instead.
    bool loaded(const ConnectionRowList *rows)
    {
        return waitUntil([&] {
            for (const ConnectionEntry &e : rows->entries())
                if (e.kind == ConnectionEntry::Kind::loading)
                    return false;
            return !rows->entries().isEmpty();
        });
    }

    // Held for the whole test, so the checks do not have to allow for animations.
    toolkit::motion::ReducedMotionScope m_noMotion{true};
    std::unique_ptr<QWidget> m_host;
};

TEST_F(ConnectionsCardOnServer, TheHeaderCountsWhatMayBeConnectedAndThePanelShowsEachSection)
{
    (void)makeProject(QStringLiteral("Launch plan"));
    (void)makeProject(QStringLiteral("Budget review"));
    (void)makeProject(QStringLiteral("Garden shed"));
    // The text names all three projects in other letter case than their titles, which is where the
    // count of three comes from.
    const QString note =
        makeNote(QStringLiteral("Weekly"), QStringLiteral("The launch plan, the budget review and the garden shed."));
    const Task task = makeServerTask(QStringLiteral("Call the supplier"));
    (void)send("POST", "/links", Json{{"source_type", "note"}, {"source_id", text(note)}, {"target_type", "task"},
                                      {"target_id", text(task.id)}, {"link_type", nullptr}, {"relation_type", nullptr}});

    graph::ConnectionsCard *shownCard = card(QStringLiteral("note"), note);
    // The count arrives asynchronously and has to be awaited while the card is still closed.
    ASSERT_TRUE(waitUntil([&] { return shownCard->possibleText() == QStringLiteral("3 possible"); }));
    EXPECT_EQ(shownCard->panel(), nullptr) << "a closed card reads only the count";
    QTest::mouseClick(shownCard->header(), Qt::LeftButton);
    EXPECT_TRUE(shownCard->isExpanded());
    EXPECT_TRUE(shownCard->possibleText().isEmpty()) << "an open card shows no count";
    ConnectionRowList *rows = shownCard->panel()->rows();
    ASSERT_TRUE(loaded(rows));
    // Sections without entries have no header: nothing links to this note, so "Links to this item"
    // is absent.
    EXPECT_EQ(shown(rows, ConnectionEntry::Kind::header),
              (QStringList{QStringLiteral("Linked items"), QStringLiteral("Possibly related")}));
    // Searched for by text, since the row's index depends on the headers and rows before it.
    const int linked = entryOf(rows, QStringLiteral("Call the supplier"));
    ASSERT_GE(linked, 0);
    EXPECT_EQ(rows->entries().at(linked).end, ConnectionEntry::End::actions) << "a link the user made is removable";
    EXPECT_EQ(rows->entries().at(linked).meta, QStringLiteral("You linked this"));
    const int garden = entryOf(rows, QStringLiteral("Garden shed"));
    ASSERT_GE(garden, 0);
    EXPECT_EQ(rows->entries().at(garden).end, ConnectionEntry::End::suggestion);
    EXPECT_EQ(rows->spokenName({garden, ConnectionRowList::Zone::reject}), QStringLiteral("Not related: Garden shed"));

    // Not related: the row leaves at once, the server keeps the verdict.
    rows->press({garden, ConnectionRowList::Zone::reject});
    // Checked without waiting, which is the point: the row goes with the press and not with the
    // server's answer.
    EXPECT_EQ(entryOf(rows, QStringLiteral("Garden shed")), -1);
    // The message is awaited before the server is asked, so the list read next reflects the
    // verdict: 3 - 1 = 2 suggestions are left.
    ASSERT_TRUE(waitUntil([&] {
        const auto toast = window().notifier(feedback::currentToastProvider).current();
        return toast && toast->message() == QStringLiteral("Marked \"Garden shed\" as not related");
    }));
    EXPECT_EQ(send("GET", QStringLiteral("/graph/suggestions?entity_type=note&entity_id=") + note).size(), 2u);

    // The task's own card: the note's link is a link to it.
    graph::ConnectionsCard *taskCard = card(QStringLiteral("task"), task.id);
    taskCard->setExpanded(true);
    ASSERT_TRUE(loaded(taskCard->panel()->rows()));
    EXPECT_EQ(shown(taskCard->panel()->rows(), ConnectionEntry::Kind::header), QStringList{QStringLiteral("Links to this item")});
    EXPECT_EQ(shown(taskCard->panel()->rows(), ConnectionEntry::Kind::row), QStringList{QStringLiteral("Weekly")});
}

TEST_F(ConnectionsCardOnServer, NoConnectionsYetOnlyOnceAllThreeListsAreRead)
{
    const Task task = makeServerTask(QStringLiteral("Alone"));
    // Set up before the card exists, so its request for suggestions cannot slip through.
    hold("suggestions", "GET", QStringLiteral("/graph/suggestions"));
    graph::ConnectionsCard *shownCard = card(QStringLiteral("task"), task.id);
    shownCard->setExpanded(true);
    graph::ConnectionsPanel *panel = shownCard->panel();
    // Exactly one loading entry means that two lists have answered, both empty, while the third is
    // held back. This is the moment when a hasty empty state would show.
    ASSERT_TRUE(waitUntil([&] {
        return !shown(panel->rows(), ConnectionEntry::Kind::loading).isEmpty()
               && shown(panel->rows(), ConnectionEntry::Kind::loading).size() == 1;
    })) << "the others read, the suggestions still loading";
    EXPECT_FALSE(panel->emptyState()->isVisible());
    release("suggestions");
    // Nothing but the held answer was outstanding, so its release is what brings the empty state
    // up.
    ASSERT_TRUE(waitUntil([&] { return panel->emptyState()->isVisible(); }));
    EXPECT_FALSE(panel->rows()->isVisible());
}

TEST_F(ConnectionsCardOnServer, RemovingALinkAsksFirstAndCancelSendsNothing)
{
    const Task task = makeServerTask(QStringLiteral("Launch"));
    const QString note = makeNote(QStringLiteral("Plans"));
    (void)send("POST", "/links", Json{{"source_type", "task"}, {"source_id", text(task.id)}, {"target_type", "note"},
                                      {"target_id", text(note)}, {"link_type", nullptr}, {"relation_type", nullptr}});
    graph::ConnectionsCard *shownCard = card(QStringLiteral("task"), task.id);
    shownCard->setExpanded(true);
    ASSERT_TRUE(loaded(shownCard->panel()->rows()));
    // value(0) gives a default entity when the list is empty, and the title check then ends the
    // test. The link is a copy, so it stays usable in both rounds however the panel changes.
    const models::LinkedEntity link = shownCard->panel()->viewState().linkedItems.value(0);
    ASSERT_EQ(link.title, QStringLiteral("Plans"));

    // Cancel has to come first, as the link must survive that round for Remove to have something
    // to delete.
    for (const bool remove : {false, true}) {
        // The coroutine is started but not awaited yet: it stays suspended on the question until a
        // button is clicked, and runTask() then drives it to its end. Awaiting it before the click
        // would never finish.
        QCoro::Task<> unlinking = shownCard->panel()->unlink(link);
        ASSERT_TRUE(waitUntil([&] { return findButton(QStringLiteral("Cancel")) != nullptr; }));
        QTest::mouseClick(findButton(remove ? QStringLiteral("Remove") : QStringLiteral("Cancel")), Qt::LeftButton);
        runTask(std::move(unlinking));
        // Asks the server itself, so a row that merely vanished from the panel would not pass: one
        // link after Cancel, none after Remove.
        EXPECT_EQ(serverLinksOf(QStringLiteral("task"), task.id).size(), remove ? 0u : 1u) << remove;
    }
    // The task had this one link and no suggestions, so the panel falls back to its empty state.
    ASSERT_TRUE(waitUntil([&] { return shownCard->panel()->emptyState()->isVisible(); }));
}

TEST_F(ConnectionsCardOnServer, TheCardCollapsedAndOpenInBothThemes)
{
    (void)makeProject(QStringLiteral("Launch plan"));
    (void)makeProject(QStringLiteral("Budget review"));
    const QString note = makeNote(QStringLiteral("Weekly review"), QStringLiteral("The launch plan and the budget review."));
    const QString other = makeNote(QStringLiteral("Supplier notes"));
    const Task task = makeServerTask(QStringLiteral("Call the timber supplier about the delayed order"));
    // Two outgoing links and two mentioned projects give the open card both linked rows and
    // suggestions to draw.
    for (const auto &[kind, id] : {std::pair{QStringLiteral("task"), task.id}, std::pair{QStringLiteral("note"), other}})
        (void)send("POST", "/links", Json{{"source_type", "note"}, {"source_id", text(note)}, {"target_type", text(kind)},
                                          {"target_id", text(id)}, {"link_type", nullptr}, {"relation_type", nullptr}});
    // Builds a new card in the widget it is handed. The settling step waits on a condition that is
    // never true, which simply runs the event loop for 600 ms so that the lists can arrive before
    // the picture is taken.
    const auto render = [&](const QString &name, bool open) {
        screen_shots::renderInBothThemes(
            QStringLiteral("connections/") + name, QSize(460, open ? 420 : 120),
            [&](QWidget *w) {
                auto *made = new graph::ConnectionsCard(window(), QStringLiteral("note"), note, w);
                w->layout()->setContentsMargins(16, 16, 16, 16);
                w->layout()->addWidget(made);
                // The cast is unchecked and relies on the helper giving the widget a vertical box
                // layout.
                static_cast<QVBoxLayout *>(w->layout())->addStretch(1);
                if (open)
                    made->setExpanded(true);
            },
            [&] {
                (void)waitUntil([] { return false; }, std::chrono::milliseconds(600));
            });
    };
    render(QStringLiteral("card_collapsed"), false);
    render(QStringLiteral("card_expanded"), true);
}

} // namespace
