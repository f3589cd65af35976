// Today's daily note on a real server and the fake clock: the day change at midnight (put off by
// a recent edit), a machine asleep for days landing on today, a converted note's new version in
// the notes list, daily notes switched off, a picture dropped into the panel's view; and the
// journal's entries and days.

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/menus/ui/color_dot.h"
#include "app/components/motion/ui/fade_rise_in.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/mention_trigger.h"
#include "app/features/editor/ui/note_editor_view.h"
#include "app/features/editor/ui/note_find_bar.h"
#include "app/features/note_detail/ui/daily_note_view.h"
#include "app/features/note_screens/ui/daily_note_views.h"
#include "app/features/note_screens/ui/journal_screen.h"
#include "app/features/notes/state/daily_note.h"
#include "app/features/settings/state/settings_units.h"
#include "app/features/notes/state/journal.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/notes/state/note_mutations.h"
#include "app/features/task_lists/ui/list_page_header.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_lists/ui/today_slots.h"
#include "tests/app/features/notes/note_screen_checks.h"
#include "tests/app/features/notes/notes_test_support.h"
#include "tests/support/picture_fixtures.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/today.h"

#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QLineEdit>
#include <QVariantAnimation>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

using models::Note;
using notes::JournalDay;
using tasks_test::runTask;
using tasks_test::text;
using tasks_test::waitUntil;
using toolkit::json::Json;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// One paragraph with one insert, in the document form the notes are stored in. Callers dump it to
// a string, because content_delta holds text and not nested JSON.
Json paragraphs(const QString &line)
{
    Json delta = Json::array({Json{{"insert", text(line)}}});
    Json block{{"type", "paragraph"}, {"data", Json{{"delta", delta}}}};
    return Json{{"document", Json{{"type", "page"}, {"children", Json::array({block})}}}};
}

class DailyNoteOnServer : public notes_test::NotesOnServer {
protected:
    // The signed-in state is set before any test asks for the daily note, so the unit finds it
    // when it is first built. The notes list is not loaded here; tests that look at it start it
    // themselves.
    void SetUp() override
    {
        NotesOnServer::SetUp();
        if (HasFatalFailure())
            return;
        window().overrideValue(core::sync::signedInProvider, true);
    }

    // Two kinds of absence fall together here: the unit has no value yet, or it has one that says
    // there is no daily note. Both give nullopt. The value read is kept in a local because
    // valueOrNull hands back a pointer into it.
    std::optional<Note> held()
    {
        const auto value = window().read(notes::dailyNoteProvider);
        const std::optional<Note> *note = value.valueOrNull();
        return note ? *note : std::nullopt;
    }
    // The unit built: old days converted and today's note fetched (made on the server).
    std::optional<Note> loadDaily()
    {
        (void)window().notifier(notes::dailyNoteProvider);
        EXPECT_TRUE(waitUntil([&] { return window().read(notes::dailyNoteProvider).isData(); }));
        return held();
    }
    // Not a plain read: asking for a day makes its note when there is none. A test that must show
    // a day was not made has to look through the list of notes instead.
    Json serverDaily(const LocalDate &day) { return send("GET", "/notes/daily/" + day.toKey()); }
    // Writes text into a note as an editor's save would.
    void write(const QString &id, const QString &line)
    {
        send("PUT", "/notes/" + id, Json{{"content_delta", paragraphs(line).dump()}});
    }
    // Moves the fake clock and then lets the consequences happen: the flush brings the container's
    // units up to date and the event loop delivers what they queued. Replies from the real server
    // take real time, so a test still has to wait for those.
    void advance(std::chrono::microseconds by)
    {
        m_time.advance(by);
        window().flush();
        QApplication::processEvents();
    }
    // Measured from the clock's present time on each call, so it has to be asked again after the
    // clock has moved. The next midnight comes from the app's own rule for local time, which keeps
    // the tests independent of the time zone.
    std::chrono::microseconds untilMidnight()
    {
        const Timestamp now = toolkit::time::clock().now();
        return std::chrono::microseconds(now.microsecondsUntil(models::nextLocalMidnight(now)));
    }
};

