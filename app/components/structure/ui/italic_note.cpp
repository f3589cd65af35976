/*
 * Lays one italic label inside a small margin and paints a rounded translucent fill behind it. The
 * label's colour is bound once through followAppColor, while the fill colour is looked up at each
 * paint.
 */
#include "app/components/structure/ui/italic_note.h"

#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QPainter>
#include <QVBoxLayout>

namespace structure {

ItalicNote::ItalicNote(const QString &text, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    theme::TextStyle style{12, 400, 0, 1.33, {}};
    style.italic = true;
    m_label = new theme::TextLabel(text, style, this);
    followAppColor(m_label, &theme::AppColors::textSubtle);
    layout->addWidget(m_label);
}

void ItalicNote::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = theme::appColorsOf(this).text;
    // Only the alpha is replaced, so the tint keeps the hue of the theme's text.
    fill.setAlphaF(0.04f);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 6, 6);
}

} // namespace structure
