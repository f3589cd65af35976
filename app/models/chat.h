#pragma once
// Assistant conversations: sessions, saved messages, the chat's view of one tool call, and the
// events of a streamed reply.

#include "app/models/enums/chat_role.h"
#include "app/models/json_object.h"
#include "app/models/record.h"

#include <variant>

namespace models {

struct ChatSession {
    QString id;
    QString userId;
    std::optional<QString> title; // none until the session is named
    Timestamp createdAt;
    Timestamp updatedAt;

    static constexpr std::string_view kRecordName = "ChatSession";
    template<typename Self = ChatSession>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("userId", &Self::userId, kRequired),
            field("title", &Self::title),
            field("createdAt", &Self::createdAt, kRequired),
            field("updatedAt", &Self::updatedAt, kRequired),
        };
    }
    friend bool operator==(const ChatSession &, const ChatSession &) = default;
};

struct ChatMessage {
    QString id;
    QString sessionId;
    QString userId;
    ChatRole role = ChatRole::user;
    QString content; // may be empty
    // On an assistant message, per call id: {"name", "result" (object or null), "error" (text or
    // null)}.
    std::optional<JsonObject> toolCalls;
    std::optional<QString> toolCallId; // on a tool message: the call it answers
    Timestamp createdAt;

    static constexpr std::string_view kRecordName = "ChatMessage";
    template<typename Self = ChatMessage>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("sessionId", &Self::sessionId, kRequired),
            field("userId", &Self::userId, kRequired),
            field("role", &Self::role, kRequired),
            field("content", &Self::content, kRequired),
            field("toolCalls", &Self::toolCalls),
            field("toolCallId", &Self::toolCallId),
            field("createdAt", &Self::createdAt, kRequired),
        };
    }
    friend bool operator==(const ChatMessage &, const ChatMessage &) = default;
};

// One tool call as the chat shows it; never read from or written to JSON.
struct ToolCallState {
    QString id;
    QString name;
    bool isComplete = false; // true once the result or error is known
    std::optional<JsonObject> result;
    std::optional<QString> error;

    static constexpr std::string_view kRecordName = "ToolCallState";
    template<typename Self = ToolCallState>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id),
            field("name", &Self::name),
            field("isComplete", &Self::isComplete),
            field("result", &Self::result),
            field("error", &Self::error),
        };
    }
    friend bool operator==(const ToolCallState &, const ToolCallState &) = default;
};

// One event of a streamed reply: exactly one of the ten kinds, picked by the object's "type".
// Two events are equal only when they are of the same kind with equal fields.
struct ChatStreamEvent {
    struct MessageSaved {
        QString id; // the saved user message
        static constexpr std::string_view kType = "message_saved";
        static constexpr std::string_view kRecordName = "ChatStreamEvent.messageSaved";
        template<typename Self = MessageSaved>
        static constexpr auto fields()
        {
            return FieldTable{field("id", &Self::id, kRequired)};
        }
        friend bool operator==(const MessageSaved &, const MessageSaved &) = default;
    };
    struct ToolCallStart {
        QString id;
        QString name;
        static constexpr std::string_view kType = "tool_call_start";
        static constexpr std::string_view kRecordName = "ChatStreamEvent.toolCallStart";
        template<typename Self = ToolCallStart>
        static constexpr auto fields()
        {
            return FieldTable{field("id", &Self::id, kRequired),
                              field("name", &Self::name, kRequired)};
        }
        friend bool operator==(const ToolCallStart &, const ToolCallStart &) = default;
    };
    struct ToolApprovalRequired {
        QString id;
        QString name;
        std::optional<JsonObject> arguments;
        static constexpr std::string_view kType = "tool_approval_required";
        static constexpr std::string_view kRecordName = "ChatStreamEvent.toolApprovalRequired";
        template<typename Self = ToolApprovalRequired>
        static constexpr auto fields()
        {
            return FieldTable{field("id", &Self::id, kRequired),
                              field("name", &Self::name, kRequired),
                              field("arguments", &Self::arguments)};
        }
        friend bool operator==(const ToolApprovalRequired &,
                               const ToolApprovalRequired &) = default;
    };
    struct ToolCallResult {
        QString id;
        std::optional<JsonObject> result;
        std::optional<QString> error;
        static constexpr std::string_view kType = "tool_call_result";
        static constexpr std::string_view kRecordName = "ChatStreamEvent.toolCallResult";
        template<typename Self = ToolCallResult>
        static constexpr auto fields()
        {
            return FieldTable{field("id", &Self::id, kRequired),
                              field("result", &Self::result),
                              field("error", &Self::error)};
        }
        friend bool operator==(const ToolCallResult &, const ToolCallResult &) = default;
    };
    struct ToolLimitReached {
        qint64 roundsUsed = 0;
        qint64 maxRounds = 0;
        static constexpr std::string_view kType = "tool_limit_reached";
        static constexpr std::string_view kRecordName = "ChatStreamEvent.toolLimitReached";
        template<typename Self = ToolLimitReached>
        static constexpr auto fields()
        {
            return FieldTable{field("roundsUsed", &Self::roundsUsed),
                              field("maxRounds", &Self::maxRounds)};
        }
        friend bool operator==(const ToolLimitReached &, const ToolLimitReached &) = default;
    };
    struct ContentDelta {
        QString content; // the next chunk of the reply's text
        static constexpr std::string_view kType = "content_delta";
        static constexpr std::string_view kRecordName = "ChatStreamEvent.contentDelta";
        template<typename Self = ContentDelta>
        static constexpr auto fields()
        {
            return FieldTable{field("content", &Self::content, kRequired)};
        }
        friend bool operator==(const ContentDelta &, const ContentDelta &) = default;
    };
    struct MessageComplete {
        QString id; // the saved assistant message
        static constexpr std::string_view kType = "message_complete";
        static constexpr std::string_view kRecordName = "ChatStreamEvent.messageComplete";
        template<typename Self = MessageComplete>
        static constexpr auto fields()
        {
            return FieldTable{field("id", &Self::id, kRequired)};
        }
        friend bool operator==(const MessageComplete &, const MessageComplete &) = default;
    };
    struct Error {
        QString message;
        static constexpr std::string_view kType = "error";
        static constexpr std::string_view kRecordName = "ChatStreamEvent.error";
        template<typename Self = Error>
        static constexpr auto fields()
        {
            return FieldTable{field("message", &Self::message, kRequired)};
        }
        friend bool operator==(const Error &, const Error &) = default;
    };
    struct SessionInfo {
        QString sessionId;
        static constexpr std::string_view kType = "session_info";
        static constexpr std::string_view kRecordName = "ChatStreamEvent.sessionInfo";
        template<typename Self = SessionInfo>
        static constexpr auto fields()
        {
            return FieldTable{field("sessionId", &Self::sessionId, kRequired)};
        }
        friend bool operator==(const SessionInfo &, const SessionInfo &) = default;
    };
    struct PersonaDetected {
        QString name;
        QString slug;
        double confidence = 0.0;
        static constexpr std::string_view kType = "persona_detected";
        static constexpr std::string_view kRecordName = "ChatStreamEvent.personaDetected";
        template<typename Self = PersonaDetected>
        static constexpr auto fields()
        {
            return FieldTable{field("name", &Self::name, kRequired),
                              field("slug", &Self::slug, kRequired),
                              field("confidence", &Self::confidence)};
        }
        friend bool operator==(const PersonaDetected &, const PersonaDetected &) = default;
    };

