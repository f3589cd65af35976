#pragma once
// The lifted card that follows the pointer: the dragged source's picture on a raised card in
// the surface colour, which grows from 1.0 to 1.03 when it appears.

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

namespace dragdrop {

class DragFeedbackCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kLiftedScale = 1.03;
    static constexpr int kShadowRoom = 12; // around the card, for its shadow and growth

    explicit DragFeedbackCard(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture, qreal cornerRadius);
    void clear();
    [[nodiscard]] const QPixmap &picture() const { return m_picture; }
    // Grows to the lifted scale (at once with animations off).
    void lift();
    [[nodiscard]] qreal scale() const { return m_scale; }
    // Where the card's picture sits inside the widget.
    [[nodiscard]] QPoint pictureOffset() const { return {kShadowRoom, kShadowRoom}; }

    // Moves so that the picture (not the shadow room) has its top-left corner at `pos`.
    void move(QPoint pos) { QWidget::move(pos - pictureOffset()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    qreal m_radius = 8;
    qreal m_scale = 1.0;
    QVariantAnimation *m_animation = nullptr;
};

} // namespace dragdrop
