#pragma once
// The units the assistant's screens read: one session's messages, the session list, the session
// writes, the refresh of the rest of the application after a tool changed data, and the
// composer's draft that outlives the composer.

#include "app/components/mention_text/state/mention_painting.h"
#include "app/features/assistant/state/chat_repository.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <deque>
#include <memory>
#include <optional>

namespace api::detail {
struct Wake;
}

namespace assistant {

// The messages of one session, oldest first; read from the server each time the unit is made.
class ChatMessagesNotifier final : public toolkit::state::AsyncNotifier<QList<ChatMessage>> {
public:
    // The list (empty when none is loaded) with the message after it.
    void addMessage(ChatMessage message);
    // Every message of that id becomes the given one.
    void replaceMessage(const QString &id, ChatMessage message);
    // Loading, then a new read's list or error (the message list's "Retry").
    QCoro::Task<> refresh();
    // A new read's list without passing through loading; a failure is logged and changes nothing.
    QCoro::Task<> silentRefresh();

protected:
    QCoro::Task<QList<ChatMessage>> build() override;

private:
    QCoro::Task<QList<ChatMessage>> fetch();
};

extern const toolkit::state::AsyncNotifierFamily<ChatMessagesNotifier, QString> chatMessagesProvider;

// The sessions in the server's order (new ones first), cache first.
class ChatSessionsNotifier final : public toolkit::state::AsyncNotifier<QList<ChatSession>> {
public:
    // Loading, then the server's list (stored in the cache); offline, the list held before.
    QCoro::Task<> refresh();
    void prependSession(ChatSession session);
    void removeSession(const QString &id);

protected:
    QCoro::Task<QList<ChatSession>> build() override;
};

extern const toolkit::state::AsyncNotifierUnit<ChatSessionsNotifier> chatSessionsProvider;

class ChatMutations final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // The new session, first in the list; a failure is logged and thrown.
    QCoro::Task<ChatSession> createSession();
    // Out of the list at once; when the server refuses, the list is read again and the failure
    // thrown.
    QCoro::Task<> deleteSession(QString id);

protected:
    toolkit::state::Nothing build() override { return {}; }
};

extern const toolkit::state::NotifierUnit<ChatMutations> chatMutationsProvider;

// After a tool's successful result: the collections its result type names refresh, one job at
// a time in call order, through the sync service.
class ChatResultInvalidator final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    ~ChatResultInvalidator() override;
    // Returns when this result type's refresh is done (at once for a type without one).
    QCoro::Task<> invalidate(std::optional<QString> resultType);
    // The jobs not yet finished.
    [[nodiscard]] std::size_t pendingJobs() const { return m_jobs.size() + (m_running ? 1 : 0); }

protected:
    toolkit::state::Nothing build() override { return {}; }

private:
    struct Job;
    QCoro::Task<> pump();

    std::deque<std::shared_ptr<Job>> m_jobs;
    bool m_running = false;
};

extern const toolkit::state::NotifierUnit<ChatResultInvalidator> chatResultInvalidatorProvider;

// The text and mentions in the panel's composer, kept while the composer is closed.
struct ChatInputDraft {
    QString text;
    QList<mention_text::MentionSpan> mentions;
    [[nodiscard]] bool isEmpty() const { return text.isEmpty() && mentions.isEmpty(); }
    friend bool operator==(const ChatInputDraft &, const ChatInputDraft &) = default;
};

class ChatInputDraftNotifier final : public toolkit::state::Notifier<ChatInputDraft> {
public:
    void set(ChatInputDraft draft) { setState(std::move(draft)); }

protected:
    ChatInputDraft build() override { return {}; }
};

extern const toolkit::state::NotifierUnit<ChatInputDraftNotifier> chatInputDraftProvider;

} // namespace assistant
