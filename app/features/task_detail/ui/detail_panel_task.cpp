#include "app/features/task_detail/ui/detail_panel_task.h"

#include "app/features/attachments/attachments_module.h"
#include "app/features/graph/graph_module.h"
#include "app/features/editor/editor_module.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/task_elements/ui/task_description_box.h"
#include "app/components/theme/state/color_hex.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/services/mention_text.h"
#include "app/core/services/timezone_service.h"
#include "app/features/favorites/favorites_module.h"
#include "app/features/goals/goals_module.h"
#include "app/features/panels/panels_module.h"
#include "app/features/quick_add/quick_add_module.h"
#include "app/features/tags/tags_module.h"
#include "app/features/task_detail/state/detail_texts.h"
#include "app/features/task_detail/ui/detail_parts.h"
#include "app/features/task_detail/ui/subtask_views.h"
#include "app/features/task_lists/task_lists_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/time/clock.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace task_detail {

using toolkit::state::AsyncValue;
using toolkit::state::Container;

namespace {


} // namespace

DetailPanelTask::DetailPanelTask(Container &container, QString taskId, QWidget *parent)
    : panels::DetailContentView(parent), m_container(container), m_taskId(std::move(taskId)), m_watch(container)
{
    setObjectName(QStringLiteral("detailPanelTask"));
    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);

    TaskDetailEditors::Hooks hooks;
    hooks.isShown = [] { return true; };
    hooks.onChanged = [this] { refreshStatus(); };
    hooks.onTitleReplaced = [this](const QString &text, const QList<mention_text::MentionSpan> &spans) {
        if (!m_title)
            return;
        m_settingTitle = true;
        m_title->setText(text);
        m_title->setMentions(spans);
        m_settingTitle = false;
        linkTitle(spans);
    };
    hooks.onDescriptionReplaced = [this] { rebuildDescription(); };
    m_editors = std::make_unique<TaskDetailEditors>(container, std::move(hooks));

    m_watch.on(tasks::pendingDeleteIdsProvider, [this](const QSet<QString> &ids) {
        m_pending = ids.contains(m_taskId);
        decide();
    });
    m_watch.on(tasks::taskDetailByIdProvider(m_taskId),
               [this](const AsyncValue<std::optional<Task>> &value) { onValue(value); });
    m_watch.on(services::todayAnchorProvider, [this](const toolkit::time::LocalDate &) { fillBody(); });
    m_watch.on(repositories::projectsProvider, [this](const auto &) { fillLocation(); });
    m_watch.on(storage::areasWithProjectsProvider, [this](const auto &) { fillLocation(); });
    m_watch.on(tags::entityTagsFromCacheProvider(tags::TaggedItem{models::TaggableEntityType::task, m_taskId}),
               [this](const auto &) { fillTags(); });
    m_watch.on(goals::activeGoalsProvider, [this](const auto &) { fillGoal(); });
    m_watch.on(tasks::tasksProvider, [this](const auto &) { fillParent(); });
}

DetailPanelTask::~DetailPanelTask()
{
    m_watch.clear();
    m_editors.reset();
}

void DetailPanelTask::flushPendingEdits()
{
    m_editors->release(false);
}

PropertyRow *DetailPanelTask::row(const QString &label) const
{
    return m_rows.value(label, nullptr);
}

DetailScreen DetailPanelTask::screen()
{
    DetailScreen s;
    s.context = this;
    s.form = DetailForm::panel;
    const QPointer<DetailPanelTask> self(this);
    s.editors = [self]() -> TaskDetailEditors * { return self ? self->m_editors.get() : nullptr; };
    s.moreAnchor = [self]() { return self ? anchorOf(self->m_more) : std::nullopt; };
    s.rebuild = [self] {
        if (self)
            self->decide();
    };
    return s;
}

void DetailPanelTask::onValue(const AsyncValue<std::optional<Task>> &value)
{
    m_value = value;
    decide();
}

void DetailPanelTask::setCurrent(QWidget *widget, DetailShown shown)
{
    m_shown = shown;
    if (widget == m_current)
        return;
    if (m_current) {
        if (m_current == m_body)
            m_body->hide();
        else
            m_current->deleteLater();
        m_stack->removeWidget(m_current);
    }
    m_current = widget;
    if (widget) {
        m_stack->addWidget(widget, 1);
        widget->show();
    }
}

