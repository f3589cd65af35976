// The notes screen's state over 5,000 notes: one changed note recomputing the filtered pinned
// and unpinned lists and the per-area and per-project counts (target under 2 ms), and the
// previews of 5,000 stored notes, cold and then kept (targets under 50 ms and under 1 ms).
#include "bench/bench_list_preferences.h"
#include "bench/bench_services.h"
#include "bench/timings.h"

#include "app/core/repositories/repository_units.h"
#include "app/features/navigation/state/nav_counts.h"
#include "app/features/notes/state/note_filter.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/task_views/state/list_preferences.h"
#include "toolkit/memory/allocator.h"
#include "toolkit/state/watch.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <vector>

namespace {

namespace ts = toolkit::state;
using models::Note;

// Times the work behind the notes screen without any widgets: first the derived lists and counts
// after one note changes, then the plain text previews. The first part keeps listeners on the
// derived units, replaces the whole note list with a copy that differs in one note, and flushes
// the container within the timed section. The second part asks for the preview of the same notes
// twice in a row, so the first pass is the cold figure and the second the kept one. Both parts add
// up what they receive and say so when nothing came.
constexpr int kNotes = 5000;
// Measured rounds; the warm-up rounds come on top of these.
constexpr int kRounds = 50;

// Differs from areaId in one digit, so the two kinds of id never coincide: projectId(7) ends in
// 0707 and areaId(7) in 0807.
QString projectId(int p)
{
    return QStringLiteral("00000000-0000-4000-8000-0000000007%1").arg(p, 2, 10, QLatin1Char('0'));
}
QString areaId(int a)
{
    return QStringLiteral("00000000-0000-4000-8000-0000000008%1").arg(a, 2, 10, QLatin1Char('0'));
}

// Bodies like real ones: half stored as block documents, half as markdown text.
Note makeNote(int i, const QString &suffix)
{
    Note note;
    // The suffix sets apart notes with the same number. Round 3 of the previews uses "-r3", so its
    // ids have not been seen in an earlier round.
    note.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')) + suffix;
    note.title = QStringLiteral("Meeting notes %1").arg(i);
    note.version = 1 + i % 4;
    note.updatedAt = models::Timestamp::utc(2026, 1, 1).addSeconds(i * 60);
    note.createdAt = note.updatedAt;
    if (i % 2 == 0) {
        note.contentDelta = QStringLiteral(
            R"({"document":{"type":"page","children":[{"type":"heading","data":{"level":2,"delta":[{"insert":"Agenda %1"}]}},)"
            R"({"type":"paragraph","data":{"delta":[{"insert":"We went through the budget, the hiring plan and the launch dates with "},)"
            R"({"insert":"\ufffc","attributes":{"mention":{"id":"p1","type":"person","name":"Ada","triggerType":"at"}}},)"
            R"({"insert":" and agreed to meet again next week to settle the open points."}]}},)"
            R"({"type":"bulleted_list","data":{"delta":[{"insert":"Follow up on the vendor contract"}]}}]}})")
                                .arg(i);
    } else {
        // One body mixes a heading, bullets, bold, italics, a link, a numbered item and a quote,
        // so the preview has several kinds of markup to deal with.
        note.content = QStringLiteral("## Agenda %1\n\n- We went through the **budget** and the *hiring plan*\n"
                                      "- See [the brief](https://example.test/brief) before Friday\n"
                                      "1. Launch dates\n> Keep it short\n\nAgreed to meet again next week.")
                           .arg(i);
    }
    if (i % 3 == 0)
        note.areaId = areaId(i % 10);
    // For multiples of 4 the remainder is 0, 4, 8, 12 or 16, so note 24 goes to project 4. Note 12
    // has both an area (2) and a project (12).
    if (i % 4 == 0)
        note.projectId = projectId(i % 20);
    // 100 of the 5,000 notes start out pinned.
    note.isPinned = i % 50 == 0;
    note.isDailyNote = i % 97 == 0;
    return note;
}

void listsAfterOneChange()
{
    QTemporaryDir dir;
    // Declared before the container that is wired to it, so it is destroyed after it.
    toolkit::prefs::PreferenceStore store{dir.filePath(QStringLiteral("prefs.json"))};
    ts::Container c;
    bench_services::useSignedOutListPreferences(c, store);
    bench_services::useAlwaysOnline(c);

    QList<models::Project> projects;
    for (int p = 0; p < 20; ++p) {
        models::Project project;
        project.id = projectId(p);
        project.name = QStringLiteral("Project %1").arg(p);
        if (p == 7)
            project.archivedAt = models::Timestamp::utc(2025, 6, 1);
        projects.append(project);
    }
    c.notifier(repositories::projectsProvider).setList(projects);
    QList<Note> notes;
    for (int i = 0; i < kNotes; ++i)
        notes.append(makeNote(i, QString()));
    c.notifier(notes::notesProvider).setList(notes);

    // Watched as the notes screen and the sidebar watch them.
    ts::Watch watch(c);
    qsizetype shown = 0;
    // The listeners keep the derived units in use, so a flush has to bring them up to date.
    watch.on(notes::filteredPinnedNotesProvider, [&](const QList<Note> &list) { shown += list.size(); });
    watch.on(notes::filteredUnpinnedNotesProvider, [&](const QList<Note> &list) { shown += list.size(); });
    watch.on(navigation::areaNoteCountsProvider, [&](const models::CountsByKey &) { ++shown; });
    watch.on(navigation::projectNoteCountsProvider, [&](const models::CountsByKey &) { ++shown; });
    // Computes the lists and counts once before the rounds, so the timed flushes start from a
    // settled state.
    c.flush();

    // The first changes after loading also fault in the heap's pages for the new lists: they
    // are printed apart, and the steady state is timed against the target.
    constexpr int kWarmUp = 2;
    std::vector<double> times;
    std::vector<double> first;
    for (int round = 0; round < kWarmUp + kRounds; ++round) {
        // The copy shares its data until the write below detaches it. That copying happens before
        // the timer starts.
        QList<Note> next = notes;
        // 131 and 5,000 share no factor, so the 52 rounds touch 52 different notes: round 1 takes
        // 131, and round 39 takes 5,109 - 5,000 = 109.
        Note &changed = next[(round * 131) % kNotes];
        changed.title += QStringLiteral(" (edited)");
        // Flipping the pin changes which of the two lists the note can belong to, so the edit
        // concerns both of them.
        changed.isPinned = !changed.isPinned;
        ++changed.version;
        bench_timings::CpuTimer timer;
        timer.start();
        c.notifier(notes::notesProvider).setList(next);
        c.flush();
        (round < kWarmUp ? first : times).push_back(timer.ms());
        // The next round builds on this edit. Letting go of the previous list here keeps that work
        // outside the timer.
        notes = std::move(next);
    }
    // Reads exactly two entries, so kWarmUp must not fall below 2, and a larger value needs a
    // longer format.
    std::printf("5,000 notes, the first %d changes after loading: %.2f ms, %.2f ms\n", kWarmUp, first[0], first[1]);
    bench_timings::printMedianAndWorst("5,000 notes, one changed: filtered lists and counts",
                                       std::move(times), 2.0);
    if (shown == 0)
        std::printf("(nothing was shown)\n");
}

void previews()
{
    std::vector<double> cold;
    std::vector<double> warm;
    // Adding up the lengths puts the previews to use and shows whether there was any text at all.
    qsizetype characters = 0;
    for (int round = 0; round < 10; ++round) {
        QList<Note> notes;
        for (int i = 0; i < kNotes; ++i)
            notes.append(makeNote(i, QStringLiteral("-r%1").arg(round)));
        bench_timings::CpuTimer timer;
        timer.start();
        for (const Note &note : notes)
            characters += models::notePlainTextPreview(note).size();
        cold.push_back(timer.ms());
        // Restarted for a second pass over the very same notes, whose previews were all asked for
        // just before.
        timer.start();
        for (const Note &note : notes)
            characters += models::notePlainTextPreview(note).size();
        warm.push_back(timer.ms());
    }
    bench_timings::printMedianAndWorst("previews of 5,000 stored notes, cold", std::move(cold), 50.0);
    bench_timings::printMedianAndWorst("previews of 5,000 stored notes, kept", std::move(warm), 1.0);
    if (characters == 0)
        std::printf("(no preview text)\n");
}

} // namespace

// Large buffers are set up before the first lists are allocated. A core application is enough,
// since nothing here is drawn.
int main(int argc, char **argv)
{
    // As the program's own main does.
    toolkit::memory::keepLargeBuffers();
    QCoreApplication app(argc, argv);
    listsAfterOneChange();
    previews();
    return 0;
}
