/*
 * Checks the chat requests, passes them to the stored records and the chat hub, and streams
 * replies as Server-Sent Events. A message or a continue goes through fixed steps: find the
 * session, claim its reply slot, record the request key (and the message) in one transaction, then
 * hand the work to a content provider that runs after the handler has returned. The slot's claim
 * travels with that provider, so the session stays busy until the stream ends. Approvals come in
 * as separate requests and reach the waiting reply through the hub. Before streaming starts a
 * failure is an HTTP status; after that it can only be an event in the stream.
 */
#include "server/chat/chat_routes.h"

#include "server/assistant/action_permissions.h"
#include "server/chat/chat_records.h"
#include "server/chat/chat_runner.h"
#include "server/http/route_table.h"

#include <httplib.h>

#include <QString>

#include <cstdio>
#include <memory>
#include <thread>

namespace server {

namespace {

constexpr std::size_t kMaximumMentions = 20;
// In code points, see contentOf.
constexpr qsizetype kMaximumContent = 20000;
// Compared with the size of a UTF-8 std::string, so it counts bytes: 100 letters of two bytes each
// reach it.
constexpr std::size_t kMaximumTitle = 200;
constexpr const char *kNoSession = "Not found";

// Meant to run inside a transaction or read: the throw leaves it and becomes the 404, the same for
// a missing session and for another user's.
ChatSessionRow requireSession(Database &database, const std::string &userId, const std::string &sessionId)
{
    std::optional<ChatSessionRow> session = findChatSession(database, userId, sessionId);
    if (!session)
        throw RouteError{404, kNoSession};
    return std::move(*session);
}

void listSessions(const Call &call)
{
    call.replyRead([](Database &database, const std::string &userId) {
        return Json{{"sessions", listChatSessionsJson(database, userId)}};
    });
}

void postSession(const Call &call)
{
    // Stays empty for a request without a body, without a title or with a blank one. The session
    // is then stored unnamed, and its first message names it.
    std::optional<std::string> title;
    if (!call.request.body.empty()) {
        const RequestBody body = call.body();
        if (const std::optional<std::string> given = body.text("title")) {
            const std::string trimmed = QString::fromStdString(*given).simplified().toStdString();
            if (trimmed.size() > kMaximumTitle)
                refuseField("title", "is too long.");
            if (!trimmed.empty())
                title = trimmed;
        }
    }
    const ChatSessionRow session = call.transaction(
        [&](Database &database) { return createChatSession(database, call.userId, title, nowMilliseconds()); });
    call.reply(Json{{"session", chatSessionJson(call.userId, session)}}, 201);
}

void deleteSession(const Call &call)
{
    const std::string sessionId = call.pathUuid();
    const bool deleted = call.transaction(
        [&](Database &database) { return deleteChatSession(database, call.userId, sessionId); });
    if (!deleted)
        throw RouteError{404, kNoSession};
    call.replyEmpty();
}

void listMessages(const Call &call)
{
    const std::string sessionId = call.pathUuid();
    // The session is looked up in the same read as its messages, since the list alone would answer
    // an unknown session with an empty array.
    call.replyRead([&](Database &database, const std::string &userId) {
        (void)requireSession(database, userId, sessionId);
        return Json{{"messages", listChatMessagesJson(database, userId, sessionId)}};
    });
}

// A missing or null field means no mentions. One bad entry refuses the whole field; no entry is
// dropped silently.
std::vector<ChatMention> mentionsOf(const RequestBody &body)
{
    const Json *given = body.find("mentions");
    if (!given || given->is_null())
        return {};
    // The code after each call counts on refuseField not returning: the loop needs an array, and
    // the reads below need keys that exist and hold strings.
    const auto refuse = [] {
        refuseField("mentions",
                    "must be at most 20 objects of entity_type, entity_id and display_name, each a text.");
    };
    if (!given->is_array() || given->size() > kMaximumMentions)
        refuse();
    std::vector<ChatMention> mentions;
    for (const Json &mention : *given) {
        if (!mention.is_object())
            refuse();
        for (const char *key : {"entity_type", "entity_id", "display_name"})
            if (!mention.contains(key) || !mention[key].is_string())
                refuse();
        mentions.push_back({mention["entity_type"].get<std::string>(), mention["entity_id"].get<std::string>(),
                            mention["display_name"].get<std::string>()});
    }
    return mentions;
}

// Trims the ends only; spaces and line breaks inside the message stay. The trimmed text is what
// gets measured, stored and answered.
std::string contentOf(const RequestBody &body)
{
    const Json &content = body.value("content");
    if (!content.is_string())
        refuseField("content", "must be a text of 1 to 20,000 characters.");
    const QString trimmed = QString::fromStdString(content.get<std::string>()).trimmed();
    // UCS-4 makes one code point one character. An emoji outside the basic plane counts as 1, not
    // as 2 UTF-16 units or 4 bytes, so 20,000 of them pass at 80,000 bytes.
    const qsizetype characters = trimmed.toUcs4().size();
    if (characters < 1 || characters > kMaximumContent)
        refuseField("content", "must be a text of 1 to 20,000 characters.");
    return trimmed.toStdString();
}

// The session's reply slot, given back when the reply ends (or never starts).
class ReplyClaim final {
public:
    ReplyClaim(ChatHub &hub, std::string userId, std::string sessionId)
        : m_hub(hub), m_userId(std::move(userId)), m_sessionId(std::move(sessionId))
    {
        // A throw from here leaves the object unbuilt, so its destructor does not run. That
        // matters for sessionBusy: calling endReply would free the slot of the reply that is still
        // running.
        switch (m_hub.startReply(m_userId, m_sessionId)) {
        case ChatHub::Start::started:
            return;
        case ChatHub::Start::sessionBusy:
            throw RouteError{409, "A reply is already running in this conversation."};
        case ChatHub::Start::tooMany:
            throw RouteError{429, "Too many replies are running. Try again in a moment."};
        }
    }
    ~ReplyClaim() { m_hub.endReply(m_userId, m_sessionId); }
    // A copy would call endReply a second time, perhaps after another reply had taken the slot.
    // Sharing goes through a shared_ptr instead.
    ReplyClaim(const ReplyClaim &) = delete;
    ReplyClaim &operator=(const ReplyClaim &) = delete;

private:
    // A reference, so the hub must outlive each claim, including those held by streams still
    // running.
    ChatHub &m_hub;
    std::string m_userId;
    std::string m_sessionId;
};

void refuseWithoutStandIn(const Call &call, const std::optional<ChatScript> &script)
{
    if (!call.context.options.assistantStandIn && !script)
        throw RouteError{503, "The assistant is not available on this server."};
}

// A request without the header is never treated as a repeat. Keys are kept per user and not per
// route or session, so a key used for a message is also refused for a continue.
void claimKey(const Call &call, Database &database)
{
    const std::string key = call.request.get_header_value("Idempotency-Key");
    if (!key.empty() && !claimChatRequestKey(database, call.userId, key, nowMilliseconds()))
        throw RouteError{409, "This message was already sent."};
}

// Writes exactly the script's frames, then waits out its hang. False when the peer went.
bool playScript(const ChatScript &script, httplib::DataSink &sink, ServerContext &context)
{
    // The delay falls between frames only: three frames with a delay of 100 ms take 200 ms, and
    // the first goes out at once.
    for (std::size_t i = 0; i < script.frames.size(); ++i) {
        if (i > 0 && script.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(script.delayMs));
        const std::string &frame = script.frames[i];
        if (!sink.write(frame.data(), frame.size()))
            return false;
    }
    // Waits in steps of 50 ms rather than in one sleep, so that a stopping server is not held up
    // for the whole hang. With hangSeconds at 0 the loop does not run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(script.hangSeconds);
    while (std::chrono::steady_clock::now() < until && !context.changes.stopping())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return true;
}

using ReplyBody = std::function<void(const ReplyEnvironment &)>;

// The reply streams once the headers are out; the claim goes with the stream.
void streamReply(const Call &call, const std::string &sessionId, std::shared_ptr<ReplyClaim> claim,
                 std::optional<ChatScript> script, ReplyBody body)
{
    // The provider runs after the handler has returned, when the Call may be gone. It therefore
    // takes its own copies of the ids and a reference to the context, which must outlive the
    // stream.
    ServerContext &context = call.context;
    call.response.set_header("Cache-Control", "no-cache");
    // The whole reply is written in a single run of the provider, which blocks its thread until
    // the reply ends; done() then closes the stream, and false breaks it off.
    call.response.set_chunked_content_provider(
        "text/event-stream",
        [claim, &context, userId = call.userId, sessionId, script = std::move(script),
         body = std::move(body)](std::size_t, httplib::DataSink &sink) mutable {
            // Set by the first write that fails. From then on the send function writes nothing and
            // returns false.
            bool gone = false;
            try {
                if (script) {
                    gone = !playScript(*script, sink, context);
                } else {
                    // The send function refers to gone and sink on this stack frame, so nothing
                    // may keep the environment beyond body().
                    const ReplyEnvironment reply{context, userId, sessionId, [&](const Json &value) {
                                                     // The blank line ends one event: {"type":"x"} goes
                                                     // out as data: {"type":"x"} followed by two line
                                                     // feeds.
                                                     const std::string frame =
                                                         "data: " + toolkit::json::dump(value) + "\n\n";
                                                     if (!gone && !sink.write(frame.data(), frame.size()))
                                                         gone = true;
                                                     return !gone;
                                                 }};
                    body(reply);
                }
            } catch (const std::exception &error) {
                // The status line is already out, so the exception must stop here and can no
                // longer become an HTTP error.
                std::fprintf(stderr, "varnoset-server: a reply in %s failed: %s\n", sessionId.c_str(), error.what());
                // The client shows this in place of a reply that just stops.
                const std::string frame = "data: {\"type\":\"error\",\"message\":\"The assistant ran into a problem. "
                                          "Try again.\"}\n\n";
                if (!gone && !sink.write(frame.data(), frame.size()))
                    gone = true;
            }
            // The slot is freed before the stream is closed. In the other order, a client that
            // sends its next message as soon as the stream ends could be told that a reply is
            // still running.
            claim.reset();
            if (!gone)
                sink.done();
            return !gone;
        });
}

void postMessage(const Call &call)
{
    const std::string sessionId = call.pathUuid();
    (void)call.transaction([&](Database &database) { return requireSession(database, call.userId, sessionId); });
    // The session is checked before the body, so a bad body sent to an unknown session answers
    // 404.
    const RequestBody body = call.body();
    const std::string content = contentOf(body);
    std::vector<ChatMention> mentions = mentionsOf(body);
    std::optional<ChatScript> script = call.context.chat.takeScript(call.userId);
    refuseWithoutStandIn(call, script);
    // Claimed before anything is written: a request refused with 409 or 429 stores no message and
    // uses up no key. It is a shared_ptr because the provider is kept in a std::function, which
    // needs a copyable lambda.
    auto claim = std::make_shared<ReplyClaim>(call.context.chat, call.userId, sessionId);
    // Stored before the reply starts: a reply that never gets through still leaves the message.
    const std::string messageId = call.transaction([&](Database &database) {
        // First in the transaction, so a repeat throws before a second message is inserted.
        // Sharing the transaction also means that a failed insert does not leave the key used.
        claimKey(call, database);
        const std::string id =
            insertChatMessage(database, call.userId, sessionId, {"user", content}, nowMilliseconds());
        // Only a session without a name takes one: the first message names it.
        nameChatSessionIfUnnamed(database, call.userId, sessionId, chatSessionTitle(content));
        return id;
    });
    // The lambda owns its id, text and mentions, as it outlives this function.
    streamReply(call, sessionId, std::move(claim), std::move(script),
                [messageId, content, mentions = std::move(mentions)](const ReplyEnvironment &reply) {
                    replyToMessage(reply, messageId, content, mentions);
                });
}

// Does not look whether anything is paused; continueReply finds out once the stream is open and
// reports it as an event.
void postContinue(const Call &call)
{
    const std::string sessionId = call.pathUuid();
    (void)call.transaction([&](Database &database) { return requireSession(database, call.userId, sessionId); });
    std::optional<ChatScript> script = call.context.chat.takeScript(call.userId);
    refuseWithoutStandIn(call, script);
    auto claim = std::make_shared<ReplyClaim>(call.context.chat, call.userId, sessionId);
    call.transaction([&](Database &database) { claimKey(call, database); });
    streamReply(call, sessionId, std::move(claim), std::move(script),
                [](const ReplyEnvironment &reply) { continueReply(reply); });
}

// A call id is what the server made: letters, digits, "_" and "-".
std::string pathCallId(const Call &call)
{
    // Group 0 is the whole path, 1 the session and 2 the call. The size check covers a route with
    // fewer groups.
    const std::string id = call.request.matches.size() > 2 ? std::string(call.request.matches[2]) : std::string();
    const bool plain = !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
    // A malformed id gets the same 404 as an unknown one. Ids from newCallId have 21 characters,
    // well within the 64.
    if (!plain)
        throw RouteError{404, "Nothing is waiting for this answer."};
    return id;
}

void answerApproval(const Call &call)
{
    const std::string sessionId = call.pathUuid("Nothing is waiting for this answer.");
    const std::string callId = pathCallId(call);
    const RequestBody body = call.body();
    const Json &approved = body.value("approved");
    // Only a JSON boolean will do; "true" and 1 are refused.
    if (!approved.is_boolean())
        refuseField("approved", "must be true or false.");
    const std::optional<std::string> remember = body.choice("remember", {"always_allow", "always_deny"});
    // User, session and call id must all match a waiting call. The hub gives back the tool's name,
    // so a remembered answer applies to the tool that was waiting and not to one named by the
    // client.
    const std::optional<std::string> tool = call.context.chat.answerApproval(
        {call.userId, sessionId, callId}, ApprovalAnswer{approved.get<bool>(), remember});
    if (!tool)
        throw RouteError{404, "Nothing is waiting for this answer."};
    // Comes after the 404 check, so an answer nobody waits for cannot change a permission.
    if (remember)
        call.write([&](WriteScope &write) { (void)storeActionPermission(write, *tool, *remember); });
    call.replyEmpty();
}

} // namespace

void registerChatRoutes(RouteTable &routes)
{
    // Each ([^/]+) takes one path segment: the first is the session id read by pathUuid, the
    // second the call id read by pathCallId.
    routes.get("/chat/sessions", listSessions);
    routes.post("/chat/sessions", postSession);
    routes.remove(R"(/chat/sessions/([^/]+))", deleteSession);
    routes.get(R"(/chat/sessions/([^/]+)/messages)", listMessages);
    // Idempotency-Keys of a reply are kept apart: a repeat is refused, not answered again.
    routes.post(R"(/chat/sessions/([^/]+)/messages)", postMessage, Access::SignedIn);
    routes.post(R"(/chat/sessions/([^/]+)/continue)", postContinue, Access::SignedIn);
    routes.post(R"(/chat/sessions/([^/]+)/tool-approvals/([^/]+))", answerApproval);
}

} // namespace server
