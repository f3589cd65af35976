// Quick find over a real server: the home's quick actions, the command filter, the keys and the
// frozen hover, opening a result with its recent query, the grouped rows in the server's order,
// and the failure states.
#include "app/components/add_buttons/ui/show_composer.h"
#include "app/components/controls/ui/choice_chip.h"
#include "app/components/entities/state/entity_kinds.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/theme/state/theme_mode_units.h"
#include "app/core/sync/sync_service_units.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/quick_find/ui/quick_find_list.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/navigation/ui/app_router.h"
#include "app/features/notes/notes_module.h"
#include "app/features/search/state/recent_searches.h"
#include "app/features/search/ui/quick_find_modal.h"
#include "tests/app/components/add_buttons/composer_support.h"
#include "tests/app/features/search/search_test_support.h"
#include "tests/support/screen_shots.h"
#include "tests/support/stepped_animations.h"
#include "toolkit/log/log.h"
#include "toolkit/router/motion.h"
#include "toolkit/router/router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace search_test;
using search::QuickFindModal;
using toolkit::router::PageKind;
using toolkit::router::Route;
using toolkit::router::RoutePattern;

// The tests look at the router's location alone, so every route can share an empty page.
QWidget *blankPage(const toolkit::router::RouteState &)
{
    return new QWidget;
}

// Opens the real dialog over a window with its own router. The usual course is open(), then
// typeText() or search(), then key(), with results read from the modal's rows and the units. Test
// time stands still until m_time is advanced, while replies come from a real server and have to be
// waited for.
class QuickFindModalTest : public SearchOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    void SetUp() override
    {
        SearchOnServer::SetUp();
        if (HasFatalFailure())
            return;
        QList<Route> routes;
        // The places the commands lead to and the pages a result can open on. The pages are of the
        // instant kind, so no page transition has to be waited for.
        for (const char *pattern : {"/tasks/today", "/tasks/inbox", "/calendar", "/favorites", "/settings",
                                    "/graph", "/settings/knowledge", "/tasks/:id", "/projects/:id", "/notes/:id"})
            routes.append(Route::page(RoutePattern(QString::fromLatin1(pattern)), PageKind::instant, blankPage));
        m_window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(m_window.get());
        column->setContentsMargins(0, 0, 0, 0);
        // The window owns the router, so the raw pointer is good until m_window is reset.
        m_router = new toolkit::router::Router(routes, {QStringLiteral("/tasks/inbox")}, m_window.get());
        column->addWidget(m_router);
        m_router->start();
        // These replacements are made before any dialog opens, so a modal built on units() finds
        // this router, an available assistant and the fake composer from its first read.
        units().overrideValue(navigation::appRouterProvider, std::make_shared<navigation::AppRouter>(m_router));
        units().overrideValue(assistant::aiAssistantAvailableProvider, true);
        units().notifier(add_buttons::composerOpenerProvider).set(m_composer.opener());
        // The session's restore ends first, as at a start; its end rebuilds the recent searches.
        ASSERT_TRUE(waitUntil(
            [&] { return units().read(auth::authStateProvider).status != models::AuthStatus::unknown; }));
        m_window->resize(900, 700);
        m_window->show();
        // Many checks ask isVisible(), which is false for any widget whose window is not shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override
    {
        // A dialog that has already closed has set this pointer to null. One still open is
        // dismissed and given a round of events before its window goes.
        if (m_surface)
            m_surface->dismiss();
        testing_support::processEvents();
        m_window.reset();
        SearchOnServer::TearDown();
    }

    QuickFindModal *open(const QString &location = QStringLiteral("/tasks/inbox"))
    {
        // The place is set before the dialog is built because the commands offered depend on it:
        // the one leading to the current page is left out.
        m_router->replace(location);
        toolkit::state::Container *state = &units();
        m_surface = overlay::openAppDialog(m_window.get(), [state](overlay::Surface &surface) -> QWidget * {
            return new QuickFindModal(*state, surface);
        });
        testing_support::processEvents();
        // Null when the surface did not open or holds no modal, which is why callers assert on the
        // result.
        m_modal = m_surface ? m_surface->findChild<QuickFindModal *>() : nullptr;
        return m_modal;
    }
    // Lets the closing motion end.
    [[nodiscard]] bool closed()
    {
        m_time->advance(std::chrono::seconds(1));
        // The pointer turns null when the modal is destroyed, so this waits for its real end and
        // not just for it to be hidden.
        return waitUntil([&] { return m_modal.isNull(); });
    }
    QLineEdit *edit() const { return m_modal->field()->lineEdit(); }
    // As typed: each key reports the text so far.
    static void typeInto(QuickFindModal *modal, const QString &text)
    {
        modal->field()->lineEdit()->clear();
        // With an empty text no key follows to report the change, so the field's own clear() has
        // to do it and bring the home back.
        if (text.isEmpty())
            modal->field()->clear();
        QTest::keyClicks(modal->field()->lineEdit(), text);
        testing_support::processEvents();
    }
    void typeText(const QString &text) { typeInto(m_modal, text); }
    // Types, lets the wait pass and the reply come back.
    void search(const QString &text)
    {
        typeText(text);
        // Lets the changed query reach the units that depend on it before the clock moves, so that
        // the wait being skipped has already begun.
        units().flush();
        m_time->advance(search::kSearchWait);
        // Waits for loading to end, not for data, so tests of an unreachable server can use this
        // helper too. A failed assertion here leaves this function but not the calling test.
        ASSERT_TRUE(waitUntil([&] { return !units().read(search::filteredSearchResultsProvider).isLoading(); }));
        testing_support::processEvents();
    }
    void key(Qt::Key k, bool repeat = false)
    {
        // Sends a press without a release, straight to the line edit. With repeat set it carries
        // the auto-repeat mark of a held key.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(edit(), &press);
        testing_support::processEvents();
    }
    QString highlightedLabel() const
    {
        // highlighted() is a row of the list, where headers count as well. selectedIndex() counts
        // the choices alone, so the two differ as soon as a header is shown.
        const auto &model = m_modal->list()->rowModel();
        return model.data(model.index(model.highlighted()), Qt::DisplayRole).toString();
    }
    QString bodyText() const
    {
        auto *text = m_modal->findChild<QLabel *>(QStringLiteral("quickFindMessageText"));
        auto *body = m_modal->findChild<QStackedWidget *>();
        // The label can keep an old text while another page of the stack is in front. It counts as
        // shown only when its parent is the current page.
        return body && text && body->currentWidget() == text->parentWidget() ? text->text() : QString();
    }
    // "Tasks|task:Budget|Notes|note:Budget notes", the rows as shown.
    std::string shownRows() const
    {
        // Writes the rows as one line, headers included, so a single comparison checks order,
        // grouping and labels. A result carries its kind in front of its name, a command just its
        // label.
        QStringList out;
        for (const quick_find::QuickFindRow &row : m_modal->list()->rowModel().rows()) {
            if (const auto *header = std::get_if<quick_find::HeaderRow>(&row))
                out.append(header->label);
            else if (const auto *hit = std::get_if<quick_find::SearchResultRow>(&row))
                out.append(hit->result.entityType + QLatin1Char(':') + hit->result.name);
            else
                out.append(std::get<quick_find::CommandRow>(row).label);
        }
        return out.join(QLatin1Char('|')).toStdString();
    }
    // The same data on a new port, with the search's requests sent there.
    bool restartServer()
    {
        testing_support::TestServer::Options options = serverOptions();
        // Keeps the data directory so that what was made before the stop can be found again. The
        // address changes with the port, so the probe must be given the new one below.
        options.dataDir = server().dataDir();
        if (!server().start(options))
            return false;
        m_probe->baseUrl = server().baseUrlText();
        return true;
    }
    void makeServerNote(const QString &title)
    {
        (void)send("POST", QStringLiteral("/notes"), Json{{"id", text(newId())}, {"title", text(title)}});
    }

    std::unique_ptr<QWidget> m_window;
    toolkit::router::Router *m_router = nullptr;
    // Guarded pointers, since a closing dialog destroys itself and its modal. They read as null
    // from then on, which closed() and TearDown rely on.
    QPointer<overlay::Surface> m_surface;
    QPointer<QuickFindModal> m_modal;
    add_buttons_test::FakeComposer m_composer;
};