TEST_F(DailyNoteOnServer, MidnightConvertsTheWrittenNoteAndLoadsTheNewDay)
{
    (void)window().notifier(notes::notesProvider);
    const LocalDate today = toolkit::time::todayLocalDate();
    const std::optional<Note> first = loadDaily();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->dailyNoteDate, today);
    // The text is written on the server behind the app's back. Both refreshes are needed: the list
    // and the daily note unit hold copies of their own, and the day change should find the unit
    // with a note that has writing in it.
    write(first->id, QStringLiteral("Standup went well"));
    runTask(window().notifier(notes::notesProvider).refreshSilently());
    runTask(window().notifier(notes::dailyNoteProvider).refresh());
    ASSERT_TRUE(held() && held()->content);

    // One second past midnight leaves no doubt about which day it is. The day change then has two
    // visible results: the unit holds tomorrow's note, and the finished one has lost its daily
    // mark.
    advance(untilMidnight() + std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return held() && held()->dailyNoteDate == today.addDays(1); }));
    const Json converted = send("GET", "/notes/" + first->id);
    EXPECT_EQ(converted["is_daily_note"], false) << "the finished day with writing became an ordinary note";

    // The notes list holds the converted version, so its next save meets no conflict.
    std::optional<Note> listed;
    // The value read is kept in a local for the loop below. Taking value() from a temporary inside
    // the range-for could leave the loop walking over a list that is already gone.
    const auto notesNow = window().read(notes::notesProvider);
    for (const Note &n : notesNow.value())
        if (n.id == first->id)
            listed = n;
    ASSERT_TRUE(listed);
    EXPECT_FALSE(listed->isDailyNote);
    // Converting raised the note's version on the server. With the older number in the list, the
    // title edit below would be sent against an outdated version and meet a conflict.
    EXPECT_EQ(listed->version, converted["version"].get<qint64>());
    models::UpdateNoteRequest edit;
    edit.title = QStringLiteral("Standup notes");
    EXPECT_NO_THROW(runTask(window().notifier(notes::noteMutationsProvider).updateNote(first->id, edit)));
    EXPECT_EQ(send("GET", "/notes/" + first->id)["title"], "Standup notes");
}

// The system's timer ends its wait 0.4 s before the wall clock's midnight: the day changes only
// on the new day, and the finished day gets no second, empty note.
TEST_F(DailyNoteOnServer, ATimerEndingJustBeforeMidnightWaitsForTheNewDay)
{
    const LocalDate today = toolkit::time::todayLocalDate();
    const std::optional<Note> first = loadDaily();
    ASSERT_TRUE(first);
    write(first->id, QStringLiteral("Written before midnight"));
    runTask(window().notifier(notes::dailyNoteProvider).refresh());
    // Taken before the clock is set back, so it is the wait the timer was given. With one hour
    // left, the wall clock goes back to 400 ms before 23:00:00, and a full hour later it reads
    // 23:59:59.6, with the timer already due.
    const std::chrono::microseconds armedFor = untilMidnight();
    m_time.setNow(m_time.now().addMilliseconds(-400));

    advance(armedFor);
    EXPECT_EQ(toolkit::time::todayLocalDate(), today);
    // A wait that is expected to run out. The 800 ms are real time, enough for a conversion that
    // was wrongly started to reach the server and show up.
    EXPECT_FALSE(waitUntil([&] { return send("GET", "/notes/" + first->id)["is_daily_note"] == false; },
                           std::chrono::milliseconds(800)))
        << "converted before midnight";
    EXPECT_TRUE(held() && held()->id == first->id);

    // From 0.4 s before midnight, 500 ms lead to 0.1 s after it. The new day has to arrive within
    // that step, so the wait that was cut short must have been taken up again for the short rest.
    advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(waitUntil([&] { return held() && held()->dailyNoteDate == today.addDays(1); }));
    int daysNotes = 0;
    // Archived notes are asked for too, so a leftover cannot hide among them. The date is compared
    // by its beginning, which also fits a value that carries a time after the day.
    const Json notes = send("GET", "/notes?archived=true&limit=500");
    for (const Json &note : notes["notes"])
        if (note["is_daily_note"] == true && note["daily_note_date"].is_string()
            && QString::fromStdString(note["daily_note_date"].get<std::string>()).startsWith(today.toKey()))
            ++daysNotes;
    EXPECT_EQ(daysNotes, 0) << "the finished day was converted and asked for again";
}

TEST_F(DailyNoteOnServer, AnEditJustBeforeMidnightPutsTheDayChangeOffForAMinute)
{
    const LocalDate today = toolkit::time::todayLocalDate();
    const std::optional<Note> first = loadDaily();
    ASSERT_TRUE(first);
    // Puts the clock at 23:59:40 before the edit, close enough to midnight for it to count as
    // recent. The edit goes into the unit directly, without a view or a request.
    advance(untilMidnight() - std::chrono::seconds(20));
    window().notifier(notes::dailyNoteProvider).applyContent(QString::fromStdString(paragraphs(QStringLiteral("Late thought")).dump()),
                                                             std::nullopt);
    EXPECT_EQ(held()->content, QStringLiteral("Late thought"));

    // Taken as clock times, the steps that follow lead to 00:00:01, then 00:00:59, then 00:01:01.
    // The old day is still held at the first two and may go at the third. The note stays in place
    // under someone who is writing across midnight.
    advance(std::chrono::seconds(21)); // midnight has passed
    EXPECT_EQ(held()->dailyNoteDate, today);
    EXPECT_TRUE(window().notifier(notes::dailyNoteProvider).isWaitingForEditPause());
    advance(std::chrono::seconds(58));
    EXPECT_EQ(held()->dailyNoteDate, today) << "59 s after the edit the day still waits";
    advance(std::chrono::seconds(2));
    EXPECT_TRUE(waitUntil([&] { return held() && held()->dailyNoteDate == today.addDays(1); }));
}

