#pragma once
// The assistant's one door to the server: the sessions (cache first, kind "chat_session"), one
// session's messages, creating and deleting sessions, the reply streams of a message or a
// continue, and the answers to tool approvals. A reply is read from its event stream through the
// shared framing (core::sync::SseParser) into ChatStreamEvent values.

#include "app/components/mention_text/state/mention_painting.h"
#include "app/core/repositories/cached_list_repository.h"
#include "app/models/chat.h"
#include "app/models/enums/action_permission_level.h"
#include "app/core/sync/sse_parser.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace assistant {

using models::ChatMessage;
using models::ChatSession;
using models::ChatStreamEvent;

// A reply's events as they arrive, read by pulling: nothing is sent before the first next().
class ChatEventStream final : public std::enable_shared_from_this<ChatEventStream> {
public:
    struct Request {
        std::shared_ptr<api::HttpClient> client;
        QString path;
        std::optional<toolkit::json::Json> body;
        std::shared_ptr<api::CancelToken> token;
        // Known offline: the reply ends at once, nothing is sent.
        bool offline = false;
    };
    explicit ChatEventStream(Request request) : m_request(std::move(request)) {}

    // The events of the next stretch of the reply that held any, in arrival order; none once it
    // has ended. Never throws: a failure ends the stream with one "error" event, a cancel of the
    // request's token (or close()) with none.
    QCoro::Task<std::optional<QList<ChatStreamEvent>>> next();
    // Stops reading and lets the connection go, without an event.
    void close();

private:
    QCoro::Task<std::optional<QList<ChatStreamEvent>>> read();

    Request m_request;
    std::shared_ptr<api::ResponseStream> m_body;
    core::sync::SseParser m_parser;
    bool m_started = false;
    bool m_ended = false;
    bool m_closed = false;
};

class ChatRepository final : public repositories::CachedListRepository<ChatSession> {
public:
    // The longest silence a reply's connection may keep.
    static constexpr std::chrono::seconds kReplyReceiveTimeout{300};

    ChatRepository(std::shared_ptr<api::HttpClient> client, std::shared_ptr<storage::EntityCache> cache,
                   std::shared_ptr<core::sync::ConnectivityService> connectivity)
        : CachedListRepository(QStringLiteral("chat_session"), std::move(client), std::move(cache),
                               std::move(connectivity))
    {
    }

    // GET "/chat/sessions", cached under "ChatRepository.sessions".
    [[nodiscard]] const std::shared_ptr<storage::CacheFirstResource<ChatSession>> &sessions() { return listSource(); }

    // GET ".../messages": one message that does not read fails them all; no cache.
    QCoro::Task<QList<ChatMessage>> getMessages(QString sessionId) const;
    // POST "/chat/sessions" {"title": null}; the session is cached before it is returned.
    QCoro::Task<ChatSession> createSession() const;
    // DELETE; the cached session goes once the server accepted.
    QCoro::Task<> deleteSession(QString sessionId) const;
    // POST with "Accept: text/event-stream" and "Cache-Control: no-cache", read as a stream
    // with a receive time-out of 300 s; sent on the stream's first next().
    [[nodiscard]] std::shared_ptr<ChatEventStream> sendMessageStream(QString path, std::optional<toolkit::json::Json> body,
                                                                     std::shared_ptr<api::CancelToken> token) const;
    // POST ".../tool-approvals/<call>" {"approved", "remember"?}; a failure is thrown as
    // ApiRequestError (a 404: nothing waits for the answer any more).
    QCoro::Task<> respondToToolApproval(QString sessionId, QString toolCallId, bool approved,
                                        std::optional<models::ActionPermissionLevel> remember) const;

    // The event of one block of the stream; none for a block without one. An unreadable event
    // is logged with its type and length only: its text may hold the user's data.
    [[nodiscard]] static std::optional<ChatStreamEvent> parseEventStream(const QString &block);
};

// The event of one block's data (already framed); none, logged, when it does not read.
[[nodiscard]] std::optional<ChatStreamEvent> chatEventFromData(const QString &data);

// {"content"} and, only when there are any, "mentions": {"entity_type", "entity_id",
// "display_name"} per span in order.
[[nodiscard]] toolkit::json::Json chatMessageBody(const QString &content,
                                                  const QList<mention_text::MentionSpan> &mentions);
[[nodiscard]] std::shared_ptr<ChatEventStream> sendChatMessage(const ChatRepository &repository, const QString &sessionId,
                                                               const QString &content,
                                                               std::shared_ptr<api::CancelToken> token,
                                                               const QList<mention_text::MentionSpan> &mentions = {});
[[nodiscard]] std::shared_ptr<ChatEventStream> continueChatSession(const ChatRepository &repository,
                                                                   const QString &sessionId,
                                                                   std::shared_ptr<api::CancelToken> token);

extern const toolkit::state::ComputedUnit<std::shared_ptr<ChatRepository>> chatRepositoryProvider;

} // namespace assistant
