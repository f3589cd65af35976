/*
 * Lays out an action's name beside a drop-down button that paints its own text and glyph and opens
 * an anchored menu of the levels. A choice travels as the enum's number in text: openMenu writes
 * it as each option's value, and the close callback turns it back into a level for the owner's
 * function. The button does not take the picked level itself; it shows the new one once the owner
 * calls setLevel.
 */
#include "app/components/menus/ui/action_permission_row.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace menus {

namespace {

using models::ActionPermissionLevel;

constexpr char32_t kPermissionExpandGlyph = 0xE353;
constexpr int kPermissionExpandSize = 18;
// sizeHint and paintEvent both count with these paddings and gaps, so the reserved width and the
// drawing stay in step.
constexpr int kPermissionPaddingX = 8;
constexpr int kPermissionGap = 2;

theme::TextStyle permissionLevelStyle(ActionPermissionLevel level)
{
    // "Ask each time" is set at weight 500, the two standing answers at 700.
    return theme::TextStyle{14, level == ActionPermissionLevel::ask ? 500 : 700, 0, 1.43, {}};
}

} // namespace

QString actionPermissionLabel(ActionPermissionLevel level)
{
    switch (level) {
    case ActionPermissionLevel::ask:
        return QStringLiteral("Ask each time");
    case ActionPermissionLevel::alwaysAllow:
        return QStringLiteral("Always allow");
    case ActionPermissionLevel::alwaysDeny:
        return QStringLiteral("Always deny");
    }
    return {};
}

const QList<ActionPermissionLevel> &actionPermissionLevels()
{
    static const QList<ActionPermissionLevel> levels{ActionPermissionLevel::ask, ActionPermissionLevel::alwaysAllow,
                                                     ActionPermissionLevel::alwaysDeny};
    return levels;
}

// The base class gets no child widget, as paintEvent draws the content.
ActionPermissionMenu::ActionPermissionMenu(ActionPermissionLevel level,
                                           std::function<void(ActionPermissionLevel)> onChange, QWidget *parent)
    : Pressable(nullptr, parent), m_level(level), m_onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("actionPermissionMenu"));
    setCornerRadius(6);
    setLabel(actionPermissionLabel(level));
    setOnTap([this] { openMenu(); });
    // Fixed at the size hint, so spare width in the row goes to the action's name.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ActionPermissionMenu::setLevel(ActionPermissionLevel level)
{
    if (level == m_level)
        return;
    m_level = level;
    setLabel(actionPermissionLabel(level));
    updateGeometry();
    update();
}

QSize ActionPermissionMenu::sizeHint() const
{
    // Room for the widest label in bold, so a change does not move the row.
    qreal text = 0;
    // Measured in the style of a 700 level, the heavier of the two weights in use.
    const QFontMetricsF metrics(permissionLevelStyle(ActionPermissionLevel::alwaysAllow).font());
    for (ActionPermissionLevel level : actionPermissionLevels())
        text = std::max(text, metrics.horizontalAdvance(actionPermissionLabel(level)));
    // Rounded up so a fraction of a pixel is not cut off: a text of 83.2 px counts as 84, and 84 +
    // 2 + 18 + 16 gives 120.
    const int width = int(std::ceil(text)) + kPermissionGap + kPermissionExpandSize + 2 * kPermissionPaddingX;
    return QSize(width, 32).expandedTo(Pressable::sizeHint());
}

overlay::Surface *ActionPermissionMenu::menu() const
{
    return m_menu;
}

overlay::Surface *ActionPermissionMenu::openMenu()
{
    // A second tap while the list is open gets the same surface instead of another on top.
    if (m_menu && m_menu->isOpen())
        return m_menu;
    QList<overlay::MenuOption> options;
    for (ActionPermissionLevel level : actionPermissionLevels())
        options.append({QString::number(int(level)), QChar(), actionPermissionLabel(level)});
    // The button's rectangle in window coordinates, taken once at opening.
    const QRectF anchor(mapTo(window(), QPointF(0, 0)), QSizeF(size()));
    m_menu = overlay::openAnchoredMenu(anchor, this, options, QString::number(int(m_level)));
    if (!m_menu)
        return nullptr;
    // The callback may run after the button is gone, so it holds a guarded pointer and tests it
    // before touching a member.
    const QPointer<ActionPermissionMenu> self(this);
    m_menu->onClosed([self](const overlay::SurfaceResult &result) {
        // An empty result means the list closed without a choice.
        if (!self || !result)
            return;
        // Reverses the QString::number used for the options above; both sides must keep the same
        // encoding.
        const auto chosen = ActionPermissionLevel(result->toString().toInt());
        // Compared with the level at closing time, which setLevel may have changed while the list
        // was open.
        if (chosen == self->m_level || !self->m_onChange)
            return;
        // Runs from a local copy, since the owner may delete this button in response and
        // m_onChange would be destroyed during its own call.
        auto onChange = self->m_onChange;
        onChange(chosen);
    });
    return m_menu;
}

void ActionPermissionMenu::paintEvent(QPaintEvent *event)
{
    Pressable::paintEvent(event);
    const theme::AppColors colors = theme::appColorsOf(this);
    const bool asks = m_level == ActionPermissionLevel::ask;
    QPainter p(this);
    const theme::TextStyle style = permissionLevelStyle(m_level);
    p.setFont(style.font());
    p.setPen(asks ? colors.textMuted : colors.text);
    // Keeps 8 px free on the left and 28 on the right. In a button 120 px wide the text ends at 92
    // and the glyph starts at 94, which leaves the 2 px gap.
    const QRectF text = QRectF(rect()).adjusted(kPermissionPaddingX, 0, -(kPermissionPaddingX + kPermissionGap + kPermissionExpandSize), 0);
    p.drawText(text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, actionPermissionLabel(m_level));
    const QPixmap glyph =
        icons::pixmap(kPermissionExpandGlyph, kPermissionExpandSize, asks ? colors.textSubtle : colors.textMuted, devicePixelRatioF());
    p.drawPixmap(QPointF(width() - kPermissionPaddingX - kPermissionExpandSize, (height() - kPermissionExpandSize) / 2.0), glyph);
}

ActionPermissionRow::ActionPermissionRow(const QString &actionType, const QString &label, ActionPermissionLevel level,
                                         std::function<void(ActionPermissionLevel)> onChange, QWidget *parent)
    : QWidget(parent), m_actionType(actionType)
{
    setObjectName(QStringLiteral("actionPermissionRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    auto *name = new theme::TextLabel(label, theme::TextStyle{14, 400, 0, 1.43, {}}, this);
    name->setObjectName(QStringLiteral("actionPermissionLabel"));
    structure::followAppColor(name, &theme::AppColors::text);
    row->addWidget(name, 1);
    m_menu = new ActionPermissionMenu(level, std::move(onChange), this);
    row->addWidget(m_menu);
}

void ActionPermissionRow::setLevel(ActionPermissionLevel level)
{
    // Only updates the display and does not call the change function, so an owner can give a level
    // back without starting a loop.
    m_menu->setLevel(level);
}

} // namespace menus
