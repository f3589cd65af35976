/*
 * Stacks the loading rows, the error view and the note list, and lets the state of the notes
 * provider pick which one shows. A build set with setRebuild is asked for by scheduleRebuild and
 * runs once per turn. Within a build, beginItems has to come before syncSelection, which hands the
 * new ids on to the bar. Clicks, select-all and the bar share those ordered ids; the hooks read
 * them at the moment of use, so hooks made once follow later builds.
 */
#include "app/features/note_screens/ui/note_list_body.h"

#include "app/components/feedback/ui/error_view.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/structure/ui/pull_to_refresh.h"
#include "app/features/notes/notes_module.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/task_lists/task_lists_module.h"
#include "app/features/tasks/tasks_module.h"

#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace notes {

namespace {

// Used for both the page frame and the list's content, so that the header and the cards share
// their edges; the two widths have to change together.
constexpr int kColumnWidth = 720;

} // namespace

loading::SkeletonRow noteCardSkeleton()
{
    loading::SkeletonRow row;
    row.titleWidth = std::numeric_limits<qreal>::max();
    row.subtitleWidth = 200;
    row.detailWidth = 80;
    row.padding = QMarginsF(16, 10, 16, 10);
    return row;
}

structure::PageBodyFrame *noteScreenFrame(toolkit::state::Container &container, QWidget *screen)
{
    auto *outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("noteScreenColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *frame = new structure::PageBodyFrame(container, column, {kColumnWidth, 0});
    outer->addWidget(frame);
    return frame;
}

// The cast is unchecked: it holds for frames from noteScreenFrame, which gives the content widget
// a QVBoxLayout.
QVBoxLayout *noteScreenColumn(const structure::PageBodyFrame *frame)
{
    return static_cast<QVBoxLayout *>(frame->content()->layout());
}

NoteListBody::NoteListBody(toolkit::state::Container &container, QString listKey, const QString &label,
                           const QString &listName, QWidget *parent)
    : QWidget(parent), m_container(container), m_listKey(std::move(listKey)), m_stack(new QStackedLayout(this))
{
    m_loading = loading::skeletonListView(label, noteCardSkeleton(), 5);
    // A stacked layout makes its first widget current, so the loading rows show before the first
    // syncState, while m_state is still empty.
    m_stack->addWidget(m_loading);
    m_list = new task_lists::TaskListView(container);
    m_list->setObjectName(listName);
    m_list->setMaxContentWidth(kColumnWidth);
    m_list->setTopPadding(8);
    toolkit::state::Container *held = &container;
    m_listPage = new structure::PullToRefresh(
        [held]() -> QCoro::Task<> { (void)co_await held->notifier(notesProvider).refreshSilently(); }, m_list);
    m_stack->addWidget(m_listPage);
    task_actions::setSelectionScope(m_list, [this] { return tasks::SelectionScope{m_listKey, m_orderedIds}; });
}

NoteListBody::~NoteListBody() = default;

task_lists::TaskListHooks NoteListBody::hooks()
{
    toolkit::state::Container *container = &m_container;
    task_lists::TaskListHooks hooks;
    hooks.openRoute = [container](const QString &route) { task_lists::openRoute(*container, route); };
    hooks.selectionClick = [this, container](const task_lists::ListItem &item, Qt::KeyboardModifiers held) {
        if (item.note)
            tasks::selectionClick(container->notifier(tasks::listSelectionProvider), m_listKey, QStringLiteral("note"),
                                  item.note->id, held & Qt::ShiftModifier, tasks::SelectionScope{m_listKey, m_orderedIds});
    };
    hooks.selectAll = [this, container] {
        tasks::ListSelectionNotifier &selection = container->notifier(tasks::listSelectionProvider);
        // first() below needs at least one id, so an empty list never enters selection mode.
        if (m_orderedIds.isEmpty())
            return;
        // Ctrl+A may come before any card is selected: the first id opens the selection, then
        // selectAll widens it to the whole list.
        if (!selection.isSelecting(m_listKey))
            selection.startSelection(m_listKey, QStringLiteral("note"), m_orderedIds.first());
        selection.selectAll(m_listKey, m_orderedIds);
    };
    hooks.escape = [this, container] { container->notifier(tasks::listSelectionProvider).clearSelection(m_listKey); };
    hooks.decor = [this](const task_lists::ListItem &item) {
        return m_decor ? m_decor->decorFor(item) : task_lists::RowDecor();
    };
    task_lists::addNoteCardHooks(hooks, m_container, m_list, m_listKey);
    return hooks;
}

void NoteListBody::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    // The zero timer runs once control is back in the event loop, so three changes in one turn
    // give one build. With this as its context, the timer is dropped if the body is destroyed
    // first.
    QTimer::singleShot(0, this, [this] { flushRebuild(); });
}

void NoteListBody::flushRebuild()
{
    if (!m_rebuildPending)
        return;
    // Cleared before the build runs, so a change made during the build can schedule another. A
    // timer that fires after a manual flush finds nothing pending and returns.
    m_rebuildPending = false;
    if (m_rebuild)
        m_rebuild();
}

bool NoteListBody::syncState()
{
    const auto notes = m_container.read(notesProvider);
    // The value is asked for first: a state that has both a value and an error keeps the list on
    // screen.
    if (!notes.hasValue()) {
        show(notes.hasError() ? QStringLiteral("error") : QStringLiteral("loading"));
        return false;
    }
    show(QStringLiteral("list"));
    return true;
}

void NoteListBody::show(const QString &state)
{
    // A repeated error still goes through, because the new one may carry another exception and
    // needs a fresh view; the other states have nothing to renew.
    if (state == m_state && state != QStringLiteral("error"))
        return;
    m_state = state;
    if (state == QStringLiteral("loading")) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (state == QStringLiteral("error")) {
        if (m_error)
            m_error->deleteLater();
        const auto value = m_container.read(notesProvider);
        toolkit::state::Container *container = &m_container;
        m_error = new feedback::ErrorView(value.error() ? value.error()->exception : std::exception_ptr(),
                                          [container] { container->invalidate(notesProvider); });
        m_stack->addWidget(m_error);
        m_stack->setCurrentWidget(m_error);
        return;
    }
    m_stack->setCurrentWidget(m_listPage);
}

void NoteListBody::beginItems(QStringList orderedIds)
{
    m_orderedIds = std::move(orderedIds);
    m_decor = std::make_shared<task_lists::DecorIndex>(task_lists::DecorIndex::build(m_container));
}

// No value means that this list has no selection entry, which differs from an entry whose id set
// is empty.
std::optional<QSet<QString>> NoteListBody::selectedIds() const
{
    const tasks::ListSelections selections = m_container.read(tasks::listSelectionProvider);
    const auto selection = selections.find(m_listKey);
    if (selection == selections.end())
        return std::nullopt;
    return selection->second.ids;
}

void NoteListBody::syncSelection(QWidget *header, bool selecting)
{
    // The header must already sit in a column with a QVBoxLayout. The bar is made on the first
    // selection and inserted just below the header (header at index 0, bar at 1), then kept and
    // only shown or hidden.
    auto *layout = static_cast<QVBoxLayout *>(header->parentWidget()->layout());
    if (selecting && !m_bar) {
        m_bar = new task_actions::SelectionActionBar(m_container, m_listKey,
                                                     task_actions::noteBulkActions(m_container, this, m_listKey));
        layout->insertWidget(layout->indexOf(header) + 1, m_bar);
    }
    if (m_bar) {
        m_bar->setAllIds(m_orderedIds);
        m_bar->setVisible(selecting);
    }
    header->setVisible(!selecting);
}

} // namespace notes