void DetailPanelTask::decide()
{
    if (m_pending) {
        auto *blank = new QWidget;
        blank->setObjectName(QStringLiteral("detailBlank"));
        setCurrent(blank, DetailShown::blank);
        return;
    }
    if (m_value.isData()) {
        const std::optional<Task> &task = m_value.value();
        if (!task) {
            logo::EmptyStateOptions options;
            options.icon = glyph::gone;
            options.title = QStringLiteral("This task is gone");
            options.subtitle = QStringLiteral("It may have been deleted on another device.");
            auto *close = new QPushButton(QStringLiteral("Close"));
            close->setObjectName(QStringLiteral("goneClose"));
            theme::setButtonVariant(close, theme::ButtonVariant::text);
            Container *container = &m_container;
            connect(close, &QPushButton::clicked, close,
                    [container] { container->notifier(panels::detailPanelContentProvider).clear(); });
            options.action = close;
            auto *notice = new logo::EmptyStateView(options);
            notice->setObjectName(QStringLiteral("deletedTaskNotice"));
            setCurrent(notice, DetailShown::gone);
            return;
        }
        m_task = task;
    }
    if (!m_task) {
        if (m_value.hasError()) {
            Container *container = &m_container;
            const QString id = m_taskId;
            auto *failed = new feedback::ErrorView(
                m_value.error()->exception,
                [container, id] { container->invalidate(tasks::taskDetailByIdProvider(id)); }, true);
            failed->setObjectName(QStringLiteral("detailLoadFailed"));
            auto *box = new QWidget;
            auto *column = new QVBoxLayout(box);
            column->setContentsMargins(16, 16, 16, 16);
            column->addWidget(failed);
            column->addStretch(1);
            setCurrent(box, DetailShown::failed);
            return;
        }
        if (m_shown != DetailShown::loading)
            setCurrent(loading::skeletonLinesView(QStringLiteral("this task"), {0.7, 0.9, 0.5}, QMarginsF(16, 16, 16, 16)),
                       DetailShown::loading);
        return;
    }
    m_editors->syncFromTask(*m_task);
    if (!m_body)
        buildBody();
    setCurrent(m_body, DetailShown::task);
    fillBody();
}

