// The notes screens, offscreen: 2,000 notes to the first painted screen (target under 40 ms); a
// chip change re-filtered, re-sorted and painted again (target under 8 ms); a journal of 1,100
// entries to its first painted screen (target under 30 ms).
#include "bench/bench_services.h"
#include "bench/timings.h"
#include "bench/widget_bench.h"

#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/notes/state/note_filter.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/note_screens/ui/journal_screen.h"
#include "app/features/note_screens/ui/notes_screen.h"
#include "app/features/task_lists/state/list_sources.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_views/state/list_preferences.h"
#include "toolkit/async/detached.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

namespace ts = toolkit::state;
using models::Note;

// Builds made-up notes once per benchmark, then sets up a fresh state and a fresh screen in each
// round, so no round starts from what another left behind. The state takes the notes through its
// container, and the screen is constructed on that same container, so the state has to outlive the
// screen. Timing starts after the state is ready and ends once the list's viewport has been
// rendered into a pixmap. The samples of all rounds are then printed as median and worst against a
// target.
constexpr int kRounds = 10;

class SignedOut final : public ts::Notifier<models::AuthState> {
protected:
    models::AuthState build() override { return models::AuthState{models::AuthStatus::unauthenticated}; }
};
const ts::NotifierUnit<SignedOut> signedOutProvider(QStringLiteral("benchSignedOut"), ts::Life::Kept);

// Two padded digits complete the last group of the id: areaId(3) ends in 000000000803. The padding
// keeps the length right for numbers up to 99.
QString areaId(int a)
{
    return QStringLiteral("00000000-0000-4000-8000-0000000008%1").arg(a, 2, 10, QLatin1Char('0'));
}

Note makeNote(int i, bool daily)
{
    // The note depends on nothing but its arguments, so every run measures the same data. Times
    // rise by a minute per number, so note 60 was updated at 01:00 on the first day.
    Note note;
    note.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
    note.title = daily ? QString() : QStringLiteral("Meeting notes %1").arg(i);
    note.content = QStringLiteral("We went through the budget, the hiring plan and the launch dates %1.").arg(i);
    note.updatedAt = models::Timestamp::utc(2026, 1, 1).addSeconds(i * 60);
    note.createdAt = note.updatedAt;
    note.sortOrder = i;
    // A third of the notes get an area. Because 3 and 10 share no factor, all ten areas are
    // reached: 3 goes to area 3, 12 to area 2, 30 to area 0.
    if (i % 3 == 0)
        note.areaId = areaId(i % 10);
    note.isPinned = !daily && i % 50 == 0;
    if (daily) {
        note.isDailyNote = true;
        // One calendar day per entry, counted backwards: entry 1 is 31 December 2025. No two
        // entries share a date.
        note.dailyNoteDate = toolkit::time::LocalDate(2026, 1, 1).addDays(-i);
    }
    return note;
}

// A bare window's state: the lists given, signed out, the stores local.
struct Stage {
    // The order of these members matters: the store's path lies in the folder, and the container's
    // wiring reads the store. They are destroyed in reverse, the container first and the folder
    // last.
    QTemporaryDir dir;
    std::unique_ptr<toolkit::prefs::PreferenceStore> store;
    ts::Container c;

