#pragma once
// The image layer of the viewer: the image centred and scaled down to fit whole, then zoomed
// (wheel, pinch or trackpad gesture) from the fitted size up to `maxZoom` times it and panned by
// dragging. A press that neither moved nor zoomed is a tap, on the image or beside it.

#include <QGraphicsView>
#include <QImage>

class QGraphicsPixmapItem;

namespace image_viewer {

class PanZoomView final : public QGraphicsView {
    Q_OBJECT
public:
    explicit PanZoomView(qreal maxZoom, QWidget *parent = nullptr);

    void setImage(const QImage &image);
    [[nodiscard]] QGraphicsPixmapItem *imageItem() const { return m_item; }
    [[nodiscard]] bool hasImage() const { return m_item != nullptr; }

    // The zoom over the fitted size, 1 … maxZoom.
    [[nodiscard]] qreal zoom() const { return m_zoom; }
    // Zooms by `factor`, keeping the point under `viewportPoint` where it is.
    void zoomBy(qreal factor, QPointF viewportPoint);
    // The scale the image is drawn at now.
    [[nodiscard]] qreal scale() const;

signals:
    void tapped();

protected:
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] qreal fitScale() const;
    void applyScale();

    QGraphicsPixmapItem *m_item = nullptr;
    qreal m_maxZoom;
    qreal m_zoom = 1;
    QPointF m_pressAt;
    QPointF m_lastAt;
    bool m_pressed = false;
    bool m_gestured = false; // the press moved or zoomed: not a tap
};

} // namespace image_viewer
