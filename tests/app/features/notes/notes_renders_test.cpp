// The notes screens drawn light and dark into build/screens/notes/, from notes on a real server:
// all notes, a hovered card, the loading rows, a filter, the custom chip, each empty state,
// selection mode, a drag in flight with its lifted card, the swipe tiles, the journal, the Today
// card open and folded, and a 560 px window.

#include "app/components/dragdrop/state/drag_session.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/notes/state/daily_note.h"
#include "app/features/notes/state/note_filter.h"
#include "app/features/note_screens/ui/daily_note_views.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/features/note_screens/ui/journal_screen.h"
#include "app/features/note_screens/ui/note_list_body.h"
#include "app/features/note_screens/ui/notes_screen.h"
#include "app/features/organize/state/drop_model.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/tasks/state/list_selection.h"
#include "tests/app/features/notes/note_filter_fixture.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QSpacerItem>
#include <QTemporaryDir>
#include <QTest>

namespace {

using models::Note;
using models::NoteFilterType;
using notes::NotesFilter;
using tasks_test::text;
using toolkit::json::Json;

// Wraps one line of text as a note document: a page whose single child is a paragraph, whose delta
// holds a single insert. Callers send the result through dump(), because content_delta goes to the
// server as a string of JSON and not as a nested object.
Json paragraph(const QString &line)
{
    Json block{{"type", "paragraph"}, {"data", Json{{"delta", Json::array({Json{{"insert", text(line)}}})}}}};
    return Json{{"document", Json{{"type", "page"}, {"children", Json::array({block})}}}};
}

// Draws the screens from notes made on the server. The two pointers at the end tell settle() which
// screen is being drawn: a build callback sets one of them, and it goes back to null once that
// render call returns.
class NotesRenders : public notes_test::NoteFilterOnServer {
protected:
    // Runs once before the first test of the suite. mkpath makes missing parent directories too
    // and succeeds when the directory is there already, so a second run writes into the same
    // place.
    static void SetUpTestSuite()
    {
        screen_shots::prepareApplication();
        QDir().mkpath(screen_shots::screensDir() + QStringLiteral("/notes"));
    }
    void SetUp() override
    {
        NoteFilterOnServer::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the override below would run on a fixture that is half set up.
        if (HasFatalFailure())
            return;
        window().overrideValue(core::sync::signedInProvider, true);
    }

    // Repeats flush, events and rebuild four times, because one step can queue work for another:
    // an event may change state that needs a flush, and a rebuild may post new events. A screen
    // that is not being drawn has a null pointer here and is passed over.
    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            window().flush();
            QApplication::processEvents();
            if (m_notes)
                m_notes->flushRebuild();
            if (m_journal)
                m_journal->flushRebuild();
        }
    }
    // Puts five notes on the server that differ in what their cards hold: pinned with an area and
    // text, filed in a project, filed in an area with no text, text without a title, and a bare
    // title. Tests look these notes up by their titles, so a renamed one breaks the lookups.
    void seed()
    {
        const QString work = makeArea("Work");
        const QString home = makeArea("Home");
        // A place too long for one line of a card's meta line.
        const QString launch = makeProject("Launch of the spring collection and its press tour", work);
        makeServerNote("Quarterly planning", Json{{"is_pinned", true}, {"area_id", text(work)},
                                                  {"content_delta", paragraph("Goals, hiring and the budget for spring.").dump()}});
        makeServerNote("Press kit", Json{{"area_id", text(work)}, {"project_id", text(launch)},
                                         {"content_delta", paragraph("Logos, screenshots and the short story.").dump()}});
        makeServerNote("Garden ideas", Json{{"area_id", text(home)}});
        // With no title, the card takes the first line of the text as its title.
        makeServerNote("", Json{{"content_delta", paragraph("Call the plumber about the kitchen tap").dump()}});
        makeServerNote("Reading list");
        (void)window().notifier(notes::dailyNoteProvider);
        // Waits for the daily note's data, so that the pictures do not depend on how fast the
        // server answers.
        ASSERT_TRUE(tasks_test::waitUntil([&] { return window().read(notes::dailyNoteProvider).isData(); }));
    }
    // Loads the lists once, then hands over two callbacks: the first builds a new screen, the
    // second brings it to rest. `more` runs between two calls of settle(): the first gives it rows
    // with a place to point at, the second lets what it did reach the picture.
    void renderNotes(const QString &name, QSize size, const std::function<void(notes::NotesScreen &)> &more = {})
    {
        loadAll();
        screen_shots::renderInBothThemes(
            QStringLiteral("notes/") + name, size,
            [&](QWidget *w) {
                // addWidget makes `w` the parent, so the screen is destroyed with it and m_notes
                // is a borrowed pointer.
                m_notes = new notes::NotesScreen(window());
                w->layout()->addWidget(m_notes);
            },
            [&] {
                settle();
                // An empty std::function throws when called, and the default argument is an empty
                // one.
                if (more)
                    more(*m_notes);
                settle();
            });
        // A later settle() would otherwise reach for a screen that may have gone with its parent
        // widget.
        m_notes = nullptr;
    }
    // Runs the change to its end and passes on whether it worked. The filter lives in the window's
    // state and not in a screen, so it holds for the renders that follow until it is set again.
    bool setFilter(NotesFilter filter) { return tasks_test::runTask(notes::setNoteFilter(window(), std::move(filter))); }

    // Lasts as long as the fixture, so that a picture does not catch an animation half way.
    toolkit::motion::ReducedMotionScope still{true};
    notes::NotesScreen *m_notes = nullptr;
    notes::JournalScreen *m_journal = nullptr;
};

