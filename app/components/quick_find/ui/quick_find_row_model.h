/*
 * Changes go in through the three setters, which notify the attached views, and the painting side
 * reads back through the const accessors, so the state is never changed behind a view's back.
 */
#pragma once
// The rows of a quick-find list, with the dialog's highlighted row and typed query.

#include "app/components/quick_find/ui/quick_find_rows.h"

#include <QAbstractListModel>
#include <QList>

namespace quick_find {

class QuickFindRowModel final : public QAbstractListModel {
    Q_OBJECT
public:
    // Starts above Qt::UserRole, clear of the roles Qt defines itself.
    enum Role { KindRole = Qt::UserRole + 1, HighlightedRole };

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<QuickFindRow> rows);
    [[nodiscard]] const QList<QuickFindRow> &rows() const { return m_rows; }
    // Null when out of range. The pointer leads into the model's own list, so it must not be kept
    // across `setRows`.
    [[nodiscard]] const QuickFindRow *rowAt(int row) const;

    // -1: none.
    void setHighlighted(int row);
    [[nodiscard]] int highlighted() const { return m_highlighted; }

    void setQuery(const QString &query);
    [[nodiscard]] const QString &query() const { return m_query; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<QuickFindRow> m_rows;
    int m_highlighted = -1;
    QString m_query;
};

} // namespace quick_find
