#pragma once
// What the assistant's painted cards share: colours at an opacity, blends, and icons by name.

#include "app/components/icons/ui/icons.h"

#include <QColor>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace assistant::painting {

[[nodiscard]] inline QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

[[nodiscard]] inline QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

inline void drawNamedIcon(QPainter &p, const QString &name, int size, const QColor &color, QPointF topLeft)
{
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QPixmap image = icons::namedPixmap(name, size, color, ratio);
    p.drawPixmap(QRectF(topLeft, QSizeF(size, size)), image, QRectF(image.rect()));
}

// The width a view measures itself at before it has one, and the least it goes down to.
inline constexpr int kSampleWidth = 360;
inline constexpr int kLeastWidth = 120;

// A column's size hint whose height is the one it takes at its width now (or the hint's width
// before it has one): a holder that reads only the hint then gives wrapped texts their room.
[[nodiscard]] inline QSize hintAtWidth(const QWidget &widget, QSize hint)
{
    if (widget.hasHeightForWidth())
        hint.setHeight(widget.heightForWidth(widget.width() > 0 ? widget.width() : hint.width()));
    return hint;
}

} // namespace assistant::painting

namespace assistant {

// A view that lays itself out and paints in one pass: measure(width, nullptr) gives its height
// for a width, measure(width, &painter) paints it. `Base` is QWidget or a pressable.
template<typename Base>
class MeasuredView : public Base {
public:
    using Base::Base;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(std::ceil(measure(width, nullptr))); }
    QSize sizeHint() const override { return {painting::kSampleWidth, heightForWidth(painting::kSampleWidth)}; }
    QSize minimumSizeHint() const override { return {painting::kLeastWidth, heightForWidth(painting::kLeastWidth)}; }

protected:
    [[nodiscard]] virtual qreal measure(qreal width, QPainter *painter) const = 0;
    // What goes under the content (a pressable's hover fill and focus outline).
    virtual void paintUnder(QPainter &) {}
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintUnder(painter);
        (void)measure(this->width(), &painter);
    }
};

} // namespace assistant
