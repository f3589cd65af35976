/*
 * Shows one of four faces for a goal's linked tasks: hidden, failed, empty or filled. The
 * constructor creates the widgets for all of them, and setState picks between them from the async
 * value, checking a pending retry first, then an error, then a missing reply, then a zero total.
 * Retry only calls the owner's callback; the outcome comes back through a later setState.
 */
#include "app/features/goals/ui/goal_tasks_section.h"

#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/goals/ui/goal_page_sections.h"
#include "app/features/goals/ui/goal_progress_views.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace goals {

GoalTasksSection::GoalTasksSection(toolkit::state::Container &container, QString goalId,
                                   std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent), m_goalId(std::move(goalId)), m_onRetry(std::move(onRetry))
{
    setObjectName(QStringLiteral("goalTasksSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(goalSectionTitle(QStringLiteral("TASKS")));
    const theme::TextStyle note{13, 400};
    auto *failed = new theme::TextLabel(QStringLiteral("Couldn't load tasks"), note);
    failed->setObjectName(QStringLiteral("goalTasksErrorText"));
    auto *retry = new QPushButton(QStringLiteral("Retry"));
    retry->setObjectName(QStringLiteral("goalTasksRetry"));
    retry->setAccessibleName(QStringLiteral("Retry loading tasks"));
    retry->setCursor(Qt::PointingHandCursor);
    theme::setButtonVariant(retry, theme::ButtonVariant::text);
    connect(retry, &QPushButton::clicked, this, [this] {
        if (m_onRetry)
            m_onRetry();
    });
    m_error = pageSectionRow(failed, retry);
    m_error->setObjectName(QStringLiteral("goalTasksError"));
    // The explicit hide keeps the row hidden when the section is shown. setState also reads this
    // flag through isHidden, which, unlike isVisible, does not depend on whether the parents are
    // on screen.
    m_error->hide();
    layout->addWidget(m_error);
    m_empty = new theme::TextLabel(QStringLiteral("Link tasks to this goal from a task's details"), note);
    m_empty->setObjectName(QStringLiteral("goalTasksEmpty"));
    layout->addWidget(m_empty);
    m_summary = new GoalCountBar(QString());
    layout->addWidget(m_summary);
    m_rows = task_lists::makeTaskRows(container, this, QStringLiteral("goalTaskRows"));
    layout->addWidget(m_rows.widget);
}

void GoalTasksSection::setState(const toolkit::state::AsyncValue<models::GoalTasksResponse> &value)
{
    const models::GoalTasksResponse *reply = value.valueOrNull();
    // A retry keeps the failure on screen until it is answered.
    if (value.isLoading() && !reply && !m_error->isHidden())
        return;
    // A settled error wins even if an earlier reply is still carried by the value. The section
    // must be shown again here because a first load without a reply has hidden it as a whole.
    if (value.hasError() && !value.isRefreshing()) {
        show();
        m_error->show();
        m_empty->hide();
        m_summary->hide();
        m_rows.widget->hide();
        return;
    }
    m_error->hide();
    setVisible(reply != nullptr);
    if (!reply)
        return;
    // The total in the progress decides, not the length of the task list. With a total of 0 the
    // bar and rows are hidden and keep their old contents.
    const bool none = reply->progress.total == 0;
    m_empty->setVisible(none);
    m_summary->setVisible(!none);
    m_rows.widget->setVisible(!none);
    if (none)
        return;
    m_summary->setCounts(reply->progress.completed, reply->progress.total);
    // The goal id makes the key differ per goal: "g7" gives "goal_tasks_g7".
    m_rows.show(QStringLiteral("goal_tasks_") + m_goalId, reply->tasks);
}

} // namespace goals