    explicit Stage(const QList<Note> &notes)
        : store(std::make_unique<toolkit::prefs::PreferenceStore>(dir.filePath(QStringLiteral("prefs.json"))))
    {
        task_views::ListPreferencesWiring wiring;
        wiring.watchAuth = [](const ts::Ref &ref) { return ref.watch(signedOutProvider); };
        wiring.readAuth = [](const ts::Ref &ref) { return ref.read(signedOutProvider); };
        wiring.client = [](const ts::Ref &) { return std::shared_ptr<api::HttpClient>(); };
        // Captures this and hands out a reference, so the stage has to stay where it was
        // constructed for as long as the container is in use.
        wiring.store = [this](const ts::Ref &) -> toolkit::prefs::PreferenceStore & { return *store; };
        c.notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
        bench_services::useAlwaysOnline(c);
        c.overrideValue(core::sync::signedInProvider, false);
        QList<models::AreaWithProjects> areas;
        for (int a = 0; a < 10; ++a) {
            models::AreaWithProjects area;
            area.id = areaId(a);
            area.name = QStringLiteral("Area %1").arg(a);
            area.color = QStringLiteral("#3E5766");
            areas.append(area);
        }
        // These are the same ten ids that makeNote gives out, so a note's area can be found among
        // the known ones.
        c.overrideValue(task_lists::knownAreasProvider, areas);
        c.overrideValue(task_lists::knownProjectsProvider, {});
        c.overrideValue(task_lists::knownTaskTagsProvider, {});
        c.overrideValue(task_lists::knownNoteTagsProvider, {});
        c.overrideValue(task_lists::activeTaskListProvider, {});
        c.overrideValue(task_lists::completedTaskListProvider, {});
        c.notifier(storage::areasWithProjectsProvider).setList(areas);
        c.notifier(repositories::projectsProvider).setList({});
        c.notifier(notes::notesProvider).setList(notes);
        // Settles the changes made above, so that they are not left for the first timed step.
        c.flush();
    }
};

template<typename Screen>
double firstPaint(Stage &stage, std::unique_ptr<Screen> &screen)
{
    bench_timings::CpuTimer timer;
    timer.start();
    screen = std::make_unique<Screen>(stage.c);
    screen->resize(1000, 900);
    screen->show();
    // Delivers the events that showing and resizing left in the queue before the grab renders the
    // viewport.
    QApplication::processEvents();
    (void)screen->list()->viewport()->grab();
    return timer.ms();
}

void notesScreen()
{
    QList<Note> list;
    for (int i = 0; i < 2000; ++i)
        list.append(makeNote(i, false));
    std::vector<double> first;
    std::vector<double> chips;
    for (int round = 0; round < kRounds; ++round) {
        Stage stage(list);
        // Declared after the stage, so it is destroyed first, while the container it was built on
        // still exists.
        std::unique_ptr<notes::NotesScreen> screen;
        first.push_back(firstPaint(stage, screen));
        // Changes 0 and 2 pick areas 0 and 2, while 1 and 3 go back to the default filter. No
        // change repeats the filter before it, and ten rounds give 40 samples.
        for (int change = 0; change < 4; ++change) {
            notes::NotesFilter filter;
            if (change % 2 == 0)
                filter = notes::NotesFilter{models::NoteFilterType::area, areaId(change), QStringLiteral("Area")};
            bench_timings::CpuTimer timer;
            timer.start();
            // The lambda captures nothing and takes what it needs as parameters. Parameters are
            // kept in the coroutine's frame, while captures would go with the temporary lambda if
            // the coroutine were still suspended.
            toolkit::async::runDetached(
                [](ts::Container *c, notes::NotesFilter f) -> QCoro::Task<> { (void)co_await notes::setNoteFilter(*c, f); }(
                    &stage.c, filter),
                QStringLiteral("[Bench] chip"));
            // The container is flushed before the screen rebuilds, so that the rows are made from
            // the newly filtered list. The grab comes last and paints those rows.
            stage.c.flush();
            screen->flushRebuild();
            (void)screen->list()->viewport()->grab();
            chips.push_back(timer.ms());
        }
    }
    bench_timings::printMedianAndWorst("2,000 notes to the first painted notes screen", std::move(first), 40.0);
    bench_timings::printMedianAndWorst("a chip change: filtered, sorted and painted again", std::move(chips), 8.0);
}

void journal()
{
    // Filled once outside the rounds, so making the entries is never part of a figure.
    QList<Note> list;
    for (int i = 0; i < 1100; ++i)
        list.append(makeNote(i, true));
    std::vector<double> first;
    for (int round = 0; round < kRounds; ++round) {
        Stage stage(list);
        std::unique_ptr<notes::JournalScreen> screen;
        first.push_back(firstPaint(stage, screen));
    }
    bench_timings::printMedianAndWorst("a journal of 1,100 entries to its first painted screen", std::move(first), 30.0);
}

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {notesScreen, journal});
}
