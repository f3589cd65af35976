/*
 * Decides which view the host shows for one task and keeps the parts of the task view in step with
 * the units it watches. A new record or a change of the pending deletes goes through decide(),
 * which picks a view and hands it to setCurrent(); narrower changes refill just their own part
 * through whenShowing(). The frame builds the views and calls the make methods from its
 * taskView(), so the part pointers are null until then and are tested before use. Typing flows
 * from the fields to m_editors, which writes back through its hooks. Nothing shows until start()
 * is called.
 */
#include "app/features/task_detail/ui/task_detail_body.h"

#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/task_elements/ui/task_description_box.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/services/mention_text.h"
#include "app/core/services/timezone_service.h"
#include "app/features/editor/editor_module.h"
#include "app/features/goals/goals_module.h"
#include "app/features/panels/panels_module.h"
#include "app/features/quick_add/quick_add_module.h"
#include "app/features/tags/tags_module.h"
#include "app/features/task_detail/ui/detail_parts.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace task_detail {

using toolkit::state::AsyncValue;
using toolkit::state::Container;

TaskDetailBody::TaskDetailBody(Container &container, QString taskId, DetailForm form, Looks looks, QWidget &host,
                               QVBoxLayout &stack, TaskDetailFrame &frame)
    : m_container(container), m_taskId(std::move(taskId)), m_form(form), m_looks(std::move(looks)), m_host(host),
      m_stack(stack), m_frame(frame), m_watch(container)
{
    TaskDetailEditors::Hooks hooks;
    hooks.isShown = [] { return true; };
    hooks.onChanged = [this] { refreshStatus(); };
    hooks.onTitleReplaced = [this](const QString &text, const QList<mention_text::MentionSpan> &spans) {
        if (!m_title)
            return;
        // Setting the text and mentions can fire the field's own callbacks. The flag makes them
        // return early, or the replaced title would come back to the editors as if the user had
        // typed it.
        m_settingTitle = true;
        m_title->setText(text);
        m_title->setMentions(spans);
        m_settingTitle = false;
        // onMentionsChanged does nothing while the flag is up, so the link highlights have to be
        // renewed here.
        linkTitle(spans);
    };
    hooks.onDescriptionReplaced = [this] { rebuildDescription(); };
    m_editors = std::make_unique<TaskDetailEditors>(container, std::move(hooks));
}

TaskDetailBody::~TaskDetailBody()
{
    // The watches go first, so that no unit calls back into a body whose editors are already gone.
    m_watch.clear();
    m_editors.reset();
}

void TaskDetailBody::start()
{
    // Watched ahead of the record, so m_pending is known when the first record is decided on.
    m_watch.on(tasks::pendingDeleteIdsProvider, [this](const QSet<QString> &ids) {
        m_pending = ids.contains(m_taskId);
        decide();
    });
    m_watch.on(tasks::taskDetailByIdProvider(m_taskId),
               [this](const AsyncValue<std::optional<Task>> &value) { onValue(value); });
    // A new day changes no record, but the overdue marks and day texts depend on today, so the
    // view is refilled without going through decide().
    m_watch.on(services::todayAnchorProvider, [this](const toolkit::time::LocalDate &) { fill(); });
    // The value is ignored here and in the watches below: it is only a signal, and the fill
    // methods read the units themselves.
    const auto location = [this](const auto &) { whenShowing([this](const Task &t) { m_frame.fillLocation(t); }); };
    m_watch.on(repositories::projectsProvider, location);
    m_watch.on(storage::areasWithProjectsProvider, location);
    m_watch.on(tags::entityTagsFromCacheProvider(tags::TaggedItem{models::TaggableEntityType::task, m_taskId}),
               [this](const auto &) { whenShowing([this](const Task &t) { m_frame.fillTags(t); }); });
    const auto goal = [this](const auto &) { whenShowing([this](const Task &t) { m_frame.fillGoal(t); }); };
    // Must be the same unit that goalTitle() reads for this form, or the goal row would go stale.
    if (m_form == DetailForm::panel)
        m_watch.on(goals::activeGoalsProvider, goal);
    else
        m_watch.on(goals::goalsProvider, goal);
    m_watch.on(tasks::tasksProvider, [this](const auto &) { fillParent(); });
}

