// The notes screen and its cards on a real server: the sections and their entrance delays, what a
// card shows, drops on a row's halves and on the gaps, the keyboard moves, swipes by finger and
// not by mouse, selection mode, the chips with their stored keys, the card menu and a pick for a
// note that left the list meanwhile.

#include "app/components/add_buttons/ui/show_composer.h"
#include "app/components/dragdrop/state/drag_session.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/loading/state/skeleton_layout.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/filters/filters_module.h"
#include "app/features/filters/state/filter_drafts.h"
#include "app/features/navigation/state/nav_counts.h"
#include "app/features/notes/state/note_filter.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/notes/ui/notes_empty_state.h"
#include "app/features/note_screens/ui/note_list_body.h"
#include "app/features/note_screens/ui/notes_filter_bar.h"
#include "app/features/note_screens/ui/notes_screen.h"
#include "app/features/organize/state/drop_model.h"
#include "app/features/notes/ui/note_drop.h"
#include "app/features/task_lists/state/list_sources.h"
#include "app/features/task_lists/state/note_card_text.h"
#include "app/features/task_lists/ui/list_page_header.h"
#include "app/features/task_lists/ui/note_card_actions.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_views/state/list_view_choices.h"
#include "app/features/task_actions/ui/selection_action_bar.h"
#include "app/features/tasks/state/list_selection.h"
#include "app/components/theme/ui/text_label.h"
#include "tests/app/components/add_buttons/composer_support.h"
#include "tests/app/features/notes/note_filter_fixture.h"
#include "tests/app/features/notes/note_screen_checks.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QVariantAnimation>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

using models::Note;
using models::NoteFilterType;
using notes::NotesFilter;
using notes_test::NoteFilterOnServer;
using task_lists::ItemKind;
using task_lists::ListItem;
using task_lists::RowPart;
using task_lists::TaskListView;
using tasks_test::text;
using toolkit::json::Json;

// Returns the titles of the note items in list order and skips headers and whatever else the list
// holds. A note without a title gives an empty string.
QStringList noteKeys(const QList<ListItem> &items)
{
    QStringList keys;
    for (const ListItem &item : items)
        if (item.kind == ItemKind::note)
            keys << item.note->title;
    return keys;
}

// The places a dragged card may land: gap items and the gaps the cards carry.
int dropZones(const QList<ListItem> &items)
{
    int zones = 0;
    // The three flags are added up, so one card that carries a gap above and a gap below counts as
    // two places.
    for (const ListItem &item : items)
        zones += int(item.kind == ItemKind::gap) + int(item.gapAbove) + int(item.gapBelow);
    return zones;
}

// Looks for an item by its key, which headers and the empty state have as well as notes.
bool hasKey(const QList<ListItem> &items, const QString &key)
{
    return std::any_of(items.begin(), items.end(), [&](const ListItem &i) { return i.key == key; });
}

// Makes a note in memory, without the server. Its id equals its title, so tests can find a row by
// either.
Note note(const QString &title, bool pinned = false)
{
    Note n;
    n.id = title;
    n.title = title;
    n.isPinned = pinned;
    return n;
}

// Builds the item list straight from its inputs, with no window or server. `in` is changed step by
// step, so each block starts from what the one before it left: the pinned notes go, then selection
// starts, then the rest of the notes go.
TEST(NotesScreenItems, SectionsHeadersGapsAndEntranceDelays)
{
    notes::NotesScreenInputs in;
    for (int i = 0; i < 3; ++i)
        in.pinned << note(QStringLiteral("p%1").arg(i), true);
    for (int i = 0; i < 10; ++i)
        in.unpinned << note(QStringLiteral("u%1").arg(i));
    QList<ListItem> items = notes::notesScreenItems(in);
    EXPECT_TRUE(hasKey(items, QStringLiteral("header:pinned")));
    EXPECT_TRUE(hasKey(items, QStringLiteral("header:notes")));
    // The tenth unpinned row under three pinned ones enters 12 × 50 ms late.
    for (const ListItem &item : items)
        if (item.kind == ItemKind::note && item.note->id == QStringLiteral("u9"))
            EXPECT_EQ(item.row.entranceDelayMs, 600);
    // Three pinned rows have 3 + 1 = 4 places and ten unpinned rows 10 + 1 = 11. Places are
    // counted per section, so the end of one and the start of the next are two.
    EXPECT_EQ(dropZones(items), 4 + 11) << "one before each section and one after each row";
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const ListItem &i) { return i.kind == ItemKind::gap; }), 0)
        << "the cards carry their gaps: a long list makes half the items";

    in.pinned.clear();
    items = notes::notesScreenItems(in);
    EXPECT_FALSE(hasKey(items, QStringLiteral("header:notes"))) << "no \"Notes\" header without pinned notes";
    EXPECT_FALSE(hasKey(items, QStringLiteral("header:pinned")));

    // Still ten unpinned notes here, so the count of zero comes from selection mode and not from
    // an empty list.
    in.selecting = true;
    items = notes::notesScreenItems(in);
    EXPECT_EQ(dropZones(items), 0) << "selection mode drops the zones";
    for (const ListItem &item : items)
        if (item.kind == ItemKind::note)
            EXPECT_FALSE(item.row.reorderable);

    in.unpinned.clear();
    items = notes::notesScreenItems(in);
    EXPECT_TRUE(hasKey(items, QStringLiteral("notes:empty")));
}

