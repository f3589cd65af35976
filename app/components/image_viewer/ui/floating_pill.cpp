/*
 * Draws a rounded, shadowed container around one child, which the layout places and the paint
 * event surrounds. Both work from the same shadow room, so the layout margins and the painted
 * shape have to change together.
 */
#include "app/components/image_viewer/ui/floating_pill.h"

#include "app/components/overlay/ui/surface_card.h"
#include "app/components/theme/ui/app_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace image_viewer {
namespace {

// Room for the shadow around the pill.
constexpr int kShadowRoom = 6;

} // namespace

FloatingPill::FloatingPill(QWidget *child, QMargins padding, QWidget *parent)
    : QWidget(parent), m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding + QMargins(kShadowRoom, kShadowRoom, kShadowRoom, kShadowRoom));
    layout->setSpacing(0);
    layout->addWidget(child);
}

void FloatingPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QRectF pill = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom);
    // Half the height makes each end a semicircle: a widget 48 high holds a pill of 36 and gets a
    // radius of 18.
    const qreal radius = pill.height() / 2;
    overlay::paintShadows(p, pill, radius, colors.shadowSmall);
    QPainterPath path;
    path.addRoundedRect(pill, radius, radius);
    p.fillPath(path, colors.surface);
}

} // namespace image_viewer
