/*
 * Builds the side panel's view of one task around a TaskDetailBody, to which it hands itself as
 * the frame that supplies the gone, failed, loading and task views. taskView creates the widgets
 * and keeps pointers to those that change; fill and its helpers later write a task's values into
 * them, so the view must be built before it is filled. Taps on the rows start detail actions that
 * work on a copy of the task taken at the last fill. The body also makes the title, description,
 * save status and parent row that are laid out here.
 */
#include "app/features/task_detail/ui/detail_panel_task.h"

#include "app/features/attachments/attachments_module.h"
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
#include "app/features/graph/graph_module.h"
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

using toolkit::state::Container;

DetailPanelTask::DetailPanelTask(Container &container, QString taskId, QWidget *parent)
    : panels::DetailContentView(parent), m_container(container)
{
    setObjectName(QStringLiteral("detailPanelTask"));
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    TaskDetailBody::Looks looks;
    looks.titleStyle = theme::TextStyle{17, 700, -0.255, 1.2, {}};
    looks.titleTriggers = mention_text::TriggerSwitches{true, true, true, false};
    // This puts the description under the title's left edge: the checkbox is 44 wide and taskView
    // adds 12 - 8 = 4 after it, so both start at 48.
    looks.descriptionIndent = 44 + 4;
    looks.parentMargins = QMargins(8, 6, 8, 6);
    looks.parentTextSize = 12;
    // TaskDetailFrame is a private base, so the conversion has to be written here, inside the
    // class; make_unique could not do it from outside.
    m_body = std::make_unique<TaskDetailBody>(container, std::move(taskId), DetailForm::panel, looks, *this, *stack,
                                              static_cast<TaskDetailFrame &>(*this));
    // The start waits until m_body is assigned, because taskView and fill reach the body through
    // that member. Building the views from within the body's constructor would meet a null
    // pointer.
    m_body->start();
}

// The body goes first, while the rows and labels still exist: its watches reach them, and the base
// class's destructor deletes the child widgets afterwards.
DetailPanelTask::~DetailPanelTask()
{
    m_body.reset();
}

void DetailPanelTask::flushPendingEdits()
{
    m_body->editors().release(false);
}

// The result is null for an unknown label and also until taskView has run, because the rows are
// registered there.
PropertyRow *DetailPanelTask::row(const QString &label) const
{
    return m_rows.value(label, nullptr);
}

QWidget *DetailPanelTask::goneView()
{
    logo::EmptyStateOptions options;
    options.icon = glyph::gone;
    options.title = QStringLiteral("This task is gone");
    options.subtitle = QStringLiteral("It may have been deleted on another device.");
    auto *close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("goneClose"));
    theme::setButtonVariant(close, theme::ButtonVariant::text);
    // The handler holds the container rather than this view, since clearing the panel's content
    // may take down the view that the button belongs to.
    Container *container = &m_container;
    connect(close, &QPushButton::clicked, close,
            [container] { container->notifier(panels::detailPanelContentProvider).clear(); });
    options.action = close;
    auto *notice = new logo::EmptyStateView(options);
    notice->setObjectName(QStringLiteral("deletedTaskNotice"));
    return notice;
}

// The stretch below the error keeps it at the top of the panel instead of letting it spread over
// the full height.
QWidget *DetailPanelTask::failedView(std::exception_ptr error, std::function<void()> retry)
{
    auto *failed = new feedback::ErrorView(std::move(error), std::move(retry), true);
    failed->setObjectName(QStringLiteral("detailLoadFailed"));
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(failed);
    column->addStretch(1);
    return box;
}

QWidget *DetailPanelTask::loadingView()
{
    return loading::skeletonLinesView(QStringLiteral("this task"), {0.7, 0.9, 0.5}, QMarginsF(16, 16, 16, 16));
}

