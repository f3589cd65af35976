/*
 * Blends a tint into one opaque colour and paints round-cornered boxes from plain rectangles plus
 * quarters copied out of a cached disc. The box painter asks the cache for a disc that matches its
 * colour, clamped radius and device pixel ratio, so repeated boxes reuse one antialiased image.
 */
#include "app/features/calendar/ui/flat_fills.h"

#include <QImage>
#include <QList>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace calendar {

// Moves each channel from `under` towards `color` by alpha times share. With alpha 0.5 and share
// 0.5, a channel going from 0 to 1 lands on 0.25; the result's own alpha stays 1.
QColor flatColor(const QColor &under, const QColor &color, qreal share)
{
    const float a = color.alphaF() * float(share);
    QColor flat;
    flat.setRgbF(under.redF() + (color.redF() - under.redF()) * a, under.greenF() + (color.greenF() - under.greenF()) * a,
                 under.blueF() + (color.blueF() - under.blueF()) * a);
    return flat;
}

namespace {

// A disc of the colour, antialiased once: its quarters are the corners of every box drawn in
// that colour and radius.
const QImage &cornerDisc(const QColor &color, int radius, qreal ratio)
{
    struct Key {
        QRgb rgba;
        int radius;
        qreal ratio;
        bool operator==(const Key &) const = default;
    };
    static QList<std::pair<Key, QImage>> discs;
    const Key key{color.rgba(), radius, ratio};
    for (const auto &[k, image] : discs)
        if (k == key)
            return image;
    // The returned reference points into this list, so it holds only until the next call, which
    // may clear the list or grow it.
    if (discs.size() >= 256)
        discs.clear();
    // The image is sized in device pixels: radius 4 at ratio 2 gives 16 by 16, while the painter
    // below still draws in logical units.
    const int side = int(std::ceil(2 * radius * ratio));
    QImage disc(side, side, QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    disc.setDevicePixelRatio(ratio);
    QPainter p(&disc);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(0, 0, 2 * radius, 2 * radius));
    p.end();
    discs.append({key, std::move(disc)});
    return discs.last().second;
}

} // namespace

void fillRoundedBox(QPainter &painter, const QRectF &area, qreal radius, const QColor &color)
{
    const QRect box = area.toRect();
    // Half the shorter side caps the radius, so the corners never overlap: a 20 by 8 box with
    // radius 6 gets 4, and the middle strip is then empty.
    const int r = std::min({int(std::lround(radius)), box.width() / 2, box.height() / 2});
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (r <= 0) {
        painter.fillRect(box, color);
        return;
    }
    const QImage &disc = cornerDisc(color, r, painter.device() ? painter.device()->devicePixelRatio() : 1.0);
    const qreal ratio = disc.devicePixelRatio();
    const int half = int(std::lround(r * ratio));
    painter.fillRect(QRect(box.left(), box.top() + r, box.width(), box.height() - 2 * r), color);
    painter.fillRect(QRect(box.left() + r, box.top(), box.width() - 2 * r, r), color);
    // QRect::bottom() is top + height - 1, hence the + 1: top 10, height 20 and r 4 start this
    // strip at 26, covering rows 26 to 29.
    painter.fillRect(QRect(box.left() + r, box.bottom() + 1 - r, box.width() - 2 * r, r), color);
    const int right = box.right() + 1 - r;
    const int bottom = box.bottom() + 1 - r;
    painter.drawImage(QRect(box.left(), box.top(), r, r), disc, QRect(0, 0, half, half));
    painter.drawImage(QRect(right, box.top(), r, r), disc, QRect(half, 0, half, half));
    painter.drawImage(QRect(box.left(), bottom, r, r), disc, QRect(0, half, half, half));
    painter.drawImage(QRect(right, bottom, r, r), disc, QRect(half, half, half, half));
}

} // namespace calendar