std::optional<QString> TaskDetailBody::goalTitle(const Task &task) const
{
    if (!task.goalId)
        return std::nullopt;
    QList<models::Goal> goals;
    if (m_form == DetailForm::panel) {
        goals = m_container.read(goals::activeGoalsProvider);
    } else {
        const AsyncValue<QList<models::Goal>> all = m_container.read(goals::goalsProvider);
        // Goals that are not loaded yet leave the list empty, so the answer is the same as for a
        // goal the list lacks. The watch on the goals refills the row once they arrive.
        if (all.hasValue())
            goals = all.value();
    }
    for (const models::Goal &goal : goals)
        if (goal.id == *task.goalId)
            return goal.title;
    return std::nullopt;
}

DetailScreen TaskDetailBody::screen()
{
    DetailScreen s;
    s.context = &m_host;
    s.form = m_form;
    // Handlers keep this struct across their waits, when the host may be gone, so each callback
    // tests the host before it touches the body. This relies on the body living as long as its
    // host.
    const QPointer<QWidget> host(&m_host);
    s.editors = [host, this]() -> TaskDetailEditors * { return host ? m_editors.get() : nullptr; };
    s.moreAnchor = [host, this]() { return host ? anchorOf(m_frame.moreButton()) : std::nullopt; };
    s.rebuild = [host, this] {
        if (host)
            decide();
    };
    return s;
}

void TaskDetailBody::onValue(const AsyncValue<std::optional<Task>> &value)
{
    m_value = value;
    decide();
}

void TaskDetailBody::setCurrent(QWidget *widget, DetailShown shown)
{
    m_shown = shown;
    if (widget == m_current)
        return;
    if (m_current) {
        // The task view is only hidden, because the body keeps raw pointers to the fields inside
        // it and shows it again later. Other views are thrown away, with deleteLater since the
        // call can come from a click inside them, such as the retry of the failure view.
        if (m_current == m_view)
            m_view->hide();
        else
            m_current->deleteLater();
        m_stack.removeWidget(m_current);
    }
    m_current = widget;
    if (widget) {
        m_stack.addWidget(widget, 1);
        widget->show();
    }
}

// The order of the tests is their precedence: a running delete hides even a loaded task, a missing
// record comes next, and loading or failure shows only when no task was ever received.
void TaskDetailBody::decide()
{
    if (m_pending) {
        auto *blank = new QWidget;
        blank->setObjectName(QStringLiteral("detailBlank"));
        setCurrent(blank, DetailShown::blank);
        return;
    }
    // When the value is not data, m_task keeps the earlier record. A task that loaded once
    // therefore stays on screen with its editors through a later reload or a failed one.
    if (m_value.isData()) {
        if (!m_value.value()) {
            setCurrent(m_frame.goneView(), DetailShown::gone);
            return;
        }
        m_task = m_value.value();
    }
    if (!m_task) {
        if (m_value.hasError()) {
            // The retry holds the container and the id instead of this, so it needs nothing of the
            // body when it runs.
            Container *container = &m_container;
            const QString id = m_taskId;
            setCurrent(m_frame.failedView(m_value.error()->exception,
                                          [container, id] { container->invalidate(tasks::taskDetailByIdProvider(id)); }),
                       DetailShown::failed);
            return;
        }
        // A loading view already on screen is kept rather than rebuilt for each value. m_shown
        // starts as blank, so the first call gets through.
        if (m_shown != DetailShown::loading)
            setCurrent(m_frame.loadingView(), DetailShown::loading);
        return;
    }
    // Must come before taskView(): the title field and the description editor take their first
    // content from the editors.
    m_editors->syncFromTask(*m_task);
    if (!m_view)
        m_view = m_frame.taskView();
    setCurrent(m_view, DetailShown::task);
    fill();
    m_frame.taskShown();
}