// An area or project filter with a name is described by it. The third and fourth cases differ only
// in that name, and without one the words fall back to "this area".
TEST(NotesEmptyState, WordsForEachFilter)
{
    struct Case {
        NotesFilter filter;
        const char *title;
        const char *button;
    };
    const Case cases[] = {
        {NotesFilter{}, "No notes yet", "Create note"},
        {NotesFilter{NoteFilterType::inbox}, "No notes in Inbox", "Clear filter"},
        {NotesFilter{NoteFilterType::area, QStringLiteral("a"), QStringLiteral("Work")}, "No notes in Work", "Clear filter"},
        {NotesFilter{NoteFilterType::area, QStringLiteral("a")}, "No notes in this area", "Clear filter"},
        {NotesFilter{NoteFilterType::project, QStringLiteral("p")}, "No notes in this project", "Clear filter"},
        {NotesFilter{NoteFilterType::custom}, "No notes match this filter", "Clear filter"},
    };
    for (const Case &c : cases) {
        const notes::NotesEmptyWords words = notes::notesEmptyWords(c.filter);
        EXPECT_EQ(words.title, QString::fromUtf8(c.title));
        EXPECT_EQ(words.button, QString::fromUtf8(c.button));
        // The subtitle is there under the "all" filter and missing under the others, so one
        // comparison covers both directions.
        EXPECT_EQ(words.subtitle.has_value(), c.filter.type == NoteFilterType::all) << c.title;
    }
}

// Two opposite cases: a plain note in a scoped list, and a pinned, archived note outside one. The
// scope adds "Select"; the note's state turns "Pin to top" into "Unpin" and "Archive" into
// "Unarchive".
TEST(NoteCardMenu, EntriesFollowTheNoteAndTheScope)
{
    const auto labels = [](const Note &n, bool scoped) {
        QStringList out;
        for (const overlay::MenuOption &o : task_lists::noteCardMenuOptions(n, scoped))
            out << o.label;
        return out;
    };
    Note archived = note(QStringLiteral("a"), true);
    archived.archivedAt = toolkit::time::Timestamp::utc(2026, 1, 1);
    // The extra parentheses around the list are needed: the preprocessor does not treat braces as
    // grouping, so the commas would split it into several macro arguments.
    EXPECT_EQ(labels(note(QStringLiteral("n")), true),
              (QStringList{"Pin to top", "Move to…", "Tags", "Archive", "Select", "Delete"}));
    EXPECT_EQ(labels(archived, false), (QStringList{"Unpin", "Move to…", "Tags", "Unarchive", "Delete"}));
}