TEST_F(QuickFindModalTest, HomeOffersTheQuickActionsOfOtherPlacesAndEnterRunsTheFirst)
{
    ASSERT_TRUE(open(QStringLiteral("/tasks/today")));
    EXPECT_EQ(m_modal->mode(), QuickFindModal::Mode::home);
    // The labels leave out the "Quick actions" header, which appears in the shown rows that
    // follow.
    EXPECT_EQ(m_modal->commandLabels(),
              (QStringList{"Create task", "Create note", "Go to Connections", "Open settings"}));
    EXPECT_EQ(shownRows(), "Quick actions|Create task|Create note|Go to Connections|Open settings");
    EXPECT_EQ(highlightedLabel(), QStringLiteral("Create task"));
    // No arrow was pressed before: the first command is highlighted as soon as the home opens, so
    // Enter alone runs it.
    key(Qt::Key_Return);
    EXPECT_TRUE(closed());
    ASSERT_EQ(m_composer.opened.size(), 1u);
    EXPECT_TRUE(m_composer.opened.front().initialDate.has_value()) << "preset with today's date";
    m_composer.close();
    EXPECT_TRUE(testing_support::waitUntil([&] { return m_composer.waiting == 0; }));
}

TEST_F(QuickFindModalTest, CommandModeFiltersByLabel)
{
    struct Case {
        const char *location;
        bool assistant;
        const char *typed;
        QStringList labels;
    };
    const QStringList all{"Toggle dark mode", "Go to Favorites", "Go to Calendar", "Go to Knowledge", "Toggle AI panel"};
    // Each row differs in the page, the assistant or the text. Without the assistant the last
    // command goes, hence mid(0, 4), and on /calendar the way to the calendar is missing. "> DARK
    // " shows that case and outer spaces do not matter to the filter.
    const Case cases[] = {
        {"/tasks/inbox", true, ">", all},
        {"/tasks/inbox", false, ">", all.mid(0, 4)},
        {"/calendar", true, ">", {"Toggle dark mode", "Go to Favorites", "Go to Knowledge", "Toggle AI panel"}},
        {"/tasks/inbox", true, "> DARK ", {"Toggle dark mode"}},
        {"/tasks/inbox", true, ">zebra", {}},
    };
    for (const Case &c : cases) {
        // Set before the dialog opens, so each case builds its modal with the right answer.
        units().overrideValue(assistant::aiAssistantAvailableProvider, c.assistant);
        ASSERT_TRUE(open(QString::fromLatin1(c.location)));
        typeText(QString::fromLatin1(c.typed));
        EXPECT_EQ(m_modal->mode(), QuickFindModal::Mode::commands);
        EXPECT_EQ(m_modal->commandLabels(), c.labels) << c.typed << " on " << c.location;
        EXPECT_EQ(bodyText(), c.labels.isEmpty() ? QStringLiteral("No matching commands") : QString()) << c.typed;
        EXPECT_EQ(units().read(search::searchQueryProvider), QString()) << "command mode never searches";
        // The fixture keeps track of one surface at a time, so this one goes before the next case
        // opens its own.
        m_surface->dismiss();
        testing_support::processEvents();
    }
}