TEST_F(DailyNoteOnServer, AfterDaysAsleepTheDayChangeLandsOnToday)
{
    const LocalDate today = toolkit::time::todayLocalDate();
    const std::optional<Note> first = loadDaily();
    ASSERT_TRUE(first);
    write(first->id, QStringLiteral("Before the trip"));
    runTask(window().notifier(notes::dailyNoteProvider).refresh());
    // The machine sleeps three days: the wall clock jumps, the timers wait for the stopwatch.
    m_time.setNow(toolkit::time::clock().now().addSeconds(3 * 24 * 3600));
    advance(untilMidnight() + std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return held() && held()->dailyNoteDate != today; }));
    EXPECT_EQ(held()->dailyNoteDate, toolkit::time::todayLocalDate());
    EXPECT_EQ(held()->dailyNoteDate, today.addDays(4)) << "not the day after the held note";
    EXPECT_EQ(send("GET", "/notes/" + first->id)["is_daily_note"], false);
}

TEST_F(DailyNoteOnServer, SwitchedOffOrSignedOutItHoldsNothing)
{
    // Switched off before the unit is first built, so loadDaily ends with a value that holds no
    // note instead of waiting for one. Switching it on again has to bring the note by itself,
    // without a refresh from the test.
    window().notifier(settings::dailyNoteEnabledProvider).set(false);
    EXPECT_FALSE(loadDaily());
    EXPECT_FALSE(window().notifier(notes::dailyNoteProvider).isWaitingForEditPause());
    window().notifier(settings::dailyNoteEnabledProvider).set(true);
    EXPECT_TRUE(waitUntil([&] { return held().has_value(); }));
}

TEST(DailyNoteTexts, LastEditedAgoAndUpcomingDates)
{
    const Timestamp now = Timestamp::utc(2026, 6, 14, 12);
    const struct {
        // A negative number stands for a time in the future, as when two clocks disagree: -30 puts
        // the edit 30 s ahead of now, and it still reads "just now". The other rows sit near the
        // edges of their units: 59 minutes is not yet an hour, 23 hours not yet a day, and 8 days
        // already count as 1 week.
        std::int64_t secondsAgo;
        const char *text;
    } ago[] = {{44, "just now"}, {-30, "just now"}, {59 * 60, "59m ago"}, {23 * 3600, "23h ago"},
               {8 * 86400, "1w ago"}, {3 * 86400, "3d ago"}};
    for (const auto &c : ago)
        EXPECT_EQ(notes::lastEditedAgo(now.addSeconds(-c.secondsAgo), now), QString::fromUtf8(c.text)) << c.secondsAgo;
    const LocalDate today(2026, 6, 14);
    EXPECT_EQ(notes::upcomingDateLabel(today, today), QStringLiteral("Today"));
    EXPECT_EQ(notes::upcomingDateLabel(today.addDays(1), today), QStringLiteral("Tomorrow"));
    // Ten days ahead no longer gets a date of its own, while three days ahead is named by weekday
    // and date: from Sunday, June 14, that is Wednesday, Jun 17.
    EXPECT_EQ(notes::upcomingDateLabel(today.addDays(10), today), QStringLiteral("Next Week"));
    EXPECT_EQ(notes::upcomingDateLabel(today.addDays(3), today), QStringLiteral("Wednesday, Jun 17"));
}

// The defaults describe a day that was written in: a daily note at version 2 with some content.
// Version 1 with an empty string describes one that was made and not touched; the content is then
// left unset and not stored as an empty text.
Note entry(const QString &id, LocalDate day, bool daily = true, int version = 2, const QString &content = QStringLiteral("x"))
{
    Note n;
    n.id = id;
    n.dailyNoteDate = day;
    n.isDailyNote = daily;
    n.version = version;
    if (!content.isEmpty())
        n.content = content;
    return n;
}

TEST(Journal, EntriesLeaveOutUntouchedPastDaysAndGroupByDay)
{
    const LocalDate today(2026, 1, 5);
    // Each entry tests one rule. A past daily note at version 1 without content is left out, but
    // the converted one is kept although it is just as empty, and today's stays whatever it holds.
    // The note named plain has no day and does not belong in a journal.
    const QList<Note> active{
        entry(QStringLiteral("dec30"), LocalDate(2025, 12, 30)),
        entry(QStringLiteral("empty-past"), LocalDate(2026, 1, 2), true, 1, QString()),
        entry(QStringLiteral("converted-empty"), LocalDate(2026, 1, 3), false, 1, QString()),
        entry(QStringLiteral("jan4-a"), LocalDate(2026, 1, 4)),
        entry(QStringLiteral("jan4-b"), LocalDate(2026, 1, 4)),
        entry(QStringLiteral("today"), today, true, 1, QString()),
        Note{QStringLiteral("plain")},
    };
    // The list's copy of today's note is at version 1 and the unit's at version 3. They share an
    // id, so the entries must hold the unit's copy in place of the other and not both.
    Note fresher = entry(QStringLiteral("today"), today, true, 3, QStringLiteral("typed"));
    const QList<Note> entries = notes::journalEntries(active, fresher, today);
    QStringList ids;
    for (const Note &n : entries)
        ids << n.id;
    // Days run from the newest back. The two notes of January 4 keep the order they had in the
    // list, since their day does not tell them apart.
    EXPECT_EQ(ids, (QStringList{"today", "jan4-a", "jan4-b", "converted-empty", "dec30"}));
    EXPECT_EQ(entries.first().version, 3) << "today's note as the daily note unit holds it";

    const QList<JournalDay> days = notes::journalDays(entries);
    ASSERT_EQ(days.size(), 4);
    EXPECT_EQ(days[1].entries.size(), 2) << "two entries of one day under one heading";

    const QList<task_lists::ListItem> items = notes::journalItems(days, today, false, {});
    QStringList headings;
    for (const task_lists::ListItem &item : items)
        if (item.kind == task_lists::ItemKind::header)
            headings << item.header.title;
    // A month heading comes before the first day of its month, and the four days here fall into
    // two months, which makes six headings. The year is written on a day only when it is not the
    // current one, as with December 30.
    EXPECT_EQ(headings, (QStringList{"JANUARY 2026", "Today", "Yesterday", "Saturday, Jan 3",
                                     "DECEMBER 2025", "Tuesday, Dec 30, 2025"}));
    EXPECT_EQ(notes::journalCountLabel(0), QStringLiteral("No entries yet"));
    EXPECT_EQ(notes::journalCountLabel(1), QStringLiteral("1 entry"));
    EXPECT_EQ(notes::journalCountLabel(12), QStringLiteral("12 entries"));
    EXPECT_EQ(notes::journalDayLabel(today.addDays(-1), today), QStringLiteral("Yesterday"));
}

