#include "app/components/overlay/ui/blur_sprite.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace overlay {

namespace {

constexpr double kMostBlurSide = 384;

// One pass of the separable Gaussian over rows of `from` into `to` (both width × height).
void blurPass(const std::vector<float> &from, std::vector<float> &to, int width, int height,
              const std::vector<float> &kernel, bool horizontal)
{
    const int radius = int(kernel.size() / 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int sx = horizontal ? x + k : x;
                const int sy = horizontal ? y : y + k;
                if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                    continue;
                sum += from[std::size_t(sy) * std::size_t(width) + std::size_t(sx)] * kernel[std::size_t(k + radius)];
            }
            to[std::size_t(y) * std::size_t(width) + std::size_t(x)] = sum;
        }
}

} // namespace

BlurSprite makeBlurSprite(const QPainterPath &path, double sigma, const QColor &color)
{
    const QRectF bounds = path.boundingRect();
    const double reach = 3 * sigma + 1;
    const double side = std::max(bounds.width(), bounds.height()) + 2 * reach;
    const double scale = side > kMostBlurSide ? kMostBlurSide / side : 1.0;
    const int width = std::max(1, int(std::ceil((bounds.width() + 2 * reach) * scale)));
    const int height = std::max(1, int(std::ceil((bounds.height() + 2 * reach) * scale)));

    QImage mask(width, height, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.translate(reach - bounds.left(), reach - bounds.top());
        painter.fillPath(path, Qt::black);
    }
    std::vector<float> a(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar *line = mask.constScanLine(y);
        for (int x = 0; x < width; ++x)
            a[std::size_t(y) * std::size_t(width) + std::size_t(x)] = line[x] / 255.0f;
    }
    const double pixelSigma = std::max(sigma * scale, 0.5);
    const int radius = int(std::ceil(pixelSigma * 3));
    std::vector<float> kernel(std::size_t(2 * radius + 1));
    float total = 0;
    for (int i = -radius; i <= radius; ++i) {
        const float v = float(std::exp(-(i * i) / (2 * pixelSigma * pixelSigma)));
        kernel[std::size_t(i + radius)] = v;
        total += v;
    }
    for (float &v : kernel)
        v /= total;
    std::vector<float> b(a.size());
    blurPass(a, b, width, height, kernel, true);
    blurPass(b, a, width, height, kernel, false);

    BlurSprite sprite;
    sprite.image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    const QRgb rgb = color.rgb();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(sprite.image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int alpha = std::clamp(int(std::lround(a[std::size_t(y) * std::size_t(width) + std::size_t(x)] * 255)), 0, 255);
            line[x] = qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), alpha));
        }
    }
    sprite.scale = scale;
    sprite.centre = QPointF(reach - bounds.left(), reach - bounds.top());
    return sprite;
}

void drawBlurSprite(QPainter &painter, const BlurSprite &sprite, QPointF centre, double scale, double opacity)
{
    const double f = scale / sprite.scale;
    const QRectF target(centre.x() - sprite.centre.x() * scale, centre.y() - sprite.centre.y() * scale,
                        sprite.image.width() * f, sprite.image.height() * f);
    const double before = painter.opacity();
    painter.setOpacity(before * std::clamp(opacity, 0.0, 1.0));
    painter.drawImage(target, sprite.image);
    painter.setOpacity(before);
}

} // namespace overlay