void TaskDetailBody::whenShowing(const std::function<void(const Task &)> &fill)
{
    // The task view also counts while it is hidden behind the blank or gone view, so fills go on
    // reaching it there.
    if (m_task && m_view)
        fill(*m_task);
}

void TaskDetailBody::fill()
{
    whenShowing([this](const Task &task) {
        showCompletion(task);
        m_frame.fill(task);
        fillParent();
        refreshStatus();
    });
}

DetailCheckbox *TaskDetailBody::makeCheckbox()
{
    m_checkbox = new DetailCheckbox;
    m_checkbox->setOnTap([this] {
        // Reads m_task at the tap, so the toggle acts on the newest record and not on the one the
        // checkbox was made with.
        if (m_task)
            runDetailAction(toggleCompletion(screen(), m_container, *m_task), "toggle");
    });
    return m_checkbox;
}

quick_add_ui::MentionTextField *TaskDetailBody::makeTitleField()
{
    quick_add_ui::MentionTextField::Settings settings;
    settings.hint = QStringLiteral("Task name");
    settings.style = m_looks.titleStyle;
    settings.style.color = theme::appColorsOf(&m_host).text;
    settings.maxLines = 2;
    settings.triggers = m_looks.titleTriggers;
    settings.onChanged = [this](const QString &text) {
        if (!m_settingTitle)
            m_editors->titleEdited(text);
    };
    settings.onMentionsChanged = [this](const QList<mention_text::MentionSpan> &spans) {
        if (m_settingTitle)
            return;
        m_editors->setTitleSpans(spans);
        linkTitle(spans);
    };
    settings.onSubmitted = [this](const QString &) {
        if (m_description)
            m_description->setFocus(Qt::TabFocusReason);
    };
    // The picks a completed task's title offers none of.
    settings.onTagPicked = [this](const models::Tag &tag) {
        if (m_task && !m_task->completedAt)
            runDetailAction(applyTagPickerResult(screen(), m_container, *m_task, tag), "title tag");
    };
    settings.onPriorityPicked = [this](models::TaskPriority priority) {
        if (m_task && !m_task->completedAt)
            runDetailAction(setTaskPriority(screen(), m_container, *m_task, priority), "title priority");
    };
    settings.onLocationPicked = [this](std::optional<QString> area, std::optional<QString> project) {
        // No anchor is needed: the picked pair makes moveTask skip its popover.
        if (m_task && !m_task->completedAt)
            runDetailAction(moveTask(screen(), m_container, *m_task, std::nullopt, std::pair{area, project}),
                            "title location");
    };
    m_title = new quick_add_ui::MentionTextField(m_container, settings);
    m_title->setObjectName(m_form == DetailForm::panel ? QStringLiteral("detailTitleField")
                                                       : QStringLiteral("pageTitleField"));
    m_title->setAccessibleName(QStringLiteral("Task name"));
    // Without the flag the loaded title would be reported as an edit as soon as the field is made.
    m_settingTitle = true;
    m_title->setText(m_editors->titleText());
    m_title->setMentions(m_editors->titleSpans());
    m_settingTitle = false;
    linkTitle(m_editors->titleSpans());
    return m_title;
}

QWidget *TaskDetailBody::makeDescriptionSlot()
{
    // The slot keeps its place in the frame's layout while rebuildDescription() swaps the box
    // inside it.
    m_descriptionSlot = new QWidget;
    auto *slot = new QVBoxLayout(m_descriptionSlot);
    slot->setContentsMargins(m_looks.descriptionIndent, 0, 0, 0);
    rebuildDescription();
    return m_descriptionSlot;
}

editor::SaveStatusLabel *TaskDetailBody::makeSaveStatus()
{
    m_status = new editor::SaveStatusLabel(&m_host);
    refreshStatus();
    return m_status;
}

