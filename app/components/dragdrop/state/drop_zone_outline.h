#pragma once
// The drop zone's dashed outline as a painter value: made anew on every change of its zone, it
// takes the previous painter's cached path (and the size it was built for) over, then repaints
// only when its colour differs.

#include <QColor>
#include <QPainterPath>
#include <QSizeF>

class QPainter;

namespace dragdrop {

class DropZoneOutline final {
public:
    static constexpr qreal kRadius = 10;

    explicit DropZoneOutline(QColor color) : m_color(std::move(color)) {}

    // Keeps `previous`'s caches; true when the picture changes.
    [[nodiscard]] bool shouldRepaint(const DropZoneOutline &previous);
    void paint(QPainter &painter, const QSizeF &size);

    [[nodiscard]] const QColor &color() const { return m_color; }
    // How many times a path was built (caches taken over count on).
    [[nodiscard]] int pathBuilds() const { return m_builds; }

private:
    QColor m_color;
    QSizeF m_cachedSize;
    QPainterPath m_cachedPath;
    int m_builds = 0;
};

} // namespace dragdrop
