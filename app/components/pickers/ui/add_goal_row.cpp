/*
 * Paints a button-like row that opens an exchangeable goal editor and then navigates to the goal
 * it returns. Mouse, keyboard and assistive presses all meet in createGoal, which starts a
 * detached coroutine; that awaits the editor held in one process-wide slot and pushes a route only
 * if an id came back and the row's guard still holds. Hover runs apart from this: an animation
 * drives m_hover between 0 and 1, and each step repaints with colours mixed from it.
 */
#include "app/components/pickers/ui/add_goal_row.h"

#include "app/components/entities/state/entity_navigator.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/focus_visibility.h"
#include "app/components/theme/ui/theme.h"
#include "toolkit/async/detached.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace pickers {

namespace {

constexpr QRgb kHover = 0xE2725B;

// Empty until a ScopedGoalEditor fills it; every row in the process shares it.
GoalEditor &goalEditor()
{
    static GoalEditor editor;
    return editor;
}

// Linear in each channel, alpha included: alpha 0.6 to 1.0 at t = 0.5 gives 0.8.
QColor mix(const QColor &from, const QColor &to, qreal t)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

// The row may be destroyed while the editor is open, so after the await neither row nor container
// is used until the guard has been tested. The guard is passed by value and so lives in the
// coroutine's own frame.
QCoro::Task<> createThenOpen(AddGoalRow *row, toolkit::async::Lifetime::Guard guard,
                             toolkit::state::Container *container)
{
    QCoro::Task<std::optional<QString>> editing = showGoalEditor(row, *container);
    const std::optional<QString> id = co_await std::move(editing);
    // A goal made after the screen went is saved by the editor; nothing opens.
    if (!id || !guard)
        co_return;
    const std::shared_ptr<const entities::EntityNavigator> navigator =
        container->read(entities::entityNavigatorProvider);
    // Without a navigator or a push function the goal exists but no page opens; an id of "7" would
    // open "/goals/7".
    if (navigator && navigator->push)
        navigator->push(QStringLiteral("/goals/") + *id);
}


// A painted row: assistive tools see it as the button it is, and can press it.
class AddGoalRowAccessible final : public QAccessibleWidget {
public:
    explicit AddGoalRowAccessible(AddGoalRow *row) : QAccessibleWidget(row, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("destroyed()"));
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // Goes through the same createGoal as a click. The cast holds because the factory below builds
    // this interface only for an AddGoalRow.
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            static_cast<AddGoalRow *>(widget())->createGoal();
    }
};

// Qt offers class names from the object's own class up through its bases. The text must match the
// meta-object name, namespace included, and null lets Qt go on to other factories and base
// classes.
QAccessibleInterface *addGoalRowFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("pickers::AddGoalRow"))
        if (auto *row = qobject_cast<AddGoalRow *>(object))
            return new AddGoalRowAccessible(row);
    return nullptr;
}
} // namespace

// Swaps the new editor in and keeps the old one for the destructor to put back, so nested scopes
// must end in reverse order of creation.
ScopedGoalEditor::ScopedGoalEditor(GoalEditor editor) : m_previous(std::move(goalEditor()))
{
    goalEditor() = std::move(editor);
}

ScopedGoalEditor::~ScopedGoalEditor()
{
    goalEditor() = std::move(m_previous);
}

QCoro::Task<std::optional<QString>> showGoalEditor(QWidget *context, toolkit::state::Container &container)
{
    // A copy, so the callable stays alive in this frame across the await even if the slot is
    // changed meanwhile.
    const GoalEditor editor = goalEditor();
    if (!editor)
        co_return std::nullopt;
    QCoro::Task<std::optional<QString>> editing = editor(context, container);
    co_return co_await std::move(editing);
}

AddGoalRow::AddGoalRow(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_animation(new QVariantAnimation(this))
{
    // The static's initialiser runs once per process, when the first row is built, so later rows
    // do not install the factory again.
    static const bool accessible = [] {
        QAccessible::installFactory(addGoalRowFactory);
        return true;
    }();
    (void)accessible;
    setObjectName(QStringLiteral("addGoalRow"));
    setAccessibleName(QStringLiteral("Add a goal"));
    setAccessibleDescription(QStringLiteral("button"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_hover = value.toReal();
        update();
    });
}

QSize AddGoalRow::sizeHint() const
{
    return QSize(240, 12 + 22 + 12);
}

void AddGoalRow::createGoal()
{
    interaction::haptics::selectionClick();
    // The task outlives this call, so the guard has to be taken now, while the row certainly
    // exists.
    toolkit::async::runDetached(createThenOpen(this, m_lifetime.guard(), &m_container),
                                QStringLiteral("[AddGoalRow] Create goal"));
}

void AddGoalRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    m_animation->stop();
    // Starting from the current value keeps a reversed fade smooth: a pointer that leaves at 0.4
    // fades from 0.4 to 0 without jumping to 1 first.
    m_animation->setStartValue(m_hover);
    m_animation->setEndValue(1.0);
    lifecycle::playOrSettle(*m_animation, theme::tokensOf(this).motion.hoverFade);
}

void AddGoalRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    m_animation->stop();
    m_animation->setStartValue(m_hover);
    m_animation->setEndValue(0.0);
    lifecycle::playOrSettle(*m_animation, theme::tokensOf(this).motion.hoverFade);
}

void AddGoalRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the row cancels the press.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        createGoal();
}

void AddGoalRow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        createGoal();
        return;
    }
    // Other keys go to the base class so that a parent can still receive them.
    QWidget::keyPressEvent(event);
}

void AddGoalRow::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor idle = withAlpha(colors.textMuted, 0.6);
    const QColor hot(kHover);
    const QColor ink = mix(idle, hot, m_hover);
    const qreal centre = height() / 2.0;
    const QRectF circle(20, centre - 11, 22, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(hot, 0.10 * m_hover));
    p.drawEllipse(circle);
    const theme::TextStyle plus{18, 300, 0, 1.0, ink};
    paintLine(p, QStringLiteral("+"), plus, circle.center().x() - lineWidth(QStringLiteral("+"), plus) / 2, centre,
              22);
    // The circle ends at x = 42, so the text starts at 54; a row 240 wide leaves it 240 - 42 - 12
    // - 20 = 166.
    paintLine(p, QStringLiteral("Add a goal"), theme::TextStyle{14, 400, 0, 1.3, ink}, circle.right() + 12, centre,
              width() - circle.right() - 12 - 20);
    if (hasFocus() && theme::isFocusVisible(this)) {
        p.setPen(QPen(colors.accent, 2));
        p.setBrush(Qt::NoBrush);
        // A pen 2 wide straddles its path, so the inset of 1 keeps the whole ring inside the
        // widget, where it is not clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
}

} // namespace pickers