// A project goes before an area when a note has both. Projects are looked for in the tree of
// areas, down to their subprojects, and in the separate list of projects. An id that is in none of
// them gives a general word and the fallback colour.
TEST(NoteCardText, LocationLabelAndColour)
{
    models::AreaWithProjects work;
    work.id = QStringLiteral("a1");
    work.name = QStringLiteral("Work");
    work.color = QStringLiteral("#112233");
    models::ProjectWithSubprojects launch;
    launch.id = QStringLiteral("p1");
    launch.name = QStringLiteral("Launch");
    launch.color = QStringLiteral("#445566");
    // The subproject is given no colour, so the "Press kit" case shows that it takes the colour of
    // the project it belongs to, 0x445566.
    models::Project sub;
    sub.id = QStringLiteral("s1");
    sub.name = QStringLiteral("Press kit");
    // The tree is filled from the inside out because << stores a copy: a subproject added to
    // `launch` after `launch` went into `work` would not be found.
    launch.subprojects << sub;
    work.projects << launch;
    const QList<models::AreaWithProjects> areas{work};
    models::Project loose;
    loose.id = QStringLiteral("p2");
    loose.name = QStringLiteral("Reading list");
    loose.color = QStringLiteral("#778899");
    const QList<models::Project> projects{loose};
    const QColor fallback(Qt::gray);
    struct Case {
        std::optional<QString> area, project;
        const char *label;
        QColor color;
    };
    // An id of "gone" stands for a place that was deleted. QColor made from a bare number ignores
    // the alpha byte and is opaque, so it compares equal to a colour read from "#112233".
    const Case cases[] = {
        {std::nullopt, std::nullopt, "Inbox", fallback},
        {QStringLiteral("a1"), std::nullopt, "Work", QColor(0x112233)},
        {QStringLiteral("gone"), std::nullopt, "Area", fallback},
        {QStringLiteral("a1"), QStringLiteral("p1"), "Launch", QColor(0x445566)},
        {std::nullopt, QStringLiteral("s1"), "Press kit", QColor(0x445566)},
        {std::nullopt, QStringLiteral("gone"), "Project", fallback},
        {std::nullopt, QStringLiteral("p2"), "Reading list", QColor(0x778899)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(task_lists::noteLocationLabel(c.area, areas, c.project, projects), QString::fromUtf8(c.label));
        EXPECT_EQ(task_lists::noteLocationColor(c.area, areas, fallback, c.project, projects), c.color) << c.label;
    }
}

// The title comes from the first line of the content when the note has none, cut to 50 characters
// with an ellipsis after them. With neither title nor content it is "Untitled Note".
TEST(NoteCardText, DisplayTitleCountsUserPerceivedCharacters)
{
    Note n;
    EXPECT_EQ(models::noteDisplayTitle(n), QStringLiteral("Untitled Note"));
    // 51 characters, two of them emoji made of several code points.
    QString line = QString(49, QLatin1Char('a')) + QStringLiteral("👍🏽") + QStringLiteral("é");
    n.content = line + QStringLiteral("\nsecond line");
    const QString title = models::noteDisplayTitle(n);
    // 49 letters and the thumb make 50, so the "é" is dropped for U+2026. The thumb with its skin
    // tone takes four UTF-16 units; a cut after 50 units would fall inside it and leave a broken
    // character.
    EXPECT_EQ(title, QString(49, QLatin1Char('a')) + QStringLiteral("👍🏽") + QChar(0x2026));
}

// Holds one notes screen over the server fixture. A test makes its notes first and then calls
// open(), which loads them; the helpers that use the list need that screen to exist.
class NotesScreenOnServer : public NoteFilterOnServer {
protected:
    void TearDown() override
    {
        // The screen was built on window(), so it has to go before the base class takes its own
        // state down.
        screen.reset();
        NoteFilterOnServer::TearDown();
    }

    // Loads the lists, shows a screen of the given width and waits until its body is the list,
    // which is also the state of a screen without notes. It may be called again: the new screen is
    // built first and then replaces the old one. The fixture keeps ownership of the returned
    // pointer. The wait uses EXPECT because ASSERT does not compile in a function that returns a
    // value.
    notes::NotesScreen *open(int width = 1000)
    {
        loadAll();
        screen = std::make_unique<notes::NotesScreen>(window());
        screen->resize(width, 900);
        screen->show();
        EXPECT_TRUE(waitUntil([&] {
            settle();
            return screen->bodyState() == QStringLiteral("list");
        }));
        settle();
        return screen.get();
    }
    // Brings state changes to the widgets: flush the state, handle events, rebuild the list at
    // once, then handle the events that the rebuild posted. It can be called before open(), when
    // there is no screen to rebuild.
    void settle()
    {
        window().flush();
        QApplication::processEvents();
        if (screen)
            screen->flushRebuild();
        QApplication::processEvents();
    }
    TaskListView &list() { return *screen->list(); }
    // Rows are found by key, so the index has to be asked for again after a change: a reorder or a
    // new section header shifts it.
    int indexOf(const QString &id) { return list().indexOfKey(QStringLiteral("note:") + id); }
    QStringList shownTitles() { return noteKeys(list().items()); }
    // A point at the row's middle, `fraction` of the way down. The half decides where a drop goes:
    // 0.25 lies in the upper half and means before the row, 0.75 in the lower half and means after
    // it.
    QPoint at(const QString &id, qreal fraction)
    {
        const QRect r = list().itemRect(indexOf(id));
        return QPoint(r.center().x(), r.top() + int(r.height() * fraction));
    }
    // Returns a copy of the note as the window holds it now, which can lag behind the server. An
    // id that is not there gives an empty note.
    Note listed(const QString &id)
    {
        // Kept in a variable on purpose: looping over value() of a temporary would leave the loop
        // reading a list that is already destroyed.
        const auto notesNow = window().read(notes::notesProvider);
        for (const Note &n : notesNow.value())
            if (n.id == id)
                return n;
        return {};
    }
    // The server's notes in their stored order.
    QStringList serverOrder()
    {
        // Pairs compare by their first member and then by the second, so the notes come out by
        // sort_order, and equal numbers are ordered by title.
        QList<std::pair<qint64, QString>> rows;
        const Json page = send("GET", "/notes?limit=10000");
        for (const Json &row : page["notes"])
            rows.append({row["sort_order"].get<qint64>(), QString::fromStdString(row["title"].get<std::string>())});
        std::sort(rows.begin(), rows.end());
        QStringList out;
        for (const auto &r : rows)
            out << r.second;
        return out;
    }
    // Sends one event to the viewport as if it came from `device`, which is how a test chooses
    // between finger and mouse. A release reports no button held any more; the other types report
    // the left one.
    void sendMouse(QEvent::Type type, QPoint pos, const QPointingDevice *device)
    {
        QMouseEvent event(type, pos, list().viewport()->mapToGlobal(pos), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier, device);
        QApplication::sendEvent(list().viewport(), &event);
    }
    // One full swipe: press in the middle of the row, ten even moves, release at the full
    // distance. With dx 120 each move is 12 px. The start is worked out once, before the card
    // begins to move under the pointer.
    void pull(const QString &id, int dx, const QPointingDevice *device)
    {
        const QPoint from = at(id, 0.5);
        sendMouse(QEvent::MouseButtonPress, from, device);
        for (int step = 1; step <= 10; ++step)
            sendMouse(QEvent::MouseMove, from + QPoint(dx * step / 10, 0), device);
        sendMouse(QEvent::MouseButtonRelease, from + QPoint(dx, 0), device);
        settle();
    }

    // Motion is off for the whole fixture, so checks see end states. A test that needs motion
    // turns it on for a block with a scope of its own.
    toolkit::motion::ReducedMotionScope still{true};
    std::unique_ptr<notes::NotesScreen> screen;
};

// The check measures the column by a note's card, hence the one note. 1400 px is far wider than
// the 720 px the header may take, and 600 px is narrower than that.
TEST_F(NotesScreenOnServer, TheHeaderStandsInTheListsColumn)
{
    makeServerNote("Plan");
    for (const int width : {1000, 1400, 600}) {
        SCOPED_TRACE(width);
        // Replaces the screen of the round before, so screen->header() and list() have to be read
        // after it.
        open(width);
        notes_test::expectHeaderOverColumn(screen.get(), screen->header(), list());
    }
}

// The three notes differ in what their cards can show: a title with text and an area, text alone,
// and a pinned title. The header's count takes in the pinned one.
TEST_F(NotesScreenOnServer, HeaderCountsAndCardsShowWhatTheirNotesHold)
{
    const QString area = makeArea("Work");
    makeServerNote("Plan", Json{{"content", "First line\nSecond line"}, {"area_id", text(area)}});
    makeServerNote("", Json{{"content", "Only text here\nmore"}});
    const Note tagged = makeServerNote("Tagged", Json{{"is_pinned", true}});
    open();
    EXPECT_EQ(screen->header()->subtitleLabel()->text(), QStringLiteral("3 notes"));
    EXPECT_TRUE(screen->saveFilterButton()->isHidden()) << "no \"Save as filter\" under all";
    EXPECT_EQ(shownTitles().first(), QStringLiteral("Tagged")) << "pinned first";
    EXPECT_TRUE(list().headerWidget(QStringLiteral("header:pinned")));

    // Finds a card's layout by the note's own title, so the untitled note is found with an empty
    // string. The pointer is to the list's own data and is read before anything rebuilds the list.
    const auto geometry = [&](const QString &title) {
        for (int i = 0; i < list().items().size(); ++i)
            if (list().items()[i].note && list().items()[i].note->title == title)
                return list().geometryOf(i);
        // The cast gives this return the same type as the one above; a lambda that deduces its
        // type does not accept a bare nullptr beside it.
        return static_cast<const task_lists::RowGeometry *>(nullptr);
    };
    const task_lists::RowGeometry *plan = geometry(QStringLiteral("Plan"));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->titleLines, QStringList{QStringLiteral("Plan")});
    EXPECT_FALSE(plan->description.isEmpty()) << "a title and text: a preview";
    EXPECT_EQ(plan->placeText, QStringLiteral("Work"));
    // Just the start is compared, because the rest depends on when the test runs.
    EXPECT_TRUE(plan->metaText.startsWith(QStringLiteral("Updated ")));
    const task_lists::RowGeometry *untitled = geometry(QString());
    ASSERT_TRUE(untitled);
    EXPECT_EQ(untitled->titleLines, QStringList{QStringLiteral("Only text here")});
    EXPECT_TRUE(untitled->description.isEmpty()) << "no title: the first line is the title, no preview";
    EXPECT_TRUE(untitled->placeText.isEmpty()) << "the Inbox is not named";

    EXPECT_TRUE(geometry(QStringLiteral("Tagged"))->pin.isValid());
}

