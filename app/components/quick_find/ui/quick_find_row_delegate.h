#pragma once
// Paints both kinds of quick-find row at one fixed height: the row frame (sunken fill and strong
// outline when highlighted, a faint fill while hovered), then a command's icon and label or a
// hit's icon, highlighted title, meta line or subtitle, archived badge and kind label.

#include <QStyledItemDelegate>

namespace quick_find {

class QuickFindRowDelegate final : public QStyledItemDelegate {
public:
    static constexpr int kRowHeight = 44;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The row under the pointer, which the list tracks; -1 for none.
    void setHoveredRow(int row) { m_hoveredRow = row; }
    [[nodiscard]] int hoveredRow() const { return m_hoveredRow; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_hoveredRow = -1;
};

} // namespace quick_find
