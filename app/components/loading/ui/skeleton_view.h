#pragma once
// One painted placeholder: the blocks (and cards) of a skeleton layout at the view's width,
// filled with the nearest skeleton colour scope or the palette's hover overlay. While it
// shimmers it draws two layers: the blocks in the hover overlay, cached, and above them the
// blocks in the highlight colour, cached too, of which only a moving band shows; per frame only
// that band's mask is drawn (DestinationIn over a copy of the cached highlight).

#include "app/components/loading/state/skeleton_layout.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

namespace loading {

// The colour every block under `scope` is filled with (a value passed down the widget tree).
void setSkeletonColorScope(QWidget *scope, std::optional<QColor> color);
[[nodiscard]] std::optional<QColor> skeletonColorOf(const QWidget *widget);

class SkeletonView final : public QWidget {
    Q_OBJECT
public:
    using Layout = std::function<SkeletonLayout(qreal width)>;

    explicit SkeletonView(Layout layout, QWidget *parent = nullptr);

    // The controller value of the sweep in [0, 1]; none draws the blocks still.
    void setShimmerPhase(std::optional<qreal> t);
    [[nodiscard]] std::optional<qreal> shimmerPhase() const { return m_phase; }
    [[nodiscard]] SkeletonLayout currentLayout() const { return m_layout(width()); }
    // The fill of still blocks here: the scope's colour, else the hover overlay.
    [[nodiscard]] QColor blockColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void paintCards(QPainter &painter, const SkeletonLayout &layout) const;
    static void paintBlocks(QPainter &painter, const SkeletonLayout &layout, const QColor &color);
    // The two cached layers for the current size, scale and palette.
    void ensureLayers();
    void paintShimmer(QPainter &painter, const QRect &dirty, qreal t);

    Layout m_layout;
    std::optional<qreal> m_phase;
    QImage m_base;
    QImage m_highlight;
    QImage m_scratch;
    // Where the highlight layer has anything (the blocks, in logical pixels): only there is
    // the mask drawn.
    QList<QRect> m_lit;
    // The band drawn last, so the next frame repaints only where the band was and will be.
    QRect m_lastBand;
    bool m_layersValid = false;
};

} // namespace loading
