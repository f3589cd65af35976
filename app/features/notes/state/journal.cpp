/*
 * Builds the journal from the notes list. journalEntries picks, merges and sorts the dated notes,
 * journalDays groups that sorted list, and the two providers chain them, so a change of the notes,
 * of today's note or of the day reaches both. The functions take today's date as an argument and
 * read no clock themselves.
 */
#include "app/features/notes/state/journal.h"

#include "app/components/dates/state/day_labels.h"
#include "app/core/services/timezone_service.h"
#include "app/features/notes/state/daily_note.h"
#include "app/features/notes/state/note_list_units.h"

#include <QHash>

#include <algorithm>

namespace notes {

namespace {

using toolkit::state::Life;
using toolkit::state::Ref;
using toolkit::time::LocalDate;

bool isBlank(const std::optional<QString> &text)
{
    return !text || text->trimmed().isEmpty();
}

// A past day's daily note that was made and never written in.
bool isUntouchedPastEntry(const Note &note, const LocalDate &today)
{
    // The date is read unchecked, so the caller must pass dated notes only. A blank note with a
    // version above 1 stays, as does a blank one dated today.
    return note.isDailyNote && *note.dailyNoteDate < today && isBlank(note.content) && isBlank(note.contentDelta)
        && note.version == 1;
}

} // namespace

QList<Note> journalEntries(const QList<Note> &active, const std::optional<Note> &today, const LocalDate &todayDate)
{
    QList<Note> entries;
    QHash<QString, qsizetype> at;
    for (const Note &note : active) {
        if (!note.dailyNoteDate)
            continue;
        at.insert(note.id, entries.size());
        entries.append(note);
    }
    // The held copy of today's note replaces the list's copy in place, so the note is listed once.
    if (today && today->dailyNoteDate) {
        if (const auto it = at.constFind(today->id); it != at.constEnd())
            entries[*it] = *today;
        else
            entries.append(*today);
    }
    // Runs after the merge: erasing earlier would shift the positions kept in the hash.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Note &n) { return isUntouchedPastEntry(n, todayDate); }),
                  entries.end());
    // Comparing b with a puts the newest day first; the stable sort keeps notes of one day in
    // their earlier order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Note &a, const Note &b) { return *b.dailyNoteDate < *a.dailyNoteDate; });
    return entries;
}

QList<JournalDay> journalDays(const QList<Note> &entries)
{
    QList<JournalDay> days;
    QHash<LocalDate, qsizetype> at;
    for (const Note &note : entries) {
        const LocalDate day = *note.dailyNoteDate;
        // Groups stand in the order their day first appears: entries dated 14, 14, 13 give two
        // groups, with two notes and one.
        if (const auto it = at.constFind(day); it != at.constEnd()) {
            days[*it].entries.append(note);
            continue;
        }
        at.insert(day, days.size());
        days.append({day, {note}});
    }
    return days;
}

const toolkit::state::ComputedUnit<QList<Note>> journalNotesProvider{
    QStringLiteral("journalNotesProvider"), Life::Dropped, [](Ref ref) {
        // While the daily note has no value the pointer is null, and the journal shows the active
        // notes alone.
        const auto daily = ref.watch(dailyNoteProvider);
        const std::optional<Note> *today = daily.valueOrNull();
        return journalEntries(ref.watch(activeNotesProvider), today ? *today : std::nullopt,
                              ref.watch(services::todayAnchorProvider));
    }};

const toolkit::state::ComputedUnit<QList<JournalDay>> journalDaysProvider{
    QStringLiteral("journalDaysProvider"), Life::Dropped,
    [](Ref ref) { return journalDays(ref.watch(journalNotesProvider)); }};

QString journalDayLabel(const LocalDate &day, const LocalDate &today)
{
    if (day == today)
        return QStringLiteral("Today");
    if (day == today.addDays(-1))
        return QStringLiteral("Yesterday");
    // The near days are handled first, so on 1 January the day before reads "Yesterday", without a
    // year.
    QString label = dates::weekdayName(day.weekday()) + QStringLiteral(", ") + dates::monthLabel(day.month())
                  + QLatin1Char(' ') + QString::number(day.day());
    if (day.year() != today.year())
        label += QStringLiteral(", ") + QString::number(day.year());
    return label;
}

QString journalMonthLabel(const LocalDate &day)
{
    return dates::monthName(day.month()) + QLatin1Char(' ') + QString::number(day.year());
}

} // namespace notes