// Cards whose titles and previews hold mentions: each one a pill.
TEST_F(NotesRenders, MentionsInCardsStandAsPills)
{
    // The task is made first because its id goes into both the mention in the text and the one in
    // the title.
    const QString task = makeServerTask(QStringLiteral("Budget 2026")).id;
    // In the delta a mention is a single U+FFFC character, the object replacement character; what
    // it points at stands in its attributes. The text around it gives the preview words on both
    // sides of the pill.
    Json delta = Json::array({Json{{"insert", "Ask "}},
                              Json{{"insert", "\uFFFC"},
                                   {"attributes", Json{{"mention", Json{{"id", text(task)}, {"type", "task"},
                                                                        {"name", "Budget 2026"}, {"triggerType", "at"}}}}}},
                              Json{{"insert", " before the meeting, then write up what the team decided."}}});
    Json block{{"type", "paragraph"}, {"data", Json{{"delta", delta}}}};
    const Json document{{"document", Json{{"type", "page"}, {"children", Json::array({block})}}}};
    // A title is plain text, so its mention is written out as a name and a link, and arg() puts
    // the task's id in the place of %1.
    makeServerNote(QStringLiteral("Planning with [@Budget 2026](task:%1)").arg(task),
                   Json{{"content_delta", document.dump()}});
    makeServerNote(QStringLiteral("Reading list"),
                   Json{{"content_delta", paragraph(QStringLiteral("Three books for the summer.")).dump()}});
    renderNotes(QStringLiteral("mention_pills"), {900, 520});
}

// The order matters: the filter set for one picture stays for the next, so the unfiltered pictures
// are drawn before the first setFilter().
TEST_F(NotesRenders, TheNotesScreenUnderEachFilter)
{
    seed();
    renderNotes(QStringLiteral("all"), {1000, 820});
    renderNotes(QStringLiteral("all_560"), {560, 820});
    // The pointer over a card: its handle and "More options".
    renderNotes(QStringLiteral("hover"), {1000, 820}, [&](notes::NotesScreen &screen) {
        task_lists::TaskListView &list = *screen.list();
        // The list is searched by title because section headers are items as well, so a note's
        // position among the notes is not its index here.
        int at = -1;
        for (int i = 0; i < list.items().size(); ++i)
            if (list.items()[i].note && list.items()[i].note->title == QStringLiteral("Press kit"))
                at = i;
        ASSERT_GE(at, 0);
        const QPoint over = list.itemRect(at).center();
        // A move with no button held is a hover. It is sent straight to the viewport, with the
        // place in both local and global coordinates, so the machine's real pointer plays no part.
        QMouseEvent move(QEvent::MouseMove, over, list.viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &move);
    });
    // `this->` is needed: inside its own initializer the plain name `areas` already means the new
    // variable and not the fixture's method.
    const auto areas = this->areas();
    ASSERT_FALSE(areas.isEmpty());
    ASSERT_TRUE(setFilter(NotesFilter{NoteFilterType::area, areas.first().id, areas.first().name}));
    renderNotes(QStringLiteral("filter_area"), {1000, 820});
    models::FilterCriteria criteria;
    criteria.priorities = {QStringLiteral("high")};
    // A custom filter names no place, hence the nullopt. Its chip text is worked out from the
    // criteria, and the criteria travel with it.
    NotesFilter custom{NoteFilterType::custom, std::nullopt, notes::describeFilterCriteria(criteria), criteria};
    ASSERT_TRUE(setFilter(custom));
    renderNotes(QStringLiteral("custom_chip"), {1000, 820});
}

