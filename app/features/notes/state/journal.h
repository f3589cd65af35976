#pragma once
// The journal's entries: the active notes that have a daily-note day, with today's note as the
// daily note unit holds it, newest day first; past days' daily notes never written in (empty,
// version 1) are left out. Grouped by day, each group in that order.

#include "app/models/note.h"
#include "toolkit/state/state.h"

#include <QList>

namespace notes {

using models::Note;

struct JournalDay {
    toolkit::time::LocalDate day;
    QList<Note> entries;
    friend bool operator==(const JournalDay &, const JournalDay &) = default;
};

[[nodiscard]] QList<Note> journalEntries(const QList<Note> &active, const std::optional<Note> &today,
                                         const toolkit::time::LocalDate &todayDate);
[[nodiscard]] QList<JournalDay> journalDays(const QList<Note> &entries);

extern const toolkit::state::ComputedUnit<QList<Note>> journalNotesProvider;
extern const toolkit::state::ComputedUnit<QList<JournalDay>> journalDaysProvider;

// "Today", "Yesterday", else "Saturday, Jun 14" with ", 2024" for another year.
[[nodiscard]] QString journalDayLabel(const toolkit::time::LocalDate &day, const toolkit::time::LocalDate &today);
// "June 2024".
[[nodiscard]] QString journalMonthLabel(const toolkit::time::LocalDate &day);

} // namespace notes