void DetailPanelTask::buildBody()
{
    m_body = new QScrollArea(this);
    m_body->setObjectName(QStringLiteral("detailPanelBody"));
    m_body->setWidgetResizable(true);
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(m_body);
    content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(12, 12, 16, 24);
    m_column->setSpacing(0);
    const theme::AppColors colors = theme::appColorsOf(this);

    // Title row.
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    m_checkbox = new DetailCheckbox;
    m_checkbox->setOnTap([this] { toggleComplete(); });
    titleRow->addWidget(m_checkbox, 0, Qt::AlignTop);
    titleRow->addSpacing(12 - 8);
    quick_add_ui::MentionTextField::Settings settings;
    settings.hint = QStringLiteral("Task name");
    settings.style = theme::TextStyle{17, 700, -0.255, 1.2, colors.text};
    settings.maxLines = 2;
    settings.triggers = mention_text::TriggerSwitches{true, true, true, false};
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
    settings.onTagPicked = [this](const models::Tag &tag) {
        if (m_task)
            runDetailAction(applyTagPickerResult(screen(), m_container, *m_task, tag), "title tag");
    };
    settings.onPriorityPicked = [this](models::TaskPriority priority) {
        if (m_task)
            runDetailAction(setTaskPriority(screen(), m_container, *m_task, priority), "title priority");
    };
    settings.onLocationPicked = [this](std::optional<QString> area, std::optional<QString> project) {
        if (m_task)
            runDetailAction(moveTask(screen(), m_container, *m_task, std::nullopt, std::pair{area, project}),
                            "title location");
    };
    m_title = new quick_add_ui::MentionTextField(m_container, settings);
    m_title->setObjectName(QStringLiteral("detailTitleField"));
    m_title->setAccessibleName(QStringLiteral("Task name"));
    m_settingTitle = true;
    m_title->setText(m_editors->titleText());
    m_title->setMentions(m_editors->titleSpans());
    m_settingTitle = false;
    linkTitle(m_editors->titleSpans());
    titleRow->addWidget(m_title, 1, Qt::AlignTop);
    titleRow->addSpacing(4);
    auto *favorite = new favorites::FavoriteToggleButton(m_container, m_taskId, models::FavoriteType::task);
    favorite->setObjectName(QStringLiteral("detailFavorite"));
    favorite->setMinimumTarget(28);
    titleRow->addWidget(favorite, 0, Qt::AlignTop);
    m_more = detailIconButton(glyph::more, QStringLiteral("More options"), 18);
    m_more->setObjectName(QStringLiteral("detailMoreOptions"));
    m_more->setMinimumTarget(28);
    m_more->setOnTap([this] { openMoreMenu(); });
    titleRow->addWidget(m_more, 0, Qt::AlignTop);
    m_column->addLayout(titleRow);

    // Description and save status.
    m_column->addSpacing(8);
    m_descriptionSlot = new QWidget;
    auto *slotLayout = new QVBoxLayout(m_descriptionSlot);
    slotLayout->setContentsMargins(44 + 4, 0, 0, 0);
    m_column->addWidget(m_descriptionSlot);
    m_status = new editor::SaveStatusLabel(this);
    m_column->addWidget(m_status, 0, Qt::AlignRight);
    m_column->addSpacing(12);
    m_column->addWidget(detailDivider(this));
    m_column->addSpacing(8);
    rebuildDescription();

    // Properties.
    const auto addRow = [this](const QString &label, char32_t glyph) {
        auto *r = new PropertyRow(glyph, label, m_body->widget() ? m_body->widget() : m_body);
        r->setObjectName(QStringLiteral("propertyRow_") + label);
        m_rows.insert(label, r);
        m_column->addWidget(r);
        return r;
    };
    addRow(QStringLiteral("Location"), glyph::location);
    addRow(QStringLiteral("Schedule"), glyph::schedule);
    addRow(QStringLiteral("Deadline"), glyph::deadline);
    m_deadlineWarning = new theme::TextLabel(QStringLiteral("Due date is after deadline"),
                                             theme::TextStyle{11, 500, 0, 1.3, colors.amber});
    m_deadlineWarning->setObjectName(QStringLiteral("dueAfterDeadline"));
    m_deadlineWarning->setContentsMargins(36, 0, 0, 4);
    m_column->addWidget(m_deadlineWarning);
    addRow(QStringLiteral("Priority"), glyph::priority);
    addRow(QStringLiteral("Tags"), glyph::tags);
    addRow(QStringLiteral("Goal"), glyph::goal);
    addRow(QStringLiteral("Repeats"), glyph::repeat);

    // Parent.
    auto *parentBody = new QWidget;
    auto *parentRow = new QHBoxLayout(parentBody);
    parentRow->setContentsMargins(8, 6, 8, 6);
    parentRow->setSpacing(8);
    parentRow->addWidget(new feedback::GlyphView(glyph::subtask, 16, [](const QWidget *w) {
        return theme::appColorsOf(w).textSubtle;
    }), 0, Qt::AlignTop);
    m_parentLabel = new theme::TextLabel(QString(), theme::TextStyle{12, 500, 0, 1.35, colors.textSecondary});
    m_parentLabel->setWordWrap(true);
    m_parentLabel->setMaxLines(2);
    parentRow->addWidget(m_parentLabel, 1);
    m_parent = new interaction::Pressable(parentBody);
    m_parent->setObjectName(QStringLiteral("parentRow"));
    m_parent->setCornerRadius(6);
    m_parent->setOnTap([this] {
        if (m_task && m_task->parentId)
            m_container.notifier(panels::detailPanelContentProvider).showTask(*m_task->parentId);
    });
    m_column->addWidget(m_parent);

    m_subtasks = new PanelSubtasksBlock(m_container, m_taskId, m_body);
    m_column->addWidget(m_subtasks);

    m_column->addSpacing(16);
    m_column->addWidget(new attachments::AttachmentsSection(m_container, QStringLiteral("task"), m_taskId, true));
    m_column->addSpacing(16);
    auto *details = new theme::TextLabel(QStringLiteral("DETAILS"), theme::TextStyle{11, 700, 1.76, 1.3, colors.textSubtle});
    m_column->addWidget(details);
    m_column->addSpacing(8);
    m_created = new theme::TextLabel(QString(), theme::TextStyle{12, 400, 0, 1.4, colors.textFaint});
    m_created->setObjectName(QStringLiteral("createdLine"));
    m_column->addWidget(m_created);
    m_completed = new theme::TextLabel(QString(), theme::TextStyle{12, 400, 0, 1.4, colors.textFaint});
    m_completed->setObjectName(QStringLiteral("completedLine"));
    m_completed->setContentsMargins(0, 4, 0, 0);
    m_column->addWidget(m_completed);
    m_column->addStretch(1);
    m_column->addSpacing(16);
    m_column->addWidget(graph::makeConnectionsCard(m_container, QStringLiteral("task"), m_taskId));
    m_body->setWidget(content);
}

