/*
 * Joins two sources into one current filter, the three stored preference keys and the custom
 * criteria held in memory, and turns that filter into the lists the screen shows. setFilter
 * changes the memory first and stores the keys after; noteFilterProvider watches both, so either
 * change recomputes it. The list units then watch that filter, pick one source list by its type
 * and narrow it to the pinned, the unpinned or the whole selection. Criteria are not written with
 * the keys, so a stored custom type without criteria in memory reads as `all`. The remaining
 * functions convert a filter or its criteria without touching state.
 */
#include "app/features/notes/state/note_filter.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/task_views/task_views_module.h"

namespace notes {

using models::FilterCriteria;
using models::NoteFilterType;
using task_views::PreferenceValue;
using toolkit::state::Life;
using toolkit::state::Ref;

namespace {

// A key that is missing and a key that holds something other than text both answer nullopt, so
// restoreNotesFilter has one "not stored" case to deal with.
std::optional<QString> storedText(const task_views::ListPreferenceMap &values, const QString &key)
{
    const auto it = values.find(key);
    if (it == values.end())
        return std::nullopt;
    // get_if answers null when the variant holds another alternative, where std::get would throw.
    if (const QString *text = std::get_if<QString>(&it->second))
        return *text;
    return std::nullopt;
}

FilterCriteria noteCriteria()
{
    FilterCriteria criteria;
    criteria.entityTypes = {QStringLiteral("note")};
    return criteria;
}

// Asked for the `all` list only. The inbox source drops these notes itself, while area and project
// lists keep the ones filed there.
bool isDailyOrScratch(const Note &note)
{
    return note.isDailyNote || note.isScratchPad;
}

// The list the filter selects from; under `all` its daily notes and scratch pad are left out.
struct ScreenSource {
    QList<Note> notes;
    bool withoutDailyAndScratch = false;
};

// Returns a reference to the pointer so that useCustomFilterNotes can assign through it. Being a
// local static, it is initialised at first use and does not depend on the order in which source
// files set up their globals. It is null until a family is given.
const CustomFilterNotes *&customFilterNotes()
{
    static const CustomFilterNotes *family = nullptr;
    return family;
}

// Watches the filter and then only the source that its type names, through the caller's Ref, so
// each list unit depends on just the lists its current filter needs and those dependencies move
// when the type changes.
ScreenSource screenSource(const Ref &ref)
{
    const NotesFilter filter = ref.watch(noteFilterProvider);
    switch (filter.type) {
    case NoteFilterType::inbox:
        return {ref.watch(inboxNotesProvider)};
    case NoteFilterType::area:
        // restoreNotesFilter gives no area or project filter without an id, so the empty id is a
        // fallback that keeps value_or from needing a check here.
        return {ref.watch(areaNotesProvider(filter.entityId.value_or(QString())))};
    case NoteFilterType::project:
        return {ref.watch(projectNotesProvider(filter.entityId.value_or(QString())))};
    case NoteFilterType::custom:
        // Daily notes and the scratch pad are never among a filter's results.
        if (const CustomFilterNotes *family = customFilterNotes())
            return {ref.watch((*family)(filter.criteria.value_or(models::FilterCriteria())))};
        // Without a family, leaving the switch gives the active notes with the same exclusions as
        // `all`.
        break;
    case NoteFilterType::all:
        break;
    }
    return {ref.watch(activeNotesProvider), true};
}

// Straight from the source rather than from the screen's whole list, which the screen does not
// watch: one copy of the notes per change instead of two.
template<typename Keep>
QList<Note> filteredWhere(const Ref &ref, Keep keep)
{
    // Both tests run in one pass. Under `all` a pinned daily note passes the pinned test and is
    // still dropped; under an area filter the flag is false and the same note stays.
    const ScreenSource source = screenSource(ref);
    return notesWhere(source.notes, [&](const Note &note) {
        return keep(note) && !(source.withoutDailyAndScratch && isDailyOrScratch(note));
    });
}

// Gives "1 area" for 1, but "0 areas" and "2 areas" for 0 and 2. It only appends an s, so the noun
// must form its plural that way.
QString plural(qsizetype count, const char *noun)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(noun)
           + (count == 1 ? QString() : QStringLiteral("s"));
}

// Every type not named here reads as "Tasks", an unknown one included, so a new entity type needs
// its own test above the last return.
QString entityTypeLabel(const QString &type)
{
    if (type == QLatin1String("note"))
        return QStringLiteral("Notes");
    if (type == QLatin1String("person"))
        return QStringLiteral("People");
    if (type == QLatin1String("organization"))
        return QStringLiteral("Organizations");
    return QStringLiteral("Tasks");
}

// Unknown values share the "None" label with notes that have no priority.
QString priorityLabel(const QString &priority)
{
    if (priority == QLatin1String("high"))
        return QStringLiteral("High");
    if (priority == QLatin1String("medium"))
        return QStringLiteral("Medium");
    if (priority == QLatin1String("low"))
        return QStringLiteral("Low");
    return QStringLiteral("None");
}

// There is no default case, so a compiler that checks enum switches can point at a preset added
// later. A value outside the enum falls through to an empty label.
QString dueDatePresetLabel(models::DueDatePreset preset)
{
    switch (preset) {
    case models::DueDatePreset::today:
        return QStringLiteral("Today");
    case models::DueDatePreset::tomorrow:
        return QStringLiteral("Tomorrow");
    case models::DueDatePreset::thisWeek:
        return QStringLiteral("This Week");
    case models::DueDatePreset::nextWeek:
        return QStringLiteral("Next Week");
    case models::DueDatePreset::overdue:
        return QStringLiteral("Overdue");
    case models::DueDatePreset::noDate:
        return QStringLiteral("No Date");
    }
    return {};
}

} // namespace

