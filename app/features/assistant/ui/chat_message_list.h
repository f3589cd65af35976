#pragma once
// A conversation: its messages with the steps their replies took, and while a reply is live the
// live area at the end (the reply's steps with its approval prompt, its text with the caret, the
// stopped line, the progress pill, the paused notice). Only the rows near the viewport exist as
// widgets; heights are measured once per message and width.

#include "app/features/assistant/state/chat_stream.h"
#include "app/features/assistant/state/panel_words.h"
#include "toolkit/state/state.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QStackedLayout;
class QVBoxLayout;

namespace message_text {
class ChatMessageView;
}
namespace theme {
class TextLabel;
}

namespace assistant {

class ChatScrollController;
class PausedStepsNotice;
class ReplyProgressIndicator;
class ToolApprovalPrompt;
class ToolStepsView;

// The running reply of one session, drawn only while the reply is that session's.
class LiveReplyArea final : public QWidget {
public:
    LiveReplyArea(toolkit::state::Container &container, QString sessionId, TitleLookup lookup,
                  QWidget *parent = nullptr);
    ~LiveReplyArea() override;

    [[nodiscard]] ToolStepsView *steps() const { return m_steps; }
    [[nodiscard]] ToolApprovalPrompt *prompt() const { return m_prompt; }
    [[nodiscard]] message_text::ChatMessageView *bubble() const { return m_bubble; }
    [[nodiscard]] theme::TextLabel *stoppedLabel() const { return m_stopped; }
    [[nodiscard]] ReplyProgressIndicator *indicator() const { return m_indicator; }
    [[nodiscard]] PausedStepsNotice *pausedNotice() const { return m_paused; }

private:
    void apply(const ChatStreamState &state);

    toolkit::state::Container &m_container;
    QString m_sessionId;
    TitleLookup m_lookup;
    QVBoxLayout *m_column;
    ToolStepsView *m_steps = nullptr;
    ToolApprovalPrompt *m_prompt = nullptr;
    std::optional<QString> m_promptFor;
    message_text::ChatMessageView *m_bubble = nullptr;
    theme::TextLabel *m_stopped = nullptr;
    ReplyProgressIndicator *m_indicator = nullptr;
    PausedStepsNotice *m_paused = nullptr;
    std::optional<qint64> m_pausedFor;
    toolkit::state::Watch m_watch; // last
};

// The scrolling rows of a conversation, virtualised.
class ChatMessageRows final : public QAbstractScrollArea {
public:
    ChatMessageRows(toolkit::state::Container &container, QString sessionId, TitleLookup lookup,
                    QWidget *parent = nullptr);
    ~ChatMessageRows() override;

    // The messages and whether the live row follows them.
    void setRows(QList<models::ChatMessage> messages, bool live, bool streaming);
    [[nodiscard]] const QList<models::ChatMessage> &messages() const { return m_messages; }
    // The widgets that exist now, by row; the live area last while live.
    [[nodiscard]] QList<QWidget *> rowWidgets() const;
    [[nodiscard]] LiveReplyArea *liveArea() const { return m_liveWidget; }
    [[nodiscard]] int contentHeight() const;
    // Widgets made so far for message rows, the pool's reuse included.
    [[nodiscard]] int widgetsMade() const { return m_made; }

    static constexpr int kMaxColumn = 640;
    static constexpr int kSide = 16;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    struct Placed {
        int row = -1;
        QWidget *widget = nullptr;
        bool pooled = false; // a plain bubble, reused for another message when it leaves
    };
    [[nodiscard]] int columnWidth() const;
    [[nodiscard]] int columnLeft() const;
    [[nodiscard]] int rowCount() const;
    [[nodiscard]] int measure(int row);
    [[nodiscard]] int estimate(const models::ChatMessage &message, int width) const;
    // Measures a placed row by its widget once per message and width; true when it moved.
    bool measureExactly(const Placed &placed);
    void computeOffsets();
    bool placeOnce();
    [[nodiscard]] QWidget *makeRow(int row, bool &pooled);
    void fillRow(QWidget *widget, int row);
    void relayout();
    void place();
    void release(Placed &placed);

    toolkit::state::Container &m_container;
    QString m_sessionId;
    TitleLookup m_lookup;
    QList<models::ChatMessage> m_messages;
    bool m_live = false;
    bool m_streaming = false;
    QPointer<LiveReplyArea> m_liveWidget;
    std::vector<int> m_offsets; // prefix sums: m_offsets[i] is row i's top, the last the total
    QHash<QString, std::pair<int, int>> m_heights; // message id: (width, height)
    std::vector<Placed> m_placed;
    std::vector<message_text::ChatMessageView *> m_pool;
    int m_made = 0;
    bool m_placing = false;
};

// A conversation by the state of its messages: progress while they load (or while a gone
// session is replaced), "Connection issue" with "Retry", the home card when it is empty and
// nothing runs, else its rows.
class ChatMessageList final : public QWidget {
public:
    struct Inputs {
        QString sessionId;
        ChatScrollController *scroll = nullptr;
        std::function<void(const QString &prompt)> onSuggestion;
        // Builds the home card (the panel's, with its route and name).
        std::function<QWidget *()> homeCard;
        // The session is gone on the server: asked once per session id.
        std::function<void(const QString &sessionId)> replaceMissing;
        TitleLookup lookup;
    };
    enum class Shown { loading, connectionIssue, home, rows };

    ChatMessageList(toolkit::state::Container &container, Inputs inputs, QWidget *parent = nullptr);
    ~ChatMessageList() override;

    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] ChatMessageRows *rows() const { return m_rows; }
    [[nodiscard]] QWidget *homeCard() const { return m_home; }
    [[nodiscard]] const QString &sessionId() const { return m_inputs.sessionId; }

private:
    void show(Shown shown);
    void rebuild();

    toolkit::state::Container &m_container;
    Inputs m_inputs;
    QStackedLayout *m_stack;
    QWidget *m_loading;
    QWidget *m_issue;
    QWidget *m_home = nullptr;
    ChatMessageRows *m_rows;
    Shown m_shown = Shown::loading;
    toolkit::state::AsyncValue<QList<models::ChatMessage>> m_messages;
    bool m_busy = false;
    bool m_live = false;
    bool m_streaming = false;
    std::optional<QString> m_replacedFor;
    toolkit::state::Watch m_watch; // last
};

} // namespace assistant
