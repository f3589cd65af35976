#pragma once
// The page dots under a board that scrolls a column at a time: the current column's dot is wide,
// the others small. The current page follows the board's horizontal scrolling, from the snap
// offsets the board gives.

#include "app/components/lifecycle/ui/departure.h"

#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <functional>
#include <vector>

class QVariantAnimation;

namespace paging {

class ColumnPageDots final : public QWidget {
    Q_OBJECT
public:
    using OffsetsSource = std::function<std::vector<double>()>;

    // `pageCount`: the columns, plus one when the board ends with an add-column slot.
    ColumnPageDots(QScrollBar *scroll, int pageCount, OffsetsSource offsets, QWidget *parent = nullptr);

    [[nodiscard]] int currentPage() const { return m_page; }
    [[nodiscard]] int pageCount() const { return m_pageCount; }
    void setPageCount(int pageCount);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();
    void announce();

    QPointer<QScrollBar> m_scroll;
    OffsetsSource m_offsets;
    QVariantAnimation *m_motion;
    int m_pageCount;
    int m_page = 0;
    int m_previousPage = 0;
    qreal m_progress = 1;
    lifecycle::Departure m_departure{QStringLiteral("ColumnPageDots")}; // last
};

} // namespace paging
