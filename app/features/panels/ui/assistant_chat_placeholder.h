#pragma once
// The assistant's side panel content until the chat itself is built: its header with the
// conversation list, new-conversation and close controls, and a card saying what the panel will
// hold (the conversation, or the list of earlier ones while that is open).

#include <QWidget>

#include <functional>

namespace interaction {
class Pressable;
}
namespace theme {
class TextLabel;
}

namespace panels {

class UpcomingCard;

class AssistantChatPlaceholder final : public QWidget {
public:
    struct Actions {
        std::function<void()> close;
        std::function<void()> toggleHistory;
        std::function<void()> newConversation;
    };

    explicit AssistantChatPlaceholder(Actions actions, QWidget *parent = nullptr);

    void setShowHistory(bool show);
    [[nodiscard]] bool showsHistory() const { return m_history; }
    [[nodiscard]] theme::TextLabel *titleLabel() const { return m_title; }
    [[nodiscard]] theme::TextLabel *messageLabel() const;
    [[nodiscard]] interaction::Pressable *historyButton() const { return m_historyButton; }
    [[nodiscard]] interaction::Pressable *closeButton() const { return m_closeButton; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Actions m_actions;
    bool m_history = false;
    theme::TextLabel *m_title;
    UpcomingCard *m_card;
    interaction::Pressable *m_historyButton;
    interaction::Pressable *m_closeButton;
};

} // namespace panels