// Works in two halves around the co_await: the first shows the new criteria and starts the store,
// the second settles the memory, and only for the newest call. If calls 1 and 2 overlap, the
// answer to 1 finds m_lastStore at 2 and returns its result without touching the memory; the
// answer to 2 then clears `storing`.
QCoro::Task<bool> NoteFilterNotifier::setFilter(NotesFilter filter)
{
    const auto guard = lifetime();
    // Owning handles taken before the suspension, so the toast after it can be shown even when
    // this notifier is gone and ref() may no longer be used.
    const std::shared_ptr<task_views::ListPreferences> preferences =
        ref().notifier(task_views::listPreferencesProvider).shared_from_this();
    const std::shared_ptr<feedback::ToastNotifier> toasts =
        ref().notifier(feedback::currentToastProvider).shared_from_this();
    const quint64 store = ++m_lastStore;
    // The criteria count only once stored: until then they stand in, so the filter shows at once
    // and a refusal brings back the previous one whole.
    NoteFilterMemory memory = state();
    // The flag is needed beside `pending`: a filter without criteria leaves `pending` empty too,
    // and that must still hide the kept criteria while its store runs.
    memory.storing = true;
    memory.pending = filter.criteria;
    setState(memory);

    const QString typeName = models::enumNameText(filter.type);
    // All three keys are written each time, with empty text where the filter has no value. Going
    // from an area to the inbox thus overwrites the old id, and restoreNotesFilter reads empty
    // text as missing.
    task_views::PreferenceEntries entries{
        {kNotesFilterTypeKey, PreferenceValue(typeName)},
        {kNotesFilterEntityIdKey, PreferenceValue(filter.entityId.value_or(QString()))},
        {kNotesFilterEntityNameKey, PreferenceValue(filter.entityName.value_or(QString()))},
    };
    // Starts after setState on purpose: if the type `custom` arrived first, a recompute in between
    // would pair it with the earlier criteria, or with none and so show `all`.
    QCoro::Task<bool> storing = preferences->setAll(std::move(entries));
    const bool stored = co_await std::move(storing);
    if (!stored)
        feedback::showErrorToast(*toasts, kSaveFilterFailedMessage);
    // The guard is tested first, since m_lastStore is a member and may be read only while the
    // notifier lives.
    if (!guard || store != m_lastStore)
        co_return stored;
    // Read again after the wait rather than reusing the earlier copy. On a refusal `kept` is left
    // alone, so clearing `storing` is what brings the previous criteria back.
    NoteFilterMemory settled = state();
    if (stored)
        settled.kept = filter.criteria;
    settled.storing = false;
    settled.pending.reset();
    setState(settled);
    co_return stored;
}