// Makes places but no notes, so that each filter has nothing to list. Today's daily note is waited
// for first, as in seed().
TEST_F(NotesRenders, EachEmptyState)
{
    const QString area = makeArea("Work");
    const QString project = makeProject("Launch", area);
    const NotesFilter filters[] = {
        NotesFilter{},
        NotesFilter{NoteFilterType::inbox},
        NotesFilter{NoteFilterType::area, area, QStringLiteral("Work")},
        NotesFilter{NoteFilterType::project, project, QStringLiteral("Launch")},
        NotesFilter{NoteFilterType::custom, std::nullopt, QStringLiteral("Custom"), models::FilterCriteria{}},
    };
    // Runs parallel to `filters`: the loop below pairs the two by index, so an entry added to one
    // needs its partner at the same position in the other, and the loop's bound of 5 has to
    // follow.
    const char *names[] = {"empty_all", "empty_inbox", "empty_area", "empty_project", "empty_custom"};
    (void)window().notifier(notes::dailyNoteProvider);
    ASSERT_TRUE(tasks_test::waitUntil([&] { return window().read(notes::dailyNoteProvider).isData(); }));
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(setFilter(filters[i])) << names[i];
        renderNotes(QString::fromLatin1(names[i]), {900, 700});
    }
}

TEST_F(NotesRenders, SelectionADropInFlightAndTheSwipeTiles)
{
    seed();
    // seed() writes to the server; the lists have to be loaded before noteList() can return those
    // notes.
    loadAll();
    const QList<Note> listed = noteList();
    // The id of "Garden ideas", an unpinned note. It serves as the selected card, as the drop
    // target and as the card that is swiped.
    QString first;
    for (const Note &n : listed)
        if (n.title == QStringLiteral("Garden ideas"))
            first = n.id;
    // Selection is held in the window under the view's key, so it can start before a screen
    // exists, and the screen built next shows it.
    window().notifier(tasks::listSelectionProvider).startSelection(notes::kNotesViewKey, QStringLiteral("note"), first);
    renderNotes(QStringLiteral("selection"), {1000, 820});
    // Without this the drag picture below would still be in selection mode, where cards cannot be
    // reordered and the drop zones are gone.
    window().notifier(tasks::listSelectionProvider).clearSelection(notes::kNotesViewKey);

    // "Reading list" taken by its handle and held over the gap above the first unpinned row,
    // which opens for it: the lifted card follows the pointer.
    renderNotes(QStringLiteral("drag_in_flight"), {1000, 820}, [&](notes::NotesScreen &screen) {
        task_lists::TaskListView &list = *screen.list();
        QString dragged;
        for (const Note &n : listed)
            if (n.title == QStringLiteral("Reading list"))
                dragged = n.id;
        const int from = list.indexOfKey(QStringLiteral("note:") + dragged);
        ASSERT_GE(from, 0);
        // The handle's rectangle is measured from the row's own corner, so the row's top left is
        // added to get a point in the viewport.
        const QPoint grab = list.itemRect(from).topLeft() + list.geometryOf(from)->handle.center().toPoint();
        const QRect target = list.itemRect(list.indexOfKey(QStringLiteral("note:") + first));
        auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
            QMouseEvent event(type, pos, list.viewport()->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(list.viewport(), &event);
        };
        send(QEvent::MouseMove, grab, Qt::NoButton);
        send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
        // Four pixels under the target row's top edge lies in its upper half, which means a drop
        // before that row.
        const QPoint to(grab.x() + 40, target.top() + 4);
        // Eight small moves instead of one jump. At step 8 the fraction is 8/8, so the pointer
        // ends exactly on `to`. No release is sent: the drag has to be in flight when the picture
        // is taken.
        for (int step = 1; step <= 8; ++step)
            send(QEvent::MouseMove, grab + (to - grab) * step / 8, Qt::LeftButton);
        ASSERT_TRUE(list.draggingKey());
    });

    // Static, so the touch device is made once however often this code runs.
    static QPointingDevice *finger = QTest::createTouchDevice();
    // The sign is the direction: a pull to the left shows the archive tile, one to the right the
    // pin tile.
    const std::pair<const char *, int> swipes[] = {{"swipe_archive", -100}, {"swipe_pin", 100}};
    for (const auto &[name, dx] : swipes)
        renderNotes(QString::fromLatin1(name), {1000, 820}, [&, dx = dx](notes::NotesScreen &screen) {
            task_lists::TaskListView &list = *screen.list();
            const QRect row = list.itemRect(list.indexOfKey(QStringLiteral("note:") + first));
            const QPoint from = row.center();
            auto send = [&](QEvent::Type type, QPoint pos) {
                // The last argument names the device the event comes from. The list swipes for a
                // finger and not for a mouse, so without it these moves would show no tile.
                QMouseEvent event(type, pos, list.viewport()->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                                  Qt::NoModifier, finger);
                QApplication::sendEvent(list.viewport(), &event);
            };
            // Press, then ten moves of 10 px, and no release: the card stays pulled aside with its
            // tile in view, and the swipe is not carried out.
            send(QEvent::MouseButtonPress, from);
            for (int step = 1; step <= 10; ++step)
                send(QEvent::MouseMove, from + QPoint(dx * step / 10, 0));
        });
}

