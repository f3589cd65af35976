/*
 * Turns the criteria of a filter into English text and answers which item lists those criteria let
 * through. The functions hold no state and depend on their arguments alone. Labels for single
 * values feed describeFilterCriteria, which gathers the parts that are set into one line.
 * filterSubtitle starts from that line and falls back to a result count when the line would merely
 * repeat the filter's name.
 */
#include "app/features/filters/state/filter_labels.h"

#include "app/components/overlay/state/count_phrase.h"

#include <QStringList>

namespace filters {

QString presetLabel(models::DueDatePreset preset)
{
    using P = models::DueDatePreset;
    switch (preset) {
    case P::today:
        return QStringLiteral("Today");
    case P::tomorrow:
        return QStringLiteral("Tomorrow");
    case P::thisWeek:
        return QStringLiteral("This week");
    case P::nextWeek:
        return QStringLiteral("Next week");
    case P::overdue:
        return QStringLiteral("Overdue");
    case P::noDate:
        return QStringLiteral("No date");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new preset has no label.
    return {};
}

QString statusLabel(models::CompletionStatus status)
{
    using S = models::CompletionStatus;
    switch (status) {
    case S::active:
        return QStringLiteral("Active");
    case S::completed:
        return QStringLiteral("Completed");
    case S::all:
        return QStringLiteral("All");
    }
    return {};
}

QString entityTypeLabel(const QString &wire)
{
    if (wire == kNoteType)
        return QStringLiteral("Notes");
    if (wire == QStringLiteral("person"))
        return QStringLiteral("People");
    if (wire == QStringLiteral("organization"))
        return QStringLiteral("Organizations");
    return QStringLiteral("Tasks");
}

QString describeFilterCriteria(const models::FilterCriteria &criteria)
{
    QStringList parts;
    if (!criteria.entityTypes.isEmpty()) {
        QStringList types;
        for (const QString &type : criteria.entityTypes)
            types.append(entityTypeLabel(type));
        parts.append(types.join(QStringLiteral(", ")));
    }
    // An empty id list adds no part at all, so a zero count never appears in the summary.
    const auto counted = [&](const QList<QString> &ids, const QString &noun) {
        if (!ids.isEmpty())
            parts.append(overlay::pluralize(ids.size(), noun));
    };
    counted(criteria.areaIds, QStringLiteral("area"));
    counted(criteria.projectIds, QStringLiteral("project"));
    counted(criteria.tagIds, QStringLiteral("tag"));
    // Priorities are alternatives, hence "or": the stored values high and medium give "high or
    // medium priority", in the case they are stored in.
    if (!criteria.priorities.isEmpty())
        parts.append(QStringList(criteria.priorities).join(QStringLiteral(" or ")) + QStringLiteral(" priority"));
    if (criteria.dueDatePreset)
        parts.append(presetLabel(*criteria.dueDatePreset));
    if (criteria.dueDateRange)
        parts.append(QStringLiteral("custom date range"));
    if (criteria.completionStatus != models::CompletionStatus::active)
        parts.append(statusLabel(criteria.completionStatus));
    if (criteria.titleContains)
        parts.append(QLatin1Char('"') + *criteria.titleContains + QLatin1Char('"'));
    return parts.isEmpty() ? QStringLiteral("No filters") : parts.join(QStringLiteral(", "));
}

bool showsTasks(const models::FilterCriteria &criteria)
{
    // An empty list means no restriction by type. A filter that names only "person" shows neither
    // tasks nor notes.
    return criteria.entityTypes.isEmpty() || criteria.entityTypes.contains(kTaskType);
}

bool showsNotes(const models::FilterCriteria &criteria)
{
    return criteria.entityTypes.isEmpty() || criteria.entityTypes.contains(kNoteType);
}

QString filterListKey(const QString &filterId)
{
    return QStringLiteral("filter_") + filterId;
}

QString filterSubtitle(const models::PinnedFilter &filter, int count)
{
    const QString summary = describeFilterCriteria(filter.criteria);
    // A filter named " overdue " whose only condition is that preset has the summary "Overdue";
    // both lower to "overdue", so the count is shown instead.
    if (summary.toLower() != filter.name.trimmed().toLower())
        return summary;
    if (count == 0)
        return QStringLiteral("Nothing matches");
    const QList<QString> &types = filter.criteria.entityTypes;
    // The whole list is compared, so "task" or "note" needs exactly that one type. Both types
    // together, or none, are counted as "result".
    const QString noun = types == QList<QString>{kTaskType}   ? QStringLiteral("task")
                         : types == QList<QString>{kNoteType} ? QStringLiteral("note")
                                                              : QStringLiteral("result");
    return overlay::pluralize(count, noun);
}

} // namespace filters
