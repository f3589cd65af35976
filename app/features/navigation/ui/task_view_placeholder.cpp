/*
 * Shows task data as plain lines of text under a page header, either the titles of one chosen view
 * or the fields of one task. Each page subscribes through its watch in the constructor, and the
 * callbacks turn the values they receive into strings for a list that paints its rows through a
 * delegate. Both pages go through one helper when shown, which asks the tasks notifier for a
 * refresh, and each page holds the flag that lets this happen once.
 */
#include "app/features/navigation/ui/task_view_placeholder.h"

#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"

#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace navigation {

using models::Task;

namespace {

constexpr int kRowHeight = 40;
constexpr int kSidePadding = 20;

class TitleDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const theme::AppColors colors = theme::appColorsOf(option.widget);
        const theme::Tokens &tokens = theme::tokensOf(option.widget);
        // The view hands the same painter to row after row, so the pen and font set here are
        // undone by the restore at the end.
        painter->save();
        const QRect row = option.rect;
        painter->setPen(colors.border);
        painter->drawLine(row.left() + kSidePadding, row.bottom(), row.right() - kSidePadding,
                          row.bottom());
        theme::TextStyle style = tokens.text.menuItem;
        painter->setFont(style.font());
        painter->setPen(colors.text);
        // The text keeps the same side padding as the divider: a row 300 px wide leaves 260 px,
        // and a longer title is cut with an ellipsis at its right end.
        const QRect text = row.adjusted(kSidePadding, 0, -kSidePadding, 0);
        const QString line = painter->fontMetrics().elidedText(index.data().toString(),
                                                               Qt::ElideRight, text.width());
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, line);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // Only the height matters here. The width of 0 makes no demand, as the list lays its rows
        // out across the viewport.
        return {0, kRowHeight};
    }
};

QStringList titlesOf(const QList<Task> &tasks)
{
    QStringList titles;
    titles.reserve(tasks.size());
    for (const Task &task : tasks)
        titles << task.title;
    return titles;
}

// Must be called from the widget's own paintEvent, because Qt allows a painter on a widget only
// there.
void fillBackground(QWidget *widget)
{
    QPainter painter(widget);
    painter.fillRect(widget->rect(), theme::appColorsOf(widget).background);
}

// Once, after the first frame; the refresh itself skips when it ran less than 30 s ago.
void askRefreshAfterFirstFrame(QWidget *screen, toolkit::state::Container &container, bool &asked)
{
    if (asked)
        return;
    // Set before the timer is queued, so a second show that comes before the timer fires queues
    // nothing.
    asked = true;
    QPointer<QWidget> alive(screen);
    toolkit::state::Container *target = &container;
    // A zero timeout runs once control is back in the event loop, so the refresh does not start
    // inside showEvent. The screen is the timer's context, which drops the call if the screen is
    // destroyed first. The container is held by plain pointer and has to outlive the screen.
    QTimer::singleShot(0, screen, [alive, target] {
        if (alive)
            toolkit::async::runDetached(target->notifier(tasks::tasksProvider).refresh(),
                                        QStringLiteral("TaskScreen"));
    });
}

} // namespace

