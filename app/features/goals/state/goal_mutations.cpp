/*
 * Carries out each goal change as an OptimisticEdit, a set of steps that show the local result,
 * call the repository and then commit, keep or undo. Changes to an existing goal that are answered
 * with a goal share runGoalEdit and describe their differences in a GoalEditSteps; creating,
 * deleting and reordering fill in their own steps. The steps reach the list through Target, which
 * looks at the moment of each edit whether there is a list to change. They can run after a wait,
 * so they capture copies and name goals by id. saveGoalOrder sits on top and adds the toasts, the
 * retry and the switch to manual sorting.
 */
#include "app/features/goals/state/goal_mutations.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/core/edits/optimistic_edit.h"
#include "app/features/goals/state/goal_lists.h"
#include "app/features/goals/state/goal_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/clock.h"

#include <QUuid>

namespace goals {

namespace ts = toolkit::state;
using ts::Nothing;

namespace {

// Returns a copy, which stays valid when the list is edited or reloaded later.
std::optional<Goal> goalIn(const QList<Goal> &goals, const QString &id)
{
    for (const Goal &goal : goals)
        if (goal.id == id)
            return goal;
    return std::nullopt;
}

toolkit::time::Timestamp now()
{
    return toolkit::time::clock().now();
}

Goal localGoalOf(const models::CreateGoalRequest &request)
{
    Goal goal;
    // The request must already have an id; createGoal fills it in before calling this.
    goal.id = *request.id;
    goal.title = request.title;
    goal.description = request.description;
    goal.goalType = request.goalType;
    goal.status = request.status;
    goal.currentValue = request.currentValue;
    goal.targetValue = request.targetValue;
    goal.unit = request.unit;
    goal.parentGoalId = request.parentGoalId;
    goal.targetDate = models::atLocalMidnight(request.targetDate);
    goal.startDate = models::atLocalMidnight(request.startDate);
    goal.color = request.color;
    goal.sortOrder = 999; // behind every ordered goal until the server answers
    goal.version = 1;
    goal.createdAt = now();
    // Copied instead of asking the clock again, so that a new goal has equal creation and update
    // times.
    goal.updatedAt = goal.createdAt;
    return goal;
}

// Gives a write without a result the value type that OptimisticEdit needs, since std::optional
// cannot hold void. A failure of the write passes through the co_await unchanged.
QCoro::Task<Nothing> sent(QCoro::Task<> write)
{
    co_await std::move(write);
    co_return Nothing{};
}

} // namespace

// The goal list as the writes see it: edited only while it holds a list; without one (loading or
// failed), a step that would edit it makes it load again instead, so no short list is ever
// published as the user's goals.
class GoalMutations::Target final {
public:
    // Keeps the container's address and not the Ref, so a Target is cheap to copy into every step.
    // The container has to outlive those steps.
    explicit Target(const ts::Ref &ref) : m_container(&ref.container()) {}

