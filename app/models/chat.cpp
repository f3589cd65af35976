/*
 * Reads chat JSON into records, and prints and hashes stream events. A streamed event enters at
 * ChatStreamEvent::fromJson, which checks the "type" text, and readKind then picks the record to
 * read. Saved conversations take a separate path: chatMessagesFromReply finds the rows, and
 * toolCallStatesOf turns one message's stored calls into display state.
 */
#include "app/models/chat.h"

#include "app/models/rows.h"

// ChatStreamEvent itself is not in this list: its reading, printing and hashing are written by
// hand below and forward to the kind it holds.
MODELS_DEFINE_RECORD(models::ChatSession);
MODELS_DEFINE_RECORD(models::ChatMessage);
MODELS_DEFINE_RECORD(models::ToolCallState);
MODELS_DEFINE_RECORD(models::ChatStreamEvent::MessageSaved);
MODELS_DEFINE_RECORD(models::ChatStreamEvent::ToolCallStart);
MODELS_DEFINE_RECORD(models::ChatStreamEvent::ToolApprovalRequired);
MODELS_DEFINE_RECORD(models::ChatStreamEvent::ToolCallResult);
MODELS_DEFINE_RECORD(models::ChatStreamEvent::ToolLimitReached);
MODELS_DEFINE_RECORD(models::ChatStreamEvent::ContentDelta);
MODELS_DEFINE_RECORD(models::ChatStreamEvent::MessageComplete);
MODELS_DEFINE_RECORD(models::ChatStreamEvent::Error);
MODELS_DEFINE_RECORD(models::ChatStreamEvent::SessionInfo);
MODELS_DEFINE_RECORD(models::ChatStreamEvent::PersonaDetected);

namespace models {
namespace {

// Tries the kinds in declaration order and reads the one whose wire type matches.
template<std::size_t I = 0>
ChatStreamEvent readKind(const std::string &type, const Json &json)
{
    // Ends the recursion once every kind has been compared. The constexpr branch also keeps
    // variant_alternative_t from being instantiated past the last kind.
    if constexpr (I == std::variant_size_v<ChatStreamEvent::Kind>) {
        throw RecordReadError(QStringLiteral("Unknown event type: ")
                              + QString::fromStdString(type));
    } else {
        using K = std::variant_alternative_t<I, ChatStreamEvent::Kind>;
        // "tool_call_result" fails at 0, 1 and 2 and is read at I = 3. The first match wins, so
        // each kind needs its own kType.
        if (type == K::kType)
            return ChatStreamEvent{fromJson<K>(json)};
        return readKind<I + 1>(type, json);
    }
}

} // namespace

ChatStreamEvent ChatStreamEvent::fromJson(const Json &json)
{
    if (!json.is_object())
        detail::failNotObject("ChatStreamEvent", json);
    const ReadContext ctx{"ChatStreamEvent", "type"};
    const Json *type = toolkit::json::member(json, "type");
    // failMissing must not return, since the next check dereferences the pointer.
    if (!type)
        detail::failMissing(ctx.record, ctx.field);
    if (!type->is_string())
        failWrongType(ctx, "a string", *type);
    return readKind(type->get_ref<const std::string &>(), json);
}

QString toString(const ChatStreamEvent &event)
{
    return std::visit([](const auto &kind) { return toString(kind); }, event.event);
}

std::size_t hashRecord(const ChatStreamEvent &event)
{
    // The variant's index is not mixed in here, so telling apart a MessageSaved and a
    // MessageComplete with equal ids is left to the records' own hashes.
    return std::visit([](const auto &kind) { return hashRecord(kind); }, event.event);
}

QList<ChatMessage> chatMessagesFromReply(const Json &reply)
{
    static const QString source = QStringLiteral("ChatRepository.getMessages");
    if (reply.is_object()) {
        auto rows = reply.find("messages");
        if (rows != reply.end())
            return readRows<ChatMessage>(*rows, source);
    }
    // An object without "messages" also lands here and is rejected like any other reply that is
    // not an array.
    return readRows<ChatMessage>(reply, source);
}

QList<ToolCallState> toolCallStatesOf(const ChatMessage &message)
{
    QList<ToolCallState> states;
    if (!message.toolCalls)
        return states;
    const Json &calls = message.toolCalls->json();
    states.reserve(qsizetype(calls.size()));
    // Iterators rather than a range-for, because the call id is the entry's key.
    for (auto it = calls.begin(); it != calls.end(); ++it) {
        const Json &entry = it.value();
        ToolCallState state;
        state.id = QString::fromStdString(it.key());
        state.name = QStringLiteral("unknown");
        state.isComplete = true;
        if (const Json *name = toolkit::json::member(entry, "name"); name && name->is_string())
            state.name = QString::fromStdString(name->get_ref<const std::string &>());
        // A null result leaves the optional empty, so a call can be complete with neither result
        // nor error.
        const Json *result = toolkit::json::member(entry, "result");
        if (result && result->is_object())
            state.result = JsonObject(*result);
        if (const Json *error = toolkit::json::member(entry, "error"); error && error->is_string())
            state.error = QString::fromStdString(error->get_ref<const std::string &>());
        states.push_back(std::move(state));
    }
    return states;
}

} // namespace models