// Kept even when nothing watches it, because the criteria live here and not in the stored keys;
// dropping the unit would turn a custom filter into `all`.
const toolkit::state::NotifierUnit<NoteFilterNotifier> noteFilterMemoryProvider{
    QStringLiteral("noteFilterMemoryProvider"), Life::Kept};

// Starts from the default `all` and sets the type only once a case has what it needs, so each
// early break leaves a whole filter. Type `area` with id "a1" and an empty name gives area "a1"
// named "Area"; with an empty id it gives `all`.
NotesFilter restoreNotesFilter(const std::optional<QString> &type,
                               const std::optional<QString> &entityId,
                               const std::optional<QString> &entityName,
                               const std::optional<FilterCriteria> &criteria)
{
    NotesFilter filter;
    const std::optional<NoteFilterType> stored =
        type ? models::enumFromName<NoteFilterType>(*type) : std::nullopt;
    if (!stored)
        return filter;
    const QString name = entityName.value_or(QString());
    switch (*stored) {
    case NoteFilterType::all:
        break;
    case NoteFilterType::inbox:
        filter.type = NoteFilterType::inbox;
        break;
    case NoteFilterType::area:
    case NoteFilterType::project:
        if (!entityId || entityId->isEmpty())
            break;
        filter.type = *stored;
        filter.entityId = *entityId;
        filter.entityName = !name.isEmpty() ? name
                            : *stored == NoteFilterType::area ? QStringLiteral("Area")
                                                              : QStringLiteral("Project");
        break;
    case NoteFilterType::custom:
        if (!criteria)
            break;
        filter.type = NoteFilterType::custom;
        filter.criteria = criteria;
        if (!name.isEmpty())
            filter.entityName = name;
        break;
    }
    return filter;
}

// The pointer is stored, not the family, so the family must live as long as the lists are read. No
// unit watches the pointer, so setting it recomputes nothing by itself.
void useCustomFilterNotes(const CustomFilterNotes *family)
{
    customFilterNotes() = family;
}

const toolkit::state::ComputedUnit<NotesFilter> noteFilterProvider{
    QStringLiteral("noteFilterProvider"), Life::Kept, [](Ref ref) {
        const task_views::ListPreferenceMap values = ref.watch(task_views::listPreferencesProvider);
        const NoteFilterMemory memory = ref.watch(noteFilterMemoryProvider);
        // While a store runs, `pending` counts even when it is empty; `kept` is read only once the
        // store has answered.
        return restoreNotesFilter(storedText(values, kNotesFilterTypeKey),
                                  storedText(values, kNotesFilterEntityIdKey),
                                  storedText(values, kNotesFilterEntityNameKey),
                                  memory.storing ? memory.pending : memory.kept);
    }};

// The test accepts every note, so for a source without exclusions notesWhere hands back the source
// list itself, shared.
const toolkit::state::ComputedUnit<QList<Note>> filteredNotesForScreenProvider{
    QStringLiteral("filteredNotesForScreenProvider"), Life::Kept,
    [](Ref ref) { return filteredWhere(ref, [](const Note &) { return true; }); }};

const toolkit::state::ComputedUnit<QList<Note>> filteredPinnedNotesProvider{
    QStringLiteral("filteredPinnedNotesProvider"), Life::Kept,
    [](Ref ref) { return filteredWhere(ref, [](const Note &note) { return note.isPinned; }); }};

