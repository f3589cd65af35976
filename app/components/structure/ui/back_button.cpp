/*
 * Paints the back arrow and decides at the moment of the tap where it leads, so inputs replaced by
 * setInputs() and the router's state at that time are what count.
 */
#include "app/components/structure/ui/back_button.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "toolkit/router/router.h"

#include <QPainter>

namespace structure {

namespace {
constexpr int kBackIconSize = 20;
constexpr int kBackSide = 32;
} // namespace

BackButton::BackButton(Inputs inputs, QWidget *parent) : interaction::Pressable(nullptr, parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("backButton"));
    setLabel(QStringLiteral("Back"));
    setTooltipText(QStringLiteral("Back"));
    setCornerRadius(kBackSide / 4);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setOnTap([this] { goBack(); });
}

QSize BackButton::sizeHint() const
{
    // The size policy is fixed, so this hint is the size a layout gives: 32 by 32, or more where
    // Pressable asks for more.
    return Pressable::sizeHint().expandedTo(QSize(kBackSide, kBackSide));
}

void BackButton::goBack()
{
    if (m_inputs.action) {
        // Run from a copy, because the action may delete this button or replace its inputs, and
        // either would destroy the function while it runs.
        auto action = m_inputs.action;
        action();
        return;
    }
    toolkit::router::Router *router = toolkit::router::routerOf(this);
    if (!router)
        return;
    // Either may release the page this button sits on; the page answers Back first.
    if (router->canPop())
        router->back();
    else if (m_inputs.fallbackLocation)
        router->go(*m_inputs.fallbackLocation);
}

void BackButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    const qreal ratio = devicePixelRatioF();
    const QPixmap glyph = icons::pixmap(kBackGlyph, kBackIconSize, theme::appColorsOf(this).text, ratio);
    const QRectF box((width() - kBackIconSize) / 2.0, (height() - kBackIconSize) / 2.0, kBackIconSize, kBackIconSize);
    if (layoutDirection() == Qt::RightToLeft) {
        // Mirrors the x axis about the middle of the button. The box is centred, so the arrow
        // turns round without moving: at a width of 32 it spans 6 to 26 either way.
        painter.translate(width(), 0);
        painter.scale(-1, 1);
    }
    painter.drawPixmap(box, glyph, QRectF(glyph.rect()));
}

} // namespace structure
