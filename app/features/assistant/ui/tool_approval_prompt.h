#pragma once
// The question a reply waits on before it runs an action: what it would do, to what, with which
// details, and the four answers. While the answer is being sent the buttons are disabled and a
// spinner turns. The prompt holds no state: it shows the pending approval it is given.

#include "app/features/assistant/state/tool_words.h"
#include "app/features/assistant/ui/card_painting.h"

#include <QWidget>

#include <functional>

namespace loading {
class LoadingSpinner;
}

namespace theme {
class TextLabel;
}

namespace assistant {

class PromptButton;

class ToolApprovalPrompt final : public QWidget {
public:
    using Respond = std::function<void(const ApprovalResponse &response)>;
    ToolApprovalPrompt(PendingToolApproval approval, std::optional<QString> subject, Respond respond,
                       QWidget *parent = nullptr);

    // The same approval, busy or answerable again.
    void setApproval(PendingToolApproval approval);
    [[nodiscard]] const PendingToolApproval &approval() const { return m_approval; }
    [[nodiscard]] QString question() const;
    [[nodiscard]] QString actionLabel() const;
    // "Either one applies to every "Delete task" from now on. …".
    [[nodiscard]] QString explanation() const;
    [[nodiscard]] std::optional<QString> details() const;
    [[nodiscard]] PromptButton *allowButton() const { return m_allow; }
    [[nodiscard]] PromptButton *declineButton() const { return m_decline; }
    [[nodiscard]] PromptButton *alwaysAllowButton() const { return m_alwaysAllow; }
    [[nodiscard]] PromptButton *neverAllowButton() const { return m_neverAllow; }
    [[nodiscard]] loading::LoadingSpinner *spinner() const { return m_spinner; }
    QSize sizeHint() const override { return painting::hintAtWidth(*this, QWidget::sizeHint()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void answer(bool approved, std::optional<models::ActionPermissionLevel> remember);
    void syncBusy();

    PendingToolApproval m_approval;
    std::optional<QString> m_subject;
    Respond m_respond;
    PromptButton *m_allow = nullptr;
    PromptButton *m_decline = nullptr;
    PromptButton *m_alwaysAllow = nullptr;
    PromptButton *m_neverAllow = nullptr;
    loading::LoadingSpinner *m_spinner = nullptr;
};

} // namespace assistant
