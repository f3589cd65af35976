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
    using PageChosen = std::function<void(int page)>;

    // `pageCount`: the columns, plus one when the board ends with an add-column slot.
    ColumnPageDots(QScrollBar *scroll, int pageCount, OffsetsSource offsets, QWidget *parent = nullptr);

    [[nodiscard]] int currentPage() const { return m_page; }
    [[nodiscard]] int pageCount() const { return m_pageCount; }
    void setPageCount(int pageCount);
    void setOnPageChosen(PageChosen chosen) { m_chosen = std::move(chosen); }
    // The page a click at this x asks for.
    [[nodiscard]] int pageForClick(qreal x) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Dot {
        qreal left = 0; // with its margin
        qreal width = 0;
        qreal share = 0; // how much of "current" it shows
    };
    [[nodiscard]] std::vector<Dot> dots() const;
    void follow();
    void announce();

    QPointer<QScrollBar> m_scroll;
    OffsetsSource m_offsets;
    PageChosen m_chosen;
    QVariantAnimation *m_motion;
    int m_pageCount;
    int m_page = 0;
    int m_previousPage = 0;
    qreal m_progress = 1;
    lifecycle::Departure m_departure{QStringLiteral("ColumnPageDots")}; // last
};

} // namespace paging
