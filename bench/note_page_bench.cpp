// The note page and panel, offscreen: a note of 2,000 blocks from its unit's value to the page's
// first painted frame (target < 60 ms); the panel switched between two notes, flushing and
// letting go of the first and binding the second (target < 30 ms); and a keystroke's facts-line
// update in a note of 10,000 blocks (target < 1 ms). Prints the median and worst of each.

#include "bench/timings.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/editor/state/editor_draft_store.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/note_detail/ui/note_detail_panel.h"
#include "app/features/note_detail/ui/note_detail_screen.h"
#include "app/features/note_detail/ui/note_header.h"
#include "app/features/notes/state/note_editing_session.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/tags/state/entity_tags_cache.h"
#include "toolkit/router/motion.h"
#include "toolkit/state/watch.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using models::Note;
using toolkit::time::Timestamp;

// Pads the number to twelve digits, so the result has the shape of a UUID: 1 ends in 000000000001.
// Different numbers give different notes their own units.
QString idOf(int n)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// Writes the stored JSON by hand, one paragraph per block. The inserted text has no quotes or
// backslashes, so it needs no escaping. The plain content holds just the first line's start; the
// blocks are in contentDelta alone.
Note noteOf(int n, int blocks)
{
    std::string stored = R"({"document":{"type":"page","children":[)";
    for (int i = 0; i < blocks; ++i) {
        // A comma goes before every block but the first, so the array stays valid JSON for any
        // count, zero included.
        if (i)
            stored += ',';
        stored += R"({"type":"paragraph","data":{"delta":[{"insert":"Line )" + std::to_string(i)
                  + R"( of the meeting notes, with a few words to count"}]}})";
    }
    stored += "]}}";
    Note note;
    note.id = idOf(n);
    note.title = QStringLiteral("Meeting notes %1").arg(n);
    note.contentDelta = QString::fromStdString(stored);
    note.content = QStringLiteral("Line 0");
    note.createdAt = Timestamp::utc(2026, 1, 2, 9);
    note.updatedAt = note.createdAt;
    return note;
}

// The watch keeps the notes' units alive with the records they were handed.
std::unique_ptr<toolkit::state::Watch> overrideUnits(toolkit::state::Container &c, const QList<Note> &notes)
{
    // The caller has to hold this for as long as it shows the notes, and let it go before the
    // container it was made on.
    auto keep = std::make_unique<toolkit::state::Watch>(c);
    for (const Note &note : notes)
        c.overrideValue(tags::entityTagsFromCacheProvider(tags::TaggedItem{models::TaggableEntityType::note, note.id}),
                        QList<models::Tag>());
    c.overrideValue(editor::editorDraftStoreProvider, std::shared_ptr<const editor::EditorDraftStore>());
    // No server here: the note's unit is handed the record, as a write's answer is.
    for (const Note &note : notes) {
        // The callback does nothing: the watch is there to keep the unit in use, and it starts
        // before the unit is touched below.
        keep->on(notes::noteDetailFullProvider(note.id), [](const auto &) {});
        notes::NoteDetailNotifier &unit = c.notifier(notes::noteDetailFullProvider(note.id));
        // Its own fetch finds no server and ends first.
        QElapsedTimer waited;
        // Bounds the wait at two seconds, so a fetch that never ends can't hang the bench here.
        waited.start();
        while (c.read(notes::noteDetailFullProvider(note.id)).isLoading() && waited.elapsed() < 2000)
            QApplication::processEvents();
        // Comes after the wait, so that the end of the unit's own fetch can't replace the record
        // handed over here.
        unit.showNote(note);
    }
    return keep;
}

// Shown and settled before it is returned, so callers don't time the bare window's own first
// events.
std::unique_ptr<QWidget> themedRoot(QSize size)
{
    auto root = std::make_unique<QWidget>();
    theme::applyTheme(root.get(), std::make_shared<const theme::Theme>(theme::buildLightTheme()));
    root->resize(size);
    root->show();
    QApplication::processEvents();
    return root;
}