TEST(Journal, TheEleventhAndLaterEntriesEnterAt250Ms)
{
    const LocalDate today(2026, 1, 20);
    QList<Note> active;
    // Fourteen days back from January 20 end at January 7, with one note each. That gives more
    // rows than the ten places the delay is counted for.
    for (int i = 0; i < 14; ++i)
        active << entry(QStringLiteral("d%1").arg(i), today.addDays(-i));
    const QList<task_lists::ListItem> items =
        notes::journalItems(notes::journalDays(notes::journalEntries(active, std::nullopt, today)), today, false, {});
    QList<int> positions;
    for (const task_lists::ListItem &item : items)
        if (item.kind == task_lists::ItemKind::note) {
            positions << item.row.position;
            EXPECT_TRUE(item.row.previewOnly);
            EXPECT_FALSE(item.row.showLocation);
            EXPECT_FALSE(item.row.reorderable);
        }
    ASSERT_EQ(positions.size(), 14);
    // The rows wait 25 ms a place, capped at ten places.
    task_lists::RowMotion tenth, eleventh, last;
    // The tenth row has index 9 and waits 9 x 25 = 225 ms, the eleventh 10 x 25 = 250 ms. The last
    // would wait 13 x 25 = 325 ms without the cap, and with it also waits 250 ms.
    tenth.enter(0, positions[9], true);
    eleventh.enter(0, positions[10], true);
    last.enter(0, positions[13], true);
    // Finds the start by trial: it steps through the first 400 ms in steps of 1000 microseconds
    // and returns the first millisecond at which the row has moved. The result is -1 for a row
    // that has not moved by then. Comparing differences keeps the step size out of the result.
    const auto startsAt = [](const task_lists::RowMotion &m) {
        for (qint64 t = 0; t < 400000; t += 1000)
            if (m.entrance.progress(t) > 0)
                return t / 1000;
        return qint64(-1);
    };
    EXPECT_EQ(startsAt(tenth) + 25, startsAt(eleventh));
    EXPECT_EQ(startsAt(eleventh), startsAt(last)) << "the eleventh and later all start together";
}

class JournalOnServer : public DailyNoteOnServer {
protected:
    void TearDown() override
    {
        // The screen was built over the window's container, so it goes before the base class tears
        // the rest down.
        screen.reset();
        DailyNoteOnServer::TearDown();
    }
    // The journal over the loaded notes and today's note, showing its list.
    void open()
    {
        (void)window().notifier(notes::notesProvider);
        ASSERT_TRUE(waitUntil([&] { return window().read(notes::notesProvider).isData(); }));
        ASSERT_TRUE(loadDaily());
        screen = std::make_unique<notes::JournalScreen>(window());
        screen->resize(1000, 800);
        screen->show();
        // Each round pushes the change through its stages in order: the container's units, the
        // events they queued, then the rebuild the screen has put off. The list comes up once the
        // notes have made it through all three.
        ASSERT_TRUE(waitUntil([&] {
            window().flush();
            QApplication::processEvents();
            screen->flushRebuild();
            return screen->bodyState() == QStringLiteral("list");
        }));
    }

    // Reduced motion holds for the fixture's whole life, from before the screen is built until
    // after it is gone, so rows and headers stand in their places at once when a test measures
    // them.
    toolkit::motion::ReducedMotionScope still{true};
    std::unique_ptr<notes::JournalScreen> screen;
};

TEST_F(JournalOnServer, TheHeaderStandsInTheListsColumn)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    notes_test::expectHeaderOverColumn(screen.get(), screen->header(), *screen->list());
}

