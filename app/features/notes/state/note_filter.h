#pragma once
// The notes screen's filter: stored through the list preferences, the custom criteria kept in
// memory once the store has taken them, the lists it selects (pinned and unpinned apart), the
// sort of a note view, and the criteria and one-line description behind "Save as filter".

#include "app/models/enums/note_filter_type.h"
#include "app/models/enums/note_sort_option.h"
#include "app/models/note.h"
#include "app/models/pinned_filter.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace notes {

using models::Note;

struct NotesFilter {
    models::NoteFilterType type = models::NoteFilterType::all;
    std::optional<QString> entityId; // the area or project
    std::optional<QString> entityName;
    std::optional<models::FilterCriteria> criteria; // custom only
    QString text;

    friend bool operator==(const NotesFilter &, const NotesFilter &) = default;
};

inline const QString kNotesFilterTypeKey = QStringLiteral("notes_filter_type");
inline const QString kNotesFilterEntityIdKey = QStringLiteral("notes_filter_entity_id");
inline const QString kNotesFilterEntityNameKey = QStringLiteral("notes_filter_entity_name");
inline const QString kNoteSortKeyPrefix = QStringLiteral("note_sort_");
inline const QString kSaveFilterFailedMessage =
    QStringLiteral("Could not save that filter. Check your connection and try again.");

// The custom criteria the store has taken, and those of a custom filter whose store has not
// answered yet.
struct NoteFilterMemory {
    std::optional<models::FilterCriteria> kept;
    bool storing = false; // while set, `pending` stands in for `kept`
    std::optional<models::FilterCriteria> pending;

    friend bool operator==(const NoteFilterMemory &, const NoteFilterMemory &) = default;
};

class NoteFilterNotifier final : public toolkit::state::Notifier<NoteFilterMemory> {
public:
    // Shows the filter at once and stores its three keys; true once stored. A refused store
    // shows an error toast, and the previous filter (its criteria too) comes back.
    QCoro::Task<bool> setFilter(NotesFilter filter);

protected:
    NoteFilterMemory build() override { return {}; }

private:
    quint64 m_lastStore = 0;
};

extern const toolkit::state::NotifierUnit<NoteFilterNotifier> noteFilterMemoryProvider;

// The filter from the stored keys: an unknown type, or an area or project without an id, is
// `all`; a custom filter needs criteria in memory, else it is `all` too.
[[nodiscard]] NotesFilter restoreNotesFilter(const std::optional<QString> &type,
                                             const std::optional<QString> &entityId,
                                             const std::optional<QString> &entityName,
                                             const std::optional<models::FilterCriteria> &criteria);

extern const toolkit::state::ComputedUnit<NotesFilter> noteFilterProvider;
// The notes a custom filter's criteria select. The saved filters' evaluation, which stands above
// the notes, gives its family once at start-up (filters::registerModule).
using CustomFilterNotes = toolkit::state::ComputedFamily<QList<Note>, models::FilterCriteria>;
void useCustomFilterNotes(const CustomFilterNotes *family);

// The notes the filter selects, in the order of their source list; a custom filter reads as
// `all` while no custom filter notes were given.
extern const toolkit::state::ComputedUnit<QList<Note>> filteredNotesForScreenProvider;
extern const toolkit::state::ComputedUnit<QList<Note>> filteredPinnedNotesProvider;
extern const toolkit::state::ComputedUnit<QList<Note>> filteredUnpinnedNotesProvider;

QCoro::Task<bool> setNoteFilter(toolkit::state::Container &container, NotesFilter filter);
// Stores "note_sort_" + the view key; the stored sorts follow.
QCoro::Task<> setNoteSort(toolkit::state::Container &container, QString viewKey,
                          models::NoteSortOption option);

// The criteria "Save as filter" starts from; entity types are always ["note"].
[[nodiscard]] models::FilterCriteria criteriaForNotesFilter(const NotesFilter &filter);
// The custom chip's one line, "No filters" when nothing is set.
[[nodiscard]] QString describeFilterCriteria(const models::FilterCriteria &criteria);

} // namespace notes