// Lays the card out with the painter alone, with no list or server. Tags past the third leave no
// chip, not even one that counts them.
TEST(NoteCardLayout, FiveTagsGiveThreeChipsAndNoMore)
{
    task_lists::TaskRowPainter painter(theme::AppColors{});
    task_lists::RowDecor decor;
    decor.tags = QStringList{"a", "b", "c", "d", "e"};
    const ListItem item = ListItem::noteRow(note(QStringLiteral("Tagged")), {});
    const task_lists::RowGeometry g = painter.layOutNoteCard(item, decor, 600, toolkit::time::Timestamp::utc(2026, 1, 1));
    QStringList chips;
    for (const task_lists::RowGeometry::Chip &chip : g.chips)
        chips << chip.text;
    EXPECT_EQ(chips, (QStringList{"#a", "#b", "#c"}));
}

// First looks at drops that must be refused, then makes one real drop and follows it to the
// server, to the stored sort choice and to the rows. resolveAt() gives nothing when a drop would
// leave the order as it is or the note does not belong in that section.
TEST_F(NotesScreenOnServer, DropsOnHalvesAndGapsReorderAndTurnTheSortManual)
{
    QStringList ids;
    // The sort_order is the number of ids so far, read before the new one is added: A gets 0 and D
    // gets 3.
    for (const char *title : {"A", "B", "C", "D"})
        ids << makeServerNote(QString::fromUtf8(title), Json{{"sort_order", int(ids.size())}}).id;
    const QString pinned = makeServerNote("Pinned", Json{{"is_pinned", true}}).id;
    setListPreference(QStringLiteral("note_sort_notes"), task_views::PreferenceValue(QStringLiteral("manual")));
    open();
    ASSERT_EQ(shownTitles(), (QStringList{"Pinned", "A", "B", "C", "D"}));
    const dragdrop::Payload dragB(organize::DragPayload::ofNote(listed(ids[1])));
    EXPECT_FALSE(list().resolveAt(dragB, at(ids[0], 0.75))) << "the lower half of the row above changes nothing";
    // Half a gap above B's top edge is the middle of the space between A and B, where B already
    // stands.
    const QRect rowB = list().itemRect(indexOf(ids[1]));
    EXPECT_FALSE(list().resolveAt(dragB, QPoint(rowB.center().x(), rowB.top() - TaskListView::kGapHeight / 2)))
        << "the gap right above";
    EXPECT_EQ(list().itemAt(QPoint(rowB.center().x(), rowB.top() - TaskListView::kGapHeight / 2)), -1)
        << "the gap is no part of a card";
    const dragdrop::Payload dragPinned(organize::DragPayload::ofNote(listed(pinned)));
    EXPECT_FALSE(list().resolveAt(dragPinned, at(ids[2], 0.25))) << "a pinned note is not in the unpinned section";

    // Under a date sort, B on the upper half of D (two below) moves down one place.
    setListPreference(QStringLiteral("note_sort_notes"), task_views::PreferenceValue(QStringLiteral("dateCreatedAsc")));
    settle();
    ASSERT_EQ(shownTitles(), (QStringList{"Pinned", "A", "B", "C", "D"}));
    // Before D, once B is lifted out of A, B, C, D, gives A, C, B, D.
    const auto hit = list().resolveAt(dragB, at(ids[3], 0.25));
    ASSERT_TRUE(hit);
    list().dropped(dragB, *hit);
    // The pinned note is taken out because it was made without a sort_order, so its place in the
    // server's order is not part of this check.
    const auto unpinnedOrder = [&] {
        QStringList order = serverOrder();
        order.removeAll(QStringLiteral("Pinned"));
        return order;
    };
    ASSERT_TRUE(waitUntil([&] { return unpinnedOrder() == QStringList{"A", "C", "B", "D"}; }))
        << unpinnedOrder().join(',').toStdString();
    // The sort lives under another key on the server: the list preference note_sort_notes is
    // stored as list_note_sort_notes inside sidebar_config.
    EXPECT_TRUE(waitUntil([&] {
        return send("GET", "/users/me/preferences")["sidebar_config"].value("list_note_sort_notes", "") == "manual";
    }));
    settle();
    EXPECT_EQ(window().read(task_views::noteSortForViewProvider(notes::kNotesViewKey)), models::NoteSortOption::manual);
    EXPECT_EQ(shownTitles(), (QStringList{"Pinned", "A", "C", "B", "D"}));
}

// The moves that must do nothing are tried first, while the order is still A, B, C, so a wrong one
// shows as a changed order on the server.
TEST_F(NotesScreenOnServer, AltArrowsMoveOnePlaceAndNothingAtTheEnds)
{
    QStringList ids;
    for (const char *title : {"A", "B", "C"})
        ids << makeServerNote(QString::fromUtf8(title), Json{{"sort_order", int(ids.size())}}).id;
    setListPreference(QStringLiteral("note_sort_notes"), task_views::PreferenceValue(QStringLiteral("manual")));
    open();
    ASSERT_EQ(shownTitles(), (QStringList{"A", "B", "C"}));
    list().setFocus();
    // The key acts on the current row, so that is set first, with an index looked up afresh
    // because an earlier move may have shifted the rows.
    const auto press = [&](const QString &id, int key) {
        list().setCurrentIndex(indexOf(id));
        QTest::keyClick(&list(), Qt::Key(key), Qt::AltModifier);
        settle();
    };
    press(ids[0], Qt::Key_Up);
    press(ids[2], Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(serverOrder(), (QStringList{"A", "B", "C"})) << "nothing at the ends";
    press(ids[0], Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return serverOrder() == QStringList{"B", "A", "C"}; }))
        << serverOrder().join(',').toStdString();
}

