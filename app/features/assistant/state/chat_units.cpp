/*
 * Holds the assistant's message lists and session list, creates and deletes sessions, and
 * refreshes the collections that a reply's result touched. Reads go through the chat repository,
 * and each outcome is written back as the notifier's new state. Code that resumes after a wait
 * checks a lifetime guard before it touches its notifier, which may be gone by then. Session
 * changes reach the shared list through the sessions notifier, while result refreshes pass through
 * a queue that one coroutine empties in order.
 */
#include "app/features/assistant/state/chat_units.h"

#include "app/core/api/wake.h"
#include "app/core/sync/collection_refresh.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/assistant/state/result_registry.h"
#include "app/core/edits/optimistic_edit.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

namespace assistant {

namespace ts = toolkit::state;

using api::detail::Wake;
using api::detail::WakeGuard;

// ---- messages --------------------------------------------------------------------------------

QCoro::Task<QList<ChatMessage>> ChatMessagesNotifier::build()
{
    const std::shared_ptr<ChatRepository> repository = ref().watch(chatRepositoryProvider);
    QCoro::Task<QList<ChatMessage>> reading = repository->getMessages(argument<QString>());
    co_return co_await std::move(reading);
}

// Works on a copy of the held list, so the list inside the current state is not altered. With no
// value held yet, the copy starts empty and the state becomes a list of just this message.
void ChatMessagesNotifier::addMessage(ChatMessage message)
{
    const ts::AsyncValue<QList<ChatMessage>> now = state();
    QList<ChatMessage> list = now.valueOrNull() ? *now.valueOrNull() : QList<ChatMessage>();
    list.push_back(std::move(message));
    setData(std::move(list));
}

// Swaps the message in place, so it keeps its position. An id that is not in the list changes no
// entry, and nothing is appended.
void ChatMessagesNotifier::replaceMessage(const QString &id, ChatMessage message)
{
    const ts::AsyncValue<QList<ChatMessage>> now = state();
    QList<ChatMessage> list = now.valueOrNull() ? *now.valueOrNull() : QList<ChatMessage>();
    // The loop does not stop at the first match, so the message is copied rather than moved: a
    // second entry with the same id must receive it whole too.
    for (ChatMessage &held : list)
        if (held.id == id)
            held = message;
    setData(std::move(list));
}

QCoro::Task<QList<ChatMessage>> ChatMessagesNotifier::fetch()
{
    const std::shared_ptr<ChatRepository> repository = ref().read(chatRepositoryProvider);
    QCoro::Task<QList<ChatMessage>> reading = repository->getMessages(argument<QString>());
    co_return co_await std::move(reading);
}

// Reload that watchers can see: the state turns to loading and then to data or to an error. A
// failure ends up in the state and is not thrown to the caller.
QCoro::Task<> ChatMessagesNotifier::refresh()
{
    const auto guard = lifetime();
    if (!guard)
        co_return;
    // The previous state travels along with the loading one, so the messages already shown stay
    // available while the fetch runs.
    setState(ts::AsyncValue<QList<ChatMessage>>::loading().withPrevious(state()));
    try {
        QCoro::Task<QList<ChatMessage>> reading = fetch();
        QList<ChatMessage> messages = co_await std::move(reading);
        // The notifier can be disposed during the wait above, so the guard is tested again before
        // the state is set.
        if (guard)
            setData(std::move(messages));
    } catch (...) {
        if (guard)
            setState(ts::AsyncValue<QList<ChatMessage>>::error(ts::AsyncError::of(std::current_exception())));
    }
}

// Same fetch as refresh(), but without a loading state, and a failure is only logged. Until new
// messages arrive, and after a failure, the list stays as it was.
QCoro::Task<> ChatMessagesNotifier::silentRefresh()
{
    const auto guard = lifetime();
    if (!guard)
        co_return;
    try {
        QCoro::Task<QList<ChatMessage>> reading = fetch();
        QList<ChatMessage> messages = co_await std::move(reading);
        if (guard)
            setData(std::move(messages));
    } catch (...) {
        appLog(QStringLiteral("[ChatMessages] Silent refresh failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
}

// One notifier for each session id; build() and fetch() get that id back through
// argument<QString>().
const ts::AsyncNotifierFamily<ChatMessagesNotifier, QString> chatMessagesProvider{
    QStringLiteral("chatMessagesProvider")};

// ---- sessions --------------------------------------------------------------------------------

QCoro::Task<QList<ChatSession>> ChatSessionsNotifier::build()
{
    const std::shared_ptr<ChatRepository> repository = ref().watch(chatRepositoryProvider);
    auto source = repository->sessions();
    const auto guard = lifetime();
    // The list this build took carries no news later on and must not undo a change since.
    storage::TakenList<ChatSession> taken;
    // Compares with the state at the time of the call, not with what build() loaded. With [A, B]
    // held as data, a fresh [A, B] sets nothing and [A, B, C] replaces it. While the state is
    // loading or an error, even an equal list is set, because there is no data to compare with.
    std::function<void(QList<ChatSession>)> onFresh = [this, guard, taken](QList<ChatSession> list) {
        if (!guard || taken.isTaken(list))
            return;
        const ts::AsyncValue<QList<ChatSession>> now = state();
        if (!now.isData() || now.value() != list)
            setData(std::move(list));
    };
    QCoro::Task<QList<ChatSession>> loading = storage::cachedFetch<ChatSession>(source, onFresh).toTask();
    QList<ChatSession> loaded = co_await std::move(loading);
    taken.take(loaded);
    co_return loaded;
}

QCoro::Task<> ChatSessionsNotifier::refresh()
{
    const auto guard = lifetime();
    if (!guard)
        co_return;
    const std::shared_ptr<ChatRepository> repository = ref().read(chatRepositoryProvider);
    // Kept from before the loading state, since both a fetch without a result and a failure fall
    // back on it.
    const ts::AsyncValue<QList<ChatSession>> held = state();
    setState(ts::AsyncValue<QList<ChatSession>>::loading().withPrevious(held));
    try {
        QCoro::Task<std::optional<QList<ChatSession>>> fetching = repository->sessions()->fetchAndStore();
        std::optional<QList<ChatSession>> fetched = co_await std::move(fetching);
        if (!guard)
            co_return;
        // An empty optional means there is no new list, so the one held before goes back as data
        // and the loading state ends. If none was held, the state becomes an empty list.
        if (fetched)
            setData(std::move(*fetched));
        else
            setData(held.valueOrNull() ? *held.valueOrNull() : QList<ChatSession>());
    } catch (...) {
        if (guard)
            setState(ts::AsyncValue<QList<ChatSession>>::error(ts::AsyncError::of(std::current_exception()))
                         .withPrevious(held));
    }
}

void ChatSessionsNotifier::prependSession(ChatSession session)
{
    const ts::AsyncValue<QList<ChatSession>> now = state();
    QList<ChatSession> list = now.valueOrNull() ? *now.valueOrNull() : QList<ChatSession>();
    list.prepend(std::move(session));
    setData(std::move(list));
}

void ChatSessionsNotifier::removeSession(const QString &id)
{
    const ts::AsyncValue<QList<ChatSession>> now = state();
    QList<ChatSession> list = now.valueOrNull() ? *now.valueOrNull() : QList<ChatSession>();
    list.removeIf([&](const ChatSession &session) { return session.id == id; });
    setData(std::move(list));
}

// The signed-in user's: reset at sign-in and sign-out.
const ts::AsyncNotifierUnit<ChatSessionsNotifier> chatSessionsProvider{QStringLiteral("chatSessionsProvider"),
                                                                       ts::Life::Kept};

// ---- mutations -------------------------------------------------------------------------------

QCoro::Task<ChatSession> ChatMutations::createSession()
{
    const auto guard = lifetime();
    const std::shared_ptr<ChatRepository> repository = ref().read(chatRepositoryProvider);
    try {
        QCoro::Task<ChatSession> creating = repository->createSession();
        ChatSession session = co_await std::move(creating);
        // Only the list update depends on this notifier still being there. The session already
        // exists in the repository, so the caller gets it either way.
        if (guard)
            ref().notifier(chatSessionsProvider).prependSession(session);
        co_return session;
    } catch (...) {
        appLog(QStringLiteral("[ChatMutations] Failed to create session: ")
               + toolkit::async::describeException(std::current_exception()));
        // Thrown on after logging, so the caller learns that it has no session.
        throw;
    }
}

QCoro::Task<> ChatMutations::deleteSession(QString id)
{
    const auto guard = lifetime();
    const std::shared_ptr<ChatRepository> repository = ref().read(chatRepositoryProvider);
    edits::OptimisticEdit<ts::Nothing> edit;
    edit.apply = [this, id] { ref().notifier(chatSessionsProvider).removeSession(id); };
    // This lambda is a coroutine, and its captures live in the closure, not in the coroutine's
    // frame. The closure must therefore outlive the task it returns.
    edit.call = [repository, id]() -> QCoro::Task<ts::Nothing> {
        QCoro::Task<> deleting = repository->deleteSession(id);
        co_await std::move(deleting);
        co_return ts::Nothing{};
    };
    edit.commit = [](ts::Nothing) -> QCoro::Task<> { co_return; };
    // The server's truth again, rather than a guess of where the session stood.
    edit.undo = [this] {
        toolkit::async::runDetached(ref().notifier(chatSessionsProvider).refresh(),
                                    QStringLiteral("[ChatMutations] Session list refresh"));
    };
    QCoro::Task<std::optional<ts::Nothing>> running = edits::runOptimisticEdit<ts::Nothing>(guard, std::move(edit));
    co_await std::move(running);
}

const ts::NotifierUnit<ChatMutations> chatMutationsProvider{QStringLiteral("chatMutationsProvider"), ts::Life::Kept};

// ---- result invalidator ----------------------------------------------------------------------

struct ChatResultInvalidator::Job {
    core::sync::CollectionSet collections;
    QString resultType;
    // Shared by the queued job and the invalidate() call that waits on it, so either may let go
    // first.
    std::shared_ptr<Wake> done = std::make_shared<Wake>();
};

ChatResultInvalidator::~ChatResultInvalidator()
{
    // Whoever waits for a job that will never run is let go.
    for (const std::shared_ptr<Job> &job : std::exchange(m_jobs, {}))
        job->done->fire();
}

// Returns once the refresh for this result type has been tried, whether it succeeded or not. A
// missing type, an unknown one, or one that refreshes no collections returns at once and queues
// nothing.
QCoro::Task<> ChatResultInvalidator::invalidate(std::optional<QString> resultType)
{
    if (!resultType)
        co_return;
    // Held in a local because the string_view passed below only points into it.
    const std::string type = resultType->toStdString();
    const ChatResultType *shape = chatResultTypeFor(std::string_view(type));
    if (!shape)
        co_return;
    core::sync::CollectionSet collections = resultRefreshes(*shape);
    if (collections.isEmpty())
        co_return;
    auto job = std::make_shared<Job>();
    job->collections = std::move(collections);
    job->resultType = *resultType;
    // Copied out first, because the job itself is moved into the queue on the next line.
    const std::shared_ptr<Wake> done = job->done;
    m_jobs.push_back(std::move(job));
    if (!m_running) {
        // Set before pump() is called, since a QCoro task runs at once up to its first suspension.
        // Were pump() to finish right there, setting the flag afterwards would leave it true with
        // nobody emptying the queue.
        m_running = true;
        toolkit::async::runDetached(pump(), QStringLiteral("[ChatResultInvalidator] Refresh"));
    }
    WakeGuard waiting{done};
    co_await done;
}

// Refreshes one job at a time, oldest first. If B and C are queued while A refreshes, they start
// no second pump; this loop takes B after A, then C.
QCoro::Task<> ChatResultInvalidator::pump()
{
    const auto guard = lifetime();
    // The guard comes first because m_jobs belongs to the notifier and must not be read once that
    // is gone.
    while (guard && !m_jobs.empty()) {
        const std::shared_ptr<Job> job = m_jobs.front();
        m_jobs.pop_front();
        try {
            const std::shared_ptr<core::sync::SyncService> sync = ref().read(core::sync::syncServiceProvider);
            QCoro::Task<> refreshing = sync->refreshCollections(job->collections);
            co_await std::move(refreshing);
        } catch (...) {
            appLog(QStringLiteral("[ChatResultInvalidator] ") + job->resultType + QStringLiteral(" refresh failed: ")
                   + toolkit::async::describeException(std::current_exception()));
        }
        // Outside the try block, so a failed refresh also releases its waiter. A job queued by
        // that waiter before the loop tests the queue again is still picked up here.
        job->done->fire();
    }
    // Nothing suspends between finding the queue empty and clearing the flag, so no job can slip
    // in between and be left without a pump.
    if (guard)
        m_running = false;
}

const ts::NotifierUnit<ChatResultInvalidator> chatResultInvalidatorProvider{
    QStringLiteral("chatResultInvalidatorProvider"), ts::Life::Kept};

// ---- draft -----------------------------------------------------------------------------------

// Kept while no composer watches it; the user's, reset at sign-in and sign-out.
const ts::NotifierUnit<ChatInputDraftNotifier> chatInputDraftProvider{QStringLiteral("chatInputDraftProvider"),
                                                                      ts::Life::Kept};

} // namespace assistant
