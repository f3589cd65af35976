/*
 * Renders one glyph as a square pixmap at each paint, asking for colour and device pixel ratio
 * anew, so neither is held between paints.
 */
#include "app/components/feedback/ui/glyph_view.h"

#include "app/components/icons/ui/icons.h"

#include <QPainter>

namespace feedback {

GlyphView::GlyphView(char32_t glyph, int pixelSize, ColorOf color, QWidget *parent)
    : QWidget(parent), m_glyph(glyph), m_size(pixelSize), m_color(std::move(color))
{
    icons::ensureFontsLoaded();
    setFixedSize(pixelSize, pixelSize);
    // Clicks go to whatever lies beneath the glyph.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GlyphView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, icons::pixmap(m_glyph, m_size, m_color(this), devicePixelRatioF()));
}

} // namespace feedback