// The same pull is made with two devices. The mouse goes first, while the note is neither pinned
// nor archived, so an effect of its own would show.
TEST_F(NotesScreenOnServer, AFingerSwipesACardAndAMouseNever)
{
    const QString plan = makeServerNote("Plan").id;
    const QString other = makeServerNote("Other").id;
    open();
    static QPointingDevice *finger = QTest::createTouchDevice();
    const QPointingDevice *mouse = QPointingDevice::primaryPointingDevice();

    pull(plan, -120, mouse);
    EXPECT_FALSE(listed(plan).archivedAt) << "a mouse drag across a card does not swipe it";

    pull(plan, 120, finger);
    ASSERT_TRUE(waitUntil([&] { return send("GET", "/notes/" + plan)["is_pinned"] == true; }));
    // Pinning moves "Plan" into a section of its own and shifts the rows, so the list is rebuilt
    // before the next pull asks where "Other" is.
    settle();

    pull(other, -120, finger);
    // A write is awaited on the server and not in the window, since the window may show a change
    // before it is stored.
    ASSERT_TRUE(waitUntil([&] { return !send("GET", "/notes/" + other)["archived_at"].is_null(); }));
    // The toast follows the reply, which lands after the server has the write.
    ASSERT_TRUE(waitUntil([&] { return bool(window().read(feedback::currentToastProvider)); }));
    const auto toast = window().read(feedback::currentToastProvider);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message(), QStringLiteral("Note archived"));
    EXPECT_EQ(toast->action().label(), QStringLiteral("Undo"));
}

// Keys that act on a single card outside selection mode must do nothing in it, while Enter still
// works as a toggle.
TEST_F(NotesScreenOnServer, SelectionModeTogglesAndTakesNoDeletesOrMenus)
{
    const QString a = makeServerNote("A").id;
    makeServerNote("B");
    open();
    int menus = 0;
    // The hooks are copied, one is replaced and the whole set is put back, so the list's other
    // hooks go on working. The counter shows whether a menu was asked for without opening one.
    task_lists::TaskListHooks hooks = list().hooks();
    hooks.noteMenu = [&](const Note &, task_lists::RowHandle, QRect) { ++menus; };
    list().setHooks(hooks);
    window().notifier(tasks::listSelectionProvider).startSelection(notes::kNotesViewKey, QStringLiteral("note"), a);
    settle();
    ASSERT_TRUE(screen->selectionBar());
    EXPECT_TRUE(screen->selectionBar()->isVisible());
    EXPECT_EQ(dropZones(list().items()), 0);
    list().setFocus();
    list().setCurrentIndex(indexOf(a));
    QTest::keyClick(&list(), Qt::Key_Delete);
    // Shift+F10 is the usual key for a context menu.
    QTest::keyClick(&list(), Qt::Key_F10, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(window().read(notes::notesProvider).value().size(), 2) << "Delete does nothing while selecting";
    // The current row is still A, the one selected note. Taking it out leaves the selection empty,
    // and that ends selection mode.
    QTest::keyClick(&list(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(window().read(tasks::isSelectionActiveProvider(notes::kNotesViewKey)))
        << "Enter toggles the one selected note off";
}

// Picks a place and checks it on the server, then makes the store refuse the next pick and checks
// that the chips return to the last stored filter.
TEST_F(NotesScreenOnServer, AChipStoresItsKeysAndARefusedStorePutsItBack)
{
    wireStore();
    const QString area = makeArea("Home");
    makeServerNote("At home", Json{{"area_id", text(area)}});
    makeServerNote("Loose");
    open();
    notes::NotesFilterBar *bar = screen->filterBar();
    ASSERT_TRUE(bar->chip(QStringLiteral("Home")));
    // The chip is looked up by its bare name, while the text it shows adds the number of notes in
    // that place.
    EXPECT_EQ(bar->chip(QStringLiteral("Home"))->shownText(), QStringLiteral("Home (1)"));
    EXPECT_FALSE(bar->isFilterDotShown());
    QTest::mouseClick(bar->chip(QStringLiteral("Home")), Qt::LeftButton);
    // Three keys describe the filter: its type, the place's id and the place's name. The test
    // waits for the type and reads the other two from a fresh answer.
    ASSERT_TRUE(waitUntil([&] {
        return send("GET", "/users/me/preferences")["sidebar_config"].value("list_notes_filter_type", "") == "area";
    }));
    const Json config = send("GET", "/users/me/preferences")["sidebar_config"];
    EXPECT_EQ(config.value("list_notes_filter_entity_id", std::string()), text(area));
    EXPECT_EQ(config.value("list_notes_filter_entity_name", ""), "Home");
    settle();
    EXPECT_TRUE(bar->chip(QStringLiteral("Home"))->inputs().selected);
    EXPECT_TRUE(bar->isFilterDotShown());
    EXPECT_FALSE(screen->saveFilterButton()->isHidden());
    EXPECT_EQ(shownTitles(), QStringList{QStringLiteral("At home")});

    // From here on the store turns writes down. The area filter stored before is what the screen
    // has to fall back to.
    m_refuseStore = true;
    ASSERT_TRUE(bar->chip(QStringLiteral("All"))->isVisible());
    QTest::mouseClick(bar->chip(QStringLiteral("All")), Qt::LeftButton);
    // The message marks the moment the refusal has been dealt with. Looking at the chips sooner
    // could find the old selection simply because nothing had happened yet.
    ASSERT_TRUE(waitUntil([&] {
        const auto toast = window().read(feedback::currentToastProvider);
        return toast && toast->message() == notes::kSaveFilterFailedMessage;
    }));
    settle();
    EXPECT_TRUE(bar->chip(QStringLiteral("Home"))->inputs().selected) << "the refused chip goes back";
    EXPECT_FALSE(bar->chip(QStringLiteral("All"))->inputs().selected);
}

// "Save as filter" and the "Filters" chip open the saved-filter editor; what it applies becomes
// the notes' custom filter, and an editor closed without a choice changes nothing.
TEST_F(NotesScreenOnServer, SaveAsFilterStartsTheEditorFromTheChipAndItsApplyFiltersTheNotes)
{
    filters::registerModule(); // as the app starts: the custom filter's notes come from the filters
    const QString area = makeArea("Home");
    makeServerNote("At home", Json{{"area_id", text(area)}});
    makeServerNote("Loose");
    open();
    notes::NotesFilterBar *bar = screen->filterBar();
    QTest::mouseClick(bar->chip(QStringLiteral("Home")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return window().read(notes::noteFilterProvider).type == NoteFilterType::area; }));
    settle();
    // Searches the widgets of the whole application by object name, so it does not matter which
    // window holds the editor. Hidden ones are passed over, since a closed editor may still exist
    // for a while.
    const auto shown = [](const QString &name) {
        for (QWidget *widget : QApplication::allWidgets())
            if (widget->objectName() == name && widget->isVisible())
                return widget;
        return static_cast<QWidget *>(nullptr);
    };
    const auto editorShown = [&] { return shown(QStringLiteral("filterEditor")); };
    QTest::mouseClick(static_cast<QPushButton *>(screen->saveFilterButton()), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return editorShown() != nullptr; }));
    // A copy of the draft, kept because it is compared with again after the editor has closed.
    const std::optional<models::PinnedFilterDraft> begun =
        window().notifier(filters::filterDraftsProvider).draftOf(filters::kNewFilterKey);
    ASSERT_TRUE(begun);
    EXPECT_EQ(begun->name, QString());
    // The editor starts with the area chip written as criteria and with no name, so applying it
    // unchanged must list the same notes as the chip did.
    EXPECT_EQ(begun->criteria, notes::criteriaForNotesFilter(window().read(notes::noteFilterProvider)));
    QWidget *apply = shown(QStringLiteral("filterApply"));
    ASSERT_NE(apply, nullptr);
    QTest::mouseClick(apply, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return window().read(notes::noteFilterProvider).type == NoteFilterType::custom; }));
    EXPECT_EQ(window().read(notes::noteFilterProvider).criteria, begun->criteria);
    // The filter changes before its notes are there, so the rows are awaited with a settle() in
    // each try.
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return shownTitles() == QStringList{QStringLiteral("At home")};
    })) << shownTitles().join(", ").toStdString();

    // The editor from the first half must be gone, or the wait after the next click would be met
    // by the old one.
    ASSERT_TRUE(waitUntil([&] { return editorShown() == nullptr; }));
    QTest::mouseClick(bar->chip(QStringLiteral("Filters")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return editorShown() != nullptr; }));
    QTest::keyClick(editorShown(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return editorShown() == nullptr; }));
    settle();
    EXPECT_EQ(window().read(notes::noteFilterProvider).criteria, begun->criteria) << "dismissed: the filter stays";
}