TEST_F(QuickFindModalTest, ArrowsWrapAndAHeldKeyMovesOnce)
{
    ASSERT_TRUE(open());
    typeText(QStringLiteral(">"));
    key(Qt::Key_Up);
    // Five commands are listed here, so Up from index 0 wraps to 4 and the Down after it wraps
    // back to 0.
    EXPECT_EQ(m_modal->selectedIndex(), 4);
    EXPECT_EQ(highlightedLabel(), QStringLiteral("Toggle AI panel"));
    key(Qt::Key_Down);
    EXPECT_EQ(m_modal->selectedIndex(), 0);
    key(Qt::Key_Down, true);
    EXPECT_EQ(m_modal->selectedIndex(), 0);
    // Moves to index 1 first. Without this the next check would find 0 whether or not typing
    // resets the selection.
    key(Qt::Key_Down);
    typeText(QStringLiteral(">go"));
    EXPECT_EQ(m_modal->selectedIndex(), 0) << "every change starts again at the top";
    typeText(QStringLiteral(">zebra"));
    key(Qt::Key_Down);
    // With no rows there is nothing to wrap around, and the index has to stay 0.
    EXPECT_EQ(m_modal->selectedIndex(), 0);
}

TEST_F(QuickFindModalTest, AfterAnArrowTheHighlightStaysUntilThePointerMoves)
{
    ASSERT_TRUE(open());
    typeText(QStringLiteral(">"));
    quick_find::QuickFindList *list = m_modal->list();
    // The pointer's place on the screen is taken once: the panel may settle its size meanwhile,
    // which must not count as the pointer moving.
    const QPoint overThird = list->rowRect(2).center();
    const QPointF screenAt = list->viewport()->mapToGlobal(QPointF(overThird));
    const auto moveTo = [&](QPoint at, QPointF global) {
        // The event carries the place in the list and the place on the screen separately, so a
        // test can repeat a move whose screen position is unchanged.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
        testing_support::processEvents();
    };
    moveTo(overThird, screenAt);
    EXPECT_EQ(m_modal->selectedIndex(), 2);
    key(Qt::Key_Down);
    EXPECT_EQ(m_modal->selectedIndex(), 3);
    // The same screen position again, as Qt may send when content shifts under a resting pointer.
    // It must not take the selection back from the arrow key.
    moveTo(overThird, screenAt);
    EXPECT_EQ(m_modal->selectedIndex(), 3) << "the pointer has not moved";
    // Three pixels aside is still inside the third row, but now the pointer has really moved, so
    // hovering selects again.
    moveTo(overThird + QPoint(3, 0), screenAt + QPointF(3, 0));
    EXPECT_EQ(m_modal->selectedIndex(), 2);
}

TEST_F(QuickFindModalTest, EscapeClearsThenCloses)
{
    ASSERT_TRUE(open());
    typeText(QStringLiteral(">dark"));
    // The field still has text, so this Escape empties it and the dialog stays. The second one
    // finds it empty and closes.
    key(Qt::Key_Escape);
    ASSERT_TRUE(m_modal);
    EXPECT_EQ(m_modal->field()->text(), QString());
    EXPECT_EQ(m_modal->mode(), QuickFindModal::Mode::home);
    EXPECT_TRUE(edit()->hasFocus());
    key(Qt::Key_Escape);
    EXPECT_TRUE(closed());
}