    using Kind = std::variant<MessageSaved, ToolCallStart, ToolApprovalRequired, ToolCallResult,
                              ToolLimitReached, ContentDelta, MessageComplete, Error, SessionInfo,
                              PersonaDetected>;
    Kind event;

    // Throws RecordReadError: "type" missing or not text, a field that breaks the rules, or
    // "Unknown event type: " and the type.
    [[nodiscard]] static ChatStreamEvent fromJson(const Json &json);

    friend bool operator==(const ChatStreamEvent &, const ChatStreamEvent &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::ChatSession);
MODELS_DECLARE_RECORD(models::ChatMessage);
MODELS_DECLARE_RECORD(models::ToolCallState);
MODELS_DECLARE_RECORD(models::ChatStreamEvent::MessageSaved);
MODELS_DECLARE_RECORD(models::ChatStreamEvent::ToolCallStart);
MODELS_DECLARE_RECORD(models::ChatStreamEvent::ToolApprovalRequired);
MODELS_DECLARE_RECORD(models::ChatStreamEvent::ToolCallResult);
MODELS_DECLARE_RECORD(models::ChatStreamEvent::ToolLimitReached);
MODELS_DECLARE_RECORD(models::ChatStreamEvent::ContentDelta);
MODELS_DECLARE_RECORD(models::ChatStreamEvent::MessageComplete);
MODELS_DECLARE_RECORD(models::ChatStreamEvent::Error);
MODELS_DECLARE_RECORD(models::ChatStreamEvent::SessionInfo);
MODELS_DECLARE_RECORD(models::ChatStreamEvent::PersonaDetected);

namespace models {

// "ChatStreamEvent.toolCallStart(id: …, name: …)".
QString toString(const ChatStreamEvent &event);
std::size_t hashRecord(const ChatStreamEvent &event);
inline std::size_t qHash(const ChatStreamEvent &event, std::size_t seed = 0)
{
    return hashCombine(seed, hashRecord(event));
}

// The messages of a session from the reply of its message read: the array under "messages", or
// the reply itself when it is an array; any other reply fails. A message that fails to read is
// logged and left out, so one bad message does not hide the conversation.
QList<ChatMessage> chatMessagesFromReply(const Json &reply);

// The tool calls of a saved message, each complete, in the order the message holds them; an
// entry without a name text shows as "unknown".
QList<ToolCallState> toolCallStatesOf(const ChatMessage &message);

} // namespace models

template<>
struct std::hash<models::ChatStreamEvent> {
    std::size_t operator()(const models::ChatStreamEvent &event) const
    {
        return models::hashRecord(event);
    }
};
