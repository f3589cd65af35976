/*
 * Shows a task's open and completed subtasks under a progress header, with a field for adding
 * more, arranged once for the panel and once as a section. Each arrangement watches the
 * container's providers for one task id, keeps the latest lists as members and pushes them down
 * into the row list and header. Edits travel the other way: a drag, a move or a typed title starts
 * a detached coroutine on a notifier. The widgets do not alter their own task lists for an edit;
 * they show whatever the providers deliver next.
 */
#include "app/features/task_detail/ui/subtask_views.h"

#include "app/components/add_buttons/ui/inline_add_row.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/error_snackbar.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/organize/organize_module.h"
#include "app/features/panels/panels_module.h"
#include "app/features/task_detail/state/detail_texts.h"
#include "app/features/task_detail/ui/detail_parts.h"
#include "app/features/task_lists/task_lists_module.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/router/motion.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace task_detail {

using toolkit::state::Container;

namespace {

// Ties the completed header built in rebuild() to the headerToggled hook, which ignores toggles
// carrying another key.
const QString kCompletedToggle = QStringLiteral("subtasks_completed");


} // namespace

// ---- SubtaskProgressBar ------------------------------------------------------------------------

SubtaskProgressBar::SubtaskProgressBar(QWidget *parent)
    : QWidget(parent), m_fill(new QVariantAnimation(this)), m_pulse(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("subtaskProgressBar"));
    setFixedHeight(9);
    setMinimumWidth(40);
    m_fill->setStartValue(0.0);
    m_fill->setEndValue(1.0);
    // The animation runs a plain 0 to 1, and the bar's real ends are m_from and m_target. From
    // 0.25 to 0.75, a value of 0.5 shows 0.5.
    connect(m_fill, &QVariantAnimation::valueChanged, this, [this](const QVariant &t) {
        m_shown = m_from + (m_target - m_from) * t.toDouble();
        update();
    });
    m_pulse->setDuration(int(theme::tokensOf(this).motion.progressPulse.duration.count()));
    m_pulse->setStartValue(0.0);
    m_pulse->setEndValue(1.0);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const double t = v.toDouble();
        const QEasingCurve ease = theme::cubicCurve(0.0, 0.0, 0.58, 1.0);
        // Grows to 1.05 over the first 40% of the time and shrinks back over the other 60%. Both
        // branches give 1.05 at t = 0.4, so the height does not jump, and t = 1 ends at exactly
        // 1.0.
        m_scale = t < 0.4 ? 1.0 + 0.05 * ease.valueForProgress(t / 0.4)
                          : 1.05 - 0.05 * ease.valueForProgress((t - 0.4) / 0.6);
        update();
    });
}

SubtaskProgressBar::~SubtaskProgressBar()
{
    // The animations are child objects, deleted by the base destructor after this class's members
    // are gone. Stopping them here keeps a tick from reaching the lambdas, which write those
    // members.
    m_fill->stop();
    m_pulse->stop();
}

void SubtaskProgressBar::setFraction(double fraction)
{
    // Compares with the target, not with what is shown, so repeating a value lets a running
    // animation finish instead of restarting it.
    if (fraction == m_target)
        return;
    // A change in mid-animation continues from the length on screen. If the bar has reached 0.3 on
    // its way to 0.5 and 0.75 arrives, it runs from 0.3 to 0.75 without a jump.
    m_from = m_shown;
    m_target = fraction;
    m_fill->stop();
    lifecycle::playOrSettle(*m_fill, theme::tokensOf(this).motion.progress);
}

void SubtaskProgressBar::pulse()
{
    // Counted before the reduced motion check, so a pulse that is not animated still counts.
    // Stopping first makes a second pulse start again from the beginning.
    ++m_pulses;
    m_pulse->stop();
    if (toolkit::motion::reducedMotion())
        return;
    m_pulse->start();
}

void SubtaskProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    // The pulse changes only the thickness, 3 px up to 3.15, and the track stays centred in the
    // fixed 9 px height.
    const qreal h = 3 * m_scale;
    const QRectF track(0, (height() - h) / 2, width(), h);
    p.translate(track.center());
    p.scale(1, 1);
    p.translate(-track.center());
    QColor trackColor = colors.text;
    trackColor.setAlphaF(0.08);
    p.setPen(Qt::NoPen);
    p.setBrush(trackColor);
    p.drawRoundedRect(track, h / 2, h / 2);
    if (m_shown > 0) {
        p.setBrush(colors.green);
        // The clamp keeps the fill inside the track for any value: at 200 px wide, 0.25 fills 50
        // px and 1.2 fills 200.
        p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * std::clamp(m_shown, 0.0, 1.0), h), h / 2, h / 2);
    }
}