TEST_F(JournalOnServer, OneEntryTodayAndAnEmptyPastDayLeftOut)
{
    const LocalDate today = toolkit::time::todayLocalDate();
    (void)serverDaily(today.addDays(-3)); // made, never written in
    open();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(screen->header()->subtitleLabel()->text(), QStringLiteral("1 entry"));
    QStringList keys;
    for (const task_lists::ListItem &item : screen->list()->items())
        keys << item.key;
    EXPECT_TRUE(keys.contains(QStringLiteral("day:") + today.toKey()));
    EXPECT_FALSE(keys.contains(QStringLiteral("day:") + today.addDays(-3).toKey()));

    // Another day is fetched (and made) on the server, then the list refreshes itself; a second
    // opening while the first runs does nothing.
    QCoro::Task<> first = screen->openDailyNoteFor(today.addDays(-10));
    // The task starts running when it is called, up to its first wait, so the screen is already
    // busy before anything awaits it. The second call is then run to its end while the first is
    // still under way, which is the overlap to be tested.
    EXPECT_TRUE(screen->isBusy());
    runTask(screen->openDailyNoteFor(today.addDays(-11)));
    runTask(std::move(first));
    EXPECT_FALSE(screen->isBusy());
    // Version 1 means the note was made and not written. This request would make the note if it
    // were missing, so the proof that the screen did it comes from the notes list below.
    EXPECT_EQ(serverDaily(today.addDays(-10))["version"], 1);
    EXPECT_TRUE(waitUntil([&] {
        const auto notesNow = window().read(notes::notesProvider);
        for (const Note &n : notesNow.value())
            if (n.dailyNoteDate == today.addDays(-10))
                return true;
        return false;
    })) << "the new entry joined the notes list";
    bool elevenMade = false;
    bool tenMade = false;
    // The days are looked up in the plain list on purpose. Asking for the eleventh day by its date
    // would make the note whose absence is being checked.
    const Json page = send("GET", "/notes?limit=10000");
    for (const Json &row : page["notes"]) {
        tenMade = tenMade || row["daily_note_date"] == text(today.addDays(-10).toKey());
        elevenMade = elevenMade || row["daily_note_date"] == text(today.addDays(-11).toKey());
    }
    EXPECT_TRUE(tenMade);
    EXPECT_FALSE(elevenMade) << "the second press was ignored";
}

} // namespace

namespace {

// Built before they are placed, as pages are: the card's and the entry's texts and marks take the
// colours of the theme where they come to sit, and follow it when it changes.
TEST_F(DailyNoteOnServer, TheTodayCardAndTheEntryTakeTheThemeTheySitIn)
{
    const std::optional<Note> note = loadDaily();
    ASSERT_TRUE(note);
    write(note->id, QStringLiteral("Standup went well"));
    runTask(window().notifier(notes::dailyNoteProvider).refresh());
    QWidget host;
    auto *column = new QVBoxLayout(&host);
    auto *card = new notes::DailyNoteCard(window(), false);
    auto *entry = new notes::DailyNoteEntry(window());
    // The theme is set on the host while the two widgets are still outside it. They were built
    // under no theme of this host, so they can get the dark colours only by taking them up when
    // they are added to the column.
    theme::applyTheme(&host, std::make_shared<const theme::Theme>(theme::buildDarkTheme()));
    column->addWidget(card);
    column->addWidget(entry);
    host.resize(600, 300);
    host.show();
    QApplication::processEvents();
    ASSERT_EQ(entry->noteState(), QStringLiteral("content"));

    // Finds a label by the text it shows. When there is none, the invalid colour matches no colour
    // of a theme, so a changed wording fails the comparison instead of passing unnoticed.
    const auto colourOf = [](QWidget *in, const QString &text) {
        for (theme::TextLabel *label : in->findChildren<theme::TextLabel *>())
            if (label->text() == text)
                return label->style().color;
        return QColor();
    };
    // Neither view declares itself to Qt's casts.
    const auto last = []<typename T>(QWidget *in, T *) -> T * {
        T *found = nullptr;
        for (QWidget *w : in->findChildren<QWidget *>())
            if (auto *t = dynamic_cast<T *>(w))
                found = t;
        return found;
    };
    const auto dotOf = [&](QWidget *in) {
        menus::ColorDot *dot = last(in, static_cast<menus::ColorDot *>(nullptr));
        return dot ? dot->color() : QColor();
    };
    const auto chevronOf = [&](QWidget *in) {
        feedback::GlyphView *glyph = last(in, static_cast<feedback::GlyphView *>(nullptr));
        return glyph ? glyph->color() : QColor();
    };
    // The first round checks the theme set before the widgets were placed. The second applies the
    // light theme to the same host, with no widget built again, and so checks that the colours
    // follow a change. Themes are told apart by address, which relies on each build function
    // returning the same object every time.
    for (const theme::Theme *shown : {&theme::buildDarkTheme(), &theme::buildLightTheme()}) {
        if (shown != &theme::buildDarkTheme())
            theme::applyTheme(&host, std::make_shared<const theme::Theme>(*shown));
        const theme::AppColors colors = *shown->colors;
        SCOPED_TRACE(shown->isDark() ? "dark" : "light");
        EXPECT_EQ(colourOf(card, QStringLiteral("Today's note")), colors.text);
        EXPECT_EQ(colourOf(card, card->bodyText()), colors.textSecondary);
        EXPECT_EQ(colourOf(card, card->lastEditedText()), colors.textMuted);
        EXPECT_EQ(chevronOf(card), colors.textMuted);
        EXPECT_EQ(colourOf(entry, QStringLiteral("Daily note")), colors.text);
        EXPECT_EQ(colourOf(entry, QStringLiteral("Today")), colors.textMuted);
        EXPECT_EQ(dotOf(entry), colors.accent);
        EXPECT_EQ(chevronOf(entry), colors.textMuted);
    }
}

TEST_F(DailyNoteOnServer, TheTodayCardEntersOnceRisingFromFivePercentBelow)
{
    ASSERT_TRUE(loadDaily());
    // Registers the builder that buildDailyNoteCard uses to make the card. Today's list knows the
    // slot and not the card's type, so the registration has to come first.
    notes::registerDailyNoteCard();
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        // In force before the card is built and until the round ends. The setting therefore
        // already applies when the entrance starts.
        toolkit::motion::ReducedMotionScope motion(reduced);
        QWidget host;
        auto *column = new QVBoxLayout(&host);
        auto *entering = dynamic_cast<motion::FadeRiseIn *>(task_lists::buildDailyNoteCard(window(), false, &host));
        ASSERT_TRUE(entering);
        ASSERT_TRUE(entering->findChild<notes::DailyNoteCard *>());
        column->addWidget(entering);
        host.resize(600, 300);
        host.show();
        QApplication::processEvents();
        if (reduced) {
            EXPECT_TRUE(entering->isAtRest()) << "there at once";
            continue;
        }
        ASSERT_FALSE(entering->isAtRest());
        // The start lies at most 5 % of the card's height below its place, with half a pixel
        // allowed for rounding: 10.5 px for a card 200 px high. The lower bound rules out a card
        // that only fades. Both are read right after showing, early in the entrance.
        EXPECT_LE(entering->frame().offset.y(), 0.05 * entering->height() + 0.5);
        EXPECT_GT(entering->frame().offset.y(), 0.0) << "below its place";
        EXPECT_LT(entering->frame().opacity, 0.5);
        EXPECT_TRUE(waitUntil([&] { return entering->isAtRest(); }, std::chrono::milliseconds(2000))) << "in its place after 300 ms";
        EXPECT_EQ(entering->controller()->duration(), 300);
    }
}

