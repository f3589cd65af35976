/*
 * Runs the assistant's one live reply and keeps its state for the interface. sendMessage() and
 * continueReply() both end in consume(), which waits for the session's messages, opens the stream
 * and passes its events to handleEvent(). Text is gathered and flushed once per turn of the event
 * loop, while other events flush it first so that order is kept. A finished reply moves into the
 * session's message list and the live state goes idle. The cancel token ties the parts together:
 * once it is cancelled by stop() or a reset, consume() no longer touches the state.
 */
#include "app/features/assistant/state/chat_stream.h"

#include "app/core/api/api_error.h"
#include "app/core/api/retry_interceptor.h"
#include "app/core/api/wake.h"
#include "app/features/assistant/state/chat_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QDateTime>
#include <QTimer>

#include <stdexcept>

namespace assistant {

namespace ts = toolkit::state;

using api::detail::Wake;
using api::detail::WakeGuard;
using models::ChatRole;
using models::ToolCallState;
using toolkit::json::Json;

// ---- reply text ------------------------------------------------------------------------------

ReplyText::ReplyText(const QString &text) : m_buffer(std::make_shared<QString>(text)), m_size(text.size()) {}

// Shows the first m_size characters, since a later text may have grown the shared buffer beyond
// them. The view holds until the buffer next grows, as growing may move the characters.
QStringView ReplyText::view() const
{
    return m_buffer ? QStringView(m_buffer->constData(), m_size) : QStringView();
}

// Lets successive states share one buffer, so a long reply is not copied for each piece. "Hel"
// plus "lo" grows the buffer to 5 characters, while the old value keeps size 3 and still reads
// "Hel". Appending to that old value again finds 5 against 3 and copies its text into a new
// buffer.
ReplyText ReplyText::appended(QStringView more) const
{
    if (more.isEmpty())
        return *this;
    ReplyText next;
    // Only the longest text of a buffer may grow it; any other starts a buffer of its own.
    if (m_buffer && m_buffer->size() == m_size)
        next.m_buffer = m_buffer;
    else
        next.m_buffer = std::make_shared<QString>(view().toString());
    next.m_buffer->append(more);
    next.m_size = m_size + more.size();
    return next;
}

bool operator==(const ReplyText &a, const ReplyText &b)
{
    if (a.m_size != b.m_size)
        return false;
    // With equal sizes, a shared buffer is enough to prove equal text, because buffers grow at the
    // end and their earlier characters stay. The characters are compared just when the buffers
    // differ.
    return a.m_buffer == b.m_buffer || a.view() == b.view();
}

// ---- helpers ---------------------------------------------------------------------------------

namespace {

// A type of its own, so that consume() can tell silence from other failures and show a different
// message.
class ReplyTimedOut final : public std::runtime_error {
public:
    ReplyTimedOut() : std::runtime_error("AI response timed out") {}
};

std::function<void(ts::Container &)> &currentUserRefresh()
{
    // Empty until setCurrentUserRefresh() is called; completeReply() checks for that before
    // calling it.
    static std::function<void(ts::Container &)> refresh;
    return refresh;
}

// Shared by the read and the timer. The outer optional is empty while the read is unfinished; the
// inner one is empty when the stream has ended.
struct NextRace {
    std::optional<std::optional<QList<ChatStreamEvent>>> events;
    std::shared_ptr<Wake> wake = std::make_shared<Wake>();
};

// Runs detached and may outlast the wait, so it takes both pointers by value and its frame keeps
// the stream and the race alive. The events are stored before the wake, since the waiter looks at
// them as soon as it resumes.
QCoro::Task<> readInto(std::shared_ptr<ChatEventStream> stream, std::shared_ptr<NextRace> race)
{
    QCoro::Task<std::optional<QList<ChatStreamEvent>>> reading = stream->next();
    race->events = co_await std::move(reading);
    race->wake->fire();
}

// The stream's next events, or ReplyTimedOut when none came within the limit. The clock runs
// only while the stream is asked, never while its last events are applied.
QCoro::Task<std::optional<QList<ChatStreamEvent>>> nextWithin(std::shared_ptr<ChatEventStream> stream,
                                                              std::chrono::microseconds limit)
{
    auto race = std::make_shared<NextRace>();
    toolkit::time::Timer timer;
    timer.start(limit, [race] { race->wake->fire(); });
    toolkit::async::runDetached(readInto(stream, race), QStringLiteral("[ChatStreamNotifier] Reply read"));
    {
        WakeGuard waiting{race->wake};
        co_await race->wake;
    }
    // The events are checked rather than which side fired: a read that finished together with the
    // timer still counts, and its events are not lost.
    if (race->events)
        co_return std::move(*race->events);
    // The detached read may still be waiting on the connection; closing the stream stops it, and
    // whatever it yields then goes unread.
    stream->close();
    throw ReplyTimedOut();
}

using MessagesUnit = ts::AsyncNotifierUnit<ChatMessagesNotifier>;

// Once the unit is done loading; its error when it failed.
QCoro::Task<> untilLoaded(ts::Container &container, MessagesUnit unit)
{
    auto wake = std::make_shared<Wake>();
    const ts::Subscription watching =
        container.listen(unit, [wake](const ts::AsyncValue<QList<ChatMessage>> *,
                                      const ts::AsyncValue<QList<ChatMessage>> &value) {
            if (!value.isLoading())
                wake->fire();
        });
    // The listener is in place before this check, so a load that finishes in between still fires
    // the wake.
    if (container.read(unit).isLoading()) {
        WakeGuard waiting{wake};
        co_await wake;
    }
    const ts::AsyncValue<QList<ChatMessage>> loaded = container.read(unit);
    // Rethrown into consume(), where it ends the reply before the message is sent.
    if (loaded.hasError())
        loaded.error()->rethrow();
}

// Gives an empty list when the unit does not exist or has no value yet, so callers can count and
// search without further checks.
QList<ChatMessage> messagesIn(ts::Container &container, const MessagesUnit &unit)
{
    if (!container.exists(unit))
        return {};
    const ts::AsyncValue<QList<ChatMessage>> held = container.read(unit);
    return held.valueOrNull() ? *held.valueOrNull() : QList<ChatMessage>();
}

toolkit::time::Timestamp localNow()
{
    return toolkit::time::clock().now();
}

} // namespace

void setCurrentUserRefresh(std::function<void(ts::Container &)> refresh)
{
    currentUserRefresh() = std::move(refresh);
}

// ---- the notifier ----------------------------------------------------------------------------

ChatStreamNotifier::~ChatStreamNotifier()
{
    endForReset();
}

ChatStreamState ChatStreamNotifier::build()
{
    // Built again at sign-in and sign-out: nothing of a running reply survives.
    endForReset();
    // Covers disposal between builds; the call above and the destructor cover the rest.
    // endForReset() may run repeatedly, as it leaves everything empty.
    ref().onDispose([this] { endForReset(); });
    return {};
}

// Drops the running reply without publishing a state, which lets the destructor and the dispose
// handler use it too. Cancelling the token makes consume() return without changes when it next
// resumes.
void ChatStreamNotifier::endForReset()
{
    // A flush queued before the reset compares this count and does nothing, so old text cannot
    // reach the state built afterwards.
    ++m_resets;
    if (m_token)
        m_token->cancel(QStringLiteral("The session ended"));
    m_token.reset();
    if (m_stream)
        m_stream->close();
    m_stream.reset();
    m_tempMessageId.reset();
    m_pendingText.clear();
    m_flushQueued = false;
}

// Changes a copy and publishes it once, so listeners see several changed fields together.
void ChatStreamNotifier::update(const std::function<void(ChatStreamState &)> &change)
{
    ChatStreamState next = state();
    change(next);
    setState(std::move(next));
}

// Clears the live reply, its tool calls and its error, but keeps the session and the rounds after
// which the reply paused, which must stay known once the reply is over.
void ChatStreamNotifier::settleIdle()
{
    update([](ChatStreamState &s) {
        ChatStreamState idle;
        idle.pausedAfterRounds = s.pausedAfterRounds;
        idle.sessionId = s.sessionId;
        s = std::move(idle);
    });
}

// Pieces that arrive in one turn of the event loop become one state change: "Hel" and "lo" are
// published together as "Hello".
void ChatStreamNotifier::queueText(const QString &piece)
{
    m_pendingText += piece;
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    QTimer::singleShot(0, [this, guard = lifetime(), resets = m_resets] {
        // The guard is tested first, because m_resets may be read just while the notifier still
        // exists.
        if (guard && resets == m_resets)
            flushText();
    });
}

void ChatStreamNotifier::flushText()
{
    m_flushQueued = false;
    if (m_pendingText.isEmpty())
        return;
    // Emptied before the update, so a listener that causes another flush does not append the same
    // text twice.
    const QString pending = std::exchange(m_pendingText, QString());
    update([&](ChatStreamState &s) { s.content = s.content.appended(pending); });
}

QCoro::Task<> ChatStreamNotifier::sendMessage(QString sessionId, QString text,
                                              QList<mention_text::MentionSpan> mentions)
{
    // Captures copies, since it is called after consume() has waited for the messages to load.
    Sender sender = [sessionId, text, mentions](const ChatRepository &repository,
                                                std::shared_ptr<api::CancelToken> token) {
        return sendChatMessage(repository, sessionId, text, std::move(token), mentions);
    };
    QCoro::Task<> consuming = consume(sessionId, std::move(sender), text);
    co_await std::move(consuming);
}

QCoro::Task<> ChatStreamNotifier::continueReply(QString sessionId)
{
    Sender sender = [sessionId](const ChatRepository &repository, std::shared_ptr<api::CancelToken> token) {
        return continueChatSession(repository, sessionId, std::move(token));
    };
    // Without a user text, consume() adds no message to the list; the rest runs as for a sent
    // message.
    QCoro::Task<> consuming = consume(sessionId, std::move(sender), std::nullopt);
    co_await std::move(consuming);
}

// The whole life of one reply. A call made while another reply is streaming is ignored.
// isStreaming is set before the first wait, so a second call in the meantime is turned away too.
QCoro::Task<> ChatStreamNotifier::consume(QString sessionId, Sender sender, std::optional<QString> userText)
{
    const auto guard = lifetime();
    if (!guard || state().isStreaming)
        co_return;
    // The local copy identifies this reply: m_token may be cleared or replaced during a wait,
    // while the copy still tells whether this one was cancelled.
    auto token = std::make_shared<api::CancelToken>();
    m_token = token;
    m_tempMessageId.reset();
    m_messageSaved = false;
    m_pendingText.clear();
    ChatStreamState started;
    started.isStreaming = true;
    started.sessionId = sessionId;
    setState(started);
    const std::shared_ptr<ChatRepository> repository = ref().read(chatRepositoryProvider);
    ts::Container &container = ref().container();
    const MessagesUnit messagesUnit = chatMessagesProvider(sessionId);
    // The reply writes into the session's messages: they stay while it runs.
    ts::Subscription hold = container.listen(messagesUnit, [](const auto *, const auto &) {});
    // Asked again after the waits, since the notifier can go away or the reply be stopped during
    // any of them.
    const auto live = [&] { return guard && !token->isCancelled(); };
    std::shared_ptr<ChatEventStream> stream;
    bool timedOut = false;
    std::exception_ptr failure;
    try {
        QCoro::Task<> loading = untilLoaded(container, messagesUnit);
        // The user's message is appended to a loaded list; a list still loading could replace it
        // on arrival.
        co_await std::move(loading);
        if (live() && userText) {
            // A provisional id until the server reports the stored one: at clock time 5000 ms it
            // is "temp_user_5000". handleEvent() finds the message by it.
            const QString tempId = QStringLiteral("temp_user_") + QString::number(localNow().millisecondsSinceEpoch());
            m_tempMessageId = tempId;
            ChatMessage message;
            message.id = tempId;
            message.sessionId = sessionId;
            message.role = ChatRole::user;
            message.content = *userText;
            message.createdAt = localNow();
            container.notifier(messagesUnit).addMessage(std::move(message));
        }
        if (live()) {
            // This just makes the stream; the request goes out when nextWithin() first asks for
            // events.
            stream = sender(*repository, token);
            m_stream = stream;
        }
        while (live()) {
            // The limit is for each wait, not for the whole reply, so a long answer goes on as
            // long as events keep coming.
            QCoro::Task<std::optional<QList<ChatStreamEvent>>> waiting = nextWithin(stream, kSilenceLimit);
            const std::optional<QList<ChatStreamEvent>> events = co_await std::move(waiting);
            if (!events)
                break;
            for (const ChatStreamEvent &event : *events) {
                // Handling one event can lead to a stop or reset, after which the rest of the
                // batch is dropped.
                if (!live())
                    break;
                QCoro::Task<> handling = handleEvent(event, sessionId);
                co_await std::move(handling);
            }
        }
    } catch (const ReplyTimedOut &) {
        timedOut = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // Stopped, reset or gone: this reply changes nothing any more.
    if (!live())
        co_return;
    if (m_stream == stream)
        m_stream.reset();
    // The last pieces may still wait for their timer; they are published before the reply is
    // marked as ended.
    flushText();
    if (timedOut || failure) {
        if (failure)
            appLog(QStringLiteral("[ChatStreamNotifier] reply failed: ") + toolkit::async::describeException(failure));
        update([&](ChatStreamState &s) {
            s.isStreaming = false;
            s.error = timedOut ? kReplyTimedOut : kReplyFailed;
        });
    }
    hold.cancel();
    // Completion and error events clear isStreaming, as do the failures above. Still streaming
    // here means that the server closed the stream without either, so the text may be incomplete.
    // An error already held is kept.
    if (state().isStreaming)
        update([](ChatStreamState &s) {
            s.isStreaming = false;
            if (!s.error)
                s.error = kReplyCutOff;
        });
}

QCoro::Task<> ChatStreamNotifier::handleEvent(const ChatStreamEvent &event, const QString &sessionId)
{
    using E = ChatStreamEvent;
    if (const auto *delta = std::get_if<E::ContentDelta>(&event.event)) {
        queueText(delta->content);
        co_return;
    }
    // Whatever comes after the text comes after it in the state too.
    flushText();
    if (const auto *saved = std::get_if<E::MessageSaved>(&event.event)) {
        m_messageSaved = true;
        // Taking the id out of the member makes the swap happen once; a further saved event finds
        // none. The message keeps its content and place and changes its id.
        if (const std::optional<QString> tempId = std::exchange(m_tempMessageId, std::nullopt)) {
            ts::Container &container = ref().container();
            const MessagesUnit unit = chatMessagesProvider(sessionId);
            for (const ChatMessage &message : messagesIn(container, unit))
                if (message.id == *tempId) {
                    ChatMessage stored = message;
                    stored.id = saved->id;
                    container.notifier(unit).replaceMessage(*tempId, std::move(stored));
                    break;
                }
        }
    } else if (const auto *start = std::get_if<E::ToolCallStart>(&event.event)) {
        // A start for the call that was waiting means it now runs, so its prompt goes away in the
        // same state change.
        update([&](ChatStreamState &s) {
            s.toolCalls.push_back(ToolCallState{start->id, start->name, false, std::nullopt, std::nullopt});
            if (s.pendingApproval && s.pendingApproval->toolCallId == start->id)
                s.pendingApproval.reset();
        });
    } else if (const auto *ask = std::get_if<E::ToolApprovalRequired>(&event.event)) {
        update([&](ChatStreamState &s) { s.pendingApproval = PendingToolApproval{ask->id, ask->name, ask->arguments, false}; });
    } else if (const auto *result = std::get_if<E::ToolCallResult>(&event.event)) {
        applyToolResult(*result);
    } else if (const auto *limit = std::get_if<E::ToolLimitReached>(&event.event)) {
        // Just noted here; settleIdle() carries it over, so it is still there after the reply
        // completes.
        update([&](ChatStreamState &s) { s.pausedAfterRounds = limit->roundsUsed; });
    } else if (const auto *complete = std::get_if<E::MessageComplete>(&event.event)) {
        completeReply(complete->id, sessionId);
    } else if (const auto *error = std::get_if<E::Error>(&event.event)) {
        // The text received so far stays in the state beside the error.
        update([&](ChatStreamState &s) {
            s.isStreaming = false;
            s.error = error->message;
        });
    }
    co_return;
}

void ChatStreamNotifier::applyToolResult(const ChatStreamEvent::ToolCallResult &result)
{
    update([&](ChatStreamState &s) {
        const bool ofApproval = s.pendingApproval && s.pendingApproval->toolCallId == result.id;
        const bool known = std::any_of(s.toolCalls.begin(), s.toolCalls.end(),
                                       [&](const ToolCallState &call) { return call.id == result.id; });
        // A call that needed approval may get its result without a start event. An entry is then
        // made from the prompt's tool name, so that the result below has a place to go.
        if (ofApproval && !known)
            s.toolCalls.push_back(ToolCallState{result.id, s.pendingApproval->toolName, false, std::nullopt, std::nullopt});
        // A result whose id matches neither a known call nor the prompt changes no entry.
        for (ToolCallState &call : s.toolCalls)
            if (call.id == result.id)
                call = ToolCallState{call.id, call.name, true, result.result, result.error};
        if (ofApproval)
            s.pendingApproval.reset();
    });
    if (!result.result)
        return;
    // Other data is refreshed just for a result whose "success" is the boolean true; a missing
    // field or the string "true" does not count. The refresh is detached, so the reply does not
    // wait for it.
    const Json *success = result.result->value("success");
    if (!success || !success->is_boolean() || !success->get<bool>())
        return;
    std::optional<QString> resultType;
    if (const Json *type = result.result->value("result_type"); type && type->is_string())
        resultType = QString::fromStdString(type->get<std::string>());
    toolkit::async::runDetached(ref().notifier(chatResultInvalidatorProvider).invalidate(resultType),
                                QStringLiteral("[ChatResultInvalidator] Refresh after a result"));
}

void ChatStreamNotifier::completeReply(const QString &messageId, const QString &sessionId)
{
    const ChatStreamState now = state();
    Json calls = Json::object();
    for (const ToolCallState &call : now.toolCalls) {
        // Calls without an outcome are not stored with the message. The others are keyed by id, as
        // in {"c1": {"name": "search", "result": {...}, "error": null}}; a repeated id keeps its
        // last entry.
        if (!call.isComplete || (!call.result && !call.error))
            continue;
        calls[call.id.toStdString()] = Json{{"name", call.name.toStdString()},
                                            {"result", call.result ? call.result->json() : Json(nullptr)},
                                            {"error", call.error ? Json(call.error->toStdString()) : Json(nullptr)}};
    }
    ChatMessage message;
    message.id = messageId;
    message.sessionId = sessionId;
    message.role = ChatRole::assistant;
    message.content = now.content.toString();
    if (!calls.empty())
        message.toolCalls = models::JsonObject(std::move(calls));
    message.createdAt = localNow();
    ts::Container &container = ref().container();
    // The message enters the list before the live text is cleared, so the reply does not vanish
    // between the two steps. Its content is complete, because handleEvent() flushed the text
    // before coming here.
    container.notifier(chatMessagesProvider(sessionId)).addMessage(std::move(message));
    settleIdle();
    toolkit::async::runDetached(container.notifier(chatSessionsProvider).refresh(),
                                QStringLiteral("[ChatStreamNotifier] Session list refresh"));
    if (currentUserRefresh())
        currentUserRefresh()(container);
}

QCoro::Task<> ChatStreamNotifier::stop()
{
    const auto guard = lifetime();
    const ChatStreamState now = state();
    if (!guard || !now.isStreaming || !m_token || !now.sessionId)
        co_return;
    const std::shared_ptr<api::CancelToken> token = m_token;
    // Cancelled before the stream is closed, so that consume() leaves the state alone and the
    // changes below are the last word on this reply.
    token->cancel(QStringLiteral("The reply was stopped"));
    if (m_stream)
        m_stream->close();
    flushText();
    const QString sessionId = *now.sessionId;
    ts::Container &container = ref().container();
    const MessagesUnit unit = chatMessagesProvider(sessionId);
    // Counted with the user's provisional message included. With 4 noted, a refresh that gives 4
    // does not yet hold the reply, while 5 with an assistant message last does.
    const qsizetype noted = messagesIn(container, unit).size();
    update([](ChatStreamState &s) {
        s.isStreaming = false;
        s.stopped = true;
        s.pendingApproval.reset();
    });
    // The server keeps what it sent; its copy takes the live reply's place once it is there.
    const ts::Subscription hold = container.listen(unit, [](const auto *, const auto &) {});
    for (const std::chrono::milliseconds wait : {kFirstReconcile, kSecondReconcile}) {
        QCoro::Task<> sleeping = api::sleepFor(wait);
        co_await std::move(sleeping);
        // Checked after both the pause and the refresh: a new reply or a reset may have come
        // meanwhile, and its state must not be settled from here.
        if (!guard || !isLatest(token))
            co_return;
        QCoro::Task<> reloading = container.notifier(unit).silentRefresh();
        co_await std::move(reloading);
        if (!guard || !isLatest(token))
            co_return;
        const QList<ChatMessage> messages = messagesIn(container, unit);
        // If neither refresh brings the reply, the stopped state with its partial text stays as it
        // is. The size check also keeps back() from being called on an empty list.
        if (messages.size() > noted && messages.back().role == ChatRole::assistant) {
            settleIdle();
            co_return;
        }
    }
}

QCoro::Task<> ChatStreamNotifier::respondToApproval(QString toolCallId, bool approved,
                                                    std::optional<models::ActionPermissionLevel> remember)
{
    const auto guard = lifetime();
    const ChatStreamState now = state();
    // Ignores a second answer while one is on its way, and an answer to a prompt that another call
    // has since replaced.
    if (!guard || !now.pendingApproval || now.pendingApproval->responding
        || now.pendingApproval->toolCallId != toolCallId || !now.sessionId)
        co_return;
    // Copied while responding is still false, so putting it back makes the prompt answerable
    // again. After a success the prompt stays marked until the stream reports the call's start or
    // result.
    const PendingToolApproval before = *now.pendingApproval;
    update([](ChatStreamState &s) { s.pendingApproval->responding = true; });
    const std::shared_ptr<ChatRepository> repository = ref().read(chatRepositoryProvider);
    bool restore = false;
    try {
        QCoro::Task<> answering = repository->respondToToolApproval(*now.sessionId, toolCallId, approved, remember);
        co_await std::move(answering);
    } catch (const api::ApiRequestError &error) {
        // A 404: the server waits no more; the prompt stays answered until the reply moves on.
        restore = error.statusCode() != 404;
    } catch (...) {
        appLog(QStringLiteral("[ChatStreamNotifier] approval response failed: ")
               + toolkit::async::describeException(std::current_exception()));
        restore = true;
    }
    if (!guard || !restore)
        co_return;
    update([&](ChatStreamState &s) {
        // The stream goes on during the request and may have cleared or replaced the prompt; an
        // old one must not come back over it.
        if (s.pendingApproval && s.pendingApproval->toolCallId == before.toolCallId)
            s.pendingApproval = before;
    });
}

// Written to be read by the model as the user's next message. Without a failure text the quoted
// reason is "unknown error".
QString ChatStreamNotifier::retryText(const QString &toolName, const std::optional<QString> &failure)
{
    return QStringLiteral("The \"") + toolName + QStringLiteral("\" tool call just failed with: \"")
           + failure.value_or(QStringLiteral("unknown error"))
           + QStringLiteral("\". Please analyze what went wrong and try again with corrected arguments.");
}

QCoro::Task<> ChatStreamNotifier::retryFailedTool(QString sessionId, QString toolName, std::optional<QString> failure)
{
    if (state().isStreaming)
        co_return;
    // Goes out as an ordinary message, so the request to retry also appears in the conversation.
    QCoro::Task<> sending = sendMessage(std::move(sessionId), retryText(toolName, failure));
    co_await std::move(sending);
}

void ChatStreamNotifier::clearError()
{
    // Publishes nothing when there is no error to clear.
    if (state().error)
        update([](ChatStreamState &s) { s.error.reset(); });
}

// One reply in the whole application; reset at sign-in and sign-out.
const ts::NotifierUnit<ChatStreamNotifier> chatStreamProvider{QStringLiteral("chatStreamProvider"), ts::Life::Kept};

} // namespace assistant