TEST_F(NotesRenders, TheLoadingRows)
{
    screen_shots::renderInBothThemes(
        QStringLiteral("notes/loading"), {720, 420},
        [&](QWidget *w) {
            // No screen is built here, only the placeholder, so settle() finds both pointers null
            // and just flushes and handles events. The spacer takes the height left over, which
            // keeps the rows at the top.
            w->layout()->addWidget(loading::skeletonListView(QStringLiteral("Notes"), notes::noteCardSkeleton(), 5));
            w->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
        },
        [&] {
            // Past the wait before the placeholder shows.
            m_time.advance(std::chrono::milliseconds(200));
            settle();
        });
}

TEST_F(NotesRenders, TheJournalAndTheTodayCard)
{
    const toolkit::time::LocalDate today = toolkit::time::todayLocalDate();
    // Today's note first: the server's own day is later than the test's, so notes made before
    // would count as old days and be converted.
    (void)window().notifier(notes::dailyNoteProvider);
    ASSERT_TRUE(tasks_test::waitUntil([&] { return window().read(notes::dailyNoteProvider).isData(); }));
    // Asking for a day's note makes it if there is none, so the GET gives an id and the PUT then
    // writes into it. The uneven steps leave days without a note between the entries, and 40 days
    // back reaches into an earlier month.
    for (int back : {0, 1, 2, 5, 20, 40}) {
        const Json made = send("GET", "/notes/daily/" + today.addDays(-back).toKey());
        send("PUT", "/notes/" + QString::fromStdString(made["id"].get<std::string>()),
             Json{{"content_delta", paragraph(QStringLiteral("Day %1: a walk, two calls and the draft.").arg(back)).dump()}});
    }
    (void)send("GET", "/notes/daily/" + today.addDays(-3).toKey()); // made, never written in
    loadAll();
    // Today's note was read before the loop wrote into it, so it is fetched again; otherwise the
    // card below would show it without its text.
    tasks_test::runTask(window().notifier(notes::dailyNoteProvider).refresh());
    screen_shots::renderInBothThemes(
        QStringLiteral("notes/journal"), {1000, 900},
        [&](QWidget *w) {
            m_journal = new notes::JournalScreen(window());
            w->layout()->addWidget(m_journal);
        },
        [&] { settle(); });
    m_journal = nullptr;

    // Declared before the loop so that the directory outlives both renders; it is deleted with its
    // contents when the test ends. The folded state goes to this store and not to the user's own
    // preferences.
    QTemporaryDir dir;
    window().notifier(core::sync::sharedPreferencesProvider)
        .set(std::make_shared<toolkit::prefs::PreferenceStore>(dir.filePath(QStringLiteral("prefs.json"))));
    for (const bool collapsed : {false, true}) {
        // Set before the card is built, so the card starts open or folded and is not caught while
        // it changes.
        tasks_test::runTask(window().notifier(notes::dailyNoteCollapsedProvider).set(collapsed));
        screen_shots::renderInBothThemes(
            QStringLiteral("notes/today_card_") + (collapsed ? QStringLiteral("collapsed") : QStringLiteral("open")),
            {560, 200},
            [&](QWidget *w) {
                w->layout()->addWidget(new notes::DailyNoteCard(window(), true));
                w->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
            },
            [&] { settle(); });
    }
}

} // namespace