TEST_F(QuickFindModalTest, EnterElsewhereThanTheFieldDoesNothing)
{
    ASSERT_TRUE(open());
    typeText(QStringLiteral(">"));
    auto *retry = m_modal->findChild<QPushButton *>(QStringLiteral("quickFindClearRecents"));
    ASSERT_TRUE(retry);
    // Sent to the modal itself and not to its line edit. A command is highlighted at this point,
    // so handling the key here would run it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(m_modal, &press);
    testing_support::processEvents();
    EXPECT_TRUE(m_modal);
    EXPECT_EQ(m_router->location(), QStringLiteral("/tasks/inbox"));
}

TEST_F(QuickFindModalTest, ResultsShowGroupedWhileTheKeysFollowTheServersOrder)
{
    makeServerTask(QStringLiteral("Budget review"));
    makeServerNote(QStringLiteral("Budget notes"));
    makeServerTask(QStringLiteral("Budget plan"));
    ASSERT_TRUE(open());
    search(QStringLiteral("budget"));
    // The unit holds the results as the server ranked them, while the list groups them by kind.
    // The test needs both orders.
    const auto filtered = units().read(search::filteredSearchResultsProvider);
    ASSERT_TRUE(filtered.isData());
    const QList<SearchResult> order = filtered.value();
    ASSERT_EQ(order.size(), 3);
    // Every kind once, in its first occurrence's order, each under its plural label.
    QStringList expected;
    QStringList kinds;
    for (const SearchResult &r : order)
        if (!kinds.contains(r.entityType))
            kinds.append(r.entityType);
    for (const QString &kind : kinds) {
        expected.append(kind == QLatin1String("task") ? QStringLiteral("Tasks") : QStringLiteral("Notes"));
        for (const SearchResult &r : order)
            if (r.entityType == kind)
                expected.append(r.entityType + QLatin1Char(':') + r.name);
    }
    EXPECT_EQ(shownRows(), expected.join(QLatin1Char('|')).toStdString());
    // Down follows the ranking, not the rows: in an order of A, N, B the highlight jumps to the
    // other group and back. The last press wraps around to index 0, as checked after the loop.
    for (int i = 0; i < order.size(); ++i) {
        EXPECT_EQ(highlightedLabel(), order.at(i).name) << i;
        key(Qt::Key_Down);
    }
    EXPECT_EQ(m_modal->selectedIndex(), 0);
}

TEST_F(QuickFindModalTest, OpeningAResultKeepsTheTrimmedQuery)
{
    const models::Task task = makeServerTask(QStringLiteral("Quarterly taxes"));
    ASSERT_TRUE(open());
    search(QStringLiteral("  taxes  "));
    ASSERT_EQ(shownRows(), "Tasks|task:Quarterly taxes") << m_probe->sent.join(' ').toStdString();
    // The query keeps its spaces on the way to the search. They are trimmed later, when the opened
    // result puts it among the recent searches.
    EXPECT_EQ(units().read(search::searchQueryProvider), QStringLiteral("  taxes  ")) << "sent unchanged";
    // The list shows two rows, but the "Tasks" header cannot be chosen and is not counted.
    EXPECT_EQ(m_modal->itemCount(), 1);
    EXPECT_TRUE(edit()->hasFocus());
    key(Qt::Key_Return);
    EXPECT_TRUE(closed());
    EXPECT_EQ(units().read(search::recentSearchesProvider), QStringList{QStringLiteral("taxes")});
}

TEST_F(QuickFindModalTest, OptionChipsShowInSearchModeAndSetTheKindFilter)
{
    makeServerTask(QStringLiteral("Garden plan"));
    makeServerNote(QStringLiteral("Garden notes"));
    ASSERT_TRUE(open());
    auto *chips = m_modal->findChild<QWidget *>(QStringLiteral("quickFindChips"));
    ASSERT_TRUE(chips);
    EXPECT_TRUE(chips->isHidden()) << "home";
    typeText(QStringLiteral(">garden"));
    EXPECT_TRUE(chips->isHidden()) << "commands";
    search(QStringLiteral("garden"));
    ASSERT_FALSE(chips->isHidden());
    // Looks the chip up again for every tap, so no pointer is kept across a change of the row.
    const auto chip = [&](const QString &label) -> controls::ChoiceChip * {
        for (auto *found : chips->findChildren<controls::ChoiceChip *>())
            if (found->isVisible() && found->text() == label)
                return found;
        return nullptr;
    };
    const auto labels = [&] {
        QStringList out;
        for (auto *found : chips->findChildren<controls::ChoiceChip *>())
            if (!found->isHidden())
                out.append(found->text());
        return out;
    };
    // The two switches come first and the kinds after them. The kinds are sorted because this test
    // does not depend on which result came first.
    QStringList kinds = labels().mid(2);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(labels().mid(0, 2), (QStringList{"Include completed", "Include archived"}));
    EXPECT_EQ(kinds, (QStringList{"Notes", "Tasks"}));
    const auto tap = [&](const QString &label) {
        controls::ChoiceChip *found = chip(label);
        // A failed assertion returns from the lambda, not from the test. The checks after the call
        // would then fail as well.
        ASSERT_TRUE(found) << label.toStdString() << " among " << labels().join(',').toStdString();
        QTest::mouseClick(found, Qt::LeftButton);
        testing_support::processEvents();
    };
    tap(QStringLiteral("Notes"));
    EXPECT_EQ(units().read(search::searchFilterProvider), QStringLiteral("note"));
    // No time was advanced since the tap, so the filter works on the results already here and
    // needs no new search.
    EXPECT_EQ(shownRows(), "Notes|note:Garden notes");
    tap(QStringLiteral("Tasks"));
    EXPECT_EQ(units().read(search::searchFilterProvider), QStringLiteral("task")) << "Tasks alone";
    // Kinds exclude one another, as the tap on Tasks just replaced Notes. Tapping the chosen one
    // again removes the filter altogether.
    tap(QStringLiteral("Tasks"));
    EXPECT_EQ(units().read(search::searchFilterProvider), std::nullopt);
    tap(QStringLiteral("Include completed"));
    EXPECT_TRUE(units().read(search::includeCompletedTasksProvider));
    // A kind the app does not know still gets a heading instead of an empty one.
    EXPECT_EQ(entities::entityKindPluralLabel(u"no-such-kind"), QStringLiteral("Other"));
    EXPECT_EQ(entities::entityKindPluralLabel(u"person"), QStringLiteral("People"));
}

