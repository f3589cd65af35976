/*
 * Holds the rows as a flat list and tells the views what to repaint: new rows reset the model,
 * while a new highlight or query only emits dataChanged. The delegate reads the rows, highlight
 * and query directly through the accessors, and `data` gives the same rows as text and roles.
 */
#include "app/components/quick_find/ui/quick_find_row_model.h"

#include "app/components/quick_find/state/entity_kinds.h"
#include "app/core/services/mention_text.h"

#include <utility>

namespace quick_find {

void QuickFindRowModel::setRows(QList<QuickFindRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // The highlight is kept by position, not by content: with 5 new rows a highlight of 4 stays
    // and one of 5 becomes -1. Done inside the reset, so views never see it out of range.
    if (m_highlighted >= m_rows.size())
        m_highlighted = -1;
    endResetModel();
}

const QuickFindRow *QuickFindRowModel::rowAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

void QuickFindRowModel::setHighlighted(int row)
{
    if (row < -1 || row >= m_rows.size())
        row = -1;
    if (row == m_highlighted)
        return;
    // Stored before the signals go out, so a listener to the first one already reads the new
    // highlight. Both the row that lost it and the row that gained it are repainted; -1 on either
    // side is skipped.
    const int previous = std::exchange(m_highlighted, row);
    for (const int changed : {previous, row}) {
        if (changed >= 0)
            emit dataChanged(index(changed), index(changed), {HighlightedRole});
    }
}

void QuickFindRowModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    // No row's data changes, but the delegate marks matches from the query as it paints, so all
    // rows need a repaint. An empty list has no first or last index to name.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {Qt::DisplayRole});
}

int QuickFindRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant QuickFindRowModel::data(const QModelIndex &index, int role) const
{
    const QuickFindRow *row = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (const auto *command = std::get_if<CommandRow>(row))
            return command->label;
        if (const auto *header = std::get_if<HeaderRow>(row))
            return header->label;
        // The name without its mention markup; the pills are drawn by the delegate from the raw
        // name.
        return services::mentionPlainText(std::get<SearchResultRow>(*row).result.name);
    case Qt::AccessibleDescriptionRole:
        if (const auto *result = std::get_if<SearchResultRow>(row))
            return entityKindLabel(result->result.entityType);
        if (std::holds_alternative<HeaderRow>(*row))
            return QStringLiteral("Group");
        return QStringLiteral("Command");
    case KindRole:
        if (std::holds_alternative<HeaderRow>(*row))
            return QStringLiteral("header");
        return std::holds_alternative<CommandRow>(*row) ? QStringLiteral("command") : QStringLiteral("result");
    case HighlightedRole:
        return index.row() == m_highlighted;
    default:
        return {};
    }
}

} // namespace quick_find
