/*
 * Paints a small "Created <date>" link with a calendar glyph and opens that day's page on a tap.
 * The text and the route are built once in the constructor; sizeHint() and paintEvent() then
 * measure and draw the same text with the same constants, so a change to the layout has to be made
 * in both.
 */
#include "app/components/dates/ui/created_date_link.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/core/services/timezone_service.h"
#include "toolkit/router/router.h"

#include <QFontMetricsF>
#include <QPainter>

namespace dates {

namespace {

constexpr char32_t kCreatedCalendar = 0xEF11;
constexpr int kCreatedGlyph = 11;
constexpr int kCreatedGap = 4;
constexpr int kCreatedPad = 2;
const theme::TextStyle kCreatedStyle{11, 500, 0, 1.45, {}};

} // namespace

CreatedDateLink::CreatedDateLink(const toolkit::time::Timestamp &createdAt, QWidget *parent) : Pressable(nullptr, parent)
{
    setObjectName(QStringLiteral("createdDateLink"));
    // The label and the route share this local day, so the page opened is the date shown, even
    // when the UTC day differs.
    const LocalDate day = LocalDate::of(services::toLocalTime(createdAt));
    const QString date = formatMonthDayYear(day);
    m_text = QStringLiteral("Created ") + date;
    m_route = QStringLiteral("/dates/") + day.toKey();
    setLabel(m_text + QStringLiteral(", open that day"));
    setCornerRadius(4);
    setMinimumTarget(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setOnTap([this] {
        // Looked up at the tap, not at construction, when the link may not yet sit in its final
        // parent. Without a router the tap does nothing.
        if (toolkit::router::Router *router = toolkit::router::routerOf(this))
            router->push(m_route);
    });
}

QSize CreatedDateLink::sizeHint() const
{
    const qreal text = QFontMetricsF(kCreatedStyle.font()).horizontalAdvance(m_text);
    // Padding, glyph and gap take 2 * 2 + 11 + 4 = 19 px. A text 100.3 px wide makes 119.3,
    // rounded up to 120, plus one spare pixel: 121.
    return {int(std::ceil(2 * kCreatedPad + kCreatedGlyph + kCreatedGap + text)) + 1,
            int(std::ceil(kCreatedStyle.linePixels())) + 2 * kCreatedPad};
}

void CreatedDateLink::paintEvent(QPaintEvent *)
{
    const QColor ink = theme::appColorsOf(this).textFaint;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackground(p);
    const QPixmap glyph = icons::pixmap(kCreatedCalendar, kCreatedGlyph, ink, devicePixelRatioF());
    // The whole pixmap is scaled into an 11 px logical square, whatever its own pixel count, and
    // centred: at a height of 20 it starts at 4.5.
    p.drawPixmap(QRectF(kCreatedPad, (height() - kCreatedGlyph) / 2.0, kCreatedGlyph, kCreatedGlyph), glyph,
                 QRectF(glyph.rect()));
    p.setFont(kCreatedStyle.font());
    p.setPen(ink);
    // Text starts at 2 + 11 + 4 = 17 px, matching the room sizeHint() reserves. The rectangle runs
    // past the right edge, which doesn't move left-aligned text.
    p.drawText(QRectF(kCreatedPad + kCreatedGlyph + kCreatedGap, 0, width(), height()),
               Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace dates
