/*
 * Hangs the shown lists on a widget as a hidden child object and finds them by walking up the
 * parents. A drop copies them at the moment it starts, so its detached work does not need the
 * context widget afterwards.
 */
#include "app/features/organize/ui/visible_task_lists_scope.h"

#include "toolkit/async/detached.h"

namespace organize {

namespace {

// A child of the host, so it is deleted with it.
class ScopeHolder final : public QObject {
public:
    explicit ScopeHolder(QObject *parent) : QObject(parent) {}
    VisibleTaskLists lists;
};

// By dynamic_cast: findChild would take any QObject child for a class without its own meta-object.
ScopeHolder *holderOf(const QWidget *widget)
{
    for (QObject *child : widget->children())
        if (auto *holder = dynamic_cast<ScopeHolder *>(child))
            return holder;
    return nullptr;
}

} // namespace

void VisibleTaskListsScope::provide(QWidget *host, VisibleTaskLists lists)
{
    ScopeHolder *holder = holderOf(host);
    if (!holder)
        holder = new ScopeHolder(host);
    holder->lists = std::move(lists);
}

VisibleTaskLists VisibleTaskListsScope::nearest(const QWidget *context)
{
    // The innermost scope wins and outer ones are not merged in. The walk also passes from a child
    // window to its parent widget; a null context gives empty lists.
    for (const QWidget *w = context; w; w = w->parentWidget())
        if (const ScopeHolder *holder = holderOf(w))
            return holder->lists;
    return {};
}

void applyProjectTaskDrop(QWidget *context, toolkit::state::Container &container,
                          DropAction action, models::Task task, std::optional<QString> listKey,
                          QList<models::Task> targetList)
{
    DropCoordinator &coordinator = container.notifier(dropCoordinatorProvider);
    toolkit::async::runDetached(
        coordinator.applyProjectTaskDrop(std::move(action), std::move(task), std::move(listKey),
                                         std::move(targetList),
                                         VisibleTaskListsScope::nearest(context)),
        QStringLiteral("[DropCoordinator] Task drop"));
}

} // namespace organize