// Twelve long names in a window of 560 px make the bar wider than its view; the first check makes
// sure of that, since a bar that fits has nothing to scroll.
TEST_F(NotesScreenOnServer, TheWheelScrollsTheChipsSideways)
{
    for (int i = 0; i < 12; ++i) {
        const QString area = makeArea(QStringLiteral("Area with a long name %1").arg(i));
        makeServerNote(QStringLiteral("n%1").arg(i), Json{{"area_id", text(area)}});
    }
    open(560);
    notes::NotesFilterBar *bar = screen->filterBar();
    ASSERT_GT(bar->horizontalScrollBar()->maximum(), 0);
    const QPoint inside(bar->width() / 2, bar->height() / 2);
    // An angle delta of 120 is one notch of a common mouse wheel. It is given on the vertical axis
    // with a negative sign, turning towards the user, and moves the bar 120 px to the right.
    QWheelEvent wheel(inside, bar->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar->viewport(), &wheel);
    EXPECT_EQ(bar->horizontalScrollBar()->value(), 120);
}

// The handle is taken while the card is shown and outlives it. The action must ask the handle
// whether the card is still there and not rely on the copy of the note it was given.
TEST_F(NotesScreenOnServer, APickForANoteThatLeftTheListDoesNothing)
{
    const Note gone = makeServerNote("Gone");
    open();
    const task_lists::RowHandle card(&list(), QStringLiteral("note:") + gone.id);
    ASSERT_TRUE(card.isShown());
    // The note leaves the list while its menu is open (deleted on another device).
    window().notifier(notes::notesProvider).removeNote(gone.id);
    settle();
    ASSERT_FALSE(card.isShown());
    runTask(task_lists::runNoteCardAction(&list(), window(), card, gone, QStringLiteral("pin"), QRect(), {}));
    settle();
    EXPECT_EQ(send("GET", "/notes/" + gone.id)["is_pinned"], false) << "no call was made";
    EXPECT_FALSE(window().read(feedback::currentToastProvider)) << "and nothing is shown";
}

} // namespace

namespace {

// One note goes through three drops in turn, and each starts where the last one left it: from the
// area into the project, back to the area, then to the Inbox. So each case also shows that the
// earlier place was cleared.
TEST_F(NotesScreenOnServer, ADropOnAPlaceFilesTheNoteThereAndLeavesTheOtherPlace)
{
    const QString area = makeArea("Work");
    const QString project = makeProject("Launch", area);
    const Note n = makeServerNote("Plan", Json{{"area_id", text(area)}});
    loadAll();
    using Target = models::DropTarget;
    struct Case {
        const char *name;
        Target target;
        Json area, project;
    };
    // An empty Json() is null, which is what the server returns for a place that is not set. The
    // Inbox is the state with both of them null.
    const Case cases[] = {
        {"project", Target{Target::Project{project}}, Json(), Json(text(project))},
        {"area", Target{Target::Area{area}}, Json(text(area)), Json()},
        {"inbox", Target{Target::Inbox{}}, Json(), Json()},
    };
    for (const Case &c : cases) {
        QWidget context;
        // The note is read again for each case, so the drop sees the place that the previous one
        // gave it.
        runTask(notes::applyNoteDrop(&context, window(), organize::DropAction{organize::DropAction::Move{c.target}},
                                        listed(n.id), std::nullopt, {}));
        const Json stored = send("GET", "/notes/" + n.id);
        EXPECT_EQ(stored["area_id"], c.area) << c.name;
        EXPECT_EQ(stored["project_id"], c.project) << c.name;
    }
}

} // namespace