TEST_F(DailyNoteOnServer, TheTodayCardsPreviewReadsItsBlocksAsTheOtherCardsDo)
{
    const std::optional<Note> note = loadDaily();
    ASSERT_TRUE(note);
    const auto block = [](const char *type, const char *line) {
        return Json{{"type", type}, {"data", Json{{"delta", Json::array({Json{{"insert", line}}})}}}};
    };
    // Three kinds of block with one run each. The preview must take the text of all of them, in
    // order, and join it with single spaces, so a heading or a task does not drop out and the
    // words of neighbouring blocks do not run together.
    const Json document{{"document", Json{{"type", "page"},
                                          {"children", Json::array({block("heading", "Plan for the week"),
                                                                    block("todo_list", "call the plumber before noon"),
                                                                    block("paragraph", "Ask")})}}}};
    send("PUT", "/notes/" + note->id, Json{{"content_delta", document.dump()}});
    runTask(window().notifier(notes::dailyNoteProvider).refresh());
    notes::DailyNoteCard card(window(), false);
    EXPECT_EQ(card.bodyText(), QStringLiteral("Plan for the week call the plumber before noon Ask"));
}

TEST_F(DailyNoteOnServer, TheTodayCardFoldsOnNarrowWindowsAndRemembersIt)
{
    QTemporaryDir dir;
    auto store = std::make_shared<toolkit::prefs::PreferenceStore>(dir.filePath(QStringLiteral("prefs.json")));
    // The store is a file in a temporary folder and is put in place before any card is built. What
    // the card remembers can then be read back from the store, and the user's own preferences stay
    // untouched.
    window().notifier(core::sync::sharedPreferencesProvider).set(store);
    const std::optional<Note> note = loadDaily();
    ASSERT_TRUE(note);
    // Three spaces make the note non-empty to a plain length check. The card must still treat it
    // as unwritten, with the hint as its body and no time of a last edit.
    write(note->id, QStringLiteral("   "));
    runTask(window().notifier(notes::dailyNoteProvider).refresh());
    notes::DailyNoteCard wide(window(), false);
    EXPECT_FALSE(wide.collapseButton()) << "a wide window's card never folds";
    EXPECT_EQ(wide.bodyText(), QStringLiteral("Click to start writing…")) << "only white space: the hint";
    EXPECT_TRUE(wide.lastEditedText().isEmpty());

    notes::DailyNoteCard narrow(window(), true);
    ASSERT_TRUE(narrow.collapseButton());
    narrow.collapseButton()->activate();
    window().flush();
    // Folding takes the body's text away, and the button then offers the opposite step. The wide
    // card shares the same container but has no button and keeps its body, as the last checks
    // show.
    EXPECT_TRUE(narrow.isCollapsed());
    EXPECT_TRUE(narrow.bodyText().isEmpty());
    EXPECT_EQ(narrow.collapseButton()->tooltip(), QStringLiteral("Expand"));
    EXPECT_TRUE(store->getBool(QString::fromLatin1(notes::kDailyNoteCollapsedKey)).value_or(false))
        << "kept in the local preferences";

    write(note->id, QStringLiteral("Standup went well"));
    runTask(window().notifier(notes::dailyNoteProvider).refresh());
    // The card built earlier shows the new text after the refresh, without being built again: it
    // follows the unit. Real writing also brings back the line with the time of the edit, which
    // the white space had left empty.
    EXPECT_EQ(wide.bodyText(), QStringLiteral("Standup went well"));
    EXPECT_EQ(wide.lastEditedText(), QStringLiteral("Last edited just now"));
}

} // namespace