void DetailPanelTask::rebuildDescription()
{
    if (!m_descriptionSlot)
        return;
    if (m_descriptionBox) {
        m_descriptionBox->deleteLater();
        m_descriptionBox = nullptr;
        m_description = nullptr;
    }
    const DescriptionEditing made = makeDescriptionEditing(m_container, m_editors->descriptionController(), QStringLiteral("detailDescription"),
                                                           [this] { m_editors->descriptionEdited(); });
    if (!made.box)
        return;
    m_description = made.editor;
    m_descriptionBox = made.box;
    editor::acceptImageDrops(m_container, made.editor, QStringLiteral("task"), m_taskId);
    m_descriptionSlot->layout()->addWidget(m_descriptionBox);
    if (m_task)
        m_descriptionBox->setCompleted(m_task->completedAt.has_value());
}

void DetailPanelTask::linkTitle(const QList<mention_text::MentionSpan> &spans)
{
    if (!m_title)
        return;
    m_title->setHighlights(titleLinkHighlights(m_container, spans, theme::appColorsOf(this).slate));
}

void DetailPanelTask::refreshStatus()
{
    if (m_status)
        m_status->setStatus(m_editors->isSaving(), m_editors->lastSavedAt(), m_editors->saveFailed());
}

void DetailPanelTask::fillBody()
{
    if (!m_task || !m_body)
        return;
    const Task &task = *m_task;
    const bool open = !task.completedAt;
    const toolkit::time::LocalDate today = m_container.read(services::todayAnchorProvider);
    const theme::AppColors colors = theme::appColorsOf(this);

    m_checkbox->setState(!open, task.priority);
    QFont titleFont = theme::TextStyle{17, 700, -0.255, 1.2, {}}.font();
    titleFont.setStrikeOut(!open);
    m_title->setFont(titleFont);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::Text, open ? colors.text : colors.textMuted);
    m_title->setPalette(palette);
    m_title->setReadOnly(!open);
    if (m_descriptionBox)
        m_descriptionBox->setCompleted(!open);

    const DetailScreen s = screen();
    Container *container = &m_container;
    const auto action = [open](PropertyAction a) { return open ? a : PropertyAction(); };

    fillLocation();
    m_rows[QStringLiteral("Location")]->setAction(action([s, container, task](std::optional<QRectF> at) {
        runDetailAction(moveTask(s, *container, task, at), "move");
    }));

    m_rows[QStringLiteral("Schedule")]->setValue(scheduleRowValue(task, today));
    const QPointer<PropertyRow> scheduleRow = m_rows[QStringLiteral("Schedule")];
    scheduleRow->setAction(action([s, container, task, scheduleRow](std::optional<QRectF>) {
        runDetailAction(editSchedule(s, *container, task, anchorOf(scheduleRow)), "schedule");
    }));

    const ToneText deadline = deadlineRowValue(task, today);
    PropertyRow *deadlineRow = m_rows[QStringLiteral("Deadline")];
    deadlineRow->setValue(deadline);
    deadlineRow->setIconColor(deadline.tone == ValueTone::accent || deadline.tone == ValueTone::amber
                                  ? std::optional(toneColor(this, deadline.tone))
                                  : std::nullopt);
    deadlineRow->setAction(action([s, container, task](std::optional<QRectF> at) {
        runDetailAction(editDeadline(s, *container, task, at), "deadline");
    }));
    m_deadlineWarning->setVisible(dueAfterDeadline(task));

    PropertyRow *priorityRow = m_rows[QStringLiteral("Priority")];
    if (task.priority == models::TaskPriority::none) {
        priorityRow->setValue({QStringLiteral("Set priority"), ValueTone::placeholder});
        priorityRow->setIconColor(std::nullopt);
    } else {
        QString word = models::enumWireText(task.priority);
        word[0] = word[0].toUpper();
        priorityRow->setValue({word, ValueTone::normal});
        priorityRow->setIconColor(colors.priorityColor(task.priority));
        priorityRow->setAccessibleName(QStringLiteral("Priority: ") + word);
    }
    priorityRow->setAction(action([s, container, task](std::optional<QRectF> at) {
        runDetailAction(pickPriority(s, *container, task, at), "priority");
    }));

    fillTags();
    m_rows[QStringLiteral("Tags")]->setAction(action([s, container, task](std::optional<QRectF> at) {
        runDetailAction(showTags(s, *container, task, at), "tags");
    }));
    fillGoal();
    m_rows[QStringLiteral("Goal")]->setAction(action([s, container, task](std::optional<QRectF> at) {
        runDetailAction(pickGoal(s, *container, task, at), "goal");
    }));

    PropertyRow *repeats = m_rows[QStringLiteral("Repeats")];
    repeats->setVisible(task.isRecurring);
    repeats->setValue({task_lists::recurrenceSummary(task), ValueTone::normal});
    repeats->setAction({});

    fillParent();
    m_subtasks->setTask(task);

    const toolkit::time::Timestamp now = toolkit::time::clock().now();
    m_created->setText(QStringLiteral("Created ") + dates::relativeEditTime(task.createdAt, now));
    m_completed->setVisible(task.completedAt.has_value());
    if (task.completedAt)
        m_completed->setText(QStringLiteral("Completed ") + dates::relativeEditTime(*task.completedAt, now));
    refreshStatus();
}