// The exact opposite of the pinned test over the same source, so each selected note falls into one
// of the two lists.
const toolkit::state::ComputedUnit<QList<Note>> filteredUnpinnedNotesProvider{
    QStringLiteral("filteredUnpinnedNotesProvider"), Life::Kept,
    [](Ref ref) { return filteredWhere(ref, [](const Note &note) { return !note.isPinned; }); }};

QCoro::Task<bool> setNoteFilter(toolkit::state::Container &container, NotesFilter filter)
{
    return container.notifier(noteFilterMemoryProvider).setFilter(std::move(filter));
}

// A view key of "inbox" is stored under "note_sort_inbox", so each view keeps a sort of its own.
QCoro::Task<> setNoteSort(toolkit::state::Container &container, QString viewKey,
                          models::NoteSortOption option)
{
    return container.notifier(task_views::listPreferencesProvider)
        .set(kNoteSortKeyPrefix + viewKey, PreferenceValue(models::enumNameText(option)));
}

FilterCriteria criteriaForNotesFilter(const NotesFilter &filter)
{
    FilterCriteria criteria = noteCriteria();
    const QString id = filter.entityId.value_or(QString());
    switch (filter.type) {
    // These two add nothing to the base, so both give criteria that name only the entity type.
    case NoteFilterType::all:
    case NoteFilterType::inbox:
        break;
    case NoteFilterType::area:
        if (!id.isEmpty())
            criteria.areaIds = {id};
        break;
    case NoteFilterType::project:
        if (!id.isEmpty())
            criteria.projectIds = {id};
        break;
    // A custom filter's own criteria come back unchanged, their entity types included; only
    // without criteria does the note-only base apply.
    case NoteFilterType::custom:
        if (filter.criteria)
            return *filter.criteria;
        break;
    }
    return criteria;
}

// Adds one part per criterion that is set, in a fixed order. Type "note", two area ids and the
// priorities high and medium give "Notes, 2 areas, High or Medium priority".
QString describeFilterCriteria(const FilterCriteria &criteria)
{
    QStringList parts;
    if (!criteria.entityTypes.isEmpty()) {
        QStringList labels;
        for (const QString &type : criteria.entityTypes)
            labels.append(entityTypeLabel(type));
        parts.append(labels.join(QStringLiteral(", ")));
    }
    if (!criteria.areaIds.isEmpty())
        parts.append(plural(criteria.areaIds.size(), "area"));
    if (!criteria.projectIds.isEmpty())
        parts.append(plural(criteria.projectIds.size(), "project"));
    if (!criteria.tagIds.isEmpty())
        parts.append(plural(criteria.tagIds.size(), "tag"));
    if (!criteria.priorities.isEmpty()) {
        QStringList labels;
        for (const QString &priority : criteria.priorities)
            labels.append(priorityLabel(priority));
        parts.append(labels.join(QStringLiteral(" or ")) + QStringLiteral(" priority"));
    }
    if (criteria.dueDatePreset)
        parts.append(dueDatePresetLabel(*criteria.dueDatePreset));
    // Independent of the preset above, so criteria holding both show both parts.
    if (criteria.dueDateRange)
        parts.append(QStringLiteral("custom date range"));
    if (criteria.completionStatus == models::CompletionStatus::completed)
        parts.append(QStringLiteral("Completed"));
    else if (criteria.completionStatus == models::CompletionStatus::all)
        parts.append(QStringLiteral("All"));
    if (criteria.titleContains && !criteria.titleContains->isEmpty())
        parts.append(QLatin1Char('"') + *criteria.titleContains + QLatin1Char('"'));
    // Criteria from noteCriteria() already carry an entity type and read "Notes"; "No filters"
    // needs the entity types to be empty as well.
    return parts.isEmpty() ? QStringLiteral("No filters") : parts.join(QStringLiteral(", "));
}

} // namespace notes
