#pragma once
// Where between two rows an item will land: an accent dot 6 px across followed by a 2 px bar
// with rounded ends, inset by the indent plus 16 px before it and 16 px after it. It grows to
// its full thickness when shown and shrinks away when hidden. It ignores the pointer.

#include <QWidget>

class QVariantAnimation;

namespace dragdrop {

class DropIndicatorLine final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThickness = 6;
    static constexpr int kInset = 16;

    explicit DropIndicatorLine(Qt::Orientation axis = Qt::Horizontal, int indent = 0,
                               QWidget *parent = nullptr);

    void setShown(bool visible);
    [[nodiscard]] bool isShown() const { return m_visible; }
    // 0 … 1 of the full thickness, as drawn now.
    [[nodiscard]] qreal growth() const { return m_growth; }
    [[nodiscard]] Qt::Orientation axis() const { return m_axis; }
    // The dot's centre and the bar's far end, in the line's own coordinates.
    [[nodiscard]] QPointF dotCentre() const;
    [[nodiscard]] QPointF barEnd() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_axis;
    int m_indent;
    bool m_visible = false;
    qreal m_growth = 0;
    QVariantAnimation *m_animation = nullptr;
};

} // namespace dragdrop
