#pragma once
// The assistant's replies: one at a time in the whole application. A send shows the user's
// message at once, reads the reply's events and folds them into a ChatStreamState that the
// message list, the live reply and the approval prompt draw; the finished reply joins the
// session's messages. Stop, continue, approvals, retrying a failed call and clearing the error
// work on the reply's own session, which the state names.

#include "app/components/mention_text/state/mention_painting.h"
#include "app/features/assistant/state/chat_repository.h"
#include "app/features/assistant/state/tool_words.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace assistant {

// The text of a reply as it grows: states share one buffer that grows in place, so a new piece
// costs its own length, never the reply's. Each text reads only its own length of it. A view
// is good until the text grows again: read it, do not keep it.
class ReplyText final {
public:
    ReplyText() = default;
    explicit ReplyText(const QString &text);

    [[nodiscard]] QStringView view() const;
    [[nodiscard]] QString toString() const { return view().toString(); }
    [[nodiscard]] qsizetype size() const { return m_size; }
    [[nodiscard]] bool isEmpty() const { return m_size == 0; }
    // This text with `more` after it.
    [[nodiscard]] ReplyText appended(QStringView more) const;

    friend bool operator==(const ReplyText &a, const ReplyText &b);

private:
    std::shared_ptr<QString> m_buffer;
    qsizetype m_size = 0;
};

struct ChatStreamState {
    bool isStreaming = false;
    bool stopped = false;      // the user stopped the last reply
    ReplyText content;         // the reply's text so far
    QList<models::ToolCallState> toolCalls; // in the order they started
    std::optional<PendingToolApproval> pendingApproval;
    std::optional<QString> error;           // the failure shown under the reply
    std::optional<qint64> pausedAfterRounds; // the reply paused at its round limit
    // The session of the latest reply: approvals, stop and its reconciliation go there, whatever
    // session a screen shows meanwhile.
    std::optional<QString> sessionId;
    friend bool operator==(const ChatStreamState &, const ChatStreamState &) = default;
};

inline const QString kReplyTimedOut = QStringLiteral("The reply timed out. Try again.");
inline const QString kReplyFailed = QStringLiteral("Something went wrong while replying. Try again in a moment.");
inline const QString kReplyCutOff = QStringLiteral("Connection lost. The response may be incomplete.");

class ChatStreamNotifier final : public toolkit::state::Notifier<ChatStreamState> {
public:
    // A reply that sends no event for this long has failed.
    static constexpr std::chrono::seconds kSilenceLimit{180};
    static constexpr std::chrono::milliseconds kFirstReconcile{600};
    static constexpr std::chrono::milliseconds kSecondReconcile{1000};

    // Gives the reply's events for the repository and the reply's cancel token.
    using Sender = std::function<std::shared_ptr<ChatEventStream>(const ChatRepository &,
                                                                  std::shared_ptr<api::CancelToken>)>;

    ~ChatStreamNotifier() override;

    // Ignored while a reply streams.
    QCoro::Task<> sendMessage(QString sessionId, QString text, QList<mention_text::MentionSpan> mentions = {});
    QCoro::Task<> continueReply(QString sessionId);
    QCoro::Task<> consume(QString sessionId, Sender sender, std::optional<QString> userText);
    QCoro::Task<> handleEvent(const ChatStreamEvent &event, const QString &sessionId);
    // Stops the running reply; what came stays, and the server's saved copy replaces it once a
    // reload within about 1.6 s finds it.
    QCoro::Task<> stop();
    // Answers the pending approval of that call once; after a 404 the prompt stays answered.
    QCoro::Task<> respondToApproval(QString toolCallId, bool approved,
                                    std::optional<models::ActionPermissionLevel> remember = std::nullopt);
    // Asks for the failed call again, in words the assistant reads.
    QCoro::Task<> retryFailedTool(QString sessionId, QString toolName, std::optional<QString> failure);
    void clearError();
    // Whether the server stored the user's message of the latest send (its message_saved came).
    [[nodiscard]] bool lastMessageSaved() const { return m_messageSaved; }

    // The message a retry sends.
    [[nodiscard]] static QString retryText(const QString &toolName, const std::optional<QString> &failure);

protected:
    ChatStreamState build() override;

private:
    void update(const std::function<void(ChatStreamState &)> &change);
    // Idle again: the pause and the reply's session stay.
    void settleIdle();
    // Deltas wait here for the end of the event-loop turn: one turn's pieces, one state change.
    void queueText(const QString &piece);
    void flushText();
    void endForReset();
    void applyToolResult(const ChatStreamEvent::ToolCallResult &result);
    void completeReply(const QString &messageId, const QString &sessionId);
    [[nodiscard]] bool isLatest(const std::shared_ptr<api::CancelToken> &token) const { return m_token == token; }

    std::optional<QString> m_tempMessageId;
    std::shared_ptr<api::CancelToken> m_token;
    std::shared_ptr<ChatEventStream> m_stream;
    QString m_pendingText;
    bool m_flushQueued = false;
    bool m_messageSaved = false;
    // Bumped by each reset (sign-in, sign-out): a queued flush of before does nothing.
    quint64 m_resets = 0;
};

extern const toolkit::state::NotifierUnit<ChatStreamNotifier> chatStreamProvider;

// What the stream notifier calls after a reply completed, besides the session list: the
// signed-in user's record once (the auth feature above sets it).
void setCurrentUserRefresh(std::function<void(toolkit::state::Container &)> refresh);

} // namespace assistant