namespace {

// One screen is kept open while the number of notes grows, so the scroll range has to follow from
// 0 to 2 to 8 notes.
TEST_F(NotesScreenOnServer, AListThatFitsShowsNoScrollBar)
{
    // The empty state filling the view, then two notes, then rows that fit but for the end's
    // 80 px.
    open();
    for (const int notesMade : {0, 2, 8}) {
        SCOPED_TRACE(notesMade);
        if (notesMade > 0) {
            // Starts at the number already shown, so only the missing notes are made: two in the
            // second round and six in the third.
            for (int i = int(shownTitles().size()); i < notesMade; ++i)
                makeServerNote(QStringLiteral("Note %1").arg(i));
            // The notes were made on the server behind the window's back, so its list has to be
            // fetched again.
            runTask(window().notifier(notes::notesProvider).refreshSilently());
            settle();
        }
        ASSERT_EQ(shownTitles().size(), notesMade);
        // The last item is the space at the end of the list, so its top edge is where the rows
        // stop.
        const int rowsEnd = list().itemRect(int(list().items().size()) - 1).top();
        ASSERT_LE(rowsEnd, list().viewport()->height()) << "the rows fit";
        // Makes sure that the third round is the edge case: rows that fit while rows and end space
        // together do not. A taller window or lower cards would turn it into a repeat of the
        // second round.
        if (notesMade == 8)
            ASSERT_GT(rowsEnd + 80, list().viewport()->height()) << "but not with the end's space";
        EXPECT_EQ(list().verticalScrollBar()->maximum(), 0);
        EXPECT_FALSE(list().verticalScrollBar()->isVisible());
    }
}

// Press, let time pass without a move, release. The hold itself starts the selection, and the
// release that follows must not count as a tap on the selected card.
TEST_F(NotesScreenOnServer, AFingerHeldOnACardStartsSelectionWithIt)
{
    const QString a = makeServerNote("A").id;
    makeServerNote("B");
    open();
    static QPointingDevice *finger = QTest::createTouchDevice();
    sendMouse(QEvent::MouseButtonPress, at(a, 0.5), finger);
    // Moves the test's own clock forward past the hold time, so nothing really waits; settle()
    // then lets the result through.
    m_time.advance(std::chrono::milliseconds(520));
    settle();
    ASSERT_TRUE(window().read(tasks::isSelectionActiveProvider(notes::kNotesViewKey)));
    sendMouse(QEvent::MouseButtonRelease, at(a, 0.5), finger);
    settle();
    const tasks::ListSelections selections = window().read(tasks::listSelectionProvider);
    ASSERT_TRUE(selections.contains(notes::kNotesViewKey));
    EXPECT_EQ(selections.at(notes::kNotesViewKey).ids, QSet<QString>{a}) << "the release does not toggle it off";
}

TEST_F(NotesScreenOnServer, CreateNoteInTheEmptyStateOpensTheNewNoteWhileTheScreenIsShown)
{
    add_buttons_test::FakeComposer composer;
    window().notifier(add_buttons::composerOpenerProvider).set(composer.opener());
    QStringList pushed;
    entities::EntityNavigator navigator;
    navigator.push = [&](const QString &route) { pushed << route; };
    window().notifier(entities::entityNavigatorProvider).set(std::move(navigator));
    open();
    auto *create = list().viewport()->findChild<QPushButton *>(QStringLiteral("createNote"));
    ASSERT_TRUE(create);
    create->click();
    ASSERT_EQ(composer.opened.size(), 1U);
    EXPECT_EQ(composer.opened[0].itemType, add_buttons::ComposerItemType::note);
    Note made;
    made.id = QStringLiteral("made-here");
    composer.close(made);
    EXPECT_TRUE(waitUntil([&] { return pushed == QStringList{QStringLiteral("/notes/made-here")}; }))
        << pushed.join(',').toStdString();

    // Closed without a note, or after the screen went away: nothing opens.
    create->click();
    composer.close();
    // Waits until the code behind the click has received its answer. Without that the count at the
    // end could be read before a wrong push had been made.
    ASSERT_TRUE(waitUntil([&] { return composer.waiting == 0; }));
    create->click();
    // Hidden between the click and the answer: a note does come back this time, but the user has
    // left the screen.
    screen->hide();
    composer.close(made);
    ASSERT_TRUE(waitUntil([&] { return composer.waiting == 0; }));
    settle();
    EXPECT_EQ(pushed.size(), 1);
}

// Goes from "All" to "Home" with motion on and back with motion off. inputs().selected says what a
// chip is heading for, selectedness() how far its fill has come, from 0 to 1.
TEST_F(NotesScreenOnServer, AChipsFillMovesOver200MillisecondsAndJumpsWithoutMotion)
{
    const QString area = makeArea("Home");
    makeServerNote("At home", Json{{"area_id", text(area)}});
    open();
    notes::NotesFilterBar *bar = screen->filterBar();
    // Looks the chip up again in each try, since the bar may have rebuilt it, and treats a missing
    // chip as not there yet. Comparing exactly is meant: the motion has to end on 0 or 1 itself.
    const auto settledOn = [&](const QString &label, qreal selectedness) {
        return waitUntil([&] {
            settle();
            const notes::FilterChipView *chip = bar->chip(label);
            return chip && chip->selectedness() == selectedness;
        });
    };
    {
        // Motion is on until the end of this block; after it the fixture's own scope holds again.
        toolkit::motion::ReducedMotionScope moving(false);
        QTest::mouseClick(bar->chip(QStringLiteral("Home")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] {
            settle();
            return bar->chip(QStringLiteral("Home"))->inputs().selected;
        }));
        const notes::FilterChipView *home = bar->chip(QStringLiteral("Home"));
        EXPECT_EQ(home->fillMotion()->duration(), 200);
        // Read right after the selection changed, with no settle() between, because the fill has
        // just 200 ms to be caught on its way.
        EXPECT_LT(home->selectedness(), 1.0) << "the fill is on its way in";
        EXPECT_GT(bar->chip(QStringLiteral("All"))->selectedness(), 0.0) << "and the old chip's on its way out";
        EXPECT_TRUE(settledOn(QStringLiteral("Home"), 1.0));
        EXPECT_TRUE(settledOn(QStringLiteral("All"), 0.0));
    }
    QTest::mouseClick(bar->chip(QStringLiteral("All")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return bar->chip(QStringLiteral("All"))->inputs().selected;
    }));
    // Checked without waiting for the fill: with motion off it must be at its end value as soon as
    // the chip is selected.
    EXPECT_EQ(bar->chip(QStringLiteral("All"))->selectedness(), 1.0) << "reduced motion: at once";
    EXPECT_EQ(bar->chip(QStringLiteral("Home"))->selectedness(), 0.0);
}

