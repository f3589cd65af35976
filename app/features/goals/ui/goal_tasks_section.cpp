#include "app/features/goals/ui/goal_tasks_section.h"

#include "app/components/feedback/ui/error_view.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/goals/ui/goal_page_sections.h"
#include "app/features/goals/ui/goal_progress_views.h"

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
    m_empty = new theme::TextLabel(QStringLiteral("Link tasks to this goal from a task's details"), theme::TextStyle{13, 400});
    m_empty->setObjectName(QStringLiteral("goalTasksEmpty"));
    layout->addWidget(m_empty);
    m_summary = new GoalCountBar(QString());
    layout->addWidget(m_summary);
    m_rows = task_lists::makeTaskRows(container, this, QStringLiteral("goalTaskRows"));
    m_card = m_rows.widget;
    layout->addWidget(m_card);
}

void GoalTasksSection::setState(const toolkit::state::AsyncValue<models::GoalTasksResponse> &value)
{
    const models::GoalTasksResponse *reply = value.valueOrNull();
    if (value.hasError() && !value.isRefreshing()) {
        show();
        if (!m_error) {
            m_error = new feedback::ErrorView(value.error()->exception, [this] {
                if (m_onRetry)
                    m_onRetry();
            }, true);
            m_error->setObjectName(QStringLiteral("goalTasksError"));
            static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_error);
        }
        m_error->show();
        m_empty->hide();
        m_summary->hide();
        m_card->hide();
        return;
    }
    if (m_error)
        m_error->hide();
    setVisible(reply != nullptr);
    if (!reply)
        return;
    const bool none = reply->progress.total == 0;
    m_empty->setVisible(none);
    m_summary->setVisible(!none);
    m_card->setVisible(!none);
    if (none)
        return;
    m_summary->setCounts(reply->progress.completed, reply->progress.total);
    m_rows.show(QStringLiteral("goal_tasks_") + m_goalId, reply->tasks);
}

} // namespace goals