void printFigures()
{
    // Holds for the whole function, so no animation adds frames or delays to the figures.
    toolkit::motion::ReducedMotionScope still(true);
    const Note big = noteOf(1, 2000);
    std::vector<double> opened;
    for (int round = 0; round < 11; ++round) {
        // Everything is new in each round. The root is declared last and so goes first, then the
        // watch, then the container.
        toolkit::state::Container container;
        const auto kept = overrideUnits(container, {big});
        auto root = themedRoot({1000, 800});
        // Counts processor time, so waiting on other processes doesn't show up in the figure.
        bench_timings::CpuTimer timer;
        timer.start();
        auto *page = new note_detail::NoteDetailScreen(container, big.id, {}, {}, root.get());
        page->setGeometry(0, 0, 1000, 800);
        page->show();
        // The note arrives through the event loop, so events are pumped until the page reports
        // that it shows it. There is no time limit: a page that never gets there keeps the bench
        // here.
        while (page->shownState() != QStringLiteral("note"))
            QApplication::processEvents();
        // Delivers the layout requests still queued, for all widgets, so that the paint below sees
        // the final geometry.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Paints at once; update() would only queue the paint, and the clock would stop before it.
        page->repaint();
        if (round > 0) // the first round loads fonts and grows the heap
            opened.push_back(timer.ms());
        // Off the clock, as is the round of events after it that clears what the page left behind.
        delete page;
        QApplication::processEvents();
    }
    bench_timings::printMedianAndWorst("a 2,000-block note to its first painted page", opened, 60);

    std::vector<double> switched;
    {
        const Note first = noteOf(2, 200);
        const Note second = noteOf(3, 200);
        toolkit::state::Container container;
        // Both notes are loaded up front and kept, so a switch measures the panel and not a fetch.
        const auto kept = overrideUnits(container, {first, second});
        auto root = themedRoot({420, 800});
        auto *panel = new note_detail::NoteDetailPanel(container, first.id, root.get());
        panel->setGeometry(0, 0, 420, 800);
        panel->show();
        while (panel->shownState() != QStringLiteral("note"))
            QApplication::processEvents();
        for (int round = 0; round < 21; ++round) {
            // The panel starts on the first note, so round 0 goes to the second, round 1 back to
            // the first, and so on: each round is a real change of note.
            const Note &next = round % 2 ? first : second;
            bench_timings::CpuTimer timer;
            timer.start();
            // Has to come before the delete, while the panel still exists to hand over its edits.
            panel->flushPendingEdits();
            delete panel;
            panel = new note_detail::NoteDetailPanel(container, next.id, root.get());
            panel->setGeometry(0, 0, 420, 800);
            panel->show();
            while (panel->shownState() != QStringLiteral("note"))
                QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            panel->repaint();
            // Round 0 only warms up, which leaves twenty switches counted.
            if (round > 0)
                switched.push_back(timer.ms());
        }
        delete panel;
    }
    bench_timings::printMedianAndWorst("the panel switched between two notes (flush, release, bind)", switched, 30);

    std::vector<double> keystrokes;
    {
        const Note huge = noteOf(4, 10000);
        toolkit::state::Container container;
        const auto kept = overrideUnits(container, {huge});
        auto root = themedRoot({1000, 800});
        // Owned by the root. The session's callback keeps a plain pointer to it, so the session
        // has to be done before the root goes; it is declared later and disposed of at the end of
        // the block.
        auto *facts = new note_detail::NoteFactsLine(container, root.get());
        facts->setNote(huge);
        notes::NoteEditingSession::Options options;
        options.titleEditable = true;
        options.trackWordCount = true;
        options.onWordCount = [facts](int count) { facts->setWordCount(count); };
        notes::NoteEditingSession session(container, std::move(options));
        // Binding comes before the controller is used, so the typing below goes into this note.
        session.bind(huge);
        editor::UnifiedEditorController *controller = session.controller();
        for (int round = 0; round < 21; ++round) {
            editor::document::Transaction typing;
            // Types at the start of blocks 0 to 20, a different one each round. "x " puts one more
            // word in front of the line, so the word count really changes each time.
            typing.add(editor::document::Operation::insertText({round % 100}, 0, QStringLiteral("x ")));
            controller->apply(std::move(typing));
            // Started after the edit is applied: only what markEdited does is timed, including the
            // word count's way to the facts line if it is reported within that call.
            bench_timings::CpuTimer timer;
            timer.start();
            session.markEdited();
            if (round > 0)
                keystrokes.push_back(timer.ms());
        }
        // Ends the session while the facts line and the container it works with are still there.
        session.dispose();
    }
    bench_timings::printMedianAndWorst("a keystroke's facts-line update in a 10,000-block note", keystrokes, 1);
}

} // namespace

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Unbuffered, so each figure appears as soon as it is printed, even when the output goes to a
    // pipe or a later step fails.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // Reads the platform variable as it is constructed, so that is set first; the 0 there leaves a
    // value already in the environment alone.
    QApplication app(argc, argv);
    // Needs the application object, as Qt's font database does, and comes before any widget is
    // built.
    icons::ensureFontsLoaded();
    // The application takes ownership of the style, so it isn't deleted here.
    QApplication::setStyle(new theme::ThemeStyle);
    printFigures();
    return 0;
}