// The width stays at 420 while the place's name grows. The third name is longer than the second
// and still gets two lines, so the limit and not the text decides.
TEST(NoteCardLayout, APlaceTooLongForItsLineTakesTwoAndNoMore)
{
    task_lists::TaskRowPainter painter(theme::AppColors{});
    const ListItem item = ListItem::noteRow(note(QStringLiteral("Plan")), {});
    struct Case {
        const char *place;
        int lines;
    };
    const Case cases[] = {
        {"Work", 1},
        {"The quarterly planning project of the team", 2},
        {"The quarterly planning project of the whole team and of every other team in the building", 2},
    };
    // Height of the card with a one-line place. The first case sets it and the others compare with
    // it, so the one-line case has to stay first.
    qreal oneLine = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.place);
        task_lists::RowDecor decor;
        task_actions::TaskPlace place;
        place.name = QString::fromUtf8(c.place);
        place.color = QColor(Qt::red);
        decor.place = place;
        const task_lists::RowGeometry g = painter.layOutNoteCard(item, decor, 420, toolkit::time::Timestamp::utc(2026, 1, 1));
        ASSERT_EQ(g.placeLines.size(), c.lines);
        if (c.lines == 1)
            oneLine = g.height;
        else
            EXPECT_EQ(g.height, oneLine + 18) << "the card grows by the second line";
        EXPECT_GT(g.meta.left(), g.place.right()) << "\"Updated …\" stays beside the place";
    }
}

// Paints the same card with different highlights and compares the pixels. The searched word is in
// capitals while the note has "Budget" and "budget", so a match must not depend on case.
TEST(NoteCardLayout, TheHighlightMarksItsTextInTheTitleAndThePreview)
{
    task_lists::TaskRowPainter painter(theme::AppColors{});
    Note n = note(QStringLiteral("Budget review"));
    n.content = QStringLiteral("Numbers for the budget");
    const ListItem item = ListItem::noteRow(n, {});
    // Lays the card out, paints it on white and returns picture and layout together, so the caller
    // knows where the title and the preview stand.
    const auto picture = [&](const QString &highlight) {
        task_lists::RowDecor decor;
        decor.highlight = highlight;
        const task_lists::RowGeometry g = painter.layOutNoteCard(item, decor, 500, toolkit::time::Timestamp::utc(2026, 1, 1));
        QImage image(500, int(g.height), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        painter.paintNoteCard(p, item, decor, g, task_lists::RowLook());
        // The painter has to finish before the image is copied into the result, as it is still
        // drawing on it until then.
        p.end();
        return std::pair{image, g};
    };
    const auto plainPicture = picture(QString());
    const QImage &plain = plainPicture.first;
    const task_lists::RowGeometry &g = plainPicture.second;
    const QImage marked = picture(QStringLiteral("BUDGET")).first;
    // Shows as well that painting the same card twice gives equal pixels; without that, a
    // difference found below would prove nothing.
    EXPECT_EQ(plain, picture(QStringLiteral("zebra")).first) << "text the note lacks marks nothing";
    // Looks through one rectangle and stops at the first pixel that differs. Title and preview are
    // checked apart, so a mark in one cannot hide that the other has none.
    const auto differsIn = [&](const QRectF &band) {
        for (int y = int(band.top()); y < int(band.bottom()); ++y)
            for (int x = int(band.left()); x < int(band.right()); ++x)
                if (plain.pixel(x, y) != marked.pixel(x, y))
                    return true;
        return false;
    };
    EXPECT_TRUE(differsIn(g.title)) << "the title's \"Budget\", case aside";
    EXPECT_TRUE(differsIn(g.descriptionRect)) << "and the preview's";
}

// Five rows of three bars are 15 blocks, stored row by row: 0 to 2 are the first row and 3 starts
// the second. The title bar leaves the same margin on both sides, so its width is 600 less twice
// its left edge.
TEST(NoteCardPlaceholder, FiveRowsOfThreeBarsTheTitleAcrossTheRow)
{
    const loading::SkeletonLayout layout = loading::skeletonList(notes::noteCardSkeleton(), 5, {}, 600);
    ASSERT_EQ(layout.blocks.size(), 15);
    const qreal left = layout.blocks[0].rect.left();
    EXPECT_EQ(layout.blocks[0].rect.width(), 600 - 2 * left);
    EXPECT_EQ(layout.blocks[1].rect.width(), 200);
    EXPECT_EQ(layout.blocks[2].rect.width(), 80);
    EXPECT_LT(layout.blocks[1].rect.bottom(), layout.blocks[2].rect.top());
    EXPECT_LT(layout.blocks[2].rect.bottom(), layout.blocks[3].rect.top()) << "the next row starts below";
}

} // namespace
