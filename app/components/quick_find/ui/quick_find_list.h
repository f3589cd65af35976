#pragma once
// The quick-find list: every row painted by one delegate at one fixed height (uniform sizes), so
// a thousand hits cost what the visible ones cost. The view's own mouse tracking gives the hover:
// entering a row and every move over it report the pointer to the row's onHover; a click runs
// its onTap. The keyboard stays with the dialog, which moves the highlight.

#include "app/components/quick_find/ui/quick_find_row_model.h"

#include <QListView>

namespace quick_find {

class QuickFindRowDelegate;

class QuickFindList final : public QListView {
    Q_OBJECT
public:
    explicit QuickFindList(QWidget *parent = nullptr);

    [[nodiscard]] QuickFindRowModel &rowModel() { return *m_model; }
    void setRows(QList<QuickFindRow> rows) { m_model->setRows(std::move(rows)); }
    void setHighlighted(int row);
    void setQuery(const QString &query) { m_model->setQuery(query); }

    // -1 while the pointer is over no row.
    [[nodiscard]] int hoveredRow() const;
    // The row's rectangle in the viewport; empty for a row that is not there.
    [[nodiscard]] QRect rowRect(int row) const;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void setHoveredRow(int row);
    void runTap(int row);

    QuickFindRowModel *m_model;
    QuickFindRowDelegate *m_delegate;
    int m_pressedRow = -1;
};

} // namespace quick_find
