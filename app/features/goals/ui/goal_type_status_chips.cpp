/*
 * Draws a goal's status and type as clickable chips and turns a click into a picked value. setGoal
 * stores the goal and labels both chips; a click starts pick as a detached coroutine, which opens
 * the matching menu over the stored goal and hands the chosen value to a callback. Nothing here
 * changes the goal, so the chips keep their labels until setGoal is called again. Because a menu
 * can outlast the widget, pick checks a lifetime guard before it touches members after the wait.
 */
#include "app/features/goals/ui/goal_type_status_chips.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/goals/state/goal_values.h"
#include "app/features/goals/ui/goal_page_sections.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QPainter>

namespace goals {

namespace {

constexpr char32_t kChipDropDown = 0xE353; // arrow_drop_down
// Both code points lie below 0x10000, so this one survives the cast to a single char16_t in the
// status menu.
constexpr char32_t kStatusCircle = 0xE061;       // circle

// In the window's coordinates, as the overlay places its menus.
QRectF windowRectOf(const QWidget *widget)
{
    return QRectF(widget->mapTo(widget->window(), QPoint(0, 0)), QSizeF(widget->size()));
}

} // namespace

// ---- property chip ------------------------------------------------------------------------------------

GoalPropertyChip::GoalPropertyChip(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the chip, but a mouse click does not move the keyboard focus to it.
    setFocusPolicy(Qt::TabFocus);
}

void GoalPropertyChip::setChip(char32_t icon, const QString &label, const QColor &color, bool neutral)
{
    m_icon = icon;
    m_color = color;
    m_neutral = neutral;
    setText(label);
    setAccessibleName(label);
    // The width follows from the label and the glyph, so the layout has to ask for the size again;
    // the repaint is requested separately, as a change of colour alone needs it too.
    updateGeometry();
    update();
}

QSize GoalPropertyChip::sizeHint() const
{
    const int textWidth = QFontMetrics(theme::TextStyle{13, 600}.font()).horizontalAdvance(text());
    // From the left: 12 margin, 20 for a 16 px glyph and its gap, the text, 4 gap, 18 arrow, 8
    // margin. A 50 px label takes 92 without a glyph and 112 with one. paintEvent uses the same
    // numbers, so change both together.
    return {12 + (m_icon ? 20 : 0) + textWidth + 4 + 18 + 8, 30};
}

void GoalPropertyChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const qreal dpr = devicePixelRatioF();
    // Half a pixel inwards, the 1 px border covers whole pixels; on the widget's edge it would be
    // blurred and half cut off.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor ink = m_neutral ? colors.textMuted : m_color;
    QColor fill = m_color;
    fill.setAlphaF(0.12f);
    painter.setPen(QPen(m_neutral ? colors.border : m_color, 1));
    painter.setBrush(m_neutral ? QBrush(Qt::NoBrush) : QBrush(fill));
    painter.drawRoundedRect(area, 15, 15);
    int x = 12;
    if (m_icon) {
        // Centred in the height of 30: (30 - 16) / 2 = 7 here, and (30 - 18) / 2 = 6 for the arrow
        // below.
        painter.drawPixmap(QPointF(x, 7), icons::pixmap(m_icon, 16, ink, dpr));
        x += 20;
    }
    const QFont font = theme::TextStyle{13, 600}.font();
    painter.setFont(font);
    painter.setPen(ink);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text());
    // The 2 extra pixels are slack against clipping the last letter; the arrow is placed from the
    // bare text width and does not move with them.
    painter.drawText(QRect(x, 0, textWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    painter.drawPixmap(QPointF(x + textWidth + 4, 6), icons::pixmap(kChipDropDown, 18, m_neutral ? colors.textFaint : ink, dpr));
    paintPartFocusRing(painter, this, area, 15);
}

// ---- names and pickers -------------------------------------------------------------------

std::pair<QString, QColor> goalStatusNameAndColor(const models::Goal &goal, const theme::AppColors &colors)
{
    if (goal.completedAt)
        return {QStringLiteral("Completed"), colors.green};
    return {goalStatusName(goal.status), goalStatusColor(colors, goal.status)};
}

QCoro::Task<std::optional<QString>> pickGoalType(const models::Goal &goal, QWidget *chip)
{
    QList<overlay::MenuOption> options;
    for (const GoalType &type : goalTypes())
        options.append({type.value, QChar(char16_t(type.icon)), type.label});
    // The coroutine holds only references to the goal and a pointer to the chip, and pick passes
    // its own members. Read them before the wait, as here: the widget that owns them may be gone
    // once the menu closes.
    QCoro::Task<std::optional<QString>> showing =
        overlay::showAnchoredMenu(windowRectOf(chip), chip, options, goal.goalType, QStringLiteral("Goal type"));
    co_return co_await std::move(showing);
}

QCoro::Task<std::optional<QString>> pickGoalStatus(const models::Goal &goal, QWidget *chip)
{
    const theme::AppColors colors = theme::appColorsOf(chip);
    QList<overlay::MenuOption> options;
    // This is the order of the menu, and these strings are what the status callback receives.
    for (const QString &value : {QStringLiteral("not_started"), QStringLiteral("active"), QStringLiteral("on_hold"),
                                QStringLiteral("completed"), QStringLiteral("abandoned")}) {
        const QString label = value == QLatin1String("completed") ? QStringLiteral("Completed") : goalStatusName(value);
        options.append({value, QChar(char16_t(kStatusCircle)), label, false, goalStatusPickerColor(colors, value)});
    }
    // A goal with completedAt set and the status "active" has "completed" marked in the list, in
    // line with what its chip says.
    const QString selected = goal.completedAt ? QStringLiteral("completed") : goal.status;
    QCoro::Task<std::optional<QString>> showing =
        overlay::showAnchoredMenu(windowRectOf(chip), chip, options, selected, QStringLiteral("Status"));
    co_return co_await std::move(showing);
}

// ---- the pair of chips -------------------------------------------------------------------

GoalTypeStatusChips::GoalTypeStatusChips(std::function<void(const QString &)> onStatusPicked,
                                         std::function<void(const QString &)> onTypePicked, QWidget *parent)
    : QWidget(parent), m_status(new GoalPropertyChip(this)), m_type(new GoalPropertyChip(this)),
      m_onStatusPicked(std::move(onStatusPicked)), m_onTypePicked(std::move(onTypePicked))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_status->setObjectName(QStringLiteral("goalStatusChip"));
    m_type->setObjectName(QStringLiteral("goalTypeChip"));
    row->addWidget(m_status);
    row->addWidget(m_type);
    row->addStretch(1);
    // A click handler cannot wait for the menu, so the coroutine runs on its own and may still be
    // pending when this widget is destroyed.
    connect(m_status, &QAbstractButton::clicked, this,
            [this] { toolkit::async::runDetached(pick(true), QStringLiteral("[GoalChips] status")); });
    connect(m_type, &QAbstractButton::clicked, this,
            [this] { toolkit::async::runDetached(pick(false), QStringLiteral("[GoalChips] type")); });
}