void DetailPanelTask::fillLocation()
{
    if (!m_task || !m_body)
        return;
    const PanelLocation location = panelLocation(*m_task, m_container.read(repositories::projectsProvider),
                                                 m_container.read(storage::areasWithProjectsProvider));
    PropertyRow *r = m_rows[QStringLiteral("Location")];
    r->setGlyph(location.inbox ? glyph::inbox : location.unknown ? glyph::missing : glyph::location);
    r->setValue(location.value);
    std::optional<QColor> dot = theme::parseHexColorLoose(location.colorText);
    if (dot)
        dot->setAlphaF(0.8);
    r->setIconColor(dot);
}

void DetailPanelTask::fillTags()
{
    if (!m_task || !m_body)
        return;
    PropertyRow *r = m_rows[QStringLiteral("Tags")];
    QList<models::Tag> held =
        m_container.read(tags::entityTagsFromCacheProvider(tags::TaggedItem{models::TaggableEntityType::task, m_taskId}));
    if (held.isEmpty())
        r->setValue({QStringLiteral("Add tags"), ValueTone::muted});
    else
        r->setValueWidget(new tags::TagChipList(std::move(held), 3));
}

void DetailPanelTask::fillGoal()
{
    if (!m_task || !m_body)
        return;
    PropertyRow *r = m_rows[QStringLiteral("Goal")];
    if (!m_task->goalId) {
        r->setValue({QStringLiteral("Link a goal"), ValueTone::muted});
        return;
    }
    for (const models::Goal &goal : m_container.read(goals::activeGoalsProvider))
        if (goal.id == *m_task->goalId) {
            r->setValue({goal.title, ValueTone::normal});
            return;
        }
    r->setValue({QStringLiteral("Unknown goal"), ValueTone::muted});
}

void DetailPanelTask::fillParent()
{
    if (!m_task || !m_body)
        return;
    std::optional<Task> parent;
    if (m_task->parentId)
        parent = m_container.read(tasks::taskByIdProvider(*m_task->parentId));
    m_parent->setVisible(parent.has_value());
    if (parent)
        m_parentLabel->setText(QStringLiteral("Parent: ") + services::mentionPlainText(parent->title));
}

void DetailPanelTask::toggleComplete()
{
    if (m_task)
        runDetailAction(toggleCompletion(screen(), m_container, *m_task), "toggle");
}

void DetailPanelTask::openMoreMenu()
{
    if (m_task)
        runDetailAction(showMoreMenu(screen(), m_container, *m_task, anchorOf(m_more)), "more");
}

void DetailPanelTask::resizeEvent(QResizeEvent *event)
{
    panels::DetailContentView::resizeEvent(event);
}

void registerDetailPanelTask()
{
    panels::setDetailContentBuilder(panels::DetailPanelKind::task,
                                    [](Container &container, const panels::DetailPanelContent &content) {
                                        return new DetailPanelTask(container, content.id);
                                    });
}

} // namespace task_detail