// ---- SubtaskRows ------------------------------------------------------------------------------

SubtaskRows::SubtaskRows(Container &container, QString listKey, QWidget *parent)
    : QWidget(parent), m_container(container), m_listKey(std::move(listKey))
{
    setObjectName(QStringLiteral("subtaskRows"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_list = new task_lists::TaskListView(container, this);
    m_list->setObjectName(QStringLiteral("subtaskList"));
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMaxContentWidth(4000);
    m_list->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_list);
    // The list has no scroll bars of its own, so its height must follow its content, or rows would
    // be cut off.
    connect(m_list, &task_lists::TaskListView::contentHeightChanged, this, [this](int height) {
        m_list->setFixedHeight(std::max(0, height));
    });
    // Starts from the shared task actions and replaces only the four hooks below, which need this
    // list's own order, toggle state or open handler.
    task_lists::TaskListHooks hooks = task_lists::taskActionHooks(container, m_list);
    // m_open is read at the time of the tap, so a handler given later through setOnOpen() takes
    // effect without setting the hooks again.
    hooks.open = [this](const Task &task, task_lists::RowHandle) {
        if (m_open)
            m_open(task);
    };
    hooks.headerToggled = [this](const QString &key) {
        if (key == kCompletedToggle)
            toggleCompleted();
    };
    hooks.moveBy = [this](const task_lists::ListItem &item, int delta) {
        if (!item.task)
            return;
        // Looked up by id among the open tasks only; a completed row is not found, gives an index
        // equal to the size, and is turned away by the next check.
        const qsizetype at = std::find_if(m_openTasks.begin(), m_openTasks.end(),
                                          [&](const Task &t) { return t.id == item.task->id; })
                             - m_openTasks.begin();
        if (at >= m_openTasks.size() || at + delta < 0 || at + delta >= m_openTasks.size())
            return;
        // The target is a gap, not a row: row i lies between gaps i and i + 1. In A, B, C, moving
        // A down asks for gap 2, between B and C, since gap 1 is where A already is; moving B up
        // asks for gap 0.
        reorder(int(at), int(delta < 0 ? at - 1 : at + 2));
    };
    hooks.drop = [this](const Task &task, const std::any &change, const task_lists::RowList &) {
        // The pointer form of any_cast gives null for another type instead of throwing, so a drop
        // that is not a reorder ends here quietly.
        const auto *action = std::any_cast<organize::DropAction>(&change);
        const auto *slot = action ? action->as<organize::DropAction::Reorder>() : nullptr;
        if (!slot)
            return;
        const qsizetype from = std::find_if(m_openTasks.begin(), m_openTasks.end(),
                                            [&](const Task &t) { return t.id == task.id; })
                               - m_openTasks.begin();
        // The slot's index is passed on unchanged, in the same gap numbering that rebuild() gives
        // its gap items.
        if (from < m_openTasks.size())
            reorder(int(from), int(slot->index));
    };
    m_list->setHooks(std::move(hooks));
    m_open = [this](const Task &task) { task_lists::openTask(m_container, task.id); };
}

void SubtaskRows::setOnOpen(std::function<void(const Task &)> open)
{
    m_open = std::move(open);
}

void SubtaskRows::setTasks(const QList<Task> &open, const QList<Task> &completed)
{
    // Both arrangements call this whenever one of their values arrives, often with the same lists;
    // returning early spares a full rebuild of the rows.
    if (open == m_openTasks && completed == m_completed)
        return;
    m_openTasks = open;
    m_completed = completed;
    rebuild();
}

bool SubtaskRows::isReorderable() const
{
    // A single task has nowhere to move, so rebuild() then leaves out the gaps and marks its row
    // as not reorderable.
    return m_openTasks.size() >= 2;
}

void SubtaskRows::toggleCompleted()
{
    m_expanded = !m_expanded;
    rebuild();
}

void SubtaskRows::rebuild()
{
    using task_lists::ListItem;
    QList<ListItem> items;
    const bool reorder = isReorderable();
    // One row list is shared by the open rows and gaps. It holds the ids of the open tasks only,
    // so completed rows take no part in the ordering.
    auto list = std::make_shared<task_lists::RowList>();
    list->listKey = m_listKey;
    for (const Task &t : m_openTasks)
        list->ids << t.id;
    std::shared_ptr<const task_lists::RowList> shared = list;
    // With two tasks the items run gap 0, A, gap 1, B, gap 2: always one gap more than rows, so a
    // drop can land before the first and after the last.
    if (reorder)
        items << ListItem::gap(shared, 0);
    int index = 0;
    for (const Task &t : m_openTasks) {
        task_lists::RowOptions options;
        options.reorderable = reorder;
        options.list = shared;
        options.position = index;
        options.showLocation = false;
        items << ListItem::taskRow(t, options);
        ++index;
        if (reorder)
            items << ListItem::gap(shared, index);
    }
    if (!m_completed.isEmpty()) {
        task_lists::HeaderInfo header;
        header.title = QString::number(m_completed.size()) + QStringLiteral(" completed");
        header.collapsible = true;
        header.collapsed = !m_expanded;
        header.toggleKey = kCompletedToggle;
        header.topSpace = m_openTasks.isEmpty() ? 0 : 4;
        items << ListItem::headerItem(QStringLiteral("completed_header"), header);
        // The header stays while collapsed, with its count, and only the rows below it are left
        // out. These rows get no row list and count positions from 0 again.
        if (m_expanded) {
            int position = 0;
            for (const Task &t : m_completed) {
                task_lists::RowOptions options;
                options.completedRow = true;
                options.showLocation = false;
                options.position = position++;
                items << ListItem::taskRow(t, options);
            }
        }
    }
    m_list->setItems(items);
    // Also set here, so the height already fits the new items when this returns.
    m_list->setFixedHeight(std::max(0, m_list->contentHeight()));
}

// `from` is a row index and `to` a gap index, counted with the moved task still in place.
// m_openTasks is left as it is; a new order comes in through setTasks().
void SubtaskRows::reorder(int from, int to)
{
    if (from < 0 || from >= m_openTasks.size())
        return;
    interaction::haptics::selectionClick();
    const Task moved = m_openTasks[from];
    // The lambda captures nothing and takes its data as parameters by value: those are copied into
    // the coroutine's frame, while captures would be gone with the temporary lambda at the first
    // suspension. The task and list therefore stay as they were when the move was made, even if
    // setTasks() replaces the members meanwhile.
    toolkit::async::runDetached(
        [](tasks::TaskOrganization *organization, Task task, qsizetype index, QList<Task> list) -> QCoro::Task<> {
            QCoro::Task<> reordering = organization->reorderWithinList(task, index, list);
            co_await std::move(reordering);
        }(&m_container.notifier(tasks::taskOrganizationProvider), moved, to, m_openTasks),
        QStringLiteral("[DetailPanelTask] subtask reorder"));
}

// ---- AddSubtaskField ------------------------------------------------------------------------------

AddSubtaskField::AddSubtaskField(Container &container, Form form, QWidget *parent)
    : QWidget(parent), m_container(container), m_form(form)
{
    setObjectName(QStringLiteral("addSubtaskField"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_row = new add_buttons::InlineAddRow({QStringLiteral("Add subtask"), [this] { submit(); }, std::nullopt}, this);
    m_row->opener()->setObjectName(QStringLiteral("addSubtaskOpener"));
    m_row->field()->setObjectName(QStringLiteral("addSubtaskInput"));
    column->addWidget(m_row);
}

void AddSubtaskField::open()
{
    m_row->startEditing();
}

void AddSubtaskField::close()
{
    m_row->stopEditing();
}

bool AddSubtaskField::isOpen() const
{
    return m_row->isEditing();
}

QLineEdit *AddSubtaskField::field() const
{
    return m_row->field();
}

interaction::Pressable *AddSubtaskField::opener() const
{
    return m_row->opener();
}

void AddSubtaskField::submit()
{
    const QString typed = field()->text().trimmed();
    if (typed.isEmpty()) {
        // The section's field closes on an empty Enter; the panel's stays as it is.
        if (m_form == Form::section)
            close();
        return;
    }
    // Cleared before the request is sent, so the next title can be typed at once; the coroutine
    // keeps its own copy of the text in case creating fails.
    field()->clear();
    // Built now rather than in the coroutine, so a later change of parent task does not redirect a
    // title already submitted.
    const models::CreateTaskRequest request = createSubtaskRequest(m_parent, typed);
    Container *container = &m_container;
    toolkit::async::runDetached(
        [](AddSubtaskField *self, toolkit::async::Lifetime::Guard guard, Container *container,
           models::CreateTaskRequest request, QString typed) -> QCoro::Task<> {
            tasks::TaskMutations *mutations = &container->notifier(tasks::taskMutationsProvider);
            std::exception_ptr failure;
            try {
                QCoro::Task<Task> creating = mutations->createTask(request);
                (void)co_await std::move(creating);
            } catch (...) {
                // Only stored and logged here, ahead of the guard, so a failure reaches the log
                // even when the field no longer exists.
                failure = std::current_exception();
                appLog(QStringLiteral("[DetailPanelTask] subtask create failed: ")
                       + toolkit::async::describeException(failure));
            }
            // The widget may have been destroyed during the await. `self` must not be touched
            // before this check.
            if (!guard)
                co_return;
            if (failure) {
                // The text comes back, so nothing typed is lost, and the user learns why.
                if (self->field()->text().isEmpty())
                    self->field()->setText(typed);
                feedback::showOperationError(*container, failure);
            }
            // Ready for another title after success or failure, but only while the row is still
            // open, so a field closed in the meantime does not take the focus.
            if (self->isOpen())
                self->field()->setFocus(Qt::OtherFocusReason);
        }(this, m_lifetime.guard(), container, request, typed),
        QStringLiteral("[DetailPanelTask] add subtask"));
}

// ---- SubtaskHeader ---------------------------------------------------------------------------------

SubtaskHeader::SubtaskHeader(const QString &label, const theme::TextStyle &style, int leadingInset,
                             QWidget *parent)
    : QWidget(parent), m_label(label)
{
    setObjectName(QStringLiteral("subtaskHeader"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(leadingInset, 8, 8, 6);
    row->setSpacing(10);
    m_title = new theme::TextLabel(label, style, this);
    m_title->setObjectName(QStringLiteral("subtaskHeaderText"));
    row->addWidget(m_title);
    m_done = new feedback::GlyphView(glyph::allDone, 16, [](const QWidget *w) { return theme::appColorsOf(w).green; }, this);
    m_done->setObjectName(QStringLiteral("subtaskHeaderDone"));
    m_done->setAccessibleName(QStringLiteral("All subtasks done"));
    row->addWidget(m_done, 0, Qt::AlignVCenter);
    m_done->hide();
    m_bar = new SubtaskProgressBar(this);
    row->addWidget(m_bar, 1, Qt::AlignVCenter);
    m_bar->hide();
}

// With 2 of 5 done the title reads "Subtasks 2/5" beside the bar; at 5 of 5 the glyph joins them.
// A total of 0 leaves the bare label, which is also why the second test needs total > 0: 0 of 0
// would otherwise count as done.
void SubtaskHeader::setProgress(const repositories::ProjectProgress &progress)
{
    if (progress.total > 0) {
        m_title->setText(m_label + QLatin1Char(' ') + QString::number(progress.done) + QLatin1Char('/')
                         + QString::number(progress.total));
        m_bar->show();
    } else {
        m_title->setText(m_label);
        m_bar->hide();
    }
    m_done->setVisible(progress.total > 0 && progress.done >= progress.total);
    m_bar->setFraction(progressFraction(progress));
}

QString SubtaskHeader::text() const
{
    return m_title->text();
}

// ---- PanelSubtasksBlock ---------------------------------------------------------------------------

PanelSubtasksBlock::PanelSubtasksBlock(Container &container, QString taskId, QWidget *parent)
    : QWidget(parent), m_container(container), m_taskId(std::move(taskId)), m_watch(container)
{
    setObjectName(QStringLiteral("panelSubtasksBlock"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    column->addWidget(detailDivider(this));
    // Flush with the divider above it and the panel's "DETAILS" heading.
    m_header = new SubtaskHeader(QStringLiteral("SUBTASKS"),
                                 theme::TextStyle{11, 700, 1.76, 1.3, theme::appColorsOf(parent).textSubtle}, 0, this);
    column->addWidget(m_header);
    // The key's prefix differs from the section's, so the two lists of one task keep separate
    // keys.
    m_rows = new SubtaskRows(container, QStringLiteral("panel_subtasks_") + m_taskId, this);
    m_rows->setOnOpen([this](const Task &task) {
        m_container.notifier(panels::detailPanelContentProvider).showTask(task.id);
    });
    column->addWidget(m_rows);
    m_add = new AddSubtaskField(container, AddSubtaskField::Form::panel, this);
    column->addWidget(m_add);
    // The four values arrive separately and in no set order, so each is stored and refresh() works
    // everything out again from the members. The watches come last because refresh() uses the
    // child views created above.
    m_watch.on(tasks::hasSubtasksProvider(m_taskId), [this](bool has) {
        m_has = has;
        refresh();
    });
    m_watch.on(task_views::subtasksForProvider(m_taskId), [this](const QList<Task> &open) {
        m_open = open;
        refresh();
    });
    m_watch.on(task_views::completedSubtasksForProvider(m_taskId), [this](const QList<Task> &done) {
        m_done = done;
        refresh();
    });
    m_watch.on(subtaskProgressProvider(m_taskId), [this](const repositories::ProjectProgress &progress) {
        m_progress = progress;
        refresh();
    });
}

void PanelSubtasksBlock::setTask(const Task &task)
{
    m_task = task;
    m_add->setParentTask(task);
    refresh();
}

void PanelSubtasksBlock::refresh()
{
    // Values can come before the task does; they wait in the members until setTask() runs this
    // again.
    if (!m_task)
        return;
    const bool completed = m_task->completedAt.has_value();
    // A completed task without subtasks hides the whole block, as it would have neither rows nor
    // an add field to show. A completed one with subtasks keeps its rows but loses the add field.
    setVisible(m_has || !completed);
    m_header->setProgress(m_has ? m_progress : repositories::ProjectProgress{});
    // Without subtasks, empty lists and zero progress are passed in place of the members, so
    // leftovers from an earlier value do not show.
    m_rows->setTasks(m_has ? m_open : QList<Task>(), m_has ? m_done : QList<Task>());
    m_rows->setVisible(m_has);
    m_add->setVisible(!completed);
}

// ---- SubtaskSection ---------------------------------------------------------------------------

SubtaskSection::SubtaskSection(Container &container, Task task, QWidget *parent)
    : QWidget(parent), m_container(container), m_task(std::move(task)), m_watch(container)
{
    setObjectName(QStringLiteral("subtaskSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(0);
    m_header = new SubtaskHeader(QStringLiteral("Subtasks"),
                                 theme::TextStyle{14, 600, 0, 1.4, theme::appColorsOf(parent).textMuted}, 8, this);
    column->addWidget(m_header);
    m_rows = new SubtaskRows(container, QStringLiteral("detail_subtasks_") + m_task.id, this);
    m_rows->setOnOpen([this](const Task &t) { task_lists::openRoute(m_container, QStringLiteral("/tasks/") + t.id); });
    column->addWidget(m_rows);
    m_add = new AddSubtaskField(container, AddSubtaskField::Form::section, this);
    m_add->setParentTask(m_task);
    column->addWidget(m_add);
    // Each watch stores its own half and passes both on, because setTasks() replaces the open and
    // completed lists together.
    m_watch.on(task_views::subtasksForProvider(m_task.id), [this](const QList<Task> &open) {
        m_open = open;
        m_rows->setTasks(m_open, m_done);
    });
    m_watch.on(task_views::completedSubtasksForProvider(m_task.id), [this](const QList<Task> &done) {
        m_done = done;
        m_rows->setTasks(m_open, m_done);
    });
    m_watch.on(subtaskProgressProvider(m_task.id), [this](const repositories::ProjectProgress &p) {
        m_header->setProgress(p);
    });
    // A second watch on the same provider, because the pulse needs the previous value to compare
    // with, while the header needs just the latest.
    m_watch.onChange(subtaskProgressProvider(m_task.id),
                     [this](const repositories::ProjectProgress *previous, const repositories::ProjectProgress &next) {
                         progressChanged(previous, next);
                     });
}

void SubtaskSection::setTask(const Task &task)
{
    m_task = task;
    m_add->setParentTask(task);
    m_add->setVisible(!task.completedAt);
}

void SubtaskSection::progressChanged(const repositories::ProjectProgress *previous,
                                     const repositories::ProjectProgress &next)
{
    // Only the moment the last open one is done: not when the section opens on done counts.
    if (!previous || !allSubtasksDone(next) || allSubtasksDone(*previous))
        return;
    // Reached only on the step from not done to done. The first value has no previous one, and a
    // change between two finished states was already celebrated.
    interaction::haptics::impact(interaction::haptics::Feedback::mediumImpact);
    m_header->bar()->pulse();
}

} // namespace task_detail