// The rows, the created and completed lines and the deadline warning are made without a task's
// values; fill supplies those and decides which of them are visible. If the view is built again,
// the members and the m_rows entries move to the new widgets.
QWidget *DetailPanelTask::taskView()
{
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("detailPanelBody"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(m_scroll);
    content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(12, 12, 16, 24);
    m_column->setSpacing(0);
    const theme::AppColors colors = theme::appColorsOf(this);

    // Title row.
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    titleRow->addWidget(m_body->makeCheckbox(), 0, Qt::AlignTop);
    titleRow->addSpacing(12 - 8);
    titleRow->addWidget(m_body->makeTitleField(), 1, Qt::AlignTop);
    titleRow->addSpacing(4);
    auto *favorite = new favorites::FavoriteToggleButton(m_container, m_body->taskId(), models::FavoriteType::task);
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
    m_column->addWidget(m_body->makeDescriptionSlot());
    m_column->addWidget(m_body->makeSaveStatus(), 0, Qt::AlignRight);
    m_column->addSpacing(12);
    m_column->addWidget(detailDivider(this));
    m_column->addSpacing(8);

    // Properties.
    const auto addRow = [this, content](const QString &label, char32_t glyph) {
        auto *r = new PropertyRow(glyph, label, content);
        r->setObjectName(QStringLiteral("propertyRow_") + label);
        // The label is the lookup key as well as the visible text. The fill functions use the same
        // words, so a renamed row must be renamed there too, otherwise the lookup yields a null
        // pointer. It also ends the object name, as in "propertyRow_Location".
        m_rows.insert(label, r);
        m_column->addWidget(r);
        return r;
    };
    addRow(QStringLiteral("Location"), glyph::location);
    addRow(QStringLiteral("Schedule"), glyph::schedule);
    addRow(QStringLiteral("Deadline"), glyph::deadline);
    // It sits directly below the Deadline row and takes part in the layout only while fill finds
    // the due date after the deadline.
    m_deadlineWarning = new theme::TextLabel(QStringLiteral("Due date is after deadline"),
                                             theme::TextStyle{11, 500, 0, 1.3, colors.amber});
    m_deadlineWarning->setObjectName(QStringLiteral("dueAfterDeadline"));
    m_deadlineWarning->setContentsMargins(36, 0, 0, 4);
    m_column->addWidget(m_deadlineWarning);
    addRow(QStringLiteral("Priority"), glyph::priority);
    addRow(QStringLiteral("Tags"), glyph::tags);
    addRow(QStringLiteral("Goal"), glyph::goal);
    addRow(QStringLiteral("Repeats"), glyph::repeat);

    m_column->addWidget(m_body->makeParentRow());
    m_subtasks = new PanelSubtasksBlock(m_container, m_body->taskId(), m_scroll);
    m_column->addWidget(m_subtasks);

    m_column->addSpacing(16);
    m_column->addWidget(
        new attachments::AttachmentsSection(m_container, QStringLiteral("task"), m_body->taskId(), true));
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
    // With little content the stretch pushes the connections card to the bottom of the panel; with
    // content taller than the panel it shrinks to nothing and the 16 below remains as the gap.
    m_column->addStretch(1);
    m_column->addSpacing(16);
    m_column->addWidget(graph::makeConnectionsCard(m_container, QStringLiteral("task"), taskId()));
    // The column's layout is already set on the content at this point. QScrollArea needs that
    // order, as a layout added after setWidget would leave the content unseen. From here on the
    // scroll area owns the content.
    m_scroll->setWidget(content);
    return m_scroll;
}

// The widgets are reused between calls, so each value, colour and visibility has to be set in both
// directions, also back to its default. The actions capture the task by value and must be renewed
// here too, or a tap would work on an older state of the task.
void DetailPanelTask::fill(const Task &task)
{
    const bool open = !task.completedAt;
    const toolkit::time::LocalDate today = m_container.read(services::todayAnchorProvider);
    const theme::AppColors colors = theme::appColorsOf(this);
    const DetailScreen s = m_body->screen();
    Container *container = &m_container;
    // For a completed task this yields an empty action, which PropertyRow::setAction turns into a
    // row without tap, hover or hand cursor: the values stay readable but cannot be edited from
    // here.
    const auto action = [open](PropertyAction a) { return open ? a : PropertyAction(); };

    fillLocation(task);
    m_rows[QStringLiteral("Location")]->setAction(action([s, container, task](std::optional<QRectF> at) {
        runDetailAction(moveTask(s, *container, task, at), "move");
    }));

    m_rows[QStringLiteral("Schedule")]->setValue(scheduleRowValue(task, today));
    // The schedule editor is anchored to the whole row, so the tap point is ignored and anchorOf
    // measures the row at the moment of the tap. Should the row be gone by then, the QPointer is
    // null and there is simply no anchor.
    const QPointer<PropertyRow> scheduleRow = m_rows[QStringLiteral("Schedule")];
    scheduleRow->setAction(action([s, container, task, scheduleRow](std::optional<QRectF>) {
        runDetailAction(editSchedule(s, *container, task, anchorOf(scheduleRow)), "schedule");
    }));

    const ToneText deadline = deadlineRowValue(task, today);
    PropertyRow *deadlineRow = m_rows[QStringLiteral("Deadline")];
    deadlineRow->setValue(deadline);
    // Only the accent and amber tones colour the icon. Passing nullopt otherwise takes away a
    // colour left by an earlier fill, for instance after the deadline was removed.
    deadlineRow->setIconColor(deadline.tone == ValueTone::accent || deadline.tone == ValueTone::amber
                                  ? std::optional(toneColor(this, deadline.tone))
                                  : std::nullopt);
    deadlineRow->setAction(action([s, container, task](std::optional<QRectF> at) {
        runDetailAction(editDeadline(s, *container, task, at), "deadline");
    }));
    m_deadlineWarning->setVisible(dueAfterDeadline(task));

    PropertyRow *priorityRow = m_rows[QStringLiteral("Priority")];
    // Leaving the priority unset has to reset the icon as well, since the row may still carry the
    // colour of the previous priority.
    if (task.priority == models::TaskPriority::none) {
        priorityRow->setValue({QStringLiteral("Set priority"), ValueTone::placeholder});
        priorityRow->setIconColor(std::nullopt);
    } else {
        QString word = models::enumWireText(task.priority);
        // Only the first letter is raised, so the wire text must not be empty.
        word[0] = word[0].toUpper();
        priorityRow->setValue({word, ValueTone::normal});
        priorityRow->setIconColor(colors.priorityColor(task.priority));
        priorityRow->setAccessibleName(QStringLiteral("Priority: ") + word);
    }
    priorityRow->setAction(action([s, container, task](std::optional<QRectF> at) {
        runDetailAction(pickPriority(s, *container, task, at), "priority");
    }));

    fillTags(task);
    m_rows[QStringLiteral("Tags")]->setAction(action([s, container, task](std::optional<QRectF> at) {
        runDetailAction(showTags(s, *container, task, at), "tags");
    }));
    fillGoal(task);
    m_rows[QStringLiteral("Goal")]->setAction(action([s, container, task](std::optional<QRectF> at) {
        runDetailAction(pickGoal(s, *container, task, at), "goal");
    }));

    // This row is for reading only: it is hidden for tasks that do not recur and has no action
    // even while the task is open.
    PropertyRow *repeats = m_rows[QStringLiteral("Repeats")];
    repeats->setVisible(task.isRecurring);
    repeats->setValue({task_lists::recurrenceSummary(task), ValueTone::normal});
    repeats->setAction({});

    m_subtasks->setTask(task);

    // One instant serves both lines, so their ages are measured from the same moment. The texts
    // are computed during a fill and do not advance by themselves between fills.
    const toolkit::time::Timestamp now = toolkit::time::clock().now();
    m_created->setText(QStringLiteral("Created ") + dates::relativeEditTime(task.createdAt, now));
    m_completed->setVisible(task.completedAt.has_value());
    if (task.completedAt)
        m_completed->setText(QStringLiteral("Completed ") + dates::relativeEditTime(*task.completedAt, now));
}

// The data is read, not watched, so a change to projects or areas appears here only when this
// function runs again.
void DetailPanelTask::fillLocation(const Task &task)
{
    const PanelLocation location = panelLocation(task, m_container.read(repositories::projectsProvider),
                                                 m_container.read(storage::areasWithProjectsProvider));
    PropertyRow *r = m_rows[QStringLiteral("Location")];
    // Inbox is tested first, then an unknown location; the ordinary location glyph is left for the
    // rest.
    r->setGlyph(location.inbox ? glyph::inbox : location.unknown ? glyph::missing : glyph::location);
    r->setValue(location.value);
    // A colour text that cannot be parsed gives no value, and the icon returns to its default
    // colour; a parsed one is drawn at 80% opacity.
    std::optional<QColor> dot = theme::parseHexColorLoose(location.colorText);
    if (dot)
        dot->setAlphaF(0.8);
    r->setIconColor(dot);
}

// Switching between text and chips needs no cleanup here, because the row drops its former value
// widget whichever of the two setters is called.
void DetailPanelTask::fillTags(const Task &task)
{
    PropertyRow *r = m_rows[QStringLiteral("Tags")];
    QList<models::Tag> held =
        m_container.read(tags::entityTagsFromCacheProvider(tags::TaggedItem{models::TaggableEntityType::task, task.id}));
    if (held.isEmpty())
        r->setValue({QStringLiteral("Add tags"), ValueTone::muted});
    else
        r->setValueWidget(new tags::TagChipList(std::move(held), 3));
}

// There are three outcomes: no goal id invites linking one, an id with a known title shows it, and
// an id whose title cannot be found shows "Unknown goal", so the link is not mistaken for a
// missing one.
void DetailPanelTask::fillGoal(const Task &task)
{
    PropertyRow *r = m_rows[QStringLiteral("Goal")];
    if (!task.goalId) {
        r->setValue({QStringLiteral("Link a goal"), ValueTone::muted});
        return;
    }
    const std::optional<QString> title = m_body->goalTitle(task);
    r->setValue(title ? ToneText{*title, ValueTone::normal} : ToneText{QStringLiteral("Unknown goal"), ValueTone::muted});
}

// Without a loaded task this does nothing, so it may be called while the panel is still loading or
// shows the gone notice.
void DetailPanelTask::toggleComplete()
{
    if (m_body->task())
        runDetailAction(toggleCompletion(m_body->screen(), m_container, *m_body->task()), "toggle");
}

void DetailPanelTask::openMoreMenu()
{
    // The menu opens against the button's bounds, not the tap point, so it lands in the same place
    // when it is opened by other means than a click.
    if (m_body->task())
        runDetailAction(showMoreMenu(m_body->screen(), m_container, *m_body->task(), anchorOf(m_more)), "more");
}

void registerDetailPanelTask()
{
    // The view is created without a parent, so whoever calls the builder has to place it in a
    // widget tree or delete it.
    panels::setDetailContentBuilder(panels::DetailPanelKind::task,
                                    [](Container &container, const panels::DetailPanelContent &content) {
                                        return new DetailPanelTask(container, content.id);
                                    });
}

} // namespace task_detail
