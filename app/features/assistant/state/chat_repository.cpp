/*
 * Sends the assistant's requests and turns the answers into messages, sessions and reply events.
 * Plain calls go through the shared request helpers, and creating or deleting a session also
 * updates the entity cache. A reply is instead a ChatEventStream that its reader pulls: next()
 * wraps read(), which posts on the first pull and then feeds body chunks through the parser until
 * at least one event is readable. Failures inside read() leave next() as an error event, while the
 * plain calls throw.
 */
#include "app/features/assistant/state/chat_repository.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/repositories/client_call.h"
#include "app/core/repositories/write_call.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/sync_service_units.h"
#include "app/models/exceptions.h"
#include "toolkit/log/log.h"

namespace assistant {

namespace ts = toolkit::state;

namespace {

using toolkit::json::Json;
using toolkit::json::JsonText;

// The same kind the ChatRepository constructor gives its cached list, so a session written or
// removed here is one that list holds. The two must change together.
const QString kSessionKind = QStringLiteral("chat_session");
const QString kSessions = QStringLiteral("/chat/sessions");
const QString kFailedReply = QStringLiteral("The reply did not come through. Try again.");

// Escapes the session id but appends the rest as it stands, so a caller must escape any id it puts
// there. Id "a1" with "/messages" gives "/chat/sessions/a1/messages".
QString sessionPath(const QString &sessionId, const char *rest = "")
{
    return kSessions + QLatin1Char('/') + api::pathSegment(sessionId) + QLatin1String(rest);
}

// The parse error of one event, without its text: a task or a note may be in it.
void logUnreadable(const QString &reason, const QString &data)
{
    appLog(QStringLiteral("[ChatRepository] SSE parse error: ") + reason + QStringLiteral(" (")
           + QString::number(data.size()) + QStringLiteral(" characters)"));
}

// Turns a record's read error into the unreadable-reply error of the API layer, so callers of the
// repository need not know RecordReadError.
template<typename R>
R readObject(const Json &value, const QString &context)
{
    try {
        return api::decodeJsonObject<R>(value, [](const Json &object) { return models::fromJson<R>(object); }, context);
    } catch (const models::RecordReadError &error) {
        api::throwUnreadable(context, error.message());
    }
}

QList<ChatMessage> readMessages(const JsonText &reply)
{
    const QString context = QStringLiteral("ChatRepository.getMessages");
    try {
        return models::decodeListBody<ChatMessage>(reply, "messages", [&context](const Json &tree) {
            // A reply without the list is an error and not an empty conversation; otherwise a
            // malformed answer would look like a chat with no messages.
            const Json *list = tree.is_object() ? toolkit::json::member(tree, "messages") : nullptr;
            if (!list)
                api::throwUnreadable(context, QStringLiteral("the reply has no list of messages"));
            return api::decodeJsonList<ChatMessage>(
                context, *list, [](const Json &object) { return models::fromJson<ChatMessage>(object); });
        });
    } catch (const models::RecordReadError &error) {
        api::throwUnreadable(context, error.message());
    }
}

// A cancel that carries a CircuitOpenException did not come from the user stopping the reply, so
// it counts as a failure and is reported.
bool isQuietCancel(const api::HttpError &error)
{
    return error.kind() == api::HttpErrorKind::cancel && !error.objectAs<models::CircuitOpenException>();
}

} // namespace

// Checks the shape in steps, so that the log can say what was wrong without quoting the data. A
// bad event costs just itself: the caller skips the empty result and goes on with the next block.
std::optional<ChatStreamEvent> chatEventFromData(const QString &data)
{
    const std::optional<Json> json = toolkit::json::tryParse(data.toUtf8());
    if (!json) {
        logUnreadable(QStringLiteral("not JSON"), data);
        return std::nullopt;
    }
    if (!json->is_object()) {
        logUnreadable(QStringLiteral("not an object"), data);
        return std::nullopt;
    }
    const Json *type = toolkit::json::member(*json, "type");
    if (!type || !type->is_string()) {
        logUnreadable(QStringLiteral("no type"), data);
        return std::nullopt;
    }
    try {
        return ChatStreamEvent::fromJson(*json);
    } catch (const models::RecordReadError &error) {
        // The type name comes from the server, so at most 40 characters of it reach the log. The
        // error's own message is used here to choose the wording and is not logged.
        const QString name = QString::fromStdString(type->get<std::string>()).left(40);
        if (error.message().startsWith(QStringLiteral("Unknown event type: ")))
            logUnreadable(QStringLiteral("Unknown event type: ") + name, data);
        else
            logUnreadable(QStringLiteral("unreadable ") + name + QStringLiteral(" event"), data);
    }
    return std::nullopt;
}

std::optional<ChatStreamEvent> ChatRepository::parseEventStream(const QString &block)
{
    // Takes a raw block and strips the framing first; read() gets its blocks already framed from
    // the parser and calls chatEventFromData directly.
    const std::optional<QString> data = core::sync::sseBlockData(block);
    return data ? chatEventFromData(*data) : std::nullopt;
}

// ---- the reply stream ------------------------------------------------------------------------

void ChatEventStream::close()
{
    // The flag is set before the cancel, so a next() that wakes because of it finds m_closed and
    // reports no error. While the response is still awaited there is no body to cancel; read()
    // then sees the flag before it asks for the first chunk.
    m_closed = true;
    if (m_body)
        m_body->cancel(QStringLiteral("closed"));
}

QCoro::Task<std::optional<QList<ChatStreamEvent>>> ChatEventStream::next()
{
    auto self = shared_from_this(); // the frame keeps the stream, not its caller
    if (m_ended || m_closed)
        co_return std::nullopt;
    // Stays empty for a quiet cancel, which is how the code after the handlers tells a stop from a
    // failure.
    std::optional<QString> failure;
    try {
        QCoro::Task<std::optional<QList<ChatStreamEvent>>> reading = read();
        std::optional<QList<ChatStreamEvent>> events = co_await std::move(reading);
        if (!events)
            m_ended = true;
        co_return events;
    } catch (const api::HttpError &error) {
        if (!isQuietCancel(error))
            failure = api::ApiRequestError::fromTransportError(error).message();
    } catch (const api::ApiRequestError &error) {
        failure = error.message();
    } catch (...) {
        failure = kFailedReply;
    }
    // After any failure the stream counts as ended, so the error event below is handed out once
    // and the following next() returns none.
    m_ended = true;
    // Stopped by the caller: no event.
    if (m_closed || (m_request.token && m_request.token->isCancelled()) || !failure)
        co_return std::nullopt;
    co_return QList<ChatStreamEvent>{ChatStreamEvent{ChatStreamEvent::Error{*failure}}};
}

// The first call sends the request; later calls carry on with the body it left in m_body. Errors
// are thrown from here and turned into events by next().
QCoro::Task<std::optional<QList<ChatStreamEvent>>> ChatEventStream::read()
{
    if (!m_started) {
        // Set before anything can throw or suspend, so this object does not post its message a
        // second time.
        m_started = true;
        // Thrown rather than returned, so that being offline takes the same way through next() as
        // other failures and reaches the reader as an error event.
        if (m_request.offline) {
            api::ApiRequestError::Fields offline;
            offline.message = QStringLiteral("Could not reach the server. Check your connection.");
            offline.isNetworkError = true;
            throw api::ApiRequestError(std::move(offline));
        }
        api::RequestOptions options;
        options.headers.set(QStringLiteral("Accept"), QStringLiteral("text/event-stream"));
        options.headers.set(QStringLiteral("Cache-Control"), QStringLiteral("no-cache"));
        options.responseType = api::ResponseType::stream;
        options.receiveTimeout = ChatRepository::kReplyReceiveTimeout;
        options.cancelToken = m_request.token;
        // A reply is read once: never sent again, never queued.
        options.extras.insert(api::flags::skipRetry, true);
        options.extras.insert(api::flags::neverOfflineQueue, true);
        QCoro::Task<api::ApiResponse> sending = m_request.client->post(m_request.path, m_request.body, options);
        api::ApiResponse response = co_await std::move(sending);
        if (response.stream) {
            m_body = std::move(response.stream);
        } else {
            // The whole body came before it could be handed over as a stream.
            QStringList blocks = m_parser.feed(response.rawBody);
            if (std::optional<QString> last = m_parser.finish())
                blocks.push_back(std::move(*last));
            // There is no m_body in this case, so the stream must be marked ended before
            // returning: a later next() would otherwise go on to read from a null body.
            m_ended = true;
            QList<ChatStreamEvent> events;
            for (const QString &data : blocks)
                if (std::optional<ChatStreamEvent> event = chatEventFromData(data))
                    events.push_back(std::move(*event));
            // None means the end to the reader, so a body without a readable event is reported as
            // that and not as an empty list.
            if (events.isEmpty())
                co_return std::nullopt;
            co_return events;
        }
    }
    if (m_ended)
        co_return std::nullopt;
    // A chunk may end in the middle of an event or hold nothing readable. The loop then asks for
    // the next chunk, so the reader does not get an empty list. If one chunk ends inside an event
    // and the next completes it, a single next() call consumes both.
    while (true) {
        if (m_closed)
            co_return std::nullopt;
        QCoro::Task<std::optional<QByteArray>> reading = m_body->next();
        const std::optional<QByteArray> chunk = co_await std::move(reading);
        QStringList blocks;
        if (chunk) {
            blocks = m_parser.feed(*chunk);
        } else {
            // The end is noted before the parser's last block is read. Events from that block are
            // still returned, and the call after that gives none.
            m_ended = true;
            if (std::optional<QString> last = m_parser.finish())
                blocks.push_back(std::move(*last));
        }
        QList<ChatStreamEvent> events;
        for (const QString &data : blocks)
            if (std::optional<ChatStreamEvent> event = chatEventFromData(data))
                events.push_back(std::move(*event));
        if (!events.isEmpty())
            co_return events;
        if (m_ended)
            co_return std::nullopt;
    }
}

// ---- the calls -------------------------------------------------------------------------------

QCoro::Task<QList<ChatMessage>> ChatRepository::getMessages(QString sessionId) const
{
    QCoro::Task<JsonText> asking = repositories::sendRequest(client(), QStringLiteral("GET"),
                                                             sessionPath(sessionId, "/messages"), std::nullopt, {});
    const JsonText reply = co_await std::move(asking);
    co_return readMessages(reply);
}

QCoro::Task<ChatSession> ChatRepository::createSession() const
{
    const auto cached = cache();
    // Taken before the request and handed to the cache write afterwards, so the write is tied to
    // the scope the request was made in, even if that changes during the wait.
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(cached);
    QCoro::Task<JsonText> sending =
        repositories::sendWrite(client(), {QStringLiteral("POST"), kSessions, Json{{"title", nullptr}}});
    const JsonText reply = co_await std::move(sending);
    const Json &tree = reply.tree();
    // Accepts both {"session": {...}} and the bare session object. Whichever is found is decoded
    // first and then cached as received, so an object that does not read is not cached.
    const Json *wrapped = tree.is_object() ? toolkit::json::member(tree, "session") : nullptr;
    const Json &object = wrapped && wrapped->is_object() ? *wrapped : tree;
    ChatSession session = readObject<ChatSession>(object, QStringLiteral("ChatRepository.createSession"));
    QCoro::Task<> caching = repositories::cacheUpsert(cached, scope, kSessionKind, session.id, object);
    co_await std::move(caching);
    co_return session;
}

QCoro::Task<> ChatRepository::deleteSession(QString sessionId) const
{
    const auto cached = cache();
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(cached);
    QCoro::Task<JsonText> sending =
        repositories::sendWrite(client(), {QStringLiteral("DELETE"), sessionPath(sessionId), std::nullopt});
    co_await std::move(sending);
    // Reached after the server's answer; a failed request throws above and leaves the cached
    // session in place.
    QCoro::Task<> removing = repositories::cacheRemove(cached, scope, kSessionKind, sessionId);
    co_await std::move(removing);
}

std::shared_ptr<ChatEventStream> ChatRepository::sendMessageStream(QString path, std::optional<Json> body,
                                                                   std::shared_ptr<api::CancelToken> token) const
{
    // Connectivity is judged here, when the stream is made, and not at its first next(). Without a
    // connectivity service the request is tried.
    const bool offline = connectivity() && connectivity()->isOffline();
    return std::make_shared<ChatEventStream>(
        ChatEventStream::Request{client(), std::move(path), std::move(body), std::move(token), offline});
}

QCoro::Task<> ChatRepository::respondToToolApproval(QString sessionId, QString toolCallId, bool approved,
                                                    std::optional<models::ActionPermissionLevel> remember) const
{
    // "remember" is left out when the user made no lasting choice, rather than sent as null. The
    // tool call id is escaped below because sessionPath() does not escape what follows the
    // session.
    Json body{{"approved", approved}};
    if (remember)
        body["remember"] = std::string(models::enumWire(*remember));
    QCoro::Task<JsonText> sending = repositories::sendWrite(
        client(), {QStringLiteral("POST"),
                   sessionPath(sessionId, "/tool-approvals/") + api::pathSegment(toolCallId), std::move(body)});
    co_await std::move(sending);
}

// A span's title travels as "display_name". Without mentions the body is just the text: "Hi" gives
// {"content": "Hi"}.
Json chatMessageBody(const QString &content, const QList<mention_text::MentionSpan> &mentions)
{
    Json body{{"content", content.toStdString()}};
    if (!mentions.isEmpty()) {
        Json list = Json::array();
        for (const mention_text::MentionSpan &mention : mentions)
            list.push_back(Json{{"entity_type", mention.entityType.toStdString()},
                                {"entity_id", mention.entityId.toStdString()},
                                {"display_name", mention.title.toStdString()}});
        body["mentions"] = std::move(list);
    }
    return body;
}

std::shared_ptr<ChatEventStream> sendChatMessage(const ChatRepository &repository, const QString &sessionId,
                                                 const QString &content, std::shared_ptr<api::CancelToken> token,
                                                 const QList<mention_text::MentionSpan> &mentions)
{
    return repository.sendMessageStream(sessionPath(sessionId, "/messages"), chatMessageBody(content, mentions),
                                        std::move(token));
}

std::shared_ptr<ChatEventStream> continueChatSession(const ChatRepository &repository, const QString &sessionId,
                                                     std::shared_ptr<api::CancelToken> token)
{
    // No body is sent: the path alone names the session whose reply goes on.
    return repository.sendMessageStream(sessionPath(sessionId, "/continue"), std::nullopt, std::move(token));
}

const ts::ComputedUnit<std::shared_ptr<ChatRepository>> chatRepositoryProvider{
    QStringLiteral("chatRepositoryProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        // Watching the three services gives a new repository when one of them changes. A stream
        // already handed out keeps the client it was made with.
        return std::make_shared<ChatRepository>(ref.watch(api::apiClientProvider),
                                                ref.watch(storage::entityCacheProvider),
                                                ref.watch(core::sync::connectivityServiceProvider));
    }};

} // namespace assistant
