/*
 * Builds the section's widgets once and refills them on every update. The constructor stacks the
 * header row with its Add button, a count bar and a card around the rows; setSubgoals then derives
 * the rows and the number done in one pass over the goals, so the bar and the rows agree. No goal
 * is stored here, and clicks leave through the two callbacks given at construction.
 */
#include "app/features/goals/ui/goal_subgoals_section.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/goals/state/goal_values.h"
#include "app/features/goals/ui/goal_page_sections.h"
#include "app/features/goals/ui/goal_progress_views.h"
#include "toolkit/time/clock.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace goals {

GoalSubgoalsSection::GoalSubgoalsSection(std::function<void()> onAdd, std::function<void(const QString &)> onOpen,
                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("goalSubgoalsSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *add = new QPushButton(QStringLiteral("Add"));
    add->setObjectName(QStringLiteral("goalAddSubgoal"));
    add->setAccessibleName(QStringLiteral("Add subgoal"));
    add->setIcon(icons::icon(0xE047, 16, theme::appColorsOf(this).textMuted));
    add->setCursor(Qt::PointingHandCursor);
    theme::setButtonVariant(add, theme::ButtonVariant::text);
    // The callback moves into the handler, which is its only holder; an empty one makes the click
    // do nothing.
    connect(add, &QPushButton::clicked, this, [onAdd = std::move(onAdd)] {
        if (onAdd)
            onAdd();
    });
    layout->addWidget(pageSectionRow(goalSectionTitle(QStringLiteral("SUB-GOALS")), add));
    m_summary = new GoalCountBar(QStringLiteral(" completed"));
    m_summary->setObjectName(QStringLiteral("goalSubgoalSummary"));
    layout->addWidget(m_summary);
    m_rows = new GoalItemRows(QStringLiteral("goalSubgoalRows"), std::move(onOpen));
    m_card = pageCardAround(m_rows);
    layout->addWidget(m_card);
}

void GoalSubgoalsSection::setSubgoals(const QList<models::Goal> &subgoals)
{
    // The clock is read once, so every status label in the list is worked out against the same
    // moment.
    const toolkit::time::Timestamp now = toolkit::time::clock().now();
    QList<GoalItemRow> rows;
    rows.reserve(subgoals.size());
    qint64 done = 0;
    for (const models::Goal &subgoal : subgoals) {
        // completedAt alone decides what counts as done, not the status text: three goals of which
        // two have it set give 2 of 3.
        done += subgoal.completedAt ? 1 : 0;
        rows.append({subgoal.id, subgoal.title, goalStatusLabel(subgoal, now), subgoal.completedAt.has_value()});
    }
    m_rows->setRows(std::move(rows));
    m_summary->setCounts(done, subgoals.size());
    // No sub-goals: the header and "Add" alone, without an empty text.
    m_summary->setVisible(!subgoals.isEmpty());
    m_card->setVisible(!subgoals.isEmpty());
}

} // namespace goals