// "Create note" in the window's own units: the note made on the server opens on its page.
TEST_F(QuickFindModalTest, CreateNoteOpensTheNewNote)
{
    notes::registerModule();
    // A different container from the units() the fixture prepared, so the router and the assistant
    // have to be replaced here too, and open() cannot be used because it builds the modal on
    // units().
    toolkit::state::Container &state = window();
    state.overrideValue(navigation::appRouterProvider, std::make_shared<navigation::AppRouter>(m_router));
    state.overrideValue(assistant::aiAssistantAvailableProvider, false);
    const auto createFromHome = [&] {
        m_surface = overlay::openAppDialog(m_window.get(), [&state](overlay::Surface &surface) -> QWidget * {
            return new QuickFindModal(state, surface);
        });
        testing_support::processEvents();
        m_modal = m_surface->findChild<QuickFindModal *>();
        ASSERT_TRUE(m_modal);
        // "Create task" is highlighted at first, so one Down reaches "Create note". The label is
        // checked before Enter runs it.
        key(Qt::Key_Down);
        ASSERT_EQ(highlightedLabel(), QStringLiteral("Create note"));
        key(Qt::Key_Return);
    };
    createFromHome();
    ASSERT_TRUE(waitUntil([&] { return m_router->location().startsWith(QStringLiteral("/notes/")); }))
        << m_router->location().toStdString();
    // "/notes/" is 7 characters long, and what follows is the id of the new note. The request
    // below then proves that the server has it.
    const QString id = m_router->location().mid(7);
    EXPECT_EQ(send("GET", QStringLiteral("/notes/") + id)["title"], "Untitled");

    // A refusal is shown, not only logged: a command that silently makes nothing looks dead.
    m_router->replace(QStringLiteral("/tasks/inbox"));
    (void)send("POST", QStringLiteral("/_test/refuse"), Json{{"method", "POST"}, {"path", "/notes"}, {"status", 422}});
    createFromHome();
    // The refusal comes back over the connection, so the toast appears some time after Enter.
    ASSERT_TRUE(waitUntil([&] { return state.read(feedback::currentToastProvider).has_value(); }))
        << "no word of the failure";
    EXPECT_EQ(m_router->location(), QStringLiteral("/tasks/inbox")) << "no note to open";

}

TEST_F(QuickFindModalTest, NoResultsNamesTheQuery)
{
    ASSERT_TRUE(open());
    search(QStringLiteral("nothing-like-this"));
    EXPECT_EQ(bodyText(), QStringLiteral("No results for \"nothing-like-this\""));
}

TEST_F(QuickFindModalTest, ADegradedReplyShowsTheNotice)
{
    makeServerTask(QStringLiteral("Degraded one"));
    // The prepared reply carries the degraded mark along with a result, to show that the notice
    // comes in addition to the rows and does not replace them.
    answerNext("/search",
               Json{{"results", Json::array({Json{{"id", "t1"}, {"entity_type", "task"}, {"name", "Degraded one"}}})},
                    {"query", "de"},
                    {"degraded", true}});
    ASSERT_TRUE(open());
    search(QStringLiteral("de"));
    auto *notice = m_modal->findChild<QLabel *>(QStringLiteral("quickFindDegraded"));
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(shownRows(), "Tasks|task:Degraded one");
}

