#pragma once
// The rounded panel a surface shows its content on, and the shadows painted under it.

#include "app/components/theme/ui/app_colors.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QPainter;

namespace overlay {

struct CardLook {
    QColor fill;   // transparent: the content draws itself
    QColor border; // transparent: none
    qreal radius = 0;
    bool topCornersOnly = false;
    QList<theme::BoxShadow> shadows;
};

class SurfaceCard final : public QWidget {
public:
    explicit SurfaceCard(QWidget *parent = nullptr);

    void setLook(const CardLook &look);
    [[nodiscard]] const CardLook &look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CardLook m_look;
};

// Soft shadows under a rounded rectangle, each as a few widening translucent outlines.
void paintShadows(QPainter &painter, const QRectF &rect, qreal radius,
                  const QList<theme::BoxShadow> &shadows, qreal opacity = 1);

} // namespace overlay
