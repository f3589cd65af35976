/*
 * Paints a search button as one pressable row: the base class supplies tap and hover, and this
 * code draws the border and the contents. paintBackground() draws the bordered field and then lets
 * the base add its own layer, while paintEvent() lets the base paint first and then puts the
 * glyph, key cap and text on top. The text gets whatever width the other two leave.
 */
#include "app/features/sidebar/ui/sidebar_search_button.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/structure/ui/key_cap.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QPainter>

namespace sidebar {

namespace {

constexpr char32_t kButtonSearchGlyph = 0xF013D;

bool onMacOS()
{
#ifdef Q_OS_MACOS
    return true;
#else
    return false;
#endif
}

} // namespace

SidebarSearchButton::SidebarSearchButton(std::function<void()> onTap, QWidget *parent) : Pressable(nullptr, parent)
{
    setObjectName(QStringLiteral("sidebarSearchButton"));
    setLabel(QStringLiteral("Search"));
    setTooltipText(QStringLiteral("Search (") + shortcutText(onMacOS()) + QLatin1Char(')'));
    setCornerRadius(8);
    setHoverColor(QColor(Qt::transparent));
    setFixedHeight(kHeight);
    setOnTap(std::move(onTap));
}

QString SidebarSearchButton::shortcutText(bool macOS)
{
    return macOS ? QStringLiteral("\u2318K") : QStringLiteral("Ctrl+K");
}

void SidebarSearchButton::paintBackground(QPainter &painter)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(isHovered() ? colors.borderStrong : colors.border, 1));
    painter.setBrush(colors.surface);
    // The half-pixel inset puts the 1 px pen on whole pixels, so the border stays sharp and inside
    // the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    Pressable::paintBackground(painter);
}

void SidebarSearchButton::paintEvent(QPaintEvent *event)
{
    Pressable::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const int glyph = 16;
    p.drawPixmap(10, (height() - glyph) / 2, icons::pixmap(kButtonSearchGlyph, glyph, colors.textMuted, devicePixelRatioF()));
    const QString key = shortcutText(onMacOS());
    const QSizeF cap = structure::KeyCap::capSize(key);
    // The cap is placed from the right edge first, because the text's width below depends on where
    // it begins. At width 244 with a cap 40 px wide, the cap starts at 196 and the text runs from
    // 34 for 154 px before it is elided.
    const QRectF capBox(width() - 8 - cap.width(), (height() - cap.height()) / 2.0, cap.width(), cap.height());
    structure::KeyCap::paintCap(p, capBox, key, this);
    p.setFont(theme::TextStyle{13, 400, 0, 1.25}.font());
    p.setPen(colors.textMuted);
    const QRect text(10 + glyph + 8, 0, int(capBox.left()) - 8 - (10 + glyph + 8), height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(QStringLiteral("Search\u2026"), Qt::ElideRight, text.width()));
}

} // namespace sidebar