TEST_F(QuickFindModalTest, AStoppedServerIsOfflineAndRetryAfterItsRestartFinds)
{
    makeServerTask(QStringLiteral("Offline check"));
    ASSERT_TRUE(open());
    // Stopped after the dialog is open, so the search is the first thing to meet the missing
    // server.
    server().stop();
    search(QStringLiteral("offline"));
    EXPECT_EQ(bodyText(), QStringLiteral("You're offline, check your connection."));
    ASSERT_TRUE(restartServer());
    auto *retry = m_modal->findChild<QPushButton *>(QStringLiteral("quickFindRetry"));
    ASSERT_TRUE(retry && retry->isVisible());
    retry->click();
    units().flush();
    EXPECT_EQ(bodyText(), QStringLiteral("You're offline, check your connection.")) << "kept while retrying";
    // Retry goes through the same wait as typing, so the clock has to move before a request
    // leaves.
    m_time->advance(search::kSearchWait);
    // Asks for data, not just for the end of loading, because another failure would also end it.
    ASSERT_TRUE(waitUntil([&] { return units().read(search::filteredSearchResultsProvider).isData(); }));
    testing_support::processEvents();
    EXPECT_EQ(shownRows(), "Tasks|task:Offline check");
}

TEST(QuickFindCommands, EveryCommandAndQuickActionDrawsItsIcon)
{
    // Has to come first: without the icon fonts there is no glyph to draw for any command.
    icons::ensureFontsLoaded();
    for (const QList<search::PaletteCommand> *table : {&search::quickActionCommands(), &search::paletteCommands()})
        for (const search::PaletteCommand &command : *table)
            EXPECT_TRUE(icons::canDraw(command.icon)) << command.id.toStdString();
}

TEST_F(QuickFindModalTest, HomeShowsTheRecentQueriesAndATapSearchesAgain)
{
    makeServerTask(QStringLiteral("Quarterly taxes"));
    ASSERT_TRUE(open());
    // Added while the dialog is open, as a search opened from it does.
    units().notifier(search::recentSearchesProvider).add(QStringLiteral("taxes"));
    units().notifier(search::recentSearchesProvider).add(QStringLiteral("budget"));
    testing_support::processEvents();
    auto *recents = m_modal->findChild<QWidget *>(QStringLiteral("quickFindRecents"));
    ASSERT_TRUE(recents);
    EXPECT_TRUE(recents->isVisible());
    const auto chips = [&] {
        QStringList out;
        for (auto *chip : recents->findChildren<controls::ChoiceChip *>(QStringLiteral("quickFindRecentChip")))
            if (chip->isVisible())
                out.append(chip->text());
        return out;
    };
    // The newest query comes first, so "budget", added last, stands before "taxes".
    ASSERT_EQ(chips(), (QStringList{"budget", "taxes"}));
    // The five are the home's commands on /tasks/inbox. If the two chips took part in the
    // selection there would be 7.
    EXPECT_EQ(m_modal->itemCount(), 5) << "the chips take no selection";
    controls::ChoiceChip *taxes = nullptr;
    for (auto *chip : recents->findChildren<controls::ChoiceChip *>(QStringLiteral("quickFindRecentChip")))
        if (chip->isVisible() && chip->text() == QLatin1String("taxes"))
            taxes = chip;
    ASSERT_TRUE(taxes);
    QTest::mouseClick(taxes, Qt::LeftButton);
    testing_support::processEvents();
    EXPECT_EQ(m_modal->field()->text(), QStringLiteral("taxes"));
    // Position 5 is the end of "taxes", so typing goes on behind the chosen query.
    EXPECT_EQ(edit()->cursorPosition(), 5);
    EXPECT_TRUE(edit()->hasFocus());
    // The query is set by the tap itself, but the request still needs the search wait, which is
    // skipped below.
    EXPECT_EQ(units().read(search::searchQueryProvider), QStringLiteral("taxes"));
    EXPECT_FALSE(recents->isVisible()) << "search mode";
    units().flush();
    m_time->advance(search::kSearchWait);
    ASSERT_TRUE(waitUntil([&] { return units().read(search::filteredSearchResultsProvider).isData(); }));
    testing_support::processEvents();
    EXPECT_EQ(shownRows(), "Tasks|task:Quarterly taxes");

    // Back to the home, where the button that clears the recent searches is shown.
    typeText(QString());
    QPushButton *clear = m_modal->findChild<QPushButton *>(QStringLiteral("quickFindClearRecents"));
    ASSERT_TRUE(clear && clear->isVisible());
    clear->click();
    testing_support::processEvents();
    EXPECT_TRUE(units().read(search::recentSearchesProvider).isEmpty());
    EXPECT_FALSE(recents->isVisible());
}

