/*
 * Shows one on/off item as a card and passes the user's taps to its owner. A tap on the card and a
 * click on the switch both end in run(), which calls the owner's callback without a value and
 * leaves m_value alone. The owner answers through setValue(), which brings the switch, the title
 * style and the painted icon box to the same state. Until then the title and icon keep showing the
 * old value.
 */
#include "app/components/settings/ui/settings_toggle_card.h"

#include "app/components/settings/ui/settings_group_card.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/text_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace settings {

namespace {

constexpr int kIconBox = 40;
constexpr qreal kIconBoxRadius = 10;
constexpr int kIconGlyph = 20;

} // namespace

SettingsToggleCard::SettingsToggleCard(const QString &name, char32_t icon, const QString &title,
                                       const QString &description, bool value, std::function<void()> toggle,
                                       QWidget *parent)
    : QWidget(parent), m_icon(icon), m_toggle(std::move(toggle)), m_value(value)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(64);
    auto *line = new QHBoxLayout(this);
    // The icon box is painted in the left room.
    line->setContentsMargins(12 + kIconBox + 14, 10, 16, 10);
    line->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new theme::TextLabel(title, theme::TextStyle{14, 500, 0, 1.3, {}}, this);
    m_title->setObjectName(QStringLiteral("toggleTitle"));
    // Lets presses on the text fall through to the card, whose release handler runs the toggle.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(m_title);
    m_description = new theme::TextLabel(description, theme::TextStyle{12, 400, 0, 1.35, {}}, this);
    m_description->setObjectName(QStringLiteral("toggleDescription"));
    m_description->setWordWrap(true);
    m_description->setAttribute(Qt::WA_TransparentForMouseEvents);
    structure::followAppColor(m_description, &theme::AppColors::textMuted);
    texts->addWidget(m_description);
    line->addLayout(texts, 1);
    m_switch = new theme::Switch(this);
    m_switch->setAccessibleName(title);
    m_switch->setChecked(value);
    // The switch moves at once; the owner shows the value it settles on.
    connect(m_switch, &QAbstractButton::clicked, this, [this] { run(); });
    line->addWidget(m_switch, 0, Qt::AlignVCenter);
    restyle();
}

void SettingsToggleCard::setValue(bool on)
{
    m_value = on;
    // Needed even when the value is unchanged. If m_value is false and a click has moved the
    // switch on, an owner that refuses calls setValue(false), and this line moves the switch back.
    m_switch->setChecked(on);
    restyle();
}

void SettingsToggleCard::run()
{
    interaction::haptics::selectionClick();
    // Calling an empty std::function would throw.
    if (m_toggle)
        m_toggle();
}

void SettingsToggleCard::restyle()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    // The title's colour depends on m_value, so it is resolved here, unlike the description's,
    // which followAppColor() handles. That is why changeEvent() must come back here after a
    // palette or style change.
    m_title->setStyle(theme::TextStyle{14, m_value ? 500 : 400, 0, 1.3, m_value ? colors.text : colors.textMuted});
    update();
}

void SettingsToggleCard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        restyle();
}

void SettingsToggleCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintSettingsCard(painter, this, QRectF(rect()), m_hovered);
    const theme::AppColors colors = theme::appColorsOf(this);
    // The 12 and the box size must match the left margin set in the constructor: 12 + 40 + 14 = 66
    // px, which leaves 14 px between box and texts. At the minimum height of 64 the box starts at
    // y = (64 - 40) / 2 = 12.
    const QRectF box(12, (height() - kIconBox) / 2.0, kIconBox, kIconBox);
    QColor tint = m_value ? colors.accent : colors.textMuted;
    // Only this copy is made faint; the glyph below uses the same colour at full strength.
    tint.setAlphaF(0.1f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(box, kIconBoxRadius, kIconBoxRadius);
    painter.drawPixmap(QPointF(box.center().x() - kIconGlyph / 2.0, box.center().y() - kIconGlyph / 2.0),
                       icons::pixmap(m_icon, kIconGlyph, m_value ? colors.accent : colors.textMuted,
                                     devicePixelRatioF()));
}

void SettingsToggleCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt delivers the release to the card even when the pointer has left it, so the position test
    // lets the user drag off to cancel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        run();
}

void SettingsToggleCard::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void SettingsToggleCard::leaveEvent(QEvent *)
{
    // Qt sends no leave event when the pointer moves onto a child, so the hover look holds over
    // the switch.
    m_hovered = false;
    update();
}

} // namespace settings
