#pragma once
// Soft fades over the start and the end of a scrolling view while there is more content that
// way. Laid over the scroll area's viewport, they let the pointer through to the content; their
// flags follow the scroll bar of their axis and change after the frame.

#include "app/components/paging/state/edge_fade_flags.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractScrollArea;
class QScrollBar;

namespace paging {

class ScrollEdgeFades final : public QWidget {
    Q_OBJECT
public:
    // `extent`: each fade's depth. `color`: what the content fades into; the page background
    // when none.
    ScrollEdgeFades(QAbstractScrollArea *area, Qt::Orientation axis, int extent,
                    std::optional<QColor> color = std::nullopt);

    [[nodiscard]] bool showsLeadingFade() const { return m_flags.leading; }
    [[nodiscard]] bool showsTrailingFade() const { return m_flags.trailing; }
    [[nodiscard]] Qt::Orientation axis() const { return m_axis; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onScrollMetrics();
    void paintFade(QPainter &painter, const QColor &color, bool trailing);

    QPointer<QScrollBar> m_bar;
    Qt::Orientation m_axis;
    int m_extent;
    std::optional<QColor> m_color;
    EdgeFadeFlags m_flags;
};

} // namespace paging