GoalTypeStatusChips::~GoalTypeStatusChips()
{
    // Ends the lifetime before any member is destroyed, so a pick still waiting finds its guard
    // false and stops.
    m_lifetime.end();
}

void GoalTypeStatusChips::setGoal(const models::Goal &goal)
{
    // The copy is what pick reads on a later click, so the caller's goal need not stay alive.
    m_goal = goal;
    const theme::AppColors colors = theme::appColorsOf(this);
    const auto [name, color] = goalStatusNameAndColor(goal, colors);
    // Icon 0 means no glyph, which also drops its 20 px from the width.
    m_status->setChip(0, name, color, false);
    m_type->setChip(goalTypeIcon(goal.goalType), goalTypeLabel(goal.goalType), colors.textMuted, true);
}

QCoro::Task<> GoalTypeStatusChips::pick(bool status)
{
    // Taken before the first suspension, while the widget is certain to exist; the guard lives in
    // the coroutine, not in the widget.
    const auto guard = m_lifetime.guard();
    QCoro::Task<std::optional<QString>> picking = status ? pickGoalStatus(m_goal, m_status) : pickGoalType(m_goal, m_type);
    const std::optional<QString> picked = co_await std::move(picking);
    // The guard has to be tested before the callbacks below, which are members. A menu closed
    // without a pick ends here too, and no callback runs.
    if (!guard || !picked)
        co_return;
    const auto &done = status ? m_onStatusPicked : m_onTypePicked;
    if (done)
        done(*picked);
}

// ---- status dot --------------------------------------------------------------------------

void GoalStatusDot::paint(QPainter &painter, QPointF topLeft, const QString &status, const theme::AppColors &colors)
{
    // The caller's pen, brush and render hints come back at the restore, so rows can paint on
    // without resetting them.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Only the status string counts here; completedAt is not seen, so a caller that wants it
    // reflected must choose the string accordingly.
    painter.setBrush(goalStatusColor(colors, status));
    painter.drawEllipse(QRectF(topLeft, QSizeF(kDiameter, kDiameter)));
    painter.restore();
}

} // namespace goals