// What the chips draw, not the code points they were given: an empty box while the option is
// off and a checked one while it is on.
TEST_F(QuickFindModalTest, TheSwitchChipsDrawAnEmptyBoxWhileOffAndACheckedOneWhileOn)
{
    makeServerTask(QStringLiteral("Garden plan"));
    ASSERT_TRUE(open());
    search(QStringLiteral("garden"));
    auto *chips = m_modal->findChild<QWidget *>(QStringLiteral("quickFindChips"));
    ASSERT_TRUE(chips);
    // Renders the glyph to an image, so that two code points with the same drawing count as equal
    // and a wrong drawing cannot hide behind the right number.
    const auto drawn = [](char32_t glyph) { return icons::pixmap(glyph, 18, Qt::black).toImage(); };
    const auto drawnNamed = [](const char *name) {
        return icons::namedPixmap(QString::fromLatin1(name), 18, Qt::black).toImage();
    };
    const QImage empty = drawnNamed("check_box_outline_blank");
    const QImage checked = drawnNamed("check_box");
    // If both names drew the same picture, the comparisons below could not tell an empty box from
    // a checked one.
    ASSERT_NE(empty, checked);
    struct Case {
        const char *label;
        // Points to the option's unit, so that the same steps can read it after the tap and switch
        // it off from outside the chip.
        const toolkit::state::NotifierUnit<search::SearchSwitchNotifier> *option;
    };
    const Case cases[] = {
        {"Include completed", &search::includeCompletedTasksProvider},
        {"Include archived", &search::includeArchivedProvider},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        controls::ChoiceChip *chip = nullptr;
        for (auto *found : chips->findChildren<controls::ChoiceChip *>())
            if (found->text() == QLatin1String(c.label))
                chip = found;
        ASSERT_TRUE(chip);
        EXPECT_EQ(drawn(chip->shownIcon()), empty);
        QTest::mouseClick(chip, Qt::LeftButton);
        testing_support::processEvents();
        EXPECT_TRUE(units().read(*c.option));
        EXPECT_EQ(drawn(chip->shownIcon()), checked);
        // Set from elsewhere: the chip follows its option.
        units().notifier(*c.option).setFalse();
        testing_support::processEvents();
        EXPECT_FALSE(chip->isSelected());
        EXPECT_EQ(drawn(chip->shownIcon()), empty);
    }
    // An open task's kind mark is no ticked box.
    EXPECT_NE(drawn(entities::entityKindIconForState(u"task", false)), checked);
}

// The panel fits what it shows, between 200 and 460 and within the window less 48.
TEST_F(QuickFindModalTest, ThePanelFitsItsContentWithinTheWindowsRoom)
{
    for (int i = 0; i < 12; ++i)
        makeServerTask(QStringLiteral("Sized row %1").arg(i));
    // Without motion the panel takes its final height at once. Otherwise the reads below could
    // catch it on the way.
    const toolkit::motion::ReducedMotionScope still(true);
    ASSERT_TRUE(open());
    // The three heights cover the range: commands in between, a short message at the lower bound
    // and a long list at the upper.
    const int home = m_modal->panelHeight();
    typeText(QStringLiteral(">zebra"));
    const int message = m_modal->panelHeight();
    search(QStringLiteral("sized"));
    const int many = m_modal->panelHeight();
    EXPECT_GE(home, 200);
    EXPECT_LT(home, 460) << "five rows fit below the cap";
    EXPECT_EQ(message, 200) << "a short message keeps the least height";
    EXPECT_EQ(many, 460) << "twelve results fill the cap";
    m_window->resize(900, 400);
    // Opened anew so that the panel is sized in the smaller window. 400 less 48 is 352, below the
    // usual cap of 460, so the window's room decides.
    m_surface->dismiss();
    testing_support::processEvents();
    ASSERT_TRUE(open());
    search(QStringLiteral("sized"));
    EXPECT_EQ(m_modal->panelHeight(), 400 - 48);
    m_window->resize(900, 700);
}

TEST_F(QuickFindModalTest, ThePanelsHeightMovesOverTwoHundredMilliseconds)
{
    ASSERT_TRUE(open());
    int before = 0;
    {
        const toolkit::motion::ReducedMotionScope still(true);
        typeText(QStringLiteral(">"));
        // The height of the five commands, reached at once inside this scope. It is both the start
        // of the movement below and the height to come back to.
        before = m_modal->panelHeight();
    }
    // The bounds used below are 230 at the start and 200 at the end, so the movement must begin
    // clearly above them to prove anything.
    ASSERT_GT(before, 260);
    testing_support::SteppedAnimations animations;
    typeText(QStringLiteral(">zebra"));
    // Starts the animation without letting time pass, so the height should still be near its old
    // value.
    animations.advanceBy(0);
    EXPECT_GT(m_modal->panelHeight(), 230) << "no jump to the message's height";
    animations.advanceBy(100);
    EXPECT_LT(m_modal->panelHeight(), before) << "halfway";
    EXPECT_GT(m_modal->panelHeight(), 200) << "halfway";
    // 210 ms in all, just past the 200 the movement takes, so it must have ended at the message's
    // height.
    animations.advanceBy(110);
    EXPECT_EQ(m_modal->panelHeight(), 200);
    {
        const toolkit::motion::ReducedMotionScope still(true);
        typeText(QStringLiteral(">"));
        EXPECT_EQ(m_modal->panelHeight(), before) << "at once with animations off";
    }
}