TitleList::TitleList(QWidget *parent) : QListView(parent)
{
    setModel(&m_model);
    setItemDelegate(new TitleDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    // Lets the view measure one row and reuse the result, which holds because the delegate gives
    // the same height for every row. A delegate with varying heights would need this turned off.
    setUniformItemSizes(true);
    // With its own fill off, the list lets the background painted by the page behind it show
    // through.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
}

void TitleList::setTitles(const QStringList &titles)
{
    // Setting the strings resets the model, so an unchanged list is left alone and the view is not
    // laid out again for nothing.
    if (titles != m_model.stringList())
        m_model.setStringList(titles);
}

TaskViewPlaceholder::TaskViewPlaceholder(toolkit::state::Container &container, TaskView view,
                                         const QString &title, QWidget *parent)
    : QWidget(parent), m_container(&container), m_watch(container)
{
    setObjectName(QStringLiteral("taskViewPlaceholder"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    structure::PageHeader::Inputs header;
    header.title = title;
    layout->addWidget(new structure::PageHeader(container, header, this));
    m_list = new TitleList(this);
    m_list->setObjectName(QStringLiteral("taskViewTitles"));
    layout->addWidget(m_list, 1);

    // Both callbacks write to the list, so it has to be created before the watch is set up below.
    auto show = [this](const QList<Task> &tasks) { m_list->setTitles(titlesOf(tasks)); };
    // An error clears the titles that the last good value left.
    auto failed = [this](const std::exception_ptr &) { m_list->setTitles({}); };
    switch (view) {
    case TaskView::today:
        m_watch.on(task_views::todayTasksProvider, show, failed);
        break;
    case TaskView::inbox:
        m_watch.on(task_views::inboxTasksProvider, show, failed);
        break;
    case TaskView::tomorrow:
        m_watch.on(task_views::tomorrowTasksProvider, show, failed);
        break;
    case TaskView::someday:
        m_watch.on(task_views::somedayTasksProvider, show, failed);
        break;
    case TaskView::completed:
        m_watch.on(task_views::filteredCompletedTasksProvider, show, failed);
        break;
    case TaskView::next7days:
        // This view's value is grouped by day, so it needs its own callback. The groups are joined
        // in the order they iterate, without day headings: days with 2, 0 and 3 tasks become five
        // lines.
        m_watch.on(
            task_views::next7DaysTasksByDateProvider,
            [this](const task_views::TasksByDay &days) {
                QList<Task> all;
                for (const auto &[day, tasks] : days)
                    all += tasks;
                m_list->setTitles(titlesOf(all));
            },
            failed);
        break;
    }
}

void TaskViewPlaceholder::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs on each show, since the page can be hidden and shown again; the flag lets only the
    // first one through.
    askRefreshAfterFirstFrame(this, *m_container, m_refreshAsked);
}

void TaskViewPlaceholder::paintEvent(QPaintEvent *)
{
    fillBackground(this);
}

TaskDetailPlaceholder::TaskDetailPlaceholder(toolkit::state::Container &container,
                                             const QString &taskId, QWidget *parent)
    : QWidget(parent), m_container(&container), m_watch(container)
{
    setObjectName(QStringLiteral("taskDetailPlaceholder"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    structure::PageHeader::Inputs header;
    header.title = QStringLiteral("Task");
    auto *pageHeader = new structure::PageHeader(container, header, this);
    layout->addWidget(pageHeader);
    m_fields = new TitleList(this);
    m_fields->setObjectName(QStringLiteral("taskDetailFields"));
    layout->addWidget(m_fields, 1);

    // The header is tracked weakly, so a value that arrives after its deletion skips the title and
    // still fills the fields.
    QPointer<structure::PageHeader> headerView(pageHeader);
    m_watch.on(tasks::taskDetailByIdProvider(taskId),
               [this, headerView](const toolkit::state::AsyncValue<std::optional<Task>> &value) {
                   // There are two levels of absence. A null pointer means there is no value yet,
                   // through loading or an error, while an empty optional inside a value means the
                   // lookup finished without finding the task.
                   const std::optional<Task> *task = value.valueOrNull();
                   if (!task) {
                       m_fields->setTitles({value.hasError() ? QStringLiteral("Could not load the task")
                                                             : QStringLiteral("Loading…")});
                       return;
                   }
                   if (!*task) {
                       m_fields->setTitles({QStringLiteral("No such task")});
                       return;
                   }
                   const Task &t = **task;
                   if (headerView) {
                       // Starts from fresh inputs with only the title set, just as the constructor
                       // does, so the header's other inputs stay at their defaults.
                       structure::PageHeader::Inputs inputs;
                       inputs.title = t.title;
                       headerView->setInputs(inputs);
                   }
                   // The due date and description get a line only when present. An open task with
                   // no due date and an empty description gives four lines: title, priority,
                   // "Open" and id.
                   QStringList lines;
                   lines << QStringLiteral("Title: ") + t.title;
                   lines << QStringLiteral("Priority: ") + models::enumNameText(t.priority);
                   if (t.dueDate)
                       lines << QStringLiteral("Due: ") + t.dueDate->toIso8601();
                   if (t.description && !t.description->isEmpty())
                       lines << QStringLiteral("Description: ") + *t.description;
                   lines << (t.completedAt ? QStringLiteral("Completed") : QStringLiteral("Open"));
                   lines << QStringLiteral("Id: ") + t.id;
                   m_fields->setTitles(lines);
               });
}

void TaskDetailPlaceholder::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    askRefreshAfterFirstFrame(this, *m_container, m_refreshAsked);
}

void TaskDetailPlaceholder::paintEvent(QPaintEvent *)
{
    fillBackground(this);
}

} // namespace navigation