namespace {

TEST_F(DailyNoteOnServer, TodaysNoteWrittenElsewhereReachesTheUnit)
{
    (void)window().notifier(notes::notesProvider);
    const std::optional<Note> note = loadDaily();
    ASSERT_TRUE(note);
    // Today's note was made by loadDaily, so the list is fetched again to be sure it holds the
    // note before the edit goes through the list's mutations.
    runTask(window().notifier(notes::notesProvider).refreshSilently());
    models::UpdateNoteRequest edit;
    edit.contentDelta = QString::fromStdString(paragraphs(QStringLiteral("From the note page")).dump());
    (void)runTask(window().notifier(notes::noteMutationsProvider).updateNote(note->id, edit));
    // Read straight after the update, without a refresh of the daily unit, so the mutation itself
    // has to pass the result on. The version must be the server's new one, or the unit's next save
    // would start from an outdated note.
    ASSERT_TRUE(held());
    EXPECT_EQ(held()->content, QStringLiteral("From the note page"));
    EXPECT_EQ(held()->version, send("GET", "/notes/" + note->id)["version"].get<qint64>());
    EXPECT_TRUE(window().notifier(notes::dailyNoteProvider).lastEditedAt()) << "the edit counts as recent";
}

} // namespace

namespace {

// Shown with the focus in its editor; false when it shows no note.
bool showForTyping(note_detail::DailyNoteView &view)
{
    view.resize(400, 500);
    view.show();
    // Without a note the view stays in another state, so the helper stops before it touches the
    // editor. The window is made active before the focus is set, since key presses go to the
    // editor only once it can hold the focus.
    if (view.shownState() != QStringLiteral("note"))
        return false;
    QApplication::setActiveWindow(&view);
    view.editor()->setFocus();
    return true;
}

TEST_F(DailyNoteOnServer, ThePanelViewEditsTodaysNoteAndSavesItAfterAPause)
{
    const std::optional<Note> note = loadDaily();
    ASSERT_TRUE(note);
    (void)window().notifier(notes::notesProvider);
    ASSERT_TRUE(waitUntil([&] { return window().read(notes::notesProvider).isData(); }));
    note_detail::DailyNoteView view(window());
    view.resize(400, 500);
    view.show();
    ASSERT_EQ(view.shownState(), QStringLiteral("note"));
    EXPECT_EQ(view.editor()->placeholder(), QStringLiteral("Start today's note…"));
    EXPECT_EQ(view.fullViewRoute(), QStringLiteral("/notes/") + note->id);
    QApplication::setActiveWindow(&view);
    view.editor()->setFocus();
    QTest::keyClicks(view.editor(), QStringLiteral("Standup at ten"));
    // Moves the fake clock past the pause after typing, which starts the save. The request then
    // runs in real time: the server gets the text first, and the daily unit is checked afterwards
    // because it learns of the new text from that save.
    advance(std::chrono::milliseconds(1600));
    EXPECT_TRUE(waitUntil([&] { return send("GET", "/notes/" + note->id)["content"] == "Standup at ten"; }));
    EXPECT_TRUE(waitUntil([&] { return held() && held()->content == QStringLiteral("Standup at ten"); }))
        << "the daily unit follows the panel's save";

}

TEST_F(DailyNoteOnServer, ThePanelViewsAtSearchesThroughThePublishedMentionSearch)
{
    (void)loadDaily();
    (void)window().notifier(notes::notesProvider);
    ASSERT_TRUE(waitUntil([&] { return window().read(notes::notesProvider).isData(); }));
    // Collects every query the search is asked, and outlives the view whose typing fills it. The
    // search put in place here answers by itself, so the result does not depend on what the server
    // holds.
    QStringList asked;
    window().notifier(editor::mentionSearchSeamProvider)
        .set([&asked](QString query, std::shared_ptr<api::CancelToken>) -> QCoro::Task<QList<models::SearchResult>> {
            asked.append(query);
            models::SearchResult hit;
            hit.id = QStringLiteral("p1");
            hit.entityType = QStringLiteral("person");
            hit.name = QStringLiteral("Ann Lee");
            co_return QList<models::SearchResult>{hit};
        });
    note_detail::DailyNoteView view(window());
    ASSERT_TRUE(showForTyping(view));
    QTest::keyClicks(view.editor(), QStringLiteral("Call @an"));
    auto *trigger = view.editor()->findChild<editor::MentionTrigger *>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isActive());
    // Lets the pause after the last key pass, so the search runs. The list of queries then holds
    // "an" and nothing else: the "a" before it was not searched on its own, because the next key
    // came before its pause was over.
    advance(std::chrono::milliseconds(150));
    ASSERT_TRUE(waitUntil([&] { return trigger->results().size() == 1; }));
    EXPECT_EQ(asked, QStringList{QStringLiteral("an")});
}