interaction::Pressable *TaskDetailBody::makeParentRow()
{
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(m_looks.parentMargins);
    row->setSpacing(8);
    row->addWidget(new feedback::GlyphView(glyph::subtask, 16, [](const QWidget *w) {
        return theme::appColorsOf(w).textSubtle;
    }), 0, Qt::AlignTop);
    m_parentLabel = new theme::TextLabel(QString(), theme::TextStyle{double(m_looks.parentTextSize), 500, 0, 1.35,
                                                                     theme::appColorsOf(&m_host).textSecondary});
    m_parentLabel->setWordWrap(true);
    m_parentLabel->setMaxLines(2);
    row->addWidget(m_parentLabel, 1);
    m_parent = new interaction::Pressable(body);
    m_parent->setObjectName(QStringLiteral("parentRow"));
    m_parent->setCornerRadius(6);
    m_parent->setOnTap([this] {
        if (!m_task || !m_task->parentId)
            return;
        // The panel shows the parent in itself; the page opens the parent's page.
        if (m_form == DetailForm::panel)
            m_container.notifier(panels::detailPanelContentProvider).showTask(*m_task->parentId);
        else if (toolkit::router::Router *router = toolkit::router::routerOf(&m_host))
            router->push(QStringLiteral("/tasks/") + *m_task->parentId);
    });
    return m_parent;
}

void TaskDetailBody::showCompletion(const Task &task)
{
    const bool open = !task.completedAt;
    const theme::AppColors colors = theme::appColorsOf(&m_host);
    if (m_checkbox)
        m_checkbox->setState(!open, task.priority);
    if (m_title) {
        // Starts from the plain title style each time, so the strike goes away again when a
        // completed task is reopened.
        QFont titleFont = m_looks.titleStyle.font();
        titleFont.setStrikeOut(!open);
        m_title->setFont(titleFont);
        QPalette palette = m_title->palette();
        palette.setColor(QPalette::Text, open ? colors.text : colors.textMuted);
        m_title->setPalette(palette);
        m_title->setReadOnly(!open);
        m_title->setTriggers(open ? m_looks.titleTriggers : mention_text::TriggerSwitches{}, std::nullopt);
    }
    if (m_descriptionBox)
        m_descriptionBox->setCompleted(!open);
}

void TaskDetailBody::fillParent()
{
    if (!m_task || !m_view || !m_parent)
        return;
    std::optional<Task> parent;
    if (m_task->parentId)
        parent = m_container.read(tasks::taskByIdProvider(*m_task->parentId));
    // The row hides both for a task without a parent and for a parent the unit cannot give, so the
    // label never shows a bare "Parent: ".
    m_parent->setVisible(parent.has_value());
    if (parent)
        m_parentLabel->setText(QStringLiteral("Parent: ") + services::mentionPlainText(parent->title));
}

void TaskDetailBody::rebuildDescription()
{
    if (!m_descriptionSlot)
        return;
    if (m_descriptionBox) {
        // The old box goes later, but both pointers are cleared at once. If no new box is made
        // below, they stay null and their users skip them.
        m_descriptionBox->deleteLater();
        m_descriptionBox = nullptr;
        m_description = nullptr;
    }
    const DescriptionEditing made = makeDescriptionEditing(
        m_container, m_editors->descriptionController(),
        m_form == DetailForm::panel ? QStringLiteral("detailDescription") : QStringLiteral("pageDescription"),
        [this] { m_editors->descriptionEdited(); });
    if (!made.box)
        return;
    m_description = made.editor;
    m_descriptionBox = made.box;
    editor::acceptImageDrops(m_container, made.editor, QStringLiteral("task"), m_taskId);
    m_descriptionSlot->layout()->addWidget(m_descriptionBox);
    // showCompletion() runs only with the next fill, so a box made in between takes its completed
    // look here.
    if (m_task)
        m_descriptionBox->setCompleted(m_task->completedAt.has_value());
}

void TaskDetailBody::linkTitle(const QList<mention_text::MentionSpan> &spans)
{
    if (m_title)
        m_title->setHighlights(titleLinkHighlights(m_container, spans, theme::appColorsOf(&m_host).slate));
}

void TaskDetailBody::refreshStatus()
{
    // The editors can report a change before the frame has made the label; makeSaveStatus() then
    // catches up with its own refresh.
    if (m_status)
        m_status->setStatus(m_editors->isSaving(), m_editors->lastSavedAt(), m_editors->saveFailed());
}

} // namespace task_detail