// The theme flip keeps the mode on the server; a refusal takes it back and offers Retry.
TEST_F(QuickFindModalTest, ToggleDarkModeKeepsTheModeOnTheServerAndARefusalRevertsIt)
{
    toolkit::state::Container &state = window();
    state.overrideValue(navigation::appRouterProvider, std::make_shared<navigation::AppRouter>(m_router));
    state.overrideValue(assistant::aiAssistantAvailableProvider, false);
    state.overrideValue(core::sync::signedInProvider, true);
    // A known start: the first toggle then has to give dark and the second light.
    state.notifier(theme::themeModeProvider).set(theme::ThemeMode::light);
    const auto toggle = [&] {
        m_surface = overlay::openAppDialog(m_window.get(), [&state](overlay::Surface &surface) -> QWidget * {
            return new QuickFindModal(state, surface);
        });
        testing_support::processEvents();
        m_modal = m_surface->findChild<QuickFindModal *>();
        ASSERT_TRUE(m_modal);
        typeText(QStringLiteral(">dark"));
        key(Qt::Key_Return);
    };
    // Reads the mode from the server, not from the app. A preference never stored gives a null
    // value, which equals no mode.
    const auto storedMode = [&] { return send("GET", QStringLiteral("/users/me/preferences")).value("theme_mode", Json()); };

    toggle();
    EXPECT_EQ(state.read(theme::themeModeProvider), theme::ThemeMode::dark) << "applied at once";
    // The app changes first and the server is told afterwards, so the stored mode has to be waited
    // for.
    ASSERT_TRUE(waitUntil([&] { return storedMode() == "dark"; })) << storedMode().dump();

    (void)send("POST", QStringLiteral("/_test/refuse"),
               Json{{"method", "PUT"}, {"path", "/users/me/preferences"}, {"status", 400}});
    toggle();
    ASSERT_TRUE(waitUntil([&] { return state.read(feedback::currentToastProvider).has_value(); }));
    // The second toggle went to light at once, and the refused write brought dark back. The server
    // kept dark the whole time.
    EXPECT_EQ(state.read(theme::themeModeProvider), theme::ThemeMode::dark) << "the refusal took the mode back";
    const std::optional<feedback::ToastMessage> toast = state.read(feedback::currentToastProvider);
    EXPECT_EQ(toast->message(), QStringLiteral("Couldn't save that change, check your connection and try again."));
    ASSERT_EQ(toast->action().label(), QStringLiteral("Retry"));
    EXPECT_EQ(storedMode(), "dark");

    // Runs the toast's action as a press on Retry would. It applies light again right away and
    // sends the change anew, and this time the server takes it.
    toast->action().callback();
    EXPECT_EQ(state.read(theme::themeModeProvider), theme::ThemeMode::light);
    ASSERT_TRUE(waitUntil([&] { return storedMode() == "light"; })) << storedMode().dump();
    // Read once more after the server has stored it, to show that nothing turned the mode back in
    // the meantime.
    EXPECT_EQ(state.read(theme::themeModeProvider), theme::ThemeMode::light);
}

TEST_F(QuickFindModalTest, RendersInBothThemes)
{
    makeServerTask(QStringLiteral("Budget review"), Json{{"priority", "high"}});
    makeServerNote(QStringLiteral("Budget notes"));
    // Watched, as the app's root keeps them.
    const toolkit::state::Subscription kept =
        units().listen(search::recentSearchesProvider, [](const auto *, const QStringList &) {});
    units().notifier(search::recentSearchesProvider).add(QStringLiteral("taxes"));
    units().notifier(search::recentSearchesProvider).add(QStringLiteral("budget"));
    struct Shot {
        const char *name;
        const char *typed;
    };
    // The offline shot has to be last, because it stops the server and nothing starts it again for
    // a later one.
    for (const Shot shot : {Shot{"quick_find_commands", ">"}, Shot{"quick_find_home", ""},
                            Shot{"quick_find_search", "budget"}, Shot{"quick_find_empty", "zzzz"},
                            Shot{"quick_find_offline", "offline"}}) {
        if (QLatin1String(shot.name) == QLatin1String("quick_find_offline"))
            server().stop();
        screen_shots::renderInBothThemes(
            QString::fromLatin1(shot.name), {900, 640},
            [&](QWidget *window) {
                toolkit::state::Container *state = &units();
                testing_support::processEvents();
                // Uses the window handed in by the renderer, not m_window, so m_surface and
                // m_modal are not set and the next step has to find the modal itself.
                overlay::openAppDialog(window, [state](overlay::Surface &surface) -> QWidget * {
                    return new QuickFindModal(*state, surface);
                });
            },
            [&] {
                testing_support::processEvents();
                auto *modal = m_window ? qApp->findChild<QuickFindModal *>() : nullptr;
                // Looks through all top-level windows for the modal that is visible now, since the
                // dialog sits in the renderer's own window.
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (auto *found = top->findChild<QuickFindModal *>(); found && found->isVisible())
                        modal = found;
                if (!modal)
                    return;
                // The home shot has no text and leaves the field untouched.
                if (*shot.typed)
                    typeInto(modal, QString::fromLatin1(shot.typed));
                // The same steps as in search(), but without assertions, as this step serves the
                // shots that do not search as well.
                units().flush();
                m_time->advance(search::kSearchWait);
                (void)waitUntil([&] { return !units().read(search::filteredSearchResultsProvider).isLoading(); });
                // The surface's opening fade runs in real time.
                QTest::qWait(400);
                testing_support::processEvents();
            });
    }
}

} // namespace