    // Loaded and settled: a list still loading (even over an earlier or cached one) is not edited.
    [[nodiscard]] bool holdsList() const { return list().state().isData(); }
    [[nodiscard]] QList<Goal> current() const { return list().current(); }
    // Applies the edit when the list holds one; otherwise reloads it.
    void edit(const std::function<void(GoalsNotifier &)> &change) const
    {
        // Checked at each call, because the list can start loading between two steps. `change` has
        // run by the time edit returns, which is why callers may capture their locals by
        // reference.
        if (holdsList())
            change(list());
        else
            m_container->invalidate(goalsProvider);
    }
    // A goal shown from outside the list (the detail page's fetched copy) is fetched again.
    void refreshFetched(const QString &id) const
    {
        // If no such unit exists, there is no fetched copy to renew.
        const auto unit = goalDetailFallbackProvider(id);
        if (m_container->exists(unit))
            m_container->invalidate(unit);
    }

private:
    // Looked up on each use instead of being stored, so a step that runs late works on the
    // notifier the container has then.
    [[nodiscard]] GoalsNotifier &list() const { return m_container->notifier(goalsProvider); }
    ts::Container *m_container;
};

namespace detail {

// What sets one goal edit apart from another: `localOf` turns the goal before the change into the
// one shown at once, `call` sends the write, and `goalOf` picks the goal out of the reply, which
// may hold more than a goal, as GoalCompletionResult does.
template<typename R>
struct GoalEditSteps {
    std::function<Goal(Goal)> localOf;
    std::function<QCoro::Task<R>()> call;
    std::function<Goal(const R &)> goalOf;
    // Gets the server's answer, once shown.
    std::function<void(const R &)> onAnswer = {};
    // Has an effect only when R is Goal; runGoalEdit leaves it out for other replies.
    bool refetchOnConflict = false;
};

} // namespace detail

// The steps capture this shared pointer, which keeps the repository alive while their call is
// pending.
std::shared_ptr<GoalRepository> GoalMutations::repository() const
{
    return ref().read(goalRepositoryProvider);
}

// The common path of the edits to an existing goal: find it, show the local result, send, then
// settle. If the goal is neither listed nor held, it ends before anything is sent. A failure that
// is not kept leaves as an exception from the co_await.
template<typename R>
QCoro::Task<std::optional<Goal>> GoalMutations::runGoalEdit(QString id, std::optional<Goal> held,
                                                            detail::GoalEditSteps<R> steps)
{
    const auto guard = lifetime();
    if (!guard)
        co_return std::nullopt;
    const Target target(ref());
    const std::optional<Goal> listed =
        target.holdsList() ? goalIn(target.current(), id) : std::nullopt;
    // Serves twice: the local result is built from it, and the undo shows it again.
    const std::optional<Goal> before = listed ? listed : held;
    if (!before)
        co_return std::nullopt;
    const Goal local = steps.localOf(*before);
    // Both are fixed at the start and give three cases. A listed goal is replaced in the list. If
    // there is a list without the goal, only the fetched copy is renewed. If there was no list,
    // the fetched copy is renewed and the list is loaded too.
    const bool shown = listed.has_value();
    const bool holds = target.holdsList();
    // Every step names the goal by id: the list may have been reloaded meanwhile.
    const auto show = [target, shown, holds, id](const Goal &goal) {
        if (shown) {
            target.edit([&goal](GoalsNotifier &list) { list.replaceGoal(goal); });
            return;
        }
        target.refreshFetched(id);
        if (!holds)
            target.edit([](GoalsNotifier &) {}); // the list that was not there loads now
    };
    edits::OptimisticEdit<R> edit;
    edit.apply = [target, shown, local] {
        // Target::edit would reload a missing list; this check keeps the step before the server
        // call from doing so.
        if (shown && target.holdsList())
            target.edit([&local](GoalsNotifier &list) { list.replaceGoal(local); });
    };
    edit.call = steps.call;
    edit.commit = [show, goalOf = steps.goalOf, onAnswer = steps.onAnswer](R reply) -> QCoro::Task<> {
        show(goalOf(reply));
        if (onAnswer)
            onAnswer(reply);
        co_return;
    };
    // Shows the local goal again instead of assuming it is still there: a reload during the call
    // may have put the server's earlier one back.
    edit.keepOffline = [show, local] { show(local); };
    edit.keepUnread = edit.keepOffline;
    edit.undo = [show, before] { show(*before); };
    // getGoal yields a Goal, so these steps fit only edits whose reply is a Goal. Of the edits
    // here, updateGoal asks for them.
    if constexpr (std::is_same_v<R, Goal>) {
        if (steps.refetchOnConflict) {
            auto repo = repository();
            edit.refetch = [repo, id] { return repo->getGoal(id); };
            edit.showCurrent = [show](Goal current) { show(current); };
        }
    }
    QCoro::Task<std::optional<R>> running = edits::runOptimisticEdit<R>(guard, std::move(edit));
    const std::optional<R> answer = co_await std::move(running);
    // An answer is returned even if the notifier has gone meanwhile. The guard matters only
    // without one, to choose between nothing and the local goal.
    if (answer)
        co_return steps.goalOf(*answer);
    if (!guard)
        co_return std::nullopt;
    co_return local; // queued offline, or sent with a reply that could not be read
}

QCoro::Task<Goal> GoalMutations::createGoal(models::CreateGoalRequest request)
{
    const auto guard = lifetime();
    // The id is settled before the local goal is built and the request is captured, so both carry
    // the same one and the later steps can find the local goal by it.
    if (!request.id)
        request.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Goal local = localGoalOf(request);
    const QString id = local.id;
    const Target target(ref());
    auto repo = repository();
    edits::OptimisticEdit<Goal> edit;
    edit.apply = [target, local] {
        if (target.holdsList())
            target.edit([&local](GoalsNotifier &list) { list.prependGoal(local); });
    };
    edit.call = [repo, request] { return repo->createGoal(request); };
    // Removing and prepending works whether or not the list was reloaded meanwhile. [local, a]
    // becomes [a] and then [server, a]; a reloaded list that already has the goal under this id
    // does not end up with it twice.
    edit.commit = [target, id](Goal server) -> QCoro::Task<> {
        target.edit([&](GoalsNotifier &list) {
            list.removeGoal(id);
            list.prependGoal(server);
        });
        co_return;
    };
    // The local goal stays under the id the queued (or already sent) create carries.
    edit.keepOffline = [target, local] {
        target.edit([&local](GoalsNotifier &list) {
            // Usually the goal is still there from `apply` and nothing happens; it is added again
            // only if a reload has dropped it.
            if (!goalIn(list.current(), local.id))
                list.prependGoal(local);
        });
    };
    edit.keepUnread = edit.keepOffline;
    edit.undo = [target, id] { target.edit([&id](GoalsNotifier &list) { list.removeGoal(id); }); };
    QCoro::Task<std::optional<Goal>> running = edits::runOptimisticEdit<Goal>(guard, std::move(edit));
    const std::optional<Goal> created = co_await std::move(running);
    co_return created.value_or(local);
}

QCoro::Task<std::optional<Goal>> GoalMutations::updateGoal(QString id, models::UpdateGoalRequest request,
                                                           std::optional<Goal> held)
{
    const auto guard = lifetime();
    if (!guard)
        co_return std::nullopt;
    const Target target(ref());
    // A version set by the caller is respected; otherwise that of the goal at hand is sent. With a
    // listed goal at version 4 and a held copy at 3, the request carries 4. This has to come
    // before the steps, since they capture copies of the request.
    if (!request.expectedVersion) {
        const std::optional<Goal> listed =
            target.holdsList() ? goalIn(target.current(), id) : std::nullopt;
        if (const std::optional<Goal> &found = listed ? listed : held)
            request.expectedVersion = found->version;
    }
    auto repo = repository();
    detail::GoalEditSteps<Goal> steps;
    steps.localOf = [request](Goal goal) { return models::appliedTo(request, std::move(goal), now()); };
    steps.call = [repo, id, request] { return repo->updateGoal(id, request); };
    steps.goalOf = [](const Goal &goal) { return goal; };
    steps.refetchOnConflict = true;
    QCoro::Task<std::optional<Goal>> running = runGoalEdit<Goal>(id, std::move(held), std::move(steps));
    co_return co_await std::move(running);
}

QCoro::Task<std::optional<models::XpAwardResult>> GoalMutations::completeGoal(QString id,
                                                                              std::optional<Goal> held)
{
    const auto guard = lifetime();
    // The id goes into the set before the first wait, so a second call for the same goal finds it
    // and leaves. Completions of different goals can run side by side.
    if (!guard || m_completing.contains(id))
        co_return std::nullopt;
    m_completing.insert(id);
    auto repo = repository();
    // Shared between this coroutine and the `onAnswer` step. It stays empty when no reply was
    // read, for example after the write was queued offline, and the caller then gets no award.
    auto award = std::make_shared<std::optional<models::XpAwardResult>>();
    detail::GoalEditSteps<GoalCompletionResult> steps;
    // Status and completedAt change together, since completedGoals goes by the time;
    // uncompleteGoal takes both back.
    steps.localOf = [](Goal goal) {
        goal.status = QStringLiteral("completed");
        goal.completedAt = now();
        goal.updatedAt = *goal.completedAt;
        return goal;
    };
    steps.call = [repo, id] { return repo->completeGoal(id); };
    steps.goalOf = [](const GoalCompletionResult &result) { return result.goal; };
    steps.onAnswer = [award](const GoalCompletionResult &result) { *award = result.award; };
    // Held back so that the id leaves the set on failure too; otherwise this goal could not be
    // completed again through this notifier. The failure is then passed on.
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<Goal>> running =
            runGoalEdit<GoalCompletionResult>(id, std::move(held), std::move(steps));
        (void)co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    // The set is a member, so it may be touched only while the notifier is alive.
    if (guard)
        m_completing.remove(id);
    if (failure)
        std::rethrow_exception(failure);
    co_return *award;
}

QCoro::Task<std::optional<Goal>> GoalMutations::uncompleteGoal(QString id, std::optional<Goal> held)
{
    auto repo = repository();
    detail::GoalEditSteps<Goal> steps;
    steps.localOf = [](Goal goal) {
        goal.status = QStringLiteral("active");
        goal.completedAt.reset();
        goal.updatedAt = now();
        return goal;
    };
    steps.call = [repo, id] { return repo->uncompleteGoal(id); };
    steps.goalOf = [](const Goal &goal) { return goal; };
    // The `call` step has its own copy of the id, so the parameter can be moved away here.
    return runGoalEdit<Goal>(std::move(id), std::move(held), std::move(steps));
}

// Archiving is marked by archivedAt alone and leaves the status and completedAt as they are, so a
// completed goal that is unarchived returns to the completed list.
QCoro::Task<std::optional<Goal>> GoalMutations::setArchived(QString id, bool archived,
                                                            std::optional<Goal> held)
{
    auto repo = repository();
    detail::GoalEditSteps<Goal> steps;
    steps.localOf = [archived](Goal goal) {
        goal.updatedAt = now();
        if (archived)
            goal.archivedAt = goal.updatedAt;
        else
            goal.archivedAt.reset();
        return goal;
    };
    steps.call = [repo, id, archived] {
        return archived ? repo->archiveGoal(id) : repo->unarchiveGoal(id);
    };
    steps.goalOf = [](const Goal &goal) { return goal; };
    return runGoalEdit<Goal>(std::move(id), std::move(held), std::move(steps));
}

QCoro::Task<std::optional<Goal>> GoalMutations::archiveGoal(QString id, std::optional<Goal> held)
{
    return setArchived(std::move(id), true, std::move(held));
}

QCoro::Task<std::optional<Goal>> GoalMutations::unarchiveGoal(QString id, std::optional<Goal> held)
{
    return setArchived(std::move(id), false, std::move(held));
}

QCoro::Task<std::optional<Goal>> GoalMutations::updateProgress(QString id, models::GoalProgressRequest request,
                                                               std::optional<Goal> held)
{
    auto repo = repository();
    detail::GoalEditSteps<Goal> steps;
    // The value replaces the current one and is not added to it: a goal at 30 with a request of 45
    // shows 45, not 75.
    steps.localOf = [value = request.value](Goal goal) {
        goal.currentValue = value;
        goal.updatedAt = now();
        return goal;
    };
    steps.call = [repo, id, request] { return repo->updateProgress(id, request); };
    steps.goalOf = [](const Goal &goal) { return goal; };
    return runGoalEdit<Goal>(std::move(id), std::move(held), std::move(steps));
}

// A write without a goal in its answer: nothing to show once it is done, except that a list that
// was not there to edit loads the server's one. Returns that step for the undo too.
std::function<void()> GoalMutations::settleWhenDone(edits::OptimisticEdit<Nothing> &edit, const Target &target,
                                                    bool holds)
{
    std::function<void()> settle = [target, holds] {
        // The empty change is there for what Target::edit does without a list, which is to reload
        // it. If one has loaded in the meantime, nothing changes.
        if (!holds)
            target.edit([](GoalsNotifier &) {});
    };
    edit.commit = [settle](Nothing) -> QCoro::Task<> {
        settle();
        co_return;
    };
    edit.keepOffline = settle;
    edit.keepUnread = settle;
    return settle;
}

QCoro::Task<> GoalMutations::deleteGoal(QString id)
{
    const auto guard = lifetime();
    if (!guard)
        co_return;
    const Target target(ref());
    const bool holds = target.holdsList();
    // May be empty, when the goal is not listed or there is no list. The deletion is sent all the
    // same; there is just nothing to remove or put back.
    const std::optional<Goal> saved = holds ? goalIn(target.current(), id) : std::nullopt;
    auto repo = repository();
    edits::OptimisticEdit<Nothing> edit;
    edit.apply = [target, saved] {
        if (saved && target.holdsList())
            target.edit([&saved](GoalsNotifier &list) { list.removeGoal(saved->id); });
    };
    edit.call = [repo, id] { return sent(repo->deleteGoal(id)); };
    const std::function<void()> settle = settleWhenDone(edit, target, holds);
    edit.undo = [target, saved, settle] {
        if (!saved)
            return settle();
        target.edit([&saved](GoalsNotifier &list) {
            // A reload during the call may already have brought the goal back, and prepending it
            // then would show it twice.
            if (!goalIn(list.current(), saved->id))
                list.prependGoal(*saved);
        });
    };
    QCoro::Task<std::optional<Nothing>> running = edits::runOptimisticEdit<Nothing>(guard, std::move(edit));
    (void)co_await std::move(running);
}

QCoro::Task<> GoalMutations::reorderGoals(QStringList ids)
{
    const auto guard = lifetime();
    if (!guard)
        co_return;
    const Target target(ref());
    const bool holds = target.holdsList();
    const QList<Goal> before = target.current();
    auto repo = repository();
    edits::OptimisticEdit<Nothing> edit;
    // Both checks count: `holds` says that `before` is a real list the undo can restore, the other
    // that there is still a list to change now.
    edit.apply = [target, holds, ids] {
        if (!holds || !target.holdsList())
            return;
        target.edit([&ids](GoalsNotifier &list) {
            QList<Goal> goals = list.current();
            // Sets sortOrder and leaves the list's own sequence alone; the manual option in
            // sortedActiveGoals turns it into the visible order. The ids [c, a] give c 0 and a 1.
            // Goals that are not named keep their number, and ids that are not listed are passed
            // over.
            for (qsizetype i = 0; i < ids.size(); ++i)
                for (Goal &goal : goals)
                    if (goal.id == ids[i])
                        goal.sortOrder = i;
            list.setGoals(std::move(goals));
        });
    };
    edit.call = [repo, ids] { return sent(repo->reorderGoals(ids)); };
    const std::function<void()> settle = settleWhenDone(edit, target, holds);
    edit.undo = [target, holds, before, settle] {
        if (!holds)
            return settle();
        target.edit([&before](GoalsNotifier &list) { list.setGoals(before); });
    };
    QCoro::Task<std::optional<Nothing>> running = edits::runOptimisticEdit<Nothing>(guard, std::move(edit));
    (void)co_await std::move(running);
}

const ts::NotifierUnit<GoalMutations> goalMutationsProvider(QStringLiteral("goalMutationsProvider"),
                                                            ts::Life::Kept);

// `container` is a reference used across waits, so after each one the guard of the mutations
// notifier is checked before the container is touched again.
QCoro::Task<> saveGoalOrder(ts::Container &container, QStringList ids, bool wasManual)
{
    GoalMutations &mutations = container.notifier(goalMutationsProvider);
    const auto guard = mutations.lifetime();
    // Stays false if the reordering throws. An order queued offline returns normally and counts as
    // saved, so it brings no error toast.
    bool saved = false;
    try {
        QCoro::Task<> reordering = mutations.reorderGoals(ids);
        co_await std::move(reordering);
        saved = true;
    } catch (...) {
        appLog(QStringLiteral("[saveGoalOrder] ")
               + toolkit::async::describeException(std::current_exception()));
    }
    if (!guard)
        co_return;
    if (!saved) {
        // The toast's action can run after this coroutine has ended, so it captures the
        // container's address and copies of the arguments. Retry runs the whole function again,
        // and a later success therefore still switches to manual sorting.
        ts::Container *owner = &container;
        feedback::showErrorToast(container, QStringLiteral("Couldn't save the new order"),
                                 [owner, ids, wasManual] {
                                     toolkit::async::runDetached(saveGoalOrder(*owner, ids, wasManual),
                                                                 QStringLiteral("[saveGoalOrder] retry"));
                                 });
        co_return;
    }
    if (wasManual)
        co_return;
    // Comes after the order is saved, so a failed save leaves the user's chosen sorting in place.
    QCoro::Task<> sorting = setGoalSort(container, models::GoalSortOption::manual);
    co_await std::move(sorting);
    if (!guard)
        co_return;
    feedback::showToast(container, QStringLiteral("Sorted manually now, drag to reorder"),
                        feedback::ToastTone::success);
}

} // namespace goals
