#pragma once
// The assistant's panel, the same in the side panel and in the sheet: the header, the banner of
// knowledge to review, the body (the history, the home card or the conversation, cross-faded),
// the failed reply's notice and the composer. Sending creates the conversation first when there
// is none; one send at a time, and the composer's text comes back when the send was refused.

#include "app/components/mention_text/state/mention_painting.h"
#include "app/features/assistant/state/panel_words.h"
#include "app/features/assistant/ui/chat_scroll_controller.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;

namespace interaction {
class Pressable;
}
namespace mention_text {
class MentionField;
}
namespace theme {
class TextLabel;
}

namespace assistant {

class ChatErrorNotice;
class ChatHistoryList;
class ChatMessageList;
class AssistantHomeCard;
class SendStopButton;

// The message field: one to four lines, Enter sends, Shift+Enter breaks the line, "@" mentions an
// item. Its text and mentions are the panel's draft, kept while the panel is closed.
class ChatComposer final : public QWidget {
public:
    struct Inputs {
        QString hint;
        std::function<void(const QString &text, const QList<mention_text::MentionSpan> &mentions)> send;
        std::function<void()> stop; // none: no stop
    };
    ChatComposer(toolkit::state::Container &container, Inputs inputs, QWidget *parent = nullptr);
    ~ChatComposer() override;

    void setStreaming(bool streaming);
    void setStop(std::function<void()> stop);
    // Empties the field (a send was taken); restore() puts a refused send back.
    void clear();
    void restore(const QString &text, const QList<mention_text::MentionSpan> &mentions);
    [[nodiscard]] QString text() const;
    [[nodiscard]] QList<mention_text::MentionSpan> mentions() const;
    [[nodiscard]] mention_text::MentionField *field() const { return m_field; }
    [[nodiscard]] SendStopButton *button() const { return m_button; }
    [[nodiscard]] bool canSend() const;
    void submit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void changed();
    void syncButton();

    toolkit::state::Container &m_container;
    Inputs m_inputs;
    mention_text::MentionField *m_field = nullptr;
    SendStopButton *m_button;
    bool m_streaming = false;
    QVariantAnimation m_focus;
};

class AssistantPanelContent final : public QWidget {
public:
    struct Inputs {
        bool docked = true;
        std::function<void()> close;
        // Opens a route over the current screen, and the route shown now.
        std::function<void(const QString &route)> openRoute;
        std::function<QString()> routeLocation;
        // The signed-in user's display name; none while nobody is.
        std::function<std::optional<QString>()> displayName;
        // A loaded item's title by id (tasks, notes, projects, goals).
        TitleLookup lookup;
    };
    enum class Body { history, home, conversation };

    AssistantPanelContent(toolkit::state::Container &container, Inputs inputs, QWidget *parent = nullptr);
    ~AssistantPanelContent() override;

    void setShowHistory(bool show);
    [[nodiscard]] bool showsHistory() const { return m_history; }
    [[nodiscard]] Body body() const { return m_body; }
    [[nodiscard]] theme::TextLabel *titleLabel() const { return m_title; }
    [[nodiscard]] interaction::Pressable *historyButton() const { return m_historyButton; }
    [[nodiscard]] interaction::Pressable *closeButton() const { return m_closeButton; }
    [[nodiscard]] QWidget *banner() const { return m_banner; }
    [[nodiscard]] ChatComposer *composer() const { return m_composer; }
    [[nodiscard]] ChatMessageList *messageList() const;
    [[nodiscard]] ChatHistoryList *historyList() const;
    [[nodiscard]] AssistantHomeCard *homeCard() const;
    [[nodiscard]] ChatScrollController &scroll() { return m_scroll; }

    // The panel's send: a new conversation first when there is none. Ignored while one runs.
    QCoro::Task<> sendToAssistant(QString text, QList<mention_text::MentionSpan> mentions);
    QCoro::Task<> deleteSession(QString sessionId);
    QCoro::Task<> replaceMissingSession(QString sessionId);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void syncBody();
    void showBody(QWidget *widget);
    [[nodiscard]] QWidget *makeHomeCard();

    toolkit::state::Container &m_container;
    Inputs m_inputs;
    bool m_history = false;
    Body m_body = Body::home;
    std::optional<QString> m_sessionId;
    bool m_sending = false;
    QSet<QString> m_replaced;
    ChatScrollController m_scroll;
    theme::TextLabel *m_title;
    interaction::Pressable *m_historyButton;
    interaction::Pressable *m_closeButton = nullptr;
    QWidget *m_banner;
    theme::TextLabel *m_bannerText;
    QStackedLayout *m_stack;
    QPointer<ChatHistoryList> m_historyList;
    QPointer<AssistantHomeCard> m_home;
    QPointer<ChatMessageList> m_list;
    QWidget *m_bottom;
    ChatErrorNotice *m_notice;
    ChatComposer *m_composer;
    QVariantAnimation m_fade;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace assistant
