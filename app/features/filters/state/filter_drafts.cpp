/*
 * Converts between the editor's typed fields, the drafts kept in memory and the criteria that can
 * be evaluated. A draft becomes fields through `of`, and the fields become a draft again through
 * `draft`, which builds its criteria on the way. `syncDraftEntry` then holds the draft map to what
 * differs from the initial value, and the computed unit at the end watches that map to show the
 * new filter's draft as a filter.
 */
#include "app/features/filters/state/filter_drafts.h"

#include "toolkit/time/clock.h"

namespace filters {

namespace ts = toolkit::state;

models::FilterCriteria FilterFields::criteria() const
{
    models::FilterCriteria out;
    out.entityTypes = entityTypes;
    out.areaIds = areaIds;
    out.projectIds = projectIds;
    out.tagIds = tagIds;
    out.priorities = priorities;
    out.dueDatePreset = dueDatePreset;
    out.dueDateRange = dueDateRange;
    out.completionStatus = completionStatus;
    // Only the copy is trimmed: "  tax " gives the condition "tax", while three spaces leave
    // `titleContains` unset.
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty())
        out.titleContains = trimmed;
    return out;
}

bool FilterFields::canSave() const
{
    return !name.trimmed().isEmpty() && criteria().hasConditions();
}

std::optional<QString> FilterFields::validationMessage() const
{
    const bool named = !name.trimmed().isEmpty();
    const bool conditions = criteria().hasConditions();
    if (named && conditions)
        return std::nullopt;
    if (!named && !conditions)
        return QStringLiteral("Add a name and at least one condition to save.");
    if (named)
        return QStringLiteral("Add at least one condition to save.");
    return QStringLiteral("Add a name to save.");
}

PinnedFilterDraft FilterFields::draft() const
{
    // The name goes in as typed, but the text passes through `criteria()`, so fields made again
    // from this draft have lost the text's outer spaces.
    return PinnedFilterDraft{name, color, criteria()};
}

FilterFields FilterFields::of(const PinnedFilterDraft &draft)
{
    FilterFields fields;
    fields.name = draft.name;
    fields.text = draft.criteria.titleContains.value_or(QString());
    fields.entityTypes = draft.criteria.entityTypes;
    fields.areaIds = draft.criteria.areaIds;
    fields.projectIds = draft.criteria.projectIds;
    fields.tagIds = draft.criteria.tagIds;
    fields.priorities = draft.criteria.priorities;
    fields.dueDatePreset = draft.criteria.dueDatePreset;
    fields.dueDateRange = draft.criteria.dueDateRange;
    fields.completionStatus = draft.criteria.completionStatus;
    fields.color = draft.color;
    return fields;
}

void toggleIn(QList<QString> &values, const QString &value)
{
    // `removeOne` tells whether it found the value, so one call both tests and removes. Of a value
    // listed twice only the first copy goes.
    if (!values.removeOne(value))
        values.append(value);
}

PinnedFilterDraft initialDraftOf(const std::optional<models::PinnedFilter> &filter)
{
    if (!filter)
        return PinnedFilterDraft{};
    return PinnedFilterDraft{filter->name, filter->color, filter->criteria};
}

void syncDraftEntry(FilterDrafts &drafts, const QString &key, const PinnedFilterDraft &current,
                    const PinnedFilterDraft &initial)
{
    if (current == initial) {
        drafts.removeDraft(key);
        return;
    }
    // A key without a draft compares unequal to any value and is put; an equal draft is not
    // written again.
    if (drafts.draftOf(key) != current)
        drafts.putDraft(key, current);
}

std::optional<models::PinnedFilter> unsavedFilterOf(const std::optional<PinnedFilterDraft> &draft)
{
    if (!draft)
        return std::nullopt;
    models::PinnedFilter filter;
    filter.id = kUnsavedId;
    const QString name = draft->name.trimmed();
    filter.name = name.isEmpty() ? QStringLiteral("Unsaved filter") : name;
    filter.color = draft->color;
    filter.criteria = draft->criteria;
    // One clock reading serves both times, so they are equal. A draft carries no times, so each
    // evaluation takes a new reading.
    filter.createdAt = toolkit::time::clock().now();
    filter.updatedAt = filter.createdAt;
    return filter;
}

// Without a printed name, as the catalogue has them.
const ts::NotifierUnit<FilterDrafts> filterDraftsProvider(std::nullopt, ts::Life::Kept);

const ts::ComputedUnit<std::optional<models::PinnedFilter>> unsavedFilterProvider(
    std::nullopt, ts::Life::Dropped, [](ts::Ref ref) {
        const FilterDrafts::Map drafts = ref.watch(filterDraftsProvider);
        const auto it = drafts.constFind(kNewFilterKey);
        return unsavedFilterOf(it == drafts.cend() ? std::nullopt : std::optional(*it));
    });

} // namespace filters