TEST_F(DailyNoteOnServer, ThePanelViewFindsAndReplacesLikeEveryFullNoteEditor)
{
    (void)loadDaily();
    (void)window().notifier(notes::notesProvider);
    ASSERT_TRUE(waitUntil([&] { return window().read(notes::notesProvider).isData(); }));
    note_detail::DailyNoteView view(window());
    ASSERT_TRUE(showForTyping(view));
    QTest::keyClicks(view.editor(), QStringLiteral("tea then tea"));
    QApplication::processEvents();
    auto *frame = view.findChild<editor::NoteEditorView *>();
    ASSERT_NE(frame, nullptr);
    // A QPointer, so the checks after the key press notice if the bar was deleted in the meantime
    // instead of reading freed memory.
    QPointer<editor::NoteFindBar> bar = frame->findBar();
    ASSERT_NE(bar, nullptr);
    QTest::keyClick(view.editor(), Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->isVisible());
    view.findChild<QLineEdit *>(QStringLiteral("varnosetFindTextField"))->setText(QStringLiteral("tea"));
    // "tea then tea" holds the word twice and the first is the current match. Replace all has to
    // change both, and the result is read from the document itself, so a change that was only
    // drawn would not pass.
    EXPECT_EQ(bar->matchLabel(), QStringLiteral("1 of 2"));
    view.findChild<QLineEdit *>(QStringLiteral("varnosetReplaceTextField"))->setText(QStringLiteral("coffee"));
    bar->replaceAll();
    EXPECT_EQ(view.editor()->controller()->state().document().page().children.front()->delta->plainText(),
              QStringLiteral("coffee then coffee"));
}

TEST_F(DailyNoteOnServer, APictureDroppedIntoThePanelViewIsUploadedToTheNoteAndSavedInItsText)
{
    const std::optional<Note> note = loadDaily();
    ASSERT_TRUE(note);
    (void)window().notifier(notes::notesProvider);
    ASSERT_TRUE(waitUntil([&] { return window().read(notes::notesProvider).isData(); }));
    note_detail::DailyNoteView view(window());
    ASSERT_TRUE(showForTyping(view));
    QTemporaryDir files;
    QFile picture(files.filePath(QStringLiteral("whiteboard.png")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(testing_support::encodedPicture({320, 240}, "PNG"));
    // Closing writes out what is still buffered. The drop hands over a path and not the bytes, so
    // the file has to be complete before the view reads it.
    picture.close();

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(picture.fileName())});
    // A scroll area takes its drag events through the viewport. The enter event goes first, as in
    // a real drag, so the editor can accept the data before the drop arrives.
    QWidget *viewport = view.editor()->viewport();
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    // Returns "" both when there is no image block and when there is one without an address yet,
    // so the wait below ends only when the upload has finished and its address is in the document.
    const auto imageUrl = [&]() -> std::string {
        for (const auto &block : view.editor()->controller()->state().document().page().children)
            if (block->type == "image")
                return block->data.value("url", std::string());
        return {};
    };
    ASSERT_TRUE(waitUntil([&] { return !imageUrl().empty(); }, std::chrono::seconds(15))) << "the picture is in the text";
    const Json stored = send("GET", "/attachments/entity/note/" + note->id);
    ASSERT_EQ(stored.size(), 1u) << "uploaded as the note's attachment";
    EXPECT_EQ(stored[0]["original_filename"], "whiteboard.png");
    EXPECT_EQ(imageUrl(), stored[0]["download_url"].get<std::string>());

    // Saves at once instead of moving the clock past the pause. The stored text is searched for
    // the address the editor holds, and a body that is not a string yet counts as not saved.
    view.flushPendingEdits();
    EXPECT_TRUE(waitUntil([&] {
        const Json saved = send("GET", "/notes/" + note->id);
        return saved["content_delta"].is_string()
               && saved["content_delta"].get<std::string>().find(imageUrl()) != std::string::npos;
    })) << "the note is saved with the picture";
}

TEST_F(DailyNoteOnServer, ThePanelViewSaysWhenThereIsNoDailyNote)
{
    // Switched off before the unit is built, so it settles on holding no note. The view must then
    // tell "none" apart from still loading and show its message in place of an editor.
    window().notifier(settings::dailyNoteEnabledProvider).set(false);
    (void)loadDaily();
    note_detail::DailyNoteView view(window());
    EXPECT_EQ(view.shownState(), QStringLiteral("none"));
    auto *label = dynamic_cast<theme::TextLabel *>(view.messageWidget());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("No daily note"));
}

} // namespace
