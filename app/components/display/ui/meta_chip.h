#pragma once
// A small painted label chip: a light tint of its colour (a faint tint of the text colour without
// one), the label in medium weight cut with an ellipsis, and a leading mark: its icon, or a dot of
// its colour when asked for one and it has a colour, else none. The chip density is the roomier
// of the two, the badge the compact one.

#include "app/models/enums/meta_chip_density.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QPainter;

namespace display {

enum class MetaChipMark { none, icon, dot };

struct MetaChipLook {
    QString label;
    std::optional<QColor> color;
    char32_t icon = 0;
    models::MetaChipDensity density = models::MetaChipDensity::chip;
    bool dot = false;
    bool tabularFigures = false;
};

[[nodiscard]] MetaChipMark metaChipMark(const MetaChipLook &look);

// The chip's natural size, and the chip painted into a box (painted rows draw it without a
// widget of their own).
[[nodiscard]] QSize metaChipSize(const MetaChipLook &look);
void paintMetaChip(QPainter &painter, const QRectF &box, const MetaChipLook &look, const QColor &textColor,
                   const QColor &mutedColor, qreal devicePixelRatio);

class MetaChip final : public QWidget {
    Q_OBJECT
public:
    explicit MetaChip(MetaChipLook look, QWidget *parent = nullptr);

    void setLook(MetaChipLook look);
    [[nodiscard]] const MetaChipLook &look() const { return m_look; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MetaChipLook m_look;
};

} // namespace display
