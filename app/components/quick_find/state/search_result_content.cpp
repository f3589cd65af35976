/*
 * Turns one search hit into the values its row shows, without painting anything. Completion and
 * kind are settled first, since they steer the icon, the colours and the strike-through. A task
 * with a due date, a priority or a completion gets meta items in the order due, priority, done;
 * any other hit falls back to its subtitle if that has text.
 */
#include "app/components/quick_find/state/search_result_content.h"

#include "app/components/quick_find/state/due_date_text.h"
#include "app/components/quick_find/state/entity_kinds.h"
#include "app/components/entities/state/entity_kinds.h"
#include "app/core/services/mention_text.h"

namespace quick_find {
namespace {

std::optional<QColor> priorityDot(const theme::AppColors &colors, const QString &priority)
{
    if (priority == QLatin1String("high"))
        return colors.priorityHigh;
    if (priority == QLatin1String("medium"))
        return colors.priorityMedium;
    if (priority == QLatin1String("low"))
        return colors.priorityLow;
    return std::nullopt;
}

QString capitalised(const QString &text)
{
    // Only the first letter changes, and the rest keeps its case.
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

} // namespace

SearchResultContent searchResultContent(const models::SearchResult &result, const theme::AppColors &colors,
                                        const QColor &textColor, const QColor &iconColor)
{
    SearchResultContent out;
    const bool isTask = result.entityType == QLatin1String("task");
    const bool completed = result.completedAt.has_value();
    out.icon = isTask && completed ? kCompletedTaskIcon : entities::entityKindIcon(result.entityType);
    out.iconColor = result.entityType == QLatin1String("tag") ? iconColor
                                                              : entities::entityKindColor(result.entityType);
    out.title = services::mentionPlainText(result.name);
    // Completion strikes and dims the title of any kind of hit, while the completed icon is kept
    // for tasks.
    out.struck = completed;
    out.titleColor = completed ? colors.textSubtle : textColor;

    // A missing priority counts as "none", so neither adds a meta item. A value priorityDot does
    // not know, such as "urgent", still adds the text "Urgent", but without a dot colour.
    const QString priority = result.priority.value_or(QStringLiteral("none"));
    const bool hasPriority = priority != QLatin1String("none");
    if (isTask && (result.dueDate || hasPriority || completed)) {
        if (result.dueDate) {
            // Once the task is completed the date is faint, even when it is overdue.
            out.meta.append({MetaItem::Kind::due, dueDateLabel(result.dueDate, result.hasDueTime),
                             completed ? colors.textFaint
                                       : dueDateColor(colors, result.dueDate, result.hasDueTime, colors.textSubtle),
                             std::nullopt});
        }
        if (hasPriority)
            out.meta.append({MetaItem::Kind::priority, capitalised(priority), colors.textSubtle,
                             priorityDot(colors, priority)});
        if (completed)
            out.meta.append({MetaItem::Kind::done, QStringLiteral("Done"), colors.textFaint, std::nullopt});
    } else if (result.subtitle && !result.subtitle->isEmpty()) {
        out.subtitle = result.subtitle;
    }
    out.archived = result.archived;
    out.kindLabel = entityKindShortLabel(result.entityType);
    return out;
}

} // namespace quick_find
